// The tools editor: a modeless window in which the user adds, changes and removes the tools
// of the tools menu. It edits a copy of the table; "Ok" writes "Tools.rel" and hands the
// copy to the program, "Esc" (or closing the window) drops it, so the menu and the table
// never disagree.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "kavo/languages/Language.h"
#include "kavo/languages/TextId.h"
#include "kavo/platform/MessageBoxes.h"
#include "kavo/tools/ToolsFile.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kavo::tools {

// Asks the user for a file to start; nullopt when cancelled.
using FileChooser = std::function<std::optional<QString>(QWidget* parent)>;
// The open-file dialog: no filter, no title of its own.
std::optional<QString> ChooseFileWithDialog(QWidget* parent);

class FTools final : public QWidget {
    Q_OBJECT

  public:
    // Loading happens here: the language is chosen from commandLineWord and "Lng.txt" in the
    // current directory and stored back into `language`; the tools are read from toolsFile.
    FTools(ToolsTable& table, languages::Language& language, std::string commandLineWord,
           platform::MessageBoxes& boxes, QWidget* parent = nullptr,
           FileChooser chooseFile = ChooseFileWithDialog,
           std::filesystem::path toolsFile = std::filesystem::path(kToolsFileName));

    // True when neither the command line nor "Lng.txt" named a language.
    bool NoLanguageGiven() const { return noLanguageGiven_; }

    // Shows the editor in the interface language at once: every caption, and the ones that
    // follow the program's language too unless the interface is Spanish, which leaves those
    // to the language the editor chose.
    void SetInterfaceLanguage(languages::Language shown);

  signals:
    // "Ok" wrote the tools file and the program's table now holds the edited tools: the
    // main window rebuilds its tools menu.
    void ToolsSaved();

  private:
    void ApplyToolsLanguage();
    // The language of the captions that follow the program's language, and of the messages.
    languages::Language CaptionLanguage() const;
    void RefreshList();
    void ClearEditor();
    void ShowEntry(int row);
    void StoreTool();
    void RemoveTool();
    void Browse();
    void Accept();
    // A message in the editor's language, titled like the editor.
    void Inform(languages::TextId text, const QString& detail = {});

    ToolsTable& table_;
    ToolsTable working_;
    languages::Language& language_;  // the program-wide setting
    languages::Language interface_ = languages::Language::Spanish;
    bool noLanguageGiven_ = false;
    platform::MessageBoxes& boxes_;
    FileChooser chooseFile_;
    std::filesystem::path toolsFile_;
    QString startDirectory_;
    std::size_t selected_ = 0;  // 0: the next store makes a new tool
    bool loaded_ = false;

    QLabel* EtTools;
    QListWidget* Lst;
    QPushButton* BtNou;
    QPushButton* BtBrr;
    QGroupBox* Ped;
    std::array<QLineEdit*, 4> Ed{};
    QPushButton* BtCerc;
    QPushButton* OkEd;
    QPushButton* BtOk;
    QPushButton* BtEsc;
};

// The main window's OpEdTools: brings the open editor to the front, or opens a new one as a
// window of mainWindow whose "Ok" calls onSaved (the main window rebuilds its tools menu).
// Either shows the interface language.
FTools* ShowToolsEditor(QPointer<FTools>& editor, ToolsTable& table, languages::Language& language,
                        const std::string& commandLineWord, platform::MessageBoxes& boxes,
                        QWidget* mainWindow, std::function<void()> onSaved,
                        languages::Language interfaceLanguage = languages::Language::Spanish);

}  // namespace kavo::tools
