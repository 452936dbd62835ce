#include "kavo/problems/FPrbls.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <filesystem>

#include "kavo/platform/Desktop.h"
#include "kavo/platform/MessageBoxes.h"
#include "kavo/problems/ProblemFile.h"
#include "kavo/shell/about/WindowPlacement.h"

namespace kavo::problems {

namespace {

using shell::RectFromTwips;

constexpr char kOkCaption[] = "OK";
constexpr char kEscCaption[] = "Esc";

const QColor kBackColour(0xC0, 0xC0, 0xC0);
const QColor kListColour(0xFF, 0xFF, 0xE0);

QString Caption(languages::Language language, ProblemListMode mode) {
    return QString::fromUtf8(mode == ProblemListMode::Save
                                 ? languages::ProblemListSaveTitle(language)
                                 : languages::ProblemListOpenTitle(language));
}

std::filesystem::path FileSystemPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

}  // namespace

FPrbls::FPrbls(languages::Language language, ProblemListMode mode, ProblemTextsProvider record,
               platform::Desktop& desktop, platform::MessageBoxes& messages, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint),
      language_(language),
      mode_(mode),
      record_(std::move(record)),
      desktop_(desktop),
      messages_(messages) {
    setObjectName("FPrbls");
    setAttribute(Qt::WA_DeleteOnClose);
    QFont font("MS Sans Serif");
    font.setPointSizeF(8.25);
    font.setBold(true);
    setFont(font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBackColour);
    setPalette(palette);
    setAutoFillBackground(true);
    setFixedSize(RectFromTwips(0, 0, 2535, 2520).size());

    lstPrbls_ = new QListWidget(this);
    lstPrbls_->setObjectName("LstPrbls");
    lstPrbls_->setGeometry(RectFromTwips(120, 120, 2295, 1590));
    QPalette listPalette = lstPrbls_->palette();
    listPalette.setColor(QPalette::Base, kListColour);
    lstPrbls_->setPalette(listPalette);

    idF_ = new QLineEdit(this);
    idF_->setObjectName("IdF");
    idF_->setGeometry(RectFromTwips(120, 1800, 2295, 300));

    btEsc_ = new QPushButton(kEscCaption, this);
    btEsc_->setObjectName("BtEsc");
    btEsc_->setGeometry(RectFromTwips(720, 2160, 495, 300));

    okF_ = new QPushButton(kOkCaption, this);
    okF_->setObjectName("OkF");
    okF_->setGeometry(RectFromTwips(1320, 2160, 495, 300));

    connect(lstPrbls_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { idF_->setText(item->text()); });
    connect(lstPrbls_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        idF_->setText(item->text());
        accept();
    });
    connect(idF_, &QLineEdit::returnPressed, this, &FPrbls::accept);
    connect(okF_, &QPushButton::clicked, this, &FPrbls::accept);
    connect(btEsc_, &QPushButton::clicked, this, &FPrbls::close);

    setWindowTitle(Caption(language_, mode_));
    shell::CentreWindow(*this);
    const QString folder = QString::fromUtf8(kProblemsFolder);
    if (!QFileInfo::exists(folder)) {
        // A folder that cannot be created leaves the list empty; saving then says why.
        QDir().mkdir(folder);
    }
    fillList();
    idF_->setFocus();
}

void FPrbls::setMode(ProblemListMode mode) {
    mode_ = mode;
    if (mode_ == ProblemListMode::Save) {
        savedPath_.clear();
    }
}

void FPrbls::showInMode(ProblemListMode mode) {
    setMode(mode);
    show();
    raise();
    activateWindow();
}

void FPrbls::fillList() {
    lstPrbls_->clear();
    // Hidden files too: a problem saved under an empty name goes to ".txt".
    const QDir folder(QString::fromUtf8(kProblemsFolder));
    lstPrbls_->addItems(folder.entryList({QString::fromUtf8(kProblemFilePattern)},
                                         QDir::Files | QDir::Hidden,
                                         QDir::Name | QDir::IgnoreCase));
}

void FPrbls::accept() {
    if (mode_ == ProblemListMode::Save) {
        saveProblem();
    } else {
        openProblem();
    }
}

void FPrbls::openProblem() {
    const QString path = QString::fromUtf8(ProblemPath(idF_->text().toStdString()));
    if (startEditor(path, languages::EditorStartFailedText(language_))) {
        close();
    }
}

void FPrbls::saveProblem() {
    if (!savedPath_.isEmpty()) {
        // This record is in its file already: OK once more only tries the editor again.
        if (startEditor(savedPath_, languages::SavedEditorStartFailedText(language_))) {
            close();
        }
        return;
    }
    const QString path = QString::fromUtf8(SavePath(idF_->text().toStdString()));
    const ProblemTexts texts = record_ ? record_() : ProblemTexts{};
    const ProblemWriteResult written =
        WriteProblemFile(texts.statement, texts.results, FileSystemPath(path), language_);
    if (!written.ok) {
        reportFailure(languages::ProblemWriteFailedText(language_), path,
                      QString::fromUtf8(written.error));
        return;
    }
    savedPath_ = path;
    messages_.inform(this, path, QString::fromUtf8(languages::ProblemSavedTitle(language_)));
    if (startEditor(path, languages::SavedEditorStartFailedText(language_))) {
        close();
    }
}

bool FPrbls::startEditor(const QString& path, std::string_view failureText) {
    if (desktop_.editText(path)) {
        return true;
    }
    reportFailure(failureText, path);
    return false;
}

void FPrbls::reportFailure(std::string_view text, const QString& path, const QString& reason) {
    // The window stays open so the user can pick another name.
    QString message = QString::fromUtf8(text) + '\n' + path;
    if (!reason.isEmpty()) {
        message += QStringLiteral("\n\n") + reason;
    }
    messages_.inform(this, message, windowTitle());
}

void FPrbls::closeEvent(QCloseEvent* event) {
    emit closed();
    QWidget::closeEvent(event);
}

void FPrbls::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace kavo::problems
