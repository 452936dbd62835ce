#include "kavo/tools/FTools.h"

#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <cstdio>
#include <string>

#include "kavo/files/PathRules.h"
#include "kavo/languages/Catalogue.h"
#include "kavo/languages/FailureReason.h"
#include "kavo/languages/Fill.h"
#include "kavo/tools/LanguageFile.h"
#include "kavo/ui/ControlTable.h"

namespace kavo::tools {

namespace {

using languages::TextId;
using K = ui::ControlKind;

constexpr ui::FontStyle kInherited = ui::kInheritedFont;
constexpr std::uint32_t kNone = ui::kNoColour;
constexpr std::uint32_t kButtonBack = 0x00FFFF;

constexpr ui::FontStyle kWindowFont{ui::kSansSerif, 8.25, true};
constexpr ui::FixedWindowLook kWindow{"FTools", 5985, 3150, kWindowFont, 0xBED1F6};

// name, kind, parent, {left, top, width, height}, font, colour, background, text, tab index.
// Only the fields and the store button change the keyboard order Qt gives by creation.
// clang-format off
constexpr ui::ControlRow kControls[] = {
    {"EtTools", K::PlainLabel, nullptr, {150, 105, 1020, 285}, kInherited, kNone, kNone,
     TextId::ToolsHeading},
    {"Lst", K::List, nullptr, {135, 300, 2145, 2370}, kInherited, kNone, kNone, {}, -1, false, -1,
     TextId::SpokenToolsList},
    {"BtNou", K::FilledButton, nullptr, {2325, 345, 345, 270}, kInherited, kNone, kButtonBack,
     TextId::ToolNewButton, -1, false, -1, TextId::SpokenNewTool},
    {"BtBrr", K::FilledButton, nullptr, {2340, 720, 345, 255}, kInherited, kNone, kButtonBack,
     TextId::ToolRemoveButton, -1, false, -1, TextId::SpokenRemoveTool},
    {"Ped", K::GroupBox, nullptr, {2805, 255, 3030, 2775}, kInherited, kNone, kNone,
     TextId::ToolFrame, -1, false, -1, TextId::ToolFrame},
    // The labels stop short of "···", which sits on the file label's line.
    {"Et(0)", K::PlainLabel, "Ped", {165, 225, 2160, 225}, kInherited, kNone, kNone,
     TextId::ToolTitleLabel},
    {"Ed(0)", K::PlainTextBox, "Ped", {165, 450, 2655, 320}, kInherited, kNone, kNone, {}, 0, false,
     -1, TextId::ToolTitleLabel},
    {"Et(1)", K::PlainLabel, "Ped", {165, 840, 2160, 225}, kInherited, kNone, kNone,
     TextId::ToolFileLabel},
    {"Ed(1)", K::PlainTextBox, "Ped", {180, 1065, 2655, 320}, kInherited, kNone, kNone, {}, 1,
     false, -1, TextId::ToolFileLabel},
    {"Et(2)", K::PlainLabel, "Ped", {165, 1380, 2160, 225}, kInherited, kNone, kNone,
     TextId::ToolWorkDirLabel},
    {"Ed(2)", K::PlainTextBox, "Ped", {165, 1590, 2655, 320}, kInherited, kNone, kNone, {}, 2,
     false, -1, TextId::ToolWorkDirLabel},
    {"Et(3)", K::PlainLabel, "Ped", {165, 1905, 2160, 225}, kInherited, kNone, kNone,
     TextId::ToolParametersLabel},
    {"Ed(3)", K::PlainTextBox, "Ped", {165, 2115, 2655, 320}, kInherited, kNone, kNone, {}, 3,
     false, -1, TextId::ToolParametersLabel},
    {"BtCerc", K::Button, "Ped", {2370, 840, 450, 200}, kInherited, kNone, kNone,
     TextId::ToolBrowseButton, -1, false, -1, TextId::SpokenChooseToolFile},
    {"OkEd", K::Button, "Ped", {120, 2480, 390, 260}, kInherited, kNone, kNone,
     TextId::ToolStoreButton, 4, false, -1, TextId::SpokenStoreTool},
    {"BtEsc", K::Button, nullptr, {300, 2775, 795, 300}, kInherited, kNone, kNone,
     TextId::ToolsEscButton, -1, false, -1, TextId::SpokenCancel, TextId::SpokenCancelDetail},
    {"BtOk", K::Button, nullptr, {1200, 2775, 795, 300}, kInherited, kNone, kNone,
     TextId::ToolsOkButton, -1, false, -1, TextId::SpokenSaveTools},
};
// clang-format on

// The captions that follow the program's language; the others show the interface language.
struct LanguageCaption {
    const char* control;
    TextId text;
};
constexpr LanguageCaption kLanguageCaptions[] = {
    {"Et(0)", TextId::ToolTitleLabel},
    {"Et(1)", TextId::ToolFileLabel},
    {"Et(2)", TextId::ToolWorkDirLabel},
    {"Et(3)", TextId::ToolParametersLabel},
};

constexpr std::array<const char*, 4> kFieldNames = {"Ed(0)", "Ed(1)", "Ed(2)", "Ed(3)"};

}  // namespace

std::optional<QString> ChooseFileWithDialog(QWidget* parent) {
    const QString path = QFileDialog::getOpenFileName(parent);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return QDir::toNativeSeparators(path);
}

FTools::FTools(ToolsTable& table, languages::Language& language, std::string commandLineWord,
               platform::MessageBoxes& boxes, QWidget* parent, FileChooser chooseFile,
               std::filesystem::path toolsFile)
    : QWidget(parent, Qt::Window),
      table_(table),
      language_(language),
      boxes_(boxes),
      chooseFile_(std::move(chooseFile)),
      toolsFile_(std::move(toolsFile)),
      startDirectory_(QDir::currentPath()) {
    setAttribute(Qt::WA_DeleteOnClose);
    ui::SetUpFixedWindow(*this, kWindow);
    ui::BuildControls(this, kControls, ui::ControlFactory{});
    etTools_ = ui::FindControl<QLabel>(this, "EtTools");
    lst_ = ui::FindControl<QListWidget>(this, "Lst");
    btNou_ = ui::FindControl<QPushButton>(this, "BtNou");
    btBrr_ = ui::FindControl<QPushButton>(this, "BtBrr");
    ped_ = ui::FindControl<QGroupBox>(this, "Ped");
    for (std::size_t i = 0; i < ed_.size(); ++i) {
        ed_[i] = ui::FindControl<QLineEdit>(this, kFieldNames[i]);
    }
    btCerc_ = ui::FindControl<QPushButton>(this, "BtCerc");
    okEd_ = ui::FindControl<QPushButton>(this, "OkEd");
    btOk_ = ui::FindControl<QPushButton>(this, "BtOk");
    btEsc_ = ui::FindControl<QPushButton>(this, "BtEsc");

    for (std::size_t i = 0; i + 1 < ed_.size(); ++i) {
        connect(ed_[i], &QLineEdit::returnPressed, ed_[i + 1],
                [next = ed_[i + 1]] { next->setFocus(Qt::TabFocusReason); });
    }
    connect(ed_[3], &QLineEdit::returnPressed, okEd_,
            [this] { okEd_->setFocus(Qt::TabFocusReason); });

    // Selection, not the current row: a list that takes the focus gets a current row
    // without the user choosing a tool.
    connect(lst_, &QListWidget::itemSelectionChanged, this, [this] {
        const auto chosen = lst_->selectedItems();
        if (!chosen.isEmpty()) {
            showEntry(lst_->row(chosen.first()));
        }
    });
    connect(lst_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { showEntry(lst_->row(item)); });
    connect(btNou_, &QPushButton::clicked, this, &FTools::clearEditor);
    connect(btBrr_, &QPushButton::clicked, this, &FTools::removeTool);
    connect(okEd_, &QPushButton::clicked, this, &FTools::storeTool);
    connect(btCerc_, &QPushButton::clicked, this, &FTools::browse);
    connect(btOk_, &QPushButton::clicked, this, &FTools::accept);
    connect(btEsc_, &QPushButton::clicked, this, &QWidget::close);

    const auto choice =
        SelectToolsLanguage(language_, commandLineWord, std::filesystem::path(kLanguageFileName));
    language_ = choice.language;
    noLanguageGiven_ = choice.noLanguageGiven;
    applyToolsLanguage();

    // What could be read is shown, even when the file stops early or holds too many tools.
    LoadTools(working_, toolsFile_);
    refreshList();
    loaded_ = true;
}

void FTools::applyToolsLanguage() {
    const languages::Language language = captionLanguage();
    setWindowTitle(ui::TextFor(TextId::ToolsEditorTitle, language));
    etTools_->setText(ui::TextFor(TextId::ToolsHeading, language));
    ped_->setTitle(ui::TextFor(TextId::ToolFrame, language));
    for (const LanguageCaption& caption : kLanguageCaptions) {
        ui::FindControl<QLabel>(this, caption.control)
            ->setText(ui::TextFor(caption.text, language));
    }
    // Spoken in the language the captions show.
    ui::ApplySpokenTexts(this, kControls, language);
}

languages::Language FTools::captionLanguage() const {
    return interface_ == languages::Language::Spanish ? language_ : interface_;
}

void FTools::setInterfaceLanguage(languages::Language shown) {
    interface_ = shown;
    ui::ApplyCaptions(this, kControls, interface_);
    applyToolsLanguage();
}

void FTools::refreshList() {
    const QSignalBlocker quiet(lst_);
    lst_->clear();
    for (std::size_t i = 1; i <= working_.count(); ++i) {
        lst_->addItem(QString::fromStdString(working_.entry(i).title));
    }
    clearEditor();
}

void FTools::clearEditor() {
    for (QLineEdit* field : ed_) {
        field->clear();
    }
    selected_ = 0;
    {
        const QSignalBlocker quiet(lst_);
        lst_->setCurrentRow(-1);
        lst_->clearSelection();
    }
    if (loaded_) {
        ed_[0]->setFocus(Qt::OtherFocusReason);
    }
}

void FTools::showEntry(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= working_.count()) {
        return;
    }
    selected_ = static_cast<std::size_t>(row) + 1;
    const Tool& tool = working_.entry(selected_);
    ed_[0]->setText(QString::fromStdString(tool.title));
    ed_[1]->setText(QString::fromStdString(tool.file));
    ed_[2]->setText(QString::fromStdString(tool.workDir));
    ed_[3]->setText(QString::fromStdString(tool.parameters));
}

void FTools::storeTool() {
    const QString title = ed_[0]->text();
    // An empty title line ends the tools file, so the tools after it would be lost.
    if (title.isEmpty()) {
        inform(TextId::ToolTitleNeeded);
        return;
    }
    if (selected_ == 0 && working_.full()) {
        inform(TextId::ToolsTableFull);
        return;
    }
    const FolderSplit split =
        SplitFolder(ed_[1]->text().toStdString(), files::kTypedPathSeparators);
    Tool tool{title.toStdString(), split.name,
              split.hasFolder ? split.folder : ed_[2]->text().toStdString(),
              ed_[3]->text().toStdString()};
    if (selected_ == 0) {
        working_.append(tool);
    } else {
        working_.entry(selected_) = std::move(tool);
    }
    refreshList();
}

void FTools::removeTool() {
    if (selected_ == 0) {
        return;
    }
    working_.remove(selected_);
    refreshList();
}

void FTools::browse() {
    const std::optional<QString> chosen = chooseFile_ ? chooseFile_(this) : std::nullopt;
    // The dialog may have moved the current directory; the program's files are relative.
    QDir::setCurrent(startDirectory_);
    if (!chosen || chosen->isEmpty()) {
        return;
    }
    const FolderSplit split = SplitFolder(chosen->toStdString(), files::kTypedPathSeparators);
    ed_[2]->setText(QString::fromStdString(split.folder));
    ed_[1]->setText(QString::fromStdString(split.name));
}

void FTools::accept() {
    const ToolsSaveResult written = SaveTools(working_, toolsFile_);
    // On a failure the editor stays open with the changes, so nothing typed is lost.
    if (written.unfit) {
        const UnfitField& unfit = *written.unfit;
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X",
                      static_cast<unsigned>(unfit.character.codePoint));
        const std::string message =
            languages::Fill(languages::Text(TextId::ToolCharacterDoesNotFit, captionLanguage()),
                            {working_.entry(unfit.tool).title, unfit.character.text, code});
        boxes_.inform(this, QString::fromStdString(message), windowTitle());
        return;
    }
    if (!written.ok()) {
        inform(TextId::ToolsSaveFailed,
               QString::fromStdString(toolsFile_.string() + ": " +
                                      languages::FailureReason(written.error, captionLanguage())));
        return;
    }
    table_ = working_;
    emit toolsSaved();
    close();
}

void FTools::inform(TextId text, const QString& detail) {
    QString message = ui::TextFor(text, captionLanguage());
    if (!detail.isEmpty()) {
        message += "\n" + detail;
    }
    boxes_.inform(this, message, windowTitle());
}

FTools* ShowToolsEditor(QPointer<FTools>& editor, ToolsTable& table, languages::Language& language,
                        const std::string& commandLineWord, platform::MessageBoxes& boxes,
                        QWidget* mainWindow, std::function<void()> onSaved,
                        languages::Language interfaceLanguage) {
    if (editor.isNull()) {
        editor = new FTools(table, language, commandLineWord, boxes, mainWindow);
        QObject::connect(editor, &FTools::toolsSaved, mainWindow, std::move(onSaved));
    }
    editor->setInterfaceLanguage(interfaceLanguage);
    editor->show();
    editor->raise();
    editor->activateWindow();
    return editor;
}

}  // namespace kavo::tools
