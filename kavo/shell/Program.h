// The kavo program: the main window and the pieces that live beside it for the whole run (the
// tools table, the current problem record, the file browser, the image export and the
// program's other windows), joined to the main window's menu entries and buttons.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "kavo/browser/FileBrowser.h"
#include "kavo/engine/Texts.h"
#include "kavo/imageexport/ImageExport.h"
#include "kavo/languages/Language.h"
#include "kavo/languages/TextId.h"
#include "kavo/shell/InterfaceLanguage.h"
#include "kavo/shell/QtTranslations.h"
#include "kavo/tools/ToolsFile.h"

namespace kavo::about {
class Fabout;
}
namespace kavo::problems {
class FPrbls;
enum class ProblemListMode;
}  // namespace kavo::problems
namespace kavo::tools {
class FTools;
}
namespace kavo::worksheet {
class WorksheetDialog;
}

namespace kavo::shell {

class FKVO;

struct ProgramOptions {
    // The words the program was started with, after its own name, as CommandLineWord joins
    // them: the tools editor chooses the language from it.
    std::string commandLineWord;
    // Seeds the random masses; main.cpp gives a new one every run unless a seed is set.
    std::uint64_t randomSeed = 1;
    // Receives the results of every calculation when not empty (scripted runs and tests).
    QString resultsFile;
    imageexport::ExportSettings exportSettings;
    // Where the figure image goes; empty: ask in "Dirs & Files".
    imageexport::SavePathAsker askSavePath;
    // The interface language kavo starts in (main.cpp reads the user's kept choice).
    languages::Language interfaceLanguage = languages::Language::Spanish;
    // Why the kept choice could not be read (errno or files/FileErrors.h), 0 when it was
    // read or there is none: the window then says so once. settingsFile names it.
    int interfaceLanguageReadError = 0;
    std::filesystem::path settingsFile;
    // Keeps the language the user chooses in Info > Idioma for the next runs: 0 when it was
    // kept, else why not; the first failure of a run says the choice holds for this run only.
    std::function<int(languages::Language)> keepInterfaceLanguage;
};

// The user's settings file (UserSettingsFile): the kept choice to start in, and where a new
// one is kept.
void UseUserSettings(ProgramOptions& options);

class Program final : public QObject {
    Q_OBJECT

  public:
    // Builds the main window (its start-up builds the tools menu from "Tools.rel" in the
    // current directory) and joins it to the rest. Desktop and MessageBoxes outlive it.
    Program(platform::MessageBoxes& boxes, platform::Desktop& desktop, ProgramOptions options = {});
    ~Program() override;

    FKVO& Window() { return *window_; }
    void Show();

    const engine::ProblemRecord& ProblemRecord() const { return record_; }
    const tools::ToolsTable& ToolsTable() const { return toolsTable_; }
    const std::string& CommandLineWord() const { return options_.commandLineWord; }
    // The language setting that the tools editor chooses and the problem list and About
    // windows follow while the interface is Spanish.
    languages::Language Language() const { return language_; }
    // The language of every window; a Spanish interface leaves the problem list's and the
    // tools editor's captions and About's title to the language setting.
    languages::Language InterfaceLanguage() const { return interface_.Language(); }

    // The program's other windows while they are open, else null.
    problems::FPrbls* ProblemList() const;
    about::Fabout* AboutWindow() const;
    tools::FTools* ToolsEditor() const;
    worksheet::WorksheetDialog* WorksheetDialog() const;

  private:
    void BuildToolsMenu();
    void ShowProblemList(problems::ProblemListMode mode);
    void SaveProblem();
    void ShowAbout();
    void ShowToolsEditor();
    void ShowWorksheet();
    void FocusFirstMass();
    void InterfaceLanguageChosen(languages::Language language);
    void FollowInterfaceLanguage(languages::Language language);
    void SaySettingsProblem(languages::TextId text, int error, languages::Language language);

    platform::MessageBoxes& boxes_;
    platform::Desktop& desktop_;
    ProgramOptions options_;
    // Every window listens to it; the main window sets it from Info > Idioma.
    shell::InterfaceLanguage interface_;
    QtTranslations qtTranslations_;
    tools::ToolsTable toolsTable_;
    engine::ProblemRecord record_;
    languages::Language language_ = languages::kStartLanguage;
    browser::FileBrowser browser_;
    std::unique_ptr<FKVO> window_;
    std::unique_ptr<imageexport::ImageExport> imageExport_;
    QPointer<problems::FPrbls> problemList_;
    QPointer<about::Fabout> about_;
    QPointer<tools::FTools> toolsEditor_;
    QPointer<worksheet::WorksheetDialog> worksheet_;
    bool choiceNotKeptSaid_ = false;
};

}  // namespace kavo::shell
