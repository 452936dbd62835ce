// The main window: the figure, the "Datos" panel, the equations, the motion panel and the
// results. It hands what the user does to its session and shows the view the session gives
// back; its controls are its own (MainWindowControls), and the program talks to it through
// the few calls below. Tests find controls as a user or a screen reader does, by their names.
#pragma once

#include <QColor>
#include <QMainWindow>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kavo/engine/Problem.h"
#include "kavo/engine/Texts.h"
#include "kavo/figure/MotionGraphs.h"
#include "kavo/languages/Language.h"
#include "kavo/session/Session.h"
#include "kavo/shell/InterfaceLanguage.h"
#include "kavo/shell/MainWindowControls.h"
#include "kavo/shell/ResultsFile.h"

class QShortcut;
class QTimer;

namespace kavo::platform {
class MessageBoxes;
}  // namespace kavo::platform

namespace kavo::shell {

class FKVO;

// What the window is given when it is made; main.cpp reads the settings behind it.
struct WindowOptions {
    // Seeds the generator of random masses.
    std::uint64_t randomSeed = 1;
    // When not empty, every "Calc" writes the results text there (UTF-8, CR LF; empty when the
    // data were refused), so scripted runs can read what the window shows.
    QString resultsFile;
    // The start-up step that reads the tools file and shows the entries ITool(1..12).
    std::function<void(FKVO&)> buildToolsMenu;
    // The language of every caption, hint, menu, message and text the window writes; the user
    // changes it in Info > Idioma.
    languages::Language interfaceLanguage = languages::Language::Spanish;
    // The program's language owner, which the window then follows and sets from Info > Idioma;
    // null: the window keeps one of its own, starting in interfaceLanguage.
    InterfaceLanguage* languageOwner = nullptr;
    // Seconds on a steady clock, which the animation of the motion runs by; empty: the
    // system's. Tests give their own, so they choose the times the frames show.
    std::function<double()> animationClock;
};

class FKVO : public QMainWindow {
    Q_OBJECT

  public:
    explicit FKVO(platform::MessageBoxes& boxes, WindowOptions options = {});
    ~FKVO() override;

    // ---- What the program reads and asks of the window ----
    const engine::Problem& Problem() const { return session_.Problem(); }
    QString ProgramDescription() const;
    languages::Language InterfaceLanguage() const { return language_->Language(); }
    // The background of the motion frame while the panel is on (true) or off (false).
    QColor ResultColour(bool on) const { return resultColour_[on ? 1 : 0]; }

    // The results text as the engine wrote it after the last "Calc" (CR LF line ends),
    // empty once the results are withdrawn.
    const QString& CalculatedResults() const { return calculatedResults_; }
    // What IdRsl holds now, the user's edits included, with CR LF line ends: the text a
    // saved problem takes.
    QString ResultsText() const;
    const session::Session& Session() const { return session_; }  // what a save takes

    // The tool entries ITool(1..12) of the tools menu, for the tools file to fill.
    std::array<QAction*, 12> ToolEntries() const { return c_.ITool; }
    // Gives the keyboard focus to the left mass box, as when the window is activated.
    void FocusFirstMass();

    // The kept figure, at the screen's device pixel ratio, and at its logical size as the
    // image export saves it (without the ground band that only the screen shows).
    const QImage& FigureImage() const;
    QImage FigureLogicalImage() const;
    // The kept image of graph box 0 (velocity) or 1 (displacement).
    const QImage& GraphImage(int graph) const;

    // ---- Operations of the window ----
    // Switches the language owner, which the window follows: every text of the window is shown
    // in the language at once: the table's captions fitted again from their design widths, the
    // menus, and the texts the session wrote (equations, results, acceleration) written again.
    void SetInterfaceLanguage(languages::Language language);
    // Draws the figure again as the view has it, for a new pixel ratio of the screen.
    void RedrawFigure();
    // Ends the program at once: every window closes, nothing is asked.
    static void EndProgram();

  signals:
    // Menu entries and buttons whose work the program does outside the window.
    void SaveProblemRequested();   // OpGrd, BtGrd
    void OpenProblemsRequested();  // OpObr
    void WorksheetRequested();     // OpHoja
    void ToolsEditorRequested();   // OpEdTools
    void ToolRequested(int tool);  // ITool(tool), 1..12
    void AboutRequested();         // OpAbout
    void ExportImageRequested();   // ImFoto
    // The user chose an interface language in Info > Idioma; the window shows it already.
    void InterfaceLanguageChosen(languages::Language language);

  public slots:
    // "Generar masas", "Calc", a plane's check box as it stands, and Enter in Vo or the time.
    void GenerateMasses();
    void Calculate();
    void PlaneSwitched(int plane);
    void UpdateMotion();

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // The user's actions to the session (FKVOReactions.cpp).
    void WireEvents();
    void WireAnimation();
    double ClockS() const;
    // Keyboard and screen reader (FKVOKeyboard.cpp): the shortcuts, the menus' keys and the
    // time bar's keys.
    void SetUpKeyboard();
    void ApplyKeyboardTexts();
    // Start-up (StartUp.cpp).
    void RunStartUp();
    void ApplyLanguage(languages::Language language);

    // Showing the session's view (FKVOView.cpp): each control takes its part of the view;
    // again is set after the table's captions were written over the session's texts.
    void Show(const session::SessionView& view, bool again = false);
    void ShowPlanes(const session::SessionView& view, const session::SessionView* was);
    void ShowEquations(const session::SessionView& view, const session::SessionView* was);
    void ShowMotionPanel(const session::SessionView& view, const session::SessionView* was,
                         bool again);
    void ShowGraphs(const session::SessionView& view, const session::SessionView* was, bool again);
    void ShowAnimation(const session::SessionView& view, const session::SessionView* was,
                       bool again);
    void DrawFigure(const session::SessionView& view);

    platform::MessageBoxes& boxes_;
    WindowOptions options_;
    std::unique_ptr<shell::InterfaceLanguage> ownLanguage_;  // when the options give no owner
    shell::InterfaceLanguage* language_;
    session::Session session_;
    MainWindowControls c_;
    QTimer* animationTimer_ = nullptr;  // runs while the motion plays
    // Alt and a letter for the menus whose caption marks no access key, the letter the
    // caption starts with.
    std::vector<std::pair<QShortcut*, QMenu*>> menuKeys_;
    std::optional<session::SessionView> shown_;  // the view the controls show
    std::array<QColor, 2> resultColour_;
    std::array<figure::GraphScale, 2> graphScale_{figure::kDesignedGraphScale,
                                                  figure::kDesignedGraphScale};
    QString calculatedResults_;
    ResultsFile resultsFile_;
};

}  // namespace kavo::shell
