/*
 * Lays out the tools editor from a table of control rows, wires its signals and moves tools
 * between a list, four text fields and the tools file. The constructor loads the file into
 * working_; choosing a row copies an entry into the fields, and storing copies the fields back
 * into working_. What a store does depends on selected_, which counts from 1 and is 0 while a new
 * tool is being typed. RefreshList ends every change to working_ by rebuilding the rows and
 * resetting selected_, so the index never outlives the entry it pointed to. Accept writes the file
 * first and only then updates the caller's table, emits ToolsSaved and closes.
 */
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
// Each name must match a label row in kControls, because ApplyToolsLanguage finds the widget by
// it.
constexpr LanguageCaption kLanguageCaptions[] = {
    {"Et(0)", TextId::ToolTitleLabel},
    {"Et(1)", TextId::ToolFileLabel},
    {"Et(2)", TextId::ToolWorkDirLabel},
    {"Et(3)", TextId::ToolParametersLabel},
};

// The order fixes what each index of Ed means: 0 title, 1 file, 2 working folder, 3 parameters.
// ShowEntry, StoreTool and Browse rely on these positions.
constexpr std::array<const char*, 4> kFieldNames = {"Ed(0)", "Ed(1)", "Ed(2)", "Ed(3)"};

}  // namespace

std::optional<QString> ChooseFileWithDialog(QWidget* parent) {
    const QString path = QFileDialog::getOpenFileName(parent);
    // Qt returns an empty string when the user cancels the dialog.
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return QDir::toNativeSeparators(path);
}

// The references to the table, the language and the message boxes are kept, so all three must
// outlive the window. The table is not read here; the tools shown come from toolsFile.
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
    // Closing also destroys the window, so it has to be created with new. This is what empties the
    // QPointer that ShowToolsEditor tests.
    setAttribute(Qt::WA_DeleteOnClose);
    ui::SetUpFixedWindow(*this, kWindow);
    // The widgets must exist before the FindControl lookups below.
    ui::BuildControls(this, kControls, ui::ControlFactory{});
    EtTools = ui::FindControl<QLabel>(this, "EtTools");
    Lst = ui::FindControl<QListWidget>(this, "Lst");
    BtNou = ui::FindControl<QPushButton>(this, "BtNou");
    BtBrr = ui::FindControl<QPushButton>(this, "BtBrr");
    Ped = ui::FindControl<QGroupBox>(this, "Ped");
    for (std::size_t i = 0; i < Ed.size(); ++i) {
        Ed[i] = ui::FindControl<QLineEdit>(this, kFieldNames[i]);
    }
    BtCerc = ui::FindControl<QPushButton>(this, "BtCerc");
    OkEd = ui::FindControl<QPushButton>(this, "OkEd");
    BtOk = ui::FindControl<QPushButton>(this, "BtOk");
    BtEsc = ui::FindControl<QPushButton>(this, "BtEsc");

    // Return walks through the fields and ends on the store button: 0 to 1, 1 to 2, 2 to 3, then
    // OkEd. The bound i + 1 keeps Ed[i + 1] inside the array. With the Tab reason a line edit
    // selects its text, as if the user had tabbed into it.
    for (std::size_t i = 0; i + 1 < Ed.size(); ++i) {
        connect(Ed[i], &QLineEdit::returnPressed, Ed[i + 1],
                [next = Ed[i + 1]] { next->setFocus(Qt::TabFocusReason); });
    }
    connect(Ed[3], &QLineEdit::returnPressed, OkEd, [this] { OkEd->setFocus(Qt::TabFocusReason); });

    // Selection, not the current row: a list that takes the focus gets a current row
    // without the user choosing a tool.
    connect(Lst, &QListWidget::itemSelectionChanged, this, [this] {
        const auto chosen = Lst->selectedItems();
        // An emptied selection leaves the fields as they are.
        if (!chosen.isEmpty()) {
            ShowEntry(Lst->row(chosen.first()));
        }
    });
    // Clicking the row that is already selected changes no selection, so this second route is what
    // reloads its fields. For a newly selected row both routes run and give the same result.
    connect(Lst, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ShowEntry(Lst->row(item)); });
    connect(BtNou, &QPushButton::clicked, this, &FTools::ClearEditor);
    connect(BtBrr, &QPushButton::clicked, this, &FTools::RemoveTool);
    connect(OkEd, &QPushButton::clicked, this, &FTools::StoreTool);
    connect(BtCerc, &QPushButton::clicked, this, &FTools::Browse);
    connect(BtOk, &QPushButton::clicked, this, &FTools::Accept);
    connect(BtEsc, &QPushButton::clicked, this, &QWidget::close);

    const auto choice =
        SelectToolsLanguage(language_, commandLineWord, std::filesystem::path(kLanguageFileName));
    // Written through the reference, so the choice holds for the whole program even if the editor
    // is then cancelled. It has to come before ApplyToolsLanguage, which reads it through
    // CaptionLanguage.
    language_ = choice.language;
    noLanguageGiven_ = choice.noLanguageGiven;
    ApplyToolsLanguage();

    // What could be read is shown, even when the file stops early or holds too many tools.
    LoadTools(working_, toolsFile_);
    RefreshList();
    // Set only after the first RefreshList, so that the ClearEditor inside it does not move the
    // focus during construction.
    loaded_ = true;
}

void FTools::ApplyToolsLanguage() {
    const languages::Language language = CaptionLanguage();
    setWindowTitle(ui::TextFor(TextId::ToolsEditorTitle, language));
    EtTools->setText(ui::TextFor(TextId::ToolsHeading, language));
    Ped->setTitle(ui::TextFor(TextId::ToolFrame, language));
    for (const LanguageCaption& caption : kLanguageCaptions) {
        ui::FindControl<QLabel>(this, caption.control)
            ->setText(ui::TextFor(caption.text, language));
    }
    // Spoken in the language the captions show.
    ui::ApplySpokenTexts(this, kControls, language);
}

languages::Language FTools::CaptionLanguage() const {
    // interface_ starts as Spanish, so the captions set during construction are in language_.
    return interface_ == languages::Language::Spanish ? language_ : interface_;
}

void FTools::SetInterfaceLanguage(languages::Language shown) {
    interface_ = shown;
    // The order matters: this sets the captions of all rows in the interface language, and
    // ApplyToolsLanguage then overwrites those that may follow language_ instead.
    ui::ApplyCaptions(this, kControls, interface_);
    ApplyToolsLanguage();
}

void FTools::RefreshList() {
    // Keeps the selection handler from calling ShowEntry while the rows are replaced. The blocker
    // in ClearEditor restores the state it found, so the list stays silent until this one ends.
    const QSignalBlocker quiet(Lst);
    Lst->clear();
    // Entries count from 1 and rows from 0, so row 0 shows Entry(1).
    for (std::size_t i = 1; i <= working_.Count(); ++i) {
        Lst->addItem(QString::fromStdString(working_.Entry(i).title));
    }
    ClearEditor();
}

void FTools::ClearEditor() {
    for (QLineEdit* field : Ed) {
        field->clear();
    }
    // From here StoreTool appends instead of replacing, and RemoveTool does nothing.
    selected_ = 0;
    {
        const QSignalBlocker quiet(Lst);
        Lst->setCurrentRow(-1);
        Lst->clearSelection();
    }
    if (loaded_) {
        Ed[0]->setFocus(Qt::OtherFocusReason);
    }
}

void FTools::ShowEntry(int row) {
    // Row -1 means no row; it is refused before the cast, which would turn it into a huge unsigned
    // number.
    if (row < 0 || static_cast<std::size_t>(row) >= working_.Count()) {
        return;
    }
    selected_ = static_cast<std::size_t>(row) + 1;
    const Tool& tool = working_.Entry(selected_);
    Ed[0]->setText(QString::fromStdString(tool.title));
    Ed[1]->setText(QString::fromStdString(tool.file));
    Ed[2]->setText(QString::fromStdString(tool.workDir));
    Ed[3]->setText(QString::fromStdString(tool.parameters));
}

void FTools::StoreTool() {
    const QString title = Ed[0]->text();
    // An empty title line ends the tools file, so the tools after it would be lost.
    if (title.isEmpty()) {
        Inform(TextId::ToolTitleNeeded);
        return;
    }
    // A full table only stops a new tool; replacing an existing entry needs no room.
    if (selected_ == 0 && working_.Full()) {
        Inform(TextId::ToolsTableFull);
        return;
    }
    // A folder typed in the file field takes precedence over the working folder field, whose text
    // is used only when the file has none.
    const FolderSplit split = SplitFolder(Ed[1]->text().toStdString(), files::kTypedPathSeparators);
    Tool tool{title.toStdString(), split.name,
              split.hasFolder ? split.folder : Ed[2]->text().toStdString(),
              Ed[3]->text().toStdString()};
    if (selected_ == 0) {
        working_.Append(tool);
    } else {
        working_.Entry(selected_) = std::move(tool);
    }
    // Also empties the fields and resets selected_, so storing again starts from a new tool.
    RefreshList();
}

void FTools::RemoveTool() {
    if (selected_ == 0) {
        return;
    }
    working_.Remove(selected_);
    RefreshList();
}

void FTools::Browse() {
    // Calling an empty std::function would throw, so a missing chooser counts as a cancelled
    // dialog.
    const std::optional<QString> chosen = chooseFile_ ? chooseFile_(this) : std::nullopt;
    // The dialog may have moved the current directory; the program's files are relative.
    QDir::setCurrent(startDirectory_);
    if (!chosen || chosen->isEmpty()) {
        return;
    }
    const FolderSplit split = SplitFolder(chosen->toStdString(), files::kTypedPathSeparators);
    // Only the fields change; working_ gets the choice when StoreTool runs. As the file field then
    // holds the bare name, StoreTool takes the folder from this field.
    Ed[2]->setText(QString::fromStdString(split.folder));
    Ed[1]->setText(QString::fromStdString(split.name));
}

void FTools::Accept() {
    const ToolsSaveResult written = SaveTools(working_, toolsFile_);
    // On a failure the editor stays open with the changes, so nothing typed is lost.
    if (written.unfit) {
        const UnfitField& unfit = *written.unfit;
        // Large enough for any 32-bit value: "U+", at most eight hex digits and the terminator
        // make 11. Code point 0x3B1 is padded to "U+03B1", while 0x1F600 gives "U+1F600".
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X",
                      static_cast<unsigned>(unfit.character.codePoint));
        const std::string message =
            languages::Fill(languages::Text(TextId::ToolCharacterDoesNotFit, CaptionLanguage()),
                            {working_.Entry(unfit.tool).title, unfit.character.text, code});
        boxes_.Inform(this, QString::fromStdString(message), windowTitle());
        return;
    }
    if (!written.Ok()) {
        Inform(TextId::ToolsSaveFailed,
               QString::fromStdString(toolsFile_.string() + ": " +
                                      languages::FailureReason(written.error, CaptionLanguage())));
        return;
    }
    // The table is updated before the signal because a directly connected slot runs inside emit
    // and may read it.
    table_ = working_;
    emit ToolsSaved();
    close();
}

// A detail, when given, goes on a line of its own below the text.
void FTools::Inform(TextId text, const QString& detail) {
    QString message = ui::TextFor(text, CaptionLanguage());
    if (!detail.isEmpty()) {
        message += "\n" + detail;
    }
    boxes_.Inform(this, message, windowTitle());
}

FTools* ShowToolsEditor(QPointer<FTools>& editor, ToolsTable& table, languages::Language& language,
                        const std::string& commandLineWord, platform::MessageBoxes& boxes,
                        QWidget* mainWindow, std::function<void()> onSaved,
                        languages::Language interfaceLanguage) {
    // The pointer is null before the first opening and again once a closed editor has been
    // destroyed. While an editor exists, only interfaceLanguage has an effect; the other arguments
    // are ignored, and onSaved is not connected a second time.
    if (editor.isNull()) {
        editor = new FTools(table, language, commandLineWord, boxes, mainWindow);
        // With mainWindow as the context object, Qt drops the connection when that window is
        // destroyed.
        QObject::connect(editor, &FTools::ToolsSaved, mainWindow, std::move(onSaved));
    }
    editor->SetInterfaceLanguage(interfaceLanguage);
    editor->show();
    editor->raise();
    editor->activateWindow();
    return editor;
}

}  // namespace kavo::tools
