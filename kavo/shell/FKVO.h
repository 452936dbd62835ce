// The main window: the figure, the "Datos" panel, the equations, the motion panel and the
// results. Its controls are its own: the program talks to it through the few calls below,
// and tests find controls as a user or a screen reader does, by their names (the objectName,
// "IdM(0)" for element 0 of the array IdM). Controls sit at fixed positions given in twips:
// resizing the window only uncovers or hides part of the layout.
#pragma once

#include <QColor>
#include <QMainWindow>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "kavo/engine/Problem.h"
#include "kavo/engine/Texts.h"
#include "kavo/figure/Figure.h"
#include "kavo/figure/FigureMotion.h"
#include "kavo/figure/MotionGraphs.h"
#include "kavo/languages/Language.h"
#include "kavo/languages/TextId.h"
#include "kavo/numbers/Numbers.h"
#include "kavo/shell/InterfaceLanguage.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QShortcut;
class QTimer;
class QToolButton;

namespace kavo::platform {
class MessageBoxes;
}  // namespace kavo::platform

namespace kavo::ui {
class PictureBox;
class ShapeWidget;
}  // namespace kavo::ui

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
    const engine::Problem& problem() const { return problem_; }
    QString programDescription() const { return programDescription_; }
    languages::Language interfaceLanguage() const { return language_->language(); }
    // The background of the motion frame while the panel is on (true) or off (false).
    QColor resultColour(bool on) const { return resultColour_[on ? 1 : 0]; }

    // The results text as the engine wrote it after the last "Calc" (CR LF line ends),
    // empty once the results are withdrawn.
    const QString& calculatedResults() const { return calculatedResults_; }
    // What IdRsl holds now, the user's edits included, with CR LF line ends: the text a
    // saved problem takes.
    QString resultsText() const;
    // What a saved problem takes from the window besides the problem itself.
    engine::ProblemWindowTexts problemWindowTexts() const;

    // The tool entries ITool(1..12) of the tools menu, for the tools file to fill.
    std::array<QAction*, 12> toolEntries() const { return ITool; }
    // Gives the keyboard focus to the left mass box, as when the window is activated.
    void FocusFirstMass();

    // The kept figure, at the screen's device pixel ratio, and at its logical size as the
    // image export saves it (without the ground band that only the screen shows).
    const QImage& figureImage() const;
    QImage figureLogicalImage() const;
    // The kept image of graph box 0 (velocity) or 1 (displacement).
    const QImage& graphImage(int graph) const;

    // ---- Operations of the window ----
    // Switches the language owner, which the window follows: every text of the window is shown
    // in the language at once: the table's captions fitted again from their design widths, the
    // menus, and the texts the window wrote itself (equations, results, acceleration) written
    // again in it.
    void setInterfaceLanguage(languages::Language language);
    void RedrawFigure();
    void WriteSymbolicEquations();
    void ResetResults();
    void ShowMotionPanel(bool on);
    void UpdateMotion();
    void ClearMotionResults();
    void DrawGraphGrid(int graph);
    // Ends the program at once: every window closes, nothing is asked.
    static void EndProgram();

  signals:
    // Menu entries and buttons whose work the program does outside the window.
    void saveProblemRequested();   // OpGrd, BtGrd
    void openProblemsRequested();  // OpObr
    void worksheetRequested();     // OpHoja
    void toolsEditorRequested();   // OpEdTools
    void toolRequested(int tool);  // ITool(tool), 1..12
    void aboutRequested();         // OpAbout
    void exportImageRequested();   // ImFoto
    // The user chose an interface language in Info > Idioma; the window shows it already.
    void interfaceLanguageChosen(languages::Language language);

  public slots:
    // Reactions of the "Datos" panel.
    void MassChanged(int plane);
    void MassEntered(int plane);
    void AngleChosen(int plane);
    void PlaneSwitched(int plane);
    void GenerateMasses();
    // "Calc".
    void Calculate();
    // The time bar moved to a new position, by the user or by UpdateMotion.
    void TimeBarMoved(int position);

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // Layout (FKVOLayout.cpp): the control table, then the menus.
    void BuildLayout();
    void FindControls();
    void BuildMenus();
    QAction* AddMenuEntry(QMenu* menu, const char* name, languages::TextId caption);
    QString Caption(languages::TextId id) const;
    void ApplyCaptions();
    void FitMotionCheckBox();
    void WireEvents();
    // Keyboard and screen reader (FKVOKeyboard.cpp): the shortcuts, the menus' keys, the time
    // bar's keys and the text alternatives of the figure and the graphs.
    void SetUpKeyboard();
    void ApplyKeyboardTexts();
    void UpdateFigureDescription();
    // After graph 0 or 1 was drawn: its grid alone, or the curve up to the panel's time too.
    void UpdateGraphDescription(int graph, bool curveDrawn);
    // Start-up (StartUp.cpp).
    void RunStartUp();

    // Reading the panel and showing what the engine returns.
    engine::PlaneInput PlaneInputOf(int plane) const;
    std::array<engine::PlaneInput, 3> PlaneInputs() const;
    void ShowPlaneDisplay(int plane, const engine::PlaneDisplay& display);
    bool ReadPlane(int plane);
    void ShowMessage(const engine::Message& message);
    void PaintSwitchedBox(QWidget* box, bool on);
    void SetResultsText(const QString& engineText);
    // Writes the results file whole through the safe writer; the first failure of a run is
    // said, in the interface language.
    void WriteResultsHook();
    figure::FigureInput FigureInputNow() const;

    // The animation of the motion (FKVOAnimation.cpp): from Play the figure shows the bodies
    // at the panel's time, until the data or Vo change.
    void SetUpAnimation();
    void ShowAnimationControls(bool on);
    void PlayOrPause();
    void PlayAnimation();
    void PauseAnimation();
    void EndAnimation();  // stops it and puts the figure back at rest
    void AnimationFrame();
    void ShowAnimationEnd();
    void ApplyAnimationCaptions();
    void ShowFigureAtTravel(double travel);
    double AnimationClockS() const;

    // The controls the reactions use, named as the program refers to them; each is found
    // by that name, as its objectName ("IdM(0)" for element 0 of the array IdM).
    QWidget* client = nullptr;  // the window's client area below the menu bar
    ui::ShapeWidget* FonsDades = nullptr;
    ui::ShapeWidget* FMov = nullptr;
    QToolButton* ImFoto = nullptr;
    QLabel* EtFoto = nullptr;
    ui::PictureBox* PB = nullptr;
    QGroupBox* PPlans = nullptr;
    QPushButton* BtCalc = nullptr;
    QToolButton* IdRnd = nullptr;
    QLabel* EtRnd = nullptr;
    std::array<QCheckBox*, 3> OpPla{};
    std::array<QGroupBox*, 3> PPln{};
    std::array<QLabel*, 3> EtG{};      // [1] is null: the table has no angle
    std::array<QComboBox*, 3> LstA{};  // [1] is null
    std::array<QLabel*, 3> EtM{};
    std::array<QLineEdit*, 3> IdM{};
    std::array<QGroupBox*, 3> PF{};
    std::array<QLineEdit*, 3> IdP{};
    std::array<QLineEdit*, 3> IdPx{};  // [1] is null
    std::array<QLineEdit*, 3> IdPy{};  // [1] is null
    std::array<QLabel*, 4> EtEq{};
    QGroupBox* PMov = nullptr;
    QCheckBox* OpAdd = nullptr;
    QLabel* EtV0 = nullptr;
    QLineEdit* IdV0 = nullptr;
    QLabel* EtT = nullptr;
    QLineEdit* IdT = nullptr;
    QScrollBar* BarrT = nullptr;
    QLabel* EtA = nullptr;
    QLabel* EtV = nullptr;
    QLineEdit* IdV = nullptr;
    QLabel* EtDX = nullptr;
    QLineEdit* IdDX = nullptr;
    std::array<ui::PictureBox*, 2> Grf{};
    std::array<QLabel*, 4> EtGr{};
    QToolButton* BtGrd = nullptr;
    QLabel* EtGrd = nullptr;
    QPlainTextEdit* IdRsl = nullptr;
    QToolButton* BtAnim = nullptr;  // play and pause
    QComboBox* LstVel = nullptr;    // the animation's speed
    QLabel* EtAnim = nullptr;       // where the animation stopped by itself
    QMenu* OpFtx = nullptr;
    QAction* OpGrd = nullptr;
    QAction* OpObr = nullptr;
    QAction* OpHoja = nullptr;
    QAction* OpSurt = nullptr;
    QAction* OpEdTools = nullptr;
    std::array<QAction*, 12> ITool{};  // ITool[k] is the entry ITool(k + 1)
    QAction* OpAbout = nullptr;
    QMenu* OpIdioma = nullptr;
    std::array<QAction*, 3> OpIdm{};  // OpIdm[n]: the entry of the Language numbered n
    // Every menu and entry with a catalogue caption, so a change of language reaches them.
    std::vector<std::pair<QAction*, languages::TextId>> menuCaptions_;
    // Alt and a letter for the menus whose caption marks no access key, the letter the
    // caption starts with.
    std::vector<std::pair<QShortcut*, QMenu*>> menuKeys_;
    std::array<bool, 2> graphCurveDrawn_{};

    platform::MessageBoxes& boxes_;
    WindowOptions options_;
    std::unique_ptr<InterfaceLanguage> ownLanguage_;  // when the options give no owner
    InterfaceLanguage* language_;
    engine::Problem problem_;
    numbers::Random random_;
    QString programDescription_;
    std::array<QColor, 2> resultColour_;
    figure::FigureLayout figureLayout_;
    std::array<figure::GraphScale, 2> graphScale_{figure::kDesignedGraphScale,
                                                  figure::kDesignedGraphScale};
    QString calculatedResults_;
    bool equationsWritten_ = false;  // the engine has written EtEq since start-up
    bool resultsFailureSaid_ = false;
    int motionDepth_ = 0;  // UpdateMotion re-enters through the time bar

    struct Animation {
        QTimer* timer = nullptr;  // runs while the motion plays
        bool shown = false;       // the figure shows the bodies at the panel's time
        double travel = 0;        // the travel the figure shows
        bool moving = false;      // the animation itself moves the time bar
        double speed = 1;         // motion seconds per clock second
        double fromTimeS = 0;     // the motion's time, and the clock's, when it last started
        double fromClockS = 0;
        double endTimeS = figure::kMotionHorizonS;
        std::optional<figure::MotionStop> stop;  // what ends it before the time bar's end
        bool ended = false;                      // it reached its end; EtAnim says which
    };
    Animation animation_;
};

}  // namespace kavo::shell
