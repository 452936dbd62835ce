// What the main window shows and what it is working on, without a widget: the problem, Vo,
// the time, the animation of the motion, the interface language and the generator of random
// masses. The window hands every user action to one of the commands below and shows the
// SessionView it gets back; it never reads its own boxes back to learn the state.
//
// The commands follow the window's rules: a mass typed withdraws the results and hides the
// motion panel, a refused text stays in its box and changes nothing else, a typed time is
// snapped to the time bar's tenths when the bar has to move for it, and so on. Every text is
// UTF-8; texts that span lines end them with CR LF.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kavo/engine/Friction.h"
#include "kavo/engine/FrictionTexts.h"
#include "kavo/engine/MotionPanel.h"
#include "kavo/engine/Problem.h"
#include "kavo/engine/Texts.h"
#include "kavo/figure/Figure.h"
#include "kavo/figure/FigureMotion.h"
#include "kavo/languages/Language.h"
#include "kavo/languages/TextId.h"
#include "kavo/numbers/Numbers.h"

namespace kavo::session {

// The animation's speeds, in the order of the speed list (x0.5, x1, x2, x5): their captions,
// and the motion seconds each runs per clock second.
inline constexpr int kAnimationSpeedCount = 4;
languages::TextId AnimationSpeedCaption(int index);
double AnimationSpeedFactor(int index);
inline constexpr int kRealTimeSpeed = 1;

// One plane of the "Datos" panel.
struct PlaneView {
    std::string massText;   // IdM(i), as typed or generated
    std::string angleText;  // LstA(i)'s text; empty for the table, which has no angle
    bool on = true;         // OpPla(i) ticked: the plane takes part and its boxes are usable
    // PF(i) shows; while it is hidden the three boxes keep their last texts.
    bool forcesShown = false;
    std::string weight;  // IdP(i)
    std::string along;   // IdPx(i)
    std::string across;  // IdPy(i)

    bool operator==(const PlaneView&) const = default;
};

// What a graph box holds. drawn counts the drawings, so the window draws again exactly when
// the session did, even with the same values.
enum class GraphDrawing {
    Empty,  // cleared
    Grid,   // the grid and axes of a fresh panel
    Curve,  // the curve from 0 to time
};
struct GraphView {
    GraphDrawing drawing = GraphDrawing::Empty;
    double initialVelocity = 0;
    double accel = 0;
    double time = 0;
    // With friction the curve follows this motion, which may stop and turn, instead.
    std::optional<engine::FrictionMotion> friction;
    unsigned drawn = 0;
    std::string description;  // the text alternative, as of the last drawing

    bool operator==(const GraphView&) const = default;
};

struct AnimationView {
    bool playing = false;  // the clock runs the motion: the window asks for frames
    int speedIndex = kRealTimeSpeed;
    // The motion ran to its end by itself; endMessage says where (EtAnim shows it).
    bool ended = false;
    std::string endMessage;

    bool operator==(const AnimationView&) const = default;
};

// Friction on the planes: the check box and each plane's μk and μs boxes, as typed. The boxes
// of a plane show while friction is on and the plane takes part.
struct FrictionView {
    bool on = false;
    std::array<std::string, 3> kineticText{"0.2", "0.2", "0.2"};
    std::array<std::string, 3> staticText{"0.3", "0.3", "0.3"};

    bool operator==(const FrictionView&) const = default;
};

// Everything the main window shows that is not a fixed caption of its control table.
struct SessionView {
    languages::Language language = languages::Language::Spanish;
    std::array<PlaneView, 3> planes;
    FrictionView friction;

    // EtEq(0..3). Until the session first writes them the labels keep the table's captions
    // (equations then holds those of the language).
    bool equationsWritten = false;
    std::array<std::string, 4> equations;
    bool secondEquationShown = true;  // EtEq(1)
    bool thirdEquationShown = true;   // EtEq(2)

    std::string resultsText;        // IdRsl, the user's edits included
    std::string calculatedResults;  // as the engine wrote it at the last Calc; empty once withdrawn
    bool saveOffered = false;       // OpGrd enabled and BtGrd shown

    // The motion panel: on after a Calc, off once a change withdraws the results.
    bool motionPanelOn = false;
    std::string accelCaption;                 // EtA, while the panel is on
    std::string initialVelocityText = "0  ";  // IdV0
    std::string timeText;                     // IdT
    std::string velocityText;                 // IdV
    std::string displacementText;             // IdDX
    int timeBarPosition = 0;                  // BarrT, tenths of a second
    bool addMotionShown = false;              // OpAdd shows while t > 0
    bool addMotion = true;                    // OpAdd ticked
    std::array<GraphView, 2> graphs;          // velocity, displacement

    // The figure: at rest, or with the bodies moved by travel while the animation shows.
    figure::FigureInput figure;
    std::optional<double> travel;
    // Counts the drawings, as the graphs' drawn: the figure's lines are thinner in its first.
    unsigned figureDrawn = 0;
    std::string figureDescription;

    AnimationView animation;

    // The messages the last command gives, to show in this order.
    std::vector<engine::Message> messages;
};

class Session {
  public:
    explicit Session(std::uint64_t randomSeed = 1,
                     languages::Language language = languages::Language::Spanish);

    const SessionView& View() const { return view_; }
    const engine::Problem& Problem() const { return problem_; }
    languages::Language Language() const { return view_.language; }
    const figure::FigureLayout& FigureLayout() const { return layout_; }
    // What a saved problem takes besides the problem itself.
    engine::ProblemWindowTexts ProblemWindowTexts() const;
    // The saved statement and results of the problem, with its friction when that is on.
    void ComposeProblemText(engine::ProblemRecord& record, languages::Language language) const;

    // ---- The "Datos" panel ----
    // A new text in mass box i: the results are withdrawn and the plane read again.
    const SessionView& TypeMass(int plane, std::string_view text);
    // Enter in mass box i: the plane read again.
    const SessionView& EnterMass(int plane);
    // A new text in angle box i, not yet chosen: only kept (a mass read meanwhile reads it).
    const SessionView& TypeAngle(int plane, std::string_view text);
    // An angle chosen from the list or entered with Enter: the text given, or the box's text
    // as last typed.
    const SessionView& ChooseAngle(int plane, std::string_view text);
    const SessionView& ChooseAngle(int plane);
    // OpPla(1) or OpPla(2) ticked (on) or not.
    const SessionView& SwitchPlane(int plane, bool on);
    const SessionView& GenerateMasses();
    // "Calc".
    const SessionView& Calculate();
    // The user's edits of the results box.
    const SessionView& EditResults(std::string_view text);
    // The friction check box, and a new text in plane i's μk (staticBox false) or μs box:
    // both withdraw the results; the coefficients are read at "Calc".
    const SessionView& SetFriction(bool on);
    const SessionView& TypeFrictionCoefficient(int plane, bool staticBox, std::string_view text);

    // ---- The motion panel ----
    const SessionView& ShowMotionPanel(bool on);
    // A new Vo text: the motion's results no longer hold and are cleared.
    const SessionView& TypeInitialVelocity(std::string_view text);
    // A new time text typed: kept, and a playing animation waits.
    const SessionView& TypeTime(std::string_view text);
    // Enter in Vo or in the time box: the motion at the typed time.
    const SessionView& UpdateMotion();
    // The user moved the time bar: the motion at the bar's time.
    const SessionView& MoveTimeBar(int position);
    const SessionView& SetAddMotion(bool on);

    // ---- The animation; clockS is the window's steady clock in seconds ----
    const SessionView& PlayOrPause(double clockS);
    const SessionView& Pause();
    // The frame due at clockS while playing.
    const SessionView& Frame(double clockS);
    const SessionView& ChooseSpeed(int index, double clockS);

    // ---- The interface language: every text the session wrote is written again in it,
    // except a results text the user edited ----
    const SessionView& SetLanguage(languages::Language language);

  private:
    const SessionView& Done();
    void Say(const std::optional<engine::Message>& message);
    std::array<engine::PlaneInput, 3> PlaneInputs() const;
    void ShowPlaneDisplay(int plane, const engine::PlaneDisplay& display);
    bool ReadPlane(int plane);
    void MassChanged(int plane, std::string_view text);
    void ResetResults();
    void SetResults(std::string text);
    void PanelOnOrOff(bool on);
    void ClearMotionResults();
    void ShowMotion();
    void BarMoved(int position, bool byUser);
    void RedrawFigure();
    void WriteSymbolicEquations();
    void DescribeFigure();
    void DescribeGraph(int graph, bool curveDrawn);
    void DrawGraph(int graph, GraphDrawing drawing, double vo, double t);
    void Play(double clockS);
    void StopPlaying();
    void EndAnimation();
    void ShowAnimationEnd();
    void WriteEndMessage();

    // The motion of the panel's Vo with the coefficients of the last "Calc" (friction on).
    std::optional<engine::FrictionMotion> FrictionMotionFrom(double vo) const;
    // The panel's reading of Vo and t, with friction when the last "Calc" had it; keeps the
    // motion read in frictionMotion_.
    engine::MotionReadout ReadPanelMotion(std::string_view vo, std::string_view t);
    // The friction force each body feels, for the figure's arrows: from rest after "Calc", at
    // the time shown while the animation runs; none without friction or results.
    std::array<std::optional<double>, 3> FrictionArrows() const;

    engine::Problem problem_;
    // The coefficients and the solution from rest of the last "Calc" with friction.
    engine::FrictionCoefficientsPerPlane mu_{};
    engine::FrictionSolution frictionSolution_;
    std::optional<engine::FrictionMotion> frictionMotion_;  // of the motion shown
    double frictionTimeS_ = 0;                              // the time of the motion shown
    numbers::Random random_;
    figure::FigureLayout layout_;
    SessionView view_;
    std::array<bool, 2> graphCurveDrawn_{};

    struct Animation {
        bool shown = false;    // the figure shows the bodies at the panel's time
        double travel = 0;     // the travel the figure shows
        double speed = 1;      // motion seconds per clock second
        double fromTimeS = 0;  // the motion's time, and the clock's, when it last started
        double fromClockS = 0;
        double endTimeS = figure::kMotionHorizonS;
        std::optional<figure::MotionStop> stop;  // what ends it before the time bar's end
        bool heldByFriction = false;             // friction holds the bodies at endTimeS
    };
    Animation animation_;
};

}  // namespace kavo::session
