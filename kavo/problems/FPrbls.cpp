/*
 * Builds a small window from a control table and turns its OK into a save or an open, depending on
 * the mode. Both routes take the name from the text box, pass the file to the desktop's editor and
 * close the window once that succeeds; a failure is reported and leaves the window open. In save
 * mode savedPath_ links one OK to the next, so that a failed editor start does not lead to a
 * second append. Captions follow interface_, while title, messages and spoken texts follow
 * TextLanguage.
 */
#include "kavo/problems/FPrbls.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>

#include "kavo/languages/Catalogue.h"
#include "kavo/languages/FailureReason.h"
#include "kavo/platform/Desktop.h"
#include "kavo/platform/MessageBoxes.h"
#include "kavo/problems/ProblemFile.h"
#include "kavo/ui/ControlTable.h"
#include "kavo/ui/WindowPlacement.h"

namespace kavo::problems {

namespace {

using languages::TextId;
using K = ui::ControlKind;

constexpr ui::FontStyle kInherited = ui::kInheritedFont;
constexpr std::uint32_t kNone = ui::kNoColour;
constexpr ui::FontStyle kWindowFont{ui::kSansSerif, 8.25, true};
constexpr ui::FixedWindowLook kWindow{"FPrbls", 2535, 2520, kWindowFont, 0xC0C0C0};

// name, kind, parent, {left, top, width, height}, font, colour, background, text.
// clang-format off
constexpr ui::ControlRow kControls[] = {
    {"LstPrbls", K::List, nullptr, {120, 120, 2295, 1590}, kInherited, kNone, 0xFFFFE0, {}, -1,
     false, -1, TextId::SpokenSavedProblems},
    {"IdF", K::PlainTextBox, nullptr, {120, 1800, 2295, 300}, kInherited, kNone, kNone, {}, -1,
     false, -1, TextId::SpokenFileName, TextId::SpokenFileNameDetail},
    {"BtEsc", K::Button, nullptr, {720, 2160, 495, 300}, kInherited, kNone, kNone,
     TextId::ProblemListEscButton, -1, false, -1, TextId::SpokenCancel, TextId::SpokenCancelDetail},
    {"OkF", K::Button, nullptr, {1320, 2160, 495, 300}, kInherited, kNone, kNone,
     TextId::ProblemListOkButton, -1, false, -1, TextId::SpokenOk},
};
// clang-format on

std::filesystem::path FileSystemPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

}  // namespace

FPrbls::FPrbls(languages::Language language, ProblemListMode mode, ProblemTextsProvider record,
               platform::Desktop& desktop, platform::MessageBoxes& messages, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint),
      language_(language),
      mode_(mode),
      titleMode_(mode),
      record_(std::move(record)),
      desktop_(desktop),
      messages_(messages) {
    // Qt deletes the window after it closes, so it has to be created with new, and a pointer kept
    // elsewhere must be dropped when Closed arrives.
    setAttribute(Qt::WA_DeleteOnClose);
    ui::SetUpFixedWindow(*this, kWindow);
    // The buttons show the interface language; the title and the messages follow `language`
    // while the interface is Spanish.
    ui::BuildControls(this, kControls, ui::ControlFactory{});
    // These names are the ones in the kControls rows: renaming a row means changing its lookup
    // here as well.
    LstPrbls = ui::FindControl<QListWidget>(this, "LstPrbls");
    IdF = ui::FindControl<QLineEdit>(this, "IdF");
    BtEsc = ui::FindControl<QPushButton>(this, "BtEsc");
    OkF = ui::FindControl<QPushButton>(this, "OkF");

    connect(LstPrbls, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { IdF->setText(item->text()); });
    connect(LstPrbls, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // The name goes into the box first because Accept reads it from there and not from the
        // list's selection.
        IdF->setText(item->text());
        Accept();
    });
    connect(IdF, &QLineEdit::returnPressed, this, &FPrbls::Accept);
    connect(OkF, &QPushButton::clicked, this, &FPrbls::Accept);
    connect(BtEsc, &QPushButton::clicked, this, &FPrbls::close);

    SetInterfaceLanguage(interface_);
    ui::CentreWindow(*this);
    const QString folder = QString::fromUtf8(kProblemsFolder);
    if (!QFileInfo::exists(folder)) {
        // A folder that cannot be created leaves the list empty; saving then says why.
        QDir().mkdir(folder);
    }
    // The folder has to be dealt with before this point, since the list is read from disk here and
    // a later save does not refill it.
    FillList();
    IdF->setFocus();
}

void FPrbls::SetInterfaceLanguage(languages::Language shown) {
    // Stored before anything else because TextLanguage, used below for the spoken texts and the
    // title, reads it.
    interface_ = shown;
    ui::ApplyCaptions(this, kControls, interface_);
    // Spoken in the language the title shows.
    ui::ApplySpokenTexts(this, kControls, TextLanguage());
    // The title keeps the mode the window was built in, as it does when the mode changes.
    setWindowTitle(ui::TextFor(titleMode_ == ProblemListMode::Save ? TextId::ProblemListSaveTitle
                                                                   : TextId::ProblemListOpenTitle,
                               TextLanguage()));
}

languages::Language FPrbls::TextLanguage() const {
    return interface_ == languages::Language::Spanish ? language_ : interface_;
}

void FPrbls::SetMode(ProblemListMode mode) {
    // Going to open mode leaves savedPath_ as it is. That does no harm, as OpenProblem does not
    // read it and the way back to save mode clears it.
    mode_ = mode;
    if (mode_ == ProblemListMode::Save) {
        savedPath_.clear();
    }
}

void FPrbls::ShowInMode(ProblemListMode mode) {
    SetMode(mode);
    show();
    raise();
    activateWindow();
}

void FPrbls::FillList() {
    LstPrbls->clear();
    // Hidden files too: a problem saved under an empty name goes to ".txt".
    const QDir folder(QString::fromUtf8(kProblemsFolder));
    // Folders are left out even when their name ends in .txt, and a missing problems folder simply
    // gives an empty list.
    LstPrbls->addItems(folder.entryList({QString::fromUtf8(kProblemFilePattern)},
                                        QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase));
}

void FPrbls::Accept() {
    if (mode_ == ProblemListMode::Save) {
        SaveProblem();
    } else {
        OpenProblem();
    }
}

void FPrbls::OpenProblem() {
    // No extension is added here: typing tilt asks for the file tilt, whereas SaveProblem would
    // write tilt.txt. Names picked from the list already carry theirs.
    const QString path = QString::fromUtf8(ProblemPath(IdF->text().toStdString()));
    if (StartEditor(path, TextId::ProblemEditorFailed)) {
        close();
    }
}

void FPrbls::SaveProblem() {
    if (!savedPath_.isEmpty()) {
        // This record is in its file already: OK once more only tries the editor again.
        if (StartEditor(savedPath_, TextId::ProblemSavedEditorFailed)) {
            close();
        }
        return;
    }
    const QString path = QString::fromUtf8(SavePath(IdF->text().toStdString()));
    // Calling an empty std::function would throw, so a window built without a provider works with
    // two empty texts instead.
    const ProblemTexts texts = record_ ? record_() : ProblemTexts{};
    const ProblemWriteResult written =
        WriteProblemFile(texts.statement, texts.results, FileSystemPath(path), TextLanguage());
    if (!written.ok) {
        const std::string reason = written.code != 0
                                       ? languages::FailureReason(written.code, TextLanguage())
                                       : written.error;
        ReportFailure(TextId::ProblemWriteFailed, path, QString::fromStdString(reason));
        return;
    }
    // Set only after a successful write, so a refused save can be tried again under another name,
    // and set before the editor starts, so that if the editor fails the next OK finds the path and
    // does not append the record twice.
    savedPath_ = path;
    messages_.Inform(this, path, ui::TextFor(TextId::ProblemSavedTitle, TextLanguage()));
    if (StartEditor(path, TextId::ProblemSavedEditorFailed)) {
        close();
    }
}

// On failure the user has already been told when this returns, so callers only decide whether to
// close.
bool FPrbls::StartEditor(const QString& path, languages::TextId failureText) {
    if (desktop_.EditText(path)) {
        return true;
    }
    ReportFailure(failureText, path);
    return false;
}

void FPrbls::ReportFailure(languages::TextId text, const QString& path, const QString& reason) {
    // The window stays open so the user can pick another name.
    QString message = ui::TextFor(text, TextLanguage()) + '\n' + path;
    if (!reason.isEmpty()) {
        message += QStringLiteral("\n\n") + reason;
    }
    messages_.Inform(this, message, windowTitle());
}

void FPrbls::closeEvent(QCloseEvent* event) {
    // Sent before the base class handles the event, while the window still exists for directly
    // connected receivers.
    emit Closed();
    QWidget::closeEvent(event);
}

void FPrbls::keyPressEvent(QKeyEvent* event) {
    // A plain QWidget, unlike a QDialog, does not close on Escape by itself. Other keys must go on
    // to the base class.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace kavo::problems
