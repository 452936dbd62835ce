#include "kavo/tools/FTools.h"

#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>

#include "kavo/tools/ToolsMessages.h"

namespace kavo::tools {

namespace {

// The layout is given in twips; 15 twips are one pixel.
int Px(int twips) {
    return (twips + 7) / 15;
}
QRect Twips(int left, int top, int width, int height) {
    return {Px(left), Px(top), Px(width), Px(height)};
}

void SetBackground(QWidget* widget, QPalette::ColorRole role, const char* colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, QColor(colour));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption, QRect place) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(name);
    button->setGeometry(place);
    return button;
}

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
    setObjectName("FTools");
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Px(5985), Px(3150));
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    setFont(bold);
    SetBackground(this, QPalette::Window, "#BED1F6");

    const auto english = languages::ToolsCaptionsFor(languages::Language::English);
    setWindowTitle(QString::fromUtf8(english.title));

    etTools_ = new QLabel(QString::fromUtf8(english.toolsHeading), this);
    etTools_->setObjectName("EtTools");
    etTools_->setGeometry(Twips(150, 105, 1020, 285));

    lst_ = new QListWidget(this);
    lst_->setObjectName("Lst");
    lst_->setGeometry(Twips(135, 300, 2145, 2370));

    btNou_ = Button(this, "BtNou", "+", Twips(2325, 345, 345, 270));
    btBrr_ = Button(this, "BtBrr", "-", Twips(2340, 720, 345, 255));
    SetBackground(btNou_, QPalette::Button, "#00FFFF");
    SetBackground(btBrr_, QPalette::Button, "#00FFFF");

    ped_ = new QGroupBox(QString::fromUtf8(english.toolFrame), this);
    ped_->setObjectName("Ped");
    ped_->setGeometry(Twips(2805, 255, 3030, 2775));

    constexpr std::array<int, 4> kLabelTops = {225, 840, 1380, 1905};
    constexpr std::array<std::array<int, 2>, 4> kFieldPlaces = {
        {{165, 450}, {180, 1065}, {165, 1590}, {165, 2115}}};
    for (std::size_t i = 0; i < ed_.size(); ++i) {
        const QString index = QString::number(i);
        et_[i] = new QLabel(QString::fromUtf8(english.fields[i]), ped_);
        et_[i]->setObjectName("Et(" + index + ")");
        // Labels stop short of "···", which sits on the file label's line.
        et_[i]->setGeometry(Twips(165, kLabelTops[i], 2160, 225));
        ed_[i] = new QLineEdit(ped_);
        ed_[i]->setObjectName("Ed(" + index + ")");
        ed_[i]->setGeometry(Twips(kFieldPlaces[i][0], kFieldPlaces[i][1], 2655, 320));
    }
    btCerc_ = Button(ped_, "BtCerc", "···", Twips(2370, 840, 450, 200));
    okEd_ = Button(ped_, "OkEd", "<-", Twips(120, 2480, 390, 260));
    btEsc_ = Button(this, "BtEsc", "Esc", Twips(300, 2775, 795, 300));
    btOk_ = Button(this, "BtOk", "Ok", Twips(1200, 2775, 795, 300));

    setTabOrder(ed_[0], ed_[1]);
    setTabOrder(ed_[1], ed_[2]);
    setTabOrder(ed_[2], ed_[3]);
    setTabOrder(ed_[3], okEd_);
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

    const auto choice = languages::SelectToolsLanguage(
        language_, commandLineWord, std::filesystem::path(languages::kLanguageFileName));
    language_ = choice.language;
    noLanguageGiven_ = choice.noLanguageGiven;
    applyToolsLanguage();

    // What could be read is shown, even when the file stops early or holds too many tools.
    LoadTools(working_, toolsFile_);
    refreshList();
    loaded_ = true;
}

void FTools::applyToolsLanguage() {
    if (language_ == languages::Language::English) {
        return;  // the window is created with the English captions
    }
    const auto captions = languages::ToolsCaptionsFor(language_);
    setWindowTitle(QString::fromUtf8(captions.title));
    etTools_->setText(QString::fromUtf8(captions.toolsHeading));
    ped_->setTitle(QString::fromUtf8(captions.toolFrame));
    for (std::size_t i = 0; i < et_.size(); ++i) {
        et_[i]->setText(QString::fromUtf8(captions.fields[i]));
    }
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
        inform(messages::kTitleNeeded);
        return;
    }
    if (selected_ == 0 && working_.full()) {
        inform(messages::kTableFull);
        return;
    }
    const FolderSplit split = SplitFolder(ed_[1]->text().toStdString(), kPathSeparators);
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
    const FolderSplit split = SplitFolder(chosen->toStdString(), kPathSeparators);
    ed_[2]->setText(QString::fromStdString(split.folder));
    ed_[1]->setText(QString::fromStdString(split.name));
}

void FTools::accept() {
    const auto written = SaveTools(working_, toolsFile_);
    if (!written.ok) {
        // The editor stays open with the changes, so nothing typed is lost.
        inform(messages::kSaveFailed, QString::fromStdString(written.error));
        return;
    }
    table_ = working_;
    emit toolsSaved();
    close();
}

void FTools::inform(const std::array<std::string_view, 3>& text, const QString& detail) {
    QString message = QString::fromUtf8(text[static_cast<std::size_t>(language_)]);
    if (!detail.isEmpty()) {
        message += "\n" + detail;
    }
    boxes_.inform(this, message, windowTitle());
}

FTools* ShowToolsEditor(QPointer<FTools>& editor, ToolsTable& table, languages::Language& language,
                        const std::string& commandLineWord, platform::MessageBoxes& boxes,
                        QWidget* mainWindow, std::function<void()> onSaved) {
    if (editor.isNull()) {
        editor = new FTools(table, language, commandLineWord, boxes, mainWindow);
        QObject::connect(editor, &FTools::toolsSaved, mainWindow, std::move(onSaved));
    }
    editor->show();
    editor->raise();
    editor->activateWindow();
    return editor;
}

}  // namespace kavo::tools
