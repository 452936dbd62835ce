/*
 * Ties the main window to image export, the tools, the problem list, the worksheet and the About
 * window. The constructor builds the main window first, because the export and the signal
 * connections need it, then routes its requests to the handlers here. Secondary windows wait until
 * they are asked for, and one still open is used again. A language change spreads through the
 * Changed signal of interface_, to which each secondary window is connected once, when it is made.
 * Saving a problem passes through record_, composed before the list is shown.
 */
#include "kavo/shell/Program.h"

#include <string>

#include "kavo/about/Fabout.h"
#include "kavo/languages/Catalogue.h"
#include "kavo/languages/FailureReason.h"
#include "kavo/languages/Fill.h"
#include "kavo/problems/FPrbls.h"
#include "kavo/shell/FKVO.h"
#include "kavo/shell/InterfaceLanguageSetting.h"
#include "kavo/tools/FTools.h"
#include "kavo/tools/ToolLauncher.h"
#include "kavo/tools/ToolsMenu.h"
#include "kavo/ui/ControlTable.h"
#include "kavo/worksheet/dialog/WorksheetDialog.h"

namespace kavo::shell {

// The parameter is moved from, so interface_ reads options_ instead. Members are initialised in
// declaration order, so options_ must stay declared before interface_.
Program::Program(platform::MessageBoxes& boxes, platform::Desktop& desktop, ProgramOptions options)
    : boxes_(boxes),
      desktop_(desktop),
      options_(std::move(options)),
      interface_(options_.interfaceLanguage),
      browser_(desktop, boxes) {
    qtTranslations_.Use(InterfaceLanguage());
    WindowOptions windowOptions;
    windowOptions.randomSeed = options_.randomSeed;
    windowOptions.resultsFile = options_.resultsFile;
    windowOptions.interfaceLanguage = InterfaceLanguage();
    windowOptions.languageOwner = &interface_;
    // window_ is still null while FKVO is being constructed, so this callback works on the window
    // it is handed and not through the member BuildToolsMenu.
    windowOptions.buildToolsMenu = [this](FKVO& window) {
        tools::BuildToolsMenu(toolsTable_, window.ToolEntries(), boxes_, &window,
                              tools::kToolsFileName, window.InterfaceLanguage());
    };
    window_ = std::make_unique<FKVO>(boxes_, std::move(windowOptions));

    // A path asker supplied in the options wins; without one, the question goes through browser_.
    imageexport::SavePathAsker askSavePath = options_.askSavePath;
    if (!askSavePath) {
        askSavePath = [this](QWidget* parent) {
            return imageexport::AskSavePath(browser_, parent);
        };
    }
    imageExport_ = std::make_unique<imageexport::ImageExport>(
        window_.get(), [this] { return window_->FigureLogicalImage(); }, std::move(askSavePath),
        desktop_, boxes_, options_.exportSettings);
    // Changed is not connected yet, so the starting language is handed over directly here.
    imageExport_->SetLanguage(InterfaceLanguage());
    browser_.SetLanguage(InterfaceLanguage());
    connect(&interface_, &InterfaceLanguage::Changed, this, &Program::FollowInterfaceLanguage);

    FKVO* w = window_.get();
    connect(w, &FKVO::SaveProblemRequested, this, &Program::SaveProblem);
    connect(w, &FKVO::OpenProblemsRequested, this,
            [this] { ShowProblemList(problems::ProblemListMode::Open); });
    connect(w, &FKVO::ToolsEditorRequested, this, &Program::ShowToolsEditor);
    connect(w, &FKVO::WorksheetRequested, this, &Program::ShowWorksheet);
    // The signal carries an int: a negative value would turn into a huge index in the cast, so the
    // sender must emit zero or more.
    connect(w, &FKVO::ToolRequested, this, [this](int tool) {
        tools::RunTool(toolsTable_, static_cast<std::size_t>(tool), desktop_, boxes_, window_.get(),
                       InterfaceLanguage());
    });
    connect(w, &FKVO::AboutRequested, this, &Program::ShowAbout);
    connect(w, &FKVO::ExportImageRequested, this, [this] { imageExport_->SaveFigureImage(); });
    connect(w, &FKVO::InterfaceLanguageChosen, this, &Program::InterfaceLanguageChosen);

    // Told last because the message takes window_ as its parent. The run goes on in the language
    // that came with the error.
    if (options_.interfaceLanguageReadError != 0) {
        SaySettingsProblem(languages::TextId::SettingsFileUnreadable,
                           options_.interfaceLanguageReadError, options_.interfaceLanguage);
    }
}

// The other windows are the main window's children: they go with it, before the table and
// the record they refer to.
Program::~Program() {
    window_.reset();
}

void Program::Show() {
    window_->show();
}

// Null until ShowProblemList has made the window, so callers must check the result.
problems::FPrbls* Program::ProblemList() const {
    return problemList_.data();
}

about::Fabout* Program::AboutWindow() const {
    return about_.data();
}

tools::FTools* Program::ToolsEditor() const {
    return toolsEditor_.data();
}

// What has no window of its own follows here; each window listens for itself.
void Program::FollowInterfaceLanguage(languages::Language language) {
    qtTranslations_.Use(language);
    imageExport_->SetLanguage(language);
    browser_.SetLanguage(language);
}

// The user's choice, which every window already shows, is kept for the next runs.
void Program::InterfaceLanguageChosen(languages::Language language) {
    // Without a keeper the choice lasts for this run only.
    if (options_.keepInterfaceLanguage) {
        const int error = options_.keepInterfaceLanguage(language);
        // Each choice is still written, but a failure is told once per run: if two choices both
        // fail, the first sets the flag and the second stays silent.
        if (error != 0 && !choiceNotKeptSaid_) {
            choiceNotKeptSaid_ = true;
            SaySettingsProblem(languages::TextId::LanguageChoiceNotKept, error, language);
        }
    }
}

void Program::SaySettingsProblem(languages::TextId text, int error, languages::Language language) {
    const std::string message = languages::Fill(
        languages::Text(text, language),
        {options_.settingsFile.string(), languages::FailureReason(error, language)});
    boxes_.Inform(window_.get(), QString::fromStdString(message),
                  ui::TextFor(languages::TextId::ProgramName, language));
}

// Call this before the options go to Program, whose constructor reads the language and the error
// set here.
void UseUserSettings(ProgramOptions& options) {
    options.settingsFile = UserSettingsFile();
    const KeptInterfaceLanguage kept = ReadInterfaceLanguage(options.settingsFile);
    options.interfaceLanguage = kept.language;
    options.interfaceLanguageReadError = kept.error;
    // The path is captured by copy, so the writer keeps working after options has been moved or
    // destroyed.
    options.keepInterfaceLanguage = [file = options.settingsFile](languages::Language language) {
        return WriteInterfaceLanguage(file, language);
    };
}

void Program::BuildToolsMenu() {
    tools::BuildToolsMenu(toolsTable_, window_->ToolEntries(), boxes_, window_.get(),
                          tools::kToolsFileName, InterfaceLanguage());
}

// The record is composed in the language of this moment; a later language change does not compose
// it again.
void Program::SaveProblem() {
    window_->Session().ComposeProblemText(record_, InterfaceLanguage());
    ShowProblemList(problems::ProblemListMode::Save);
}

void Program::ShowProblemList(problems::ProblemListMode mode) {
    // Returning here also keeps the connections below from being made twice, which would run their
    // handlers twice for one signal.
    if (problemList_) {
        problemList_->ShowInMode(mode);
        return;
    }
    // The window asks for the record when OK saves, so it always takes the one composed last.
    auto record = [this] { return problems::ProblemTexts{record_.statement, record_.results}; };
    // The list gets two languages: language_ when built, and the interface language just after,
    // which then follows Changed.
    problemList_ =
        new problems::FPrbls(language_, mode, std::move(record), desktop_, boxes_, window_.get());
    problemList_->SetInterfaceLanguage(InterfaceLanguage());
    connect(&interface_, &InterfaceLanguage::Changed, problemList_,
            &problems::FPrbls::SetInterfaceLanguage);
    connect(problemList_, &problems::FPrbls::Closed, this, &Program::FocusFirstMass);
    problemList_->show();
    problemList_->raise();
    problemList_->activateWindow();
}

void Program::ShowAbout() {
    // Read before the call, since afterwards a new window and a reused one look the same.
    const bool opening = about_.isNull();
    about::ShowAbout(about_, window_.get(), language_, window_->ProgramDescription(),
                     about::AboutPicturePath(), QString::fromUtf8(about::kAboutVersion),
                     QString::fromUtf8(about::kAboutYear), InterfaceLanguage());
    if (opening) {
        connect(about_, &about::Fabout::Closed, this, &Program::FocusFirstMass);
        // about_ is also the context object, so Qt drops the connection when that window is
        // destroyed and the captured pointer is not used after it. The description is fetched
        // again at each change.
        connect(&interface_, &InterfaceLanguage::Changed, about_,
                [about = about_.data(), this](languages::Language language) {
                    about->SetInterfaceLanguage(language, window_->ProgramDescription());
                });
    }
}

// One worksheet dialog at a time, beside the main window; it goes when it is closed.
void Program::ShowWorksheet() {
    // A dialog still open keeps its state and is only brought forward; a new one starts from the
    // same options_.randomSeed as the one before.
    if (worksheet_.isNull()) {
        worksheet_ =
            new worksheet::WorksheetDialog(InterfaceLanguage(), options_.randomSeed, window_.get());
        worksheet_->setAttribute(Qt::WA_DeleteOnClose);
        connect(&interface_, &InterfaceLanguage::Changed, worksheet_,
                &worksheet::WorksheetDialog::SetInterfaceLanguage);
    }
    worksheet_->show();
    worksheet_->raise();
    worksheet_->activateWindow();
}

worksheet::WorksheetDialog* Program::WorksheetDialog() const {
    return worksheet_.data();
}

void Program::ShowToolsEditor() {
    // The editor stores the language it chooses in the program's setting, which the problem
    // list and About windows read.
    const bool opening = toolsEditor_.isNull();
    tools::ShowToolsEditor(
        toolsEditor_, toolsTable_, language_, options_.commandLineWord, boxes_, window_.get(),
        [this] { BuildToolsMenu(); }, InterfaceLanguage());
    // The pointer is tested again because the call may leave it null, and then there is nothing to
    // connect.
    if (opening && toolsEditor_) {
        connect(&interface_, &InterfaceLanguage::Changed, toolsEditor_,
                &tools::FTools::SetInterfaceLanguage);
    }
}

// Runs when the problem list or the About window closes; the worksheet and the tools editor are
// not connected to it.
void Program::FocusFirstMass() {
    window_->FocusFirstMass();
}

}  // namespace kavo::shell
