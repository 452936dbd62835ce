// The main window: the figure, the "Datos" panel, the equations, the motion panel and the
// results. Controls carry the names the rest of the program knows them by (also as their
// objectName, "IdM(0)" for element 0 of the array IdM), and sit at fixed positions given in
// twips: resizing the window only uncovers or hides part of the layout.
#pragma once

#include <QColor>
#include <QMainWindow>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "kavo/engine/Problem.h"
#include "kavo/figure/Figure.h"
#include "kavo/figure/MotionGraphs.h"
#include "kavo/numbers/Numbers.h"
#include "kavo/shell/languages/Languages.h"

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
class QToolButton;

namespace kavo::platform {
class MessageBoxes;
}  // namespace kavo::platform

namespace kavo::shell {

class PictureBox;
class ShapeWidget;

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
};

class FKVO : public QMainWindow {
    Q_OBJECT

  public:
    explicit FKVO(platform::MessageBoxes& boxes, WindowOptions options = {});
    ~FKVO() override;

    // ---- Controls (named as the program refers to them) ----
    QWidget* client = nullptr;  // the window's client area below the menu bar
    ShapeWidget* FonsDades = nullptr;
    ShapeWidget* Shape1 = nullptr;
    ShapeWidget* FMov = nullptr;
    ShapeWidget* Shape2 = nullptr;

    QToolButton* ImFoto = nullptr;
    QLabel* EtFoto = nullptr;
    QLabel* Label9 = nullptr;
    PictureBox* PB = nullptr;

    QGroupBox* PPlans = nullptr;
    QPushButton* BtCalc = nullptr;
    QToolButton* IdRnd = nullptr;
    QLabel* EtRnd = nullptr;
    std::array<QCheckBox*, 3> OpPla{};
    std::array<QGroupBox*, 3> PPln{};
    std::array<QLabel*, 3> ImPl{};
    std::array<QLabel*, 3> EtG{};      // [1] is null: the table has no angle
    std::array<QComboBox*, 3> LstA{};  // [1] is null
    std::array<QLabel*, 3> EtM{};
    std::array<QLineEdit*, 3> IdM{};
    std::array<QGroupBox*, 3> PF{};
    std::array<QLabel*, 3> EtP{};
    std::array<QLineEdit*, 3> IdP{};
    std::array<QLabel*, 3> EtPx{};     // [1] is null
    std::array<QLineEdit*, 3> IdPx{};  // [1] is null
    std::array<QLabel*, 3> EtPy{};     // [1] is null
    std::array<QLineEdit*, 3> IdPy{};  // [1] is null
    QLabel* Label1 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* LS = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label7 = nullptr;

    QGroupBox* Frame3 = nullptr;
    std::array<QLabel*, 4> EtEq{};
    QWidget* LS0 = nullptr;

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
    std::array<PictureBox*, 2> Grf{};
    std::array<QLabel*, 4> EtGr{};

    QLabel* Label4 = nullptr;
    QToolButton* BtGrd = nullptr;
    QLabel* EtGrd = nullptr;
    QPlainTextEdit* IdRsl = nullptr;

    QMenu* OpFtx = nullptr;
    QAction* OpGrd = nullptr;
    QAction* OpObr = nullptr;
    QAction* sp = nullptr;
    QAction* OpSurt = nullptr;
    QMenu* Tools = nullptr;
    QAction* OpEdTools = nullptr;
    QAction* sept = nullptr;
    std::array<QAction*, 12> ITool{};  // ITool[k] is the entry ITool(k + 1)
    QMenu* opInf = nullptr;
    QAction* OpAbout = nullptr;

    // ---- Program-wide state ----
    engine::Problem& problem() { return problem_; }
    const engine::Problem& problem() const { return problem_; }
    languages::Language language() const { return language_; }
    // The setting itself: the tools editor stores the language it chooses here.
    languages::Language& languageSetting() { return language_; }
    QString programDescription() const { return programDescription_; }
    // The background of the motion frame while the panel is on (true) or off (false).
    QColor resultColour(bool on) const { return resultColour_[on ? 1 : 0]; }

    // The results text as the engine wrote it after the last "Calc" (CR LF line ends),
    // empty once the results are withdrawn.
    const QString& calculatedResults() const { return calculatedResults_; }
    // What IdRsl holds now, the user's edits included, with CR LF line ends: the text a
    // saved problem takes.
    QString resultsText() const;

    // The kept figure, at the screen's device pixel ratio, and at its logical size as the
    // image export saves it (without the ground band that only the screen shows).
    const QImage& figureImage() const;
    QImage figureLogicalImage() const;
    // The kept image of graph box 0 (velocity) or 1 (displacement).
    const QImage& graphImage(int graph) const;

    // ---- Operations of the window ----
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
    void toolsEditorRequested();   // OpEdTools
    void toolRequested(int tool);  // ITool(tool), 1..12
    void aboutRequested();         // OpAbout
    void exportImageRequested();   // ImFoto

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
    // Layout (FKVOLayout.cpp).
    void BuildLayout();
    void BuildMenus();
    void WireEvents();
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
    void WriteResultsHook() const;

    platform::MessageBoxes& boxes_;
    WindowOptions options_;
    engine::Problem problem_;
    numbers::Random random_;
    languages::Language language_ = languages::kStartLanguage;
    QString programDescription_;
    std::array<QColor, 2> resultColour_;
    figure::FigureLayout figureLayout_;
    std::array<figure::GraphScale, 2> graphScale_{figure::kDesignedGraphScale,
                                                  figure::kDesignedGraphScale};
    QString calculatedResults_;
    int motionDepth_ = 0;  // UpdateMotion re-enters through the time bar
};

}  // namespace kavo::shell
