/*
 * Holds one exercise of bodies on planes and turns user actions into a view that a window can
 * draw. Public actions clear the old messages, change texts or the problem, and finish in Done,
 * which copies the problem into view_ and returns it. Typed texts live in view_ and are read from
 * there, so a text must be stored before its reading. A changed mass, accepted angle or switched
 * plane drops the results and closes the motion panel through ResetResults. Bar, typed time and
 * animation meet in ShowMotion; the animation advances only when the caller passes clock values to
 * Frame.
 */
#include "kavo/session/Session.h"

#include <algorithm>
#include <utility>

#include "kavo/engine/Calculation.h"
#include "kavo/engine/Inputs.h"
#include "kavo/engine/Motion.h"
#include "kavo/engine/MotionPanel.h"
#include "kavo/engine/SpokenDescriptions.h"
#include "kavo/languages/Catalogue.h"
#include "kavo/languages/Fill.h"

namespace kavo::session {

namespace {

using languages::TextId;

constexpr std::array<TextId, 4> kEquationCaptions = {TextId::EquationBody1, TextId::EquationBody2,
                                                     TextId::EquationBody3, TextId::EquationSystem};

TextId StopText(figure::TravelEnd end) {
    switch (end) {
        case figure::TravelEnd::Pulley:
            return TextId::StopAtPulley;
        case figure::TravelEnd::PlaneFoot:
            return TextId::StopAtPlaneFoot;
        case figure::TravelEnd::PlaneTop:
            return TextId::StopAtPlaneTop;
        case figure::TravelEnd::TableEnd:
            return TextId::StopAtTableEnd;
        case figure::TravelEnd::FigureEdge:
            return TextId::StopAtFigureEdge;
    }
    // Reached only by a value outside the cases above; it gives the function a result on every
    // path.
    return TextId::StopAtPulley;
}

// The time of the animation's last frame, to the hundredth that the message gives too.
std::string EndTimeText(double timeS) {
    return numbers::FormatPattern(timeS, "##0.##");
}

struct Speed {
    TextId caption;
    double factor;
};
// The position in this table is the speed index kept in the view. The factor multiplies clock
// seconds: at 0.5, four seconds of clock give two seconds of motion.
constexpr std::array<Speed, kAnimationSpeedCount> kSpeeds = {{{TextId::SpeedHalf, 0.5},
                                                              {TextId::SpeedOne, 1},
                                                              {TextId::SpeedTwo, 2},
                                                              {TextId::SpeedFive, 5}}};

// Checked before a plane number is cast to an unsigned index, where -1 would become a huge one.
bool IsPlane(int plane) {
    return plane >= 0 && plane < engine::kPlaneCount;
}

// The horizontal plane has no angle to type or choose, so the angle actions ignore it.
bool HasAngle(int plane) {
    return plane == engine::kLeftPlane || plane == engine::kRightPlane;
}

}  // namespace

// An index past either end takes the nearest entry, so -1 gives the half speed caption.
// ChooseSpeed, in contrast, ignores such an index.
languages::TextId AnimationSpeedCaption(int index) {
    return kSpeeds[static_cast<std::size_t>(std::clamp(index, 0, kAnimationSpeedCount - 1))]
        .caption;
}

double AnimationSpeedFactor(int index) {
    return kSpeeds[static_cast<std::size_t>(std::clamp(index, 0, kAnimationSpeedCount - 1))].factor;
}

Session::Session(std::uint64_t randomSeed, languages::Language language)
    : layout_(figure::DesignedFigureLayout()) {
    random_.Seed(randomSeed);
    view_.language = language;
    for (const int i : {engine::kLeftPlane, engine::kRightPlane}) {
        const auto u = static_cast<std::size_t>(i);
        view_.planes[u].angleText = engine::AngleItemText(static_cast<int>(problem_.Angle[u]));
    }
    // Fills the captions and descriptions for the first time, from the problem's starting values
    // set up above.
    SetLanguage(language);
    RedrawFigure();
}

engine::ProblemWindowTexts Session::ProblemWindowTexts() const {
    engine::ProblemWindowTexts texts;
    texts.addMotion = view_.addMotion;
    texts.timeBarPosition = view_.timeBarPosition;
    texts.timeText = view_.timeText;
    texts.initialVelocityText = view_.initialVelocityText;
    texts.resultsText = view_.resultsText;
    texts.velocityText = view_.velocityText;
    texts.displacementText = view_.displacementText;
    return texts;
}

// The common exit of the public actions. The result refers to view_ itself, so the next action
// changes what the caller holds; a caller that needs the old state must copy it. Angles come from
// entries 0 and 2 because entry 1 is the horizontal plane.
const SessionView& Session::Done() {
    view_.figure.alphaDeg = problem_.Angle[0];
    view_.figure.betaDeg = problem_.Angle[2];
    view_.figure.horizontalPlaneUsed = problem_.OpPla[1];
    view_.figure.rightPlaneUsed = problem_.OpPla[2];
    view_.figure.caseCode = problem_.CaseCode;
    view_.figure.weightN = problem_.Weight;
    // The friction arrows come and go with the results: the figure is drawn again for them.
    if (const auto arrows = FrictionArrows(); arrows != view_.figure.frictionN) {
        view_.figure.frictionN = arrows;
        DescribeFigure();
        ++view_.figureDrawn;
    }
    for (std::size_t i = 0; i < view_.planes.size(); ++i) {
        view_.planes[i].on = problem_.OpPla[i];
    }
    view_.travel = animation_.shown ? std::optional<double>(animation_.travel) : std::nullopt;
    return view_;
}

void Session::Say(const std::optional<engine::Message>& message) {
    if (message) {
        view_.messages.push_back(*message);
    }
}

// ---- The "Datos" panel ----

std::array<engine::PlaneInput, 3> Session::PlaneInputs() const {
    std::array<engine::PlaneInput, 3> inputs;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        inputs[i] = {view_.planes[i].massText, view_.planes[i].angleText};
    }
    return inputs;
}

// When no forces are to be shown the old numbers stay in place and forcesShown alone hides them.
// The horizontal plane gets its weight but no components.
void Session::ShowPlaneDisplay(int plane, const engine::PlaneDisplay& display) {
    PlaneView& shown = view_.planes[static_cast<std::size_t>(plane)];
    if (display.forcesShown) {
        shown.weight = display.weight;
        if (plane != engine::kHorizontalPlane) {
            shown.along = display.along;
            shown.across = display.across;
        }
    }
    shown.forcesShown = display.forcesShown;
}

bool Session::ReadPlane(int plane) {
    engine::PlaneDisplay display;
    std::optional<engine::Message> message;
    const bool ok =
        engine::ReadPlane(problem_, plane, PlaneInputs()[static_cast<std::size_t>(plane)], display,
                          message, view_.language);
    // Applied whether or not the reading succeeded, so the plane's display follows the text just
    // read even when that text is refused.
    ShowPlaneDisplay(plane, display);
    Say(message);
    return ok;
}

// The text must be in view_ before ReadPlane, which takes it from there through PlaneInputs.
// Results go first because they belonged to the old mass. It neither clears messages nor calls
// Done, so GenerateMasses can run it for several planes and keep what each one says.
void Session::MassChanged(int plane, std::string_view text) {
    view_.planes[static_cast<std::size_t>(plane)].massText = std::string(text);
    ResetResults();
    ReadPlane(plane);
}

const SessionView& Session::TypeMass(int plane, std::string_view text) {
    view_.messages.clear();
    if (IsPlane(plane)) {
        MassChanged(plane, text);
    }
    return Done();
}

// Reads the mass again without touching the results, since the text itself has not changed.
const SessionView& Session::EnterMass(int plane) {
    view_.messages.clear();
    if (IsPlane(plane)) {
        ReadPlane(plane);
    }
    return Done();
}

// Keeps the text and nothing more; the figure, equations and results follow when ChooseAngle
// accepts it.
const SessionView& Session::TypeAngle(int plane, std::string_view text) {
    view_.messages.clear();
    if (HasAngle(plane)) {
        view_.planes[static_cast<std::size_t>(plane)].angleText = std::string(text);
    }
    return Done();
}

const SessionView& Session::ChooseAngle(int plane, std::string_view text) {
    view_.messages.clear();
    if (!HasAngle(plane)) {
        return Done();
    }
    view_.planes[static_cast<std::size_t>(plane)].angleText = std::string(text);
    const engine::AngleChoice choice = engine::ChooseAngle(problem_, plane, text, view_.language);
    Say(choice.message);
    // A refused angle leaves figure, equations and results as they were, though the refused text
    // stays in the box. An accepted one changes the force components too, hence the new reading of
    // the plane at the end.
    if (choice.accepted) {
        RedrawFigure();
        WriteSymbolicEquations();
        ResetResults();
        ReadPlane(plane);
    }
    return Done();
}

const SessionView& Session::ChooseAngle(int plane) {
    if (!HasAngle(plane)) {
        return ChooseAngle(plane, {});
    }
    // The copy is needed: the other overload assigns to angleText and then goes on using its
    // argument, which would be left pointing at replaced text if it were a view of that same
    // string.
    const std::string text = view_.planes[static_cast<std::size_t>(plane)].angleText;
    return ChooseAngle(plane, text);
}

const SessionView& Session::SwitchPlane(int plane, bool on) {
    view_.messages.clear();
    if (plane != engine::kHorizontalPlane && plane != engine::kRightPlane) {
        return Done();
    }
    view_.planes[static_cast<std::size_t>(plane)].forcesShown =
        engine::SwitchPlane(problem_, plane, on);
    // Emptied before the figure is described, because FrictionArrows takes empty results to mean
    // that there are no arrows. ResetResults then closes the panel and withdraws the save offer.
    SetResults({});
    WriteSymbolicEquations();
    RedrawFigure();
    ResetResults();
    return Done();
}

const SessionView& Session::GenerateMasses() {
    view_.messages.clear();
    const auto texts = engine::GenerateMassTexts(problem_, random_);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // A box whose text does not change does not react.
        if (texts[i] && problem_.OpPla[i] && *texts[i] != view_.planes[i].massText) {
            MassChanged(static_cast<int>(i), *texts[i]);
        }
    }
    ResetResults();
    std::array<std::optional<engine::PlaneDisplay>, 3> displays;
    std::optional<engine::Message> message;
    // The loop above read planes one at a time, and only those whose text changed; this checks the
    // data as a whole and refreshes the planes it returns a display for.
    engine::CheckData(problem_, PlaneInputs(), displays, message, view_.language);
    for (std::size_t i = 0; i < displays.size(); ++i) {
        if (displays[i]) {
            ShowPlaneDisplay(static_cast<int>(i), *displays[i]);
        }
    }
    Say(message);
    return Done();
}

const SessionView& Session::Calculate() {
    view_.messages.clear();
    engine::Calculation calc;
    if (view_.friction.on) {
        // Each plane that takes part gives its coefficients first; a refused box stops "Calc".
        for (std::size_t i = 0; i < mu_.size(); ++i) {
            if (!problem_.OpPla[i]) {
                continue;
            }
            const engine::CoefficientsReading read = engine::ReadFrictionCoefficients(
                view_.friction.kineticText[i], view_.friction.staticText[i], view_.language);
            if (!read.mu) {
                Say(read.message);
                return Done();
            }
            // Coefficients stay texts until this point. If a later plane's box is refused, the
            // values already read for earlier planes remain in mu_, but nothing is calculated from
            // them.
            mu_[i] = *read.mu;
        }
        const engine::FrictionCalculation withFriction =
            engine::CalculateWithFriction(problem_, PlaneInputs(), mu_, view_.language);
        // Kept even when the calculation fails; FrictionArrows does not use it until results have
        // been written.
        frictionSolution_ = withFriction.solution;
        calc = withFriction;
    } else {
        calc = engine::Calculate(problem_, PlaneInputs(), view_.language);
    }
    for (std::size_t i = 0; i < calc.planes.size(); ++i) {
        if (calc.planes[i]) {
            ShowPlaneDisplay(static_cast<int>(i), *calc.planes[i]);
        }
    }
    view_.messages.insert(view_.messages.end(), calc.messages.begin(), calc.messages.end());
    if (calc.ok) {
        // The order matters: the figure's description includes friction arrows only once
        // calculatedResults is filled, and opening the panel then draws empty grids for the new
        // acceleration.
        SetResults(calc.resultsText);
        RedrawFigure();
        PanelOnOrOff(true);
        view_.saveOffered = true;
    }
    return Done();
}

// Leaves calculatedResults alone. The difference between the two texts is how SetLanguage
// recognises an edited text and keeps from replacing it.
const SessionView& Session::EditResults(std::string_view text) {
    view_.messages.clear();
    view_.resultsText = std::string(text);
    return Done();
}

const SessionView& Session::SetFriction(bool on) {
    view_.messages.clear();
    // Setting the same value again must not cost the user the results.
    if (on != view_.friction.on) {
        view_.friction.on = on;
        WriteSymbolicEquations();
        ResetResults();
    }
    return Done();
}

const SessionView& Session::TypeFrictionCoefficient(int plane, bool staticBox,
                                                    std::string_view text) {
    view_.messages.clear();
    if (IsPlane(plane)) {
        auto& texts = staticBox ? view_.friction.staticText : view_.friction.kineticText;
        texts[static_cast<std::size_t>(plane)] = std::string(text);
        ResetResults();
    }
    return Done();
}

void Session::ComposeProblemText(engine::ProblemRecord& record,
                                 languages::Language language) const {
    // mu_ and frictionSolution_ hold what the last calculation left, so the friction text
    // describes that calculation and not coefficients typed since.
    if (view_.friction.on) {
        engine::ComposeProblemTextWithFriction(problem_, mu_, frictionSolution_,
                                               ProblemWindowTexts(), record, language);
    } else {
        engine::ComposeProblemText(problem_, ProblemWindowTexts(), record, language);
    }
}

void Session::SetResults(std::string text) {
    view_.resultsText = text;
    view_.calculatedResults = std::move(text);
}

// Results are emptied first so that the description made while the panel closes has no friction
// arrows. Closing also ends an animation and puts the initial velocity back to 0.
void Session::ResetResults() {
    SetResults({});
    PanelOnOrOff(false);
    view_.saveOffered = false;
}

void Session::WriteSymbolicEquations() {
    const engine::SymbolicEquations equations =
        view_.friction.on ? engine::WriteSymbolicEquationsWithFriction(problem_)
                          : engine::WriteSymbolicEquations(problem_);
    // The new equations are laid over the ones already shown, so the outcome can depend on the
    // previous lines.
    view_.equations = equations.AppliedTo(view_.equations);
    view_.secondEquationShown = equations.secondVisible;
    view_.thirdEquationShown = equations.thirdVisible;
    // From here on SetLanguage leaves the equation lines alone.
    view_.equationsWritten = true;
}

// A higher figureDrawn marks a new drawing. DescribeFigure alone renews the words without asking
// for one.
void Session::RedrawFigure() {
    DescribeFigure();
    ++view_.figureDrawn;
}

void Session::DescribeFigure() {
    view_.figureDescription =
        engine::DescribeFigure(problem_, view_.motionPanelOn, view_.language, FrictionArrows());
}

// ---- The motion panel ----

void Session::DescribeGraph(int graph, bool curveDrawn) {
    // Graph 0 is velocity and graph 1 displacement. The flag is remembered so that SetLanguage can
    // describe the same state again in another language.
    const auto u = static_cast<std::size_t>(graph);
    graphCurveDrawn_[u] = curveDrawn;
    // A curve stops at the time in IdT, with the values of IdV and IdDX.
    const std::string time = curveDrawn ? view_.timeText : std::string();
    view_.graphs[u].description =
        u == 0 ? engine::DescribeVelocityGraph(time, view_.initialVelocityText, view_.velocityText,
                                               view_.language)
               : engine::DescribeDisplacementGraph(time, view_.displacementText, view_.language);
}

// Time, velocity and displacement texts must be set before this call, because the description of a
// curve is made from them and not from the numbers passed in.
void Session::DrawGraph(int graph, GraphDrawing drawing, double vo, double t) {
    GraphView& shown = view_.graphs[static_cast<std::size_t>(graph)];
    shown.drawing = drawing;
    shown.initialVelocity = vo;
    shown.accel = problem_.Accel;
    shown.time = t;
    shown.friction = drawing == GraphDrawing::Curve ? frictionMotion_ : std::nullopt;
    ++shown.drawn;
    DescribeGraph(graph, drawing == GraphDrawing::Curve);
}

const SessionView& Session::ShowMotionPanel(bool on) {
    view_.messages.clear();
    PanelOnOrOff(on);
    return Done();
}

void Session::PanelOnOrOff(bool on) {
    // Must come first: the figure goes back to its resting state before the panel's state changes.
    EndAnimation();
    view_.motionPanelOn = on;
    DescribeFigure();
    if (on) {
        view_.accelCaption = engine::AccelCaption(problem_.Accel);
        DrawGraph(0, GraphDrawing::Grid, 0, 0);
        DrawGraph(1, GraphDrawing::Grid, 0, 0);
        return;
    }
    // The panel starts again from Vo 0 and the bar's start.
    if (view_.initialVelocityText != "0") {
        view_.initialVelocityText = "0";
        ClearMotionResults();
    }
    view_.timeText.clear();
    view_.velocityText.clear();
    view_.displacementText.clear();
    if (view_.timeBarPosition != 0) {
        // Reads the motion again at the bar's start, which may fill the boxes just cleared. With
        // the bar already at 0 they stay empty.
        BarMoved(0, true);
    }
}

// Removes what was derived from the inputs but keeps the inputs themselves, the initial velocity
// and the time.
void Session::ClearMotionResults() {
    EndAnimation();
    view_.velocityText.clear();
    view_.displacementText.clear();
    for (int graph = 0; graph < 2; ++graph) {
        DrawGraph(graph, GraphDrawing::Empty, 0, 0);
    }
}

const SessionView& Session::TypeInitialVelocity(std::string_view text) {
    view_.messages.clear();
    if (text != view_.initialVelocityText) {
        view_.initialVelocityText = std::string(text);
        ClearMotionResults();
    }
    return Done();
}

const SessionView& Session::TypeTime(std::string_view text) {
    view_.messages.clear();
    // The text is not evaluated here; the graphs and the bar follow when UpdateMotion is called.
    view_.timeText = std::string(text);
    StopPlaying();  // a time typed while the motion plays is the user's: the animation waits
    return Done();
}

const SessionView& Session::UpdateMotion() {
    view_.messages.clear();
    ShowMotion();
    return Done();
}

const SessionView& Session::MoveTimeBar(int position) {
    view_.messages.clear();
    BarMoved(std::clamp(position, 0, engine::kTimeBarMax), true);
    return Done();
}

const SessionView& Session::SetAddMotion(bool on) {
    view_.messages.clear();
    view_.addMotion = on;
    return Done();
}

// The bar at a new position shows its time in IdT, and the motion at that time. The user
// moving it takes the time over from a playing animation.
void Session::BarMoved(int position, bool byUser) {
    // Play and Frame pass false, since stopping here would end the animation they are driving.
    if (byUser) {
        StopPlaying();
    }
    view_.timeBarPosition = position;
    view_.timeText = engine::TimeTextForBar(position);
    ShowMotion();
}

// No value means that friction is off or the engine found a fault; Play then keeps the stop it
// worked out from the constant acceleration.
std::optional<engine::FrictionMotion> Session::FrictionMotionFrom(double vo) const {
    if (!view_.friction.on) {
        return std::nullopt;
    }
    engine::FrictionMotion motion =
        engine::MotionWithFriction(engine::FrictionSystemOf(problem_, mu_), vo);
    if (motion.fault != engine::FrictionFault::None) {
        return std::nullopt;
    }
    return motion;
}

std::array<std::optional<double>, 3> Session::FrictionArrows() const {
    std::array<std::optional<double>, 3> arrows{};
    // Without results frictionSolution_ may belong to an earlier problem, so no arrow is given.
    if (!view_.friction.on || view_.calculatedResults.empty()) {
        return arrows;
    }
    // During an animation friction can change from one phase of the motion to the next, so the
    // phase at the time shown decides; otherwise the calculated solution does.
    const engine::FrictionSolution& s = animation_.shown && frictionMotion_
                                            ? frictionMotion_->PhaseAt(frictionTimeS_).solution
                                            : frictionSolution_;
    for (std::size_t i = 0; i < arrows.size(); ++i) {
        if (problem_.OpPla[i]) {
            arrows[i] = s.friction[i];
        }
    }
    return arrows;
}

engine::MotionReadout Session::ReadPanelMotion(std::string_view vo, std::string_view t) {
    if (!view_.friction.on) {
        // Whether frictionMotion_ holds a value decides which law ShowMotion uses for the travel,
        // so a motion left from before friction was switched off must go.
        frictionMotion_.reset();
        return engine::ReadMotion(vo, t, problem_.Accel);
    }
    engine::FrictionMotion motion;
    const engine::MotionReadout readout =
        engine::ReadMotionWithFriction(vo, t, engine::FrictionSystemOf(problem_, mu_), &motion);
    if (readout.accepted) {
        frictionMotion_ = std::move(motion);
    }
    return readout;
}

void Session::ShowMotion() {
    engine::MotionReadout readout = ReadPanelMotion(view_.initialVelocityText, view_.timeText);
    if (!readout.accepted) {
        // A refused reading either wipes the graphs and results or leaves them standing, as the
        // engine decides. In both cases the bar stays where it is.
        if (readout.clearResults) {
            ClearMotionResults();
        }
        return;
    }
    // A time the bar can show that is not the bar's: the bar moves there, which the user's
    // typing did, and the time is the bar's tenth from then on. The snapped time maps onto
    // the same position, so it is read once more and no further.
    if (readout.barPosition && *readout.barPosition != view_.timeBarPosition) {
        // For example, 3 typed with the bar at 0 gives position 30, as the bar counts tenths of a
        // second.
        StopPlaying();
        view_.timeBarPosition = *readout.barPosition;
        view_.timeText = engine::TimeTextForBar(view_.timeBarPosition);
        readout = ReadPanelMotion(view_.initialVelocityText, view_.timeText);
    }
    view_.addMotionShown = readout.addMotionVisible;
    view_.velocityText = readout.velocityText;
    view_.displacementText = readout.displacementText;
    DrawGraph(0, GraphDrawing::Curve, readout.initialVelocity, readout.time);
    DrawGraph(1, GraphDrawing::Curve, readout.initialVelocity, readout.time);
    frictionTimeS_ = readout.time;
    // The bodies are displaced only while an animation is on show; moving the bar before that
    // changes the graphs but not the figure.
    if (animation_.shown) {
        animation_.travel = frictionMotion_ ? frictionMotion_->DisplacementAt(readout.time)
                                            : engine::Displacement(readout.initialVelocity,
                                                                   problem_.Accel, readout.time);
        ++view_.figureDrawn;
    }
}

// ---- The animation ----

const SessionView& Session::PlayOrPause(double clockS) {
    view_.messages.clear();
    if (!view_.motionPanelOn) {
        return Done();
    }
    if (view_.animation.playing) {
        StopPlaying();
    } else {
        Play(clockS);
    }
    return Done();
}

const SessionView& Session::Pause() {
    view_.messages.clear();
    StopPlaying();
    return Done();
}

// Freezes the motion but leaves animation_.shown set, so the bodies stay where they are and follow
// the bar. EndAnimation is what returns them to the start.
void Session::StopPlaying() {
    view_.animation.playing = false;
}

void Session::Play(double clockS) {
    const std::string& vo = view_.initialVelocityText;
    engine::MotionReadout readout = ReadPanelMotion(vo, view_.timeText);
    if (!readout.accepted) {
        // No time to start from yet (an empty box): start at 0.
        readout = ReadPanelMotion(vo, "0");
        if (!readout.accepted) {
            return;
        }
    }
    Done();  // the figure input of now
    // RoomForTravel needs the current angles, planes and weights in view_.figure, which Done has
    // just copied there.
    const figure::TravelRoom room = figure::RoomForTravel(layout_, view_.figure);
    animation_.stop = figure::FirstStop(room, readout.initialVelocity, problem_.Accel);
    animation_.endTimeS = animation_.stop ? animation_.stop->timeS : figure::kMotionHorizonS;
    animation_.heldByFriction = false;
    if (const auto motion = FrictionMotionFrom(readout.initialVelocity)) {
        // The bodies run as the motion with friction says, and may stop there for good.
        const auto end = figure::EndOfMotionWithFriction(room, *motion);
        animation_.stop.reset();
        animation_.endTimeS = end ? end->timeS : figure::kMotionHorizonS;
        if (end && end->limit) {
            animation_.stop = figure::MotionStop{end->timeS, *end->limit};
        }
        // An end without a limit means that friction brought the bodies to rest before they
        // reached anything, which WriteEndMessage words differently.
        animation_.heldByFriction = end && !end->limit;
    }
    // From the bar's time; from the start again once the motion has run to its end.
    int position = engine::TimeBarPosition(std::max(readout.time, 0.0)).value_or(0);
    // With an end at 2 s, position 20 starts over from 0 while position 19 carries on from 1.9 s.
    if (position / 10.0 >= animation_.endTimeS) {
        position = 0;
    }
    animation_.fromTimeS = position / 10.0;
    animation_.fromClockS = clockS;
    animation_.speed = AnimationSpeedFactor(view_.animation.speedIndex);
    // Set before BarMoved, because ShowMotion updates the travel only while the animation is
    // shown.
    animation_.shown = true;
    view_.animation.ended = false;
    view_.animation.endMessage.clear();
    view_.animation.playing = true;
    BarMoved(position, false);
}

// Each frame moves the bar when the motion's time has reached its next tenth; the last frame
// shows the exact end time instead.
const SessionView& Session::Frame(double clockS) {
    view_.messages.clear();
    if (!view_.animation.playing) {
        return Done();
    }
    const double elapsed = clockS - animation_.fromClockS;
    // A clock that runs backwards counts as no time passed. Starting at 1 s with speed 2, 0.75 s
    // of clock gives 2.5 s of motion, which is bar position 25.
    const double t = animation_.fromTimeS + animation_.speed * std::max(elapsed, 0.0);
    if (t >= animation_.endTimeS) {
        ShowAnimationEnd();
        return Done();
    }
    const int position = engine::TimeBarPosition(t).value_or(0);
    // Frames that fall within the same tenth change nothing, so the graphs are not redrawn for
    // them.
    if (position != view_.timeBarPosition) {
        BarMoved(position, false);
    }
    return Done();
}

void Session::ShowAnimationEnd() {
    StopPlaying();
    // Must be set before WriteEndMessage, which writes nothing otherwise.
    view_.animation.ended = true;
    const std::string text = EndTimeText(animation_.endTimeS);
    double shown = 0;
    // The number is taken back from the rounded text, so the bar position matches what ShowMotion
    // will read. A mismatch there would make it replace the text with a whole tenth.
    numbers::ParseTypedNumber(text, shown);
    // The bar goes where the motion puts it for this time, so IdT keeps the hundredths.
    view_.timeBarPosition = engine::TimeBarPosition(shown).value_or(0);
    view_.timeText = text;
    ShowMotion();
    WriteEndMessage();
}

void Session::EndAnimation() {
    // Makes repeated calls harmless: closing the panel can come through here twice, once directly
    // and once by way of ClearMotionResults.
    if (!animation_.shown) {
        return;
    }
    StopPlaying();
    animation_.shown = false;
    view_.animation.ended = false;
    view_.animation.endMessage.clear();
    // Drawn after shown is cleared, so the arrows come from the calculated solution again and not
    // from a phase of the motion.
    RedrawFigure();
}

const SessionView& Session::ChooseSpeed(int index, double clockS) {
    view_.messages.clear();
    if (index < 0 || index >= kAnimationSpeedCount) {
        return Done();
    }
    if (view_.animation.playing) {
        // Carry on from the time reached, at the new speed.
        animation_.fromTimeS += animation_.speed * (clockS - animation_.fromClockS);
        animation_.fromClockS = clockS;
    }
    animation_.speed = AnimationSpeedFactor(index);
    view_.animation.speedIndex = index;
    return Done();
}

void Session::WriteEndMessage() {
    // SetLanguage calls this at any moment, so it must do nothing unless an animation has run to
    // its end.
    if (!view_.animation.ended) {
        return;
    }
    const std::string time = EndTimeText(animation_.endTimeS);
    if (animation_.heldByFriction) {
        view_.animation.endMessage =
            languages::Fill(languages::Text(TextId::FrictionHoldsAt, view_.language), {time});
    } else if (animation_.stop) {
        // Bodies are counted from 0, so body 0 is named m1.
        const std::string body = "m" + std::to_string(animation_.stop->limit.body + 1);
        view_.animation.endMessage = languages::Fill(
            languages::Text(StopText(animation_.stop->limit.end), view_.language), {body, time});
    } else {
        view_.animation.endMessage =
            languages::Fill(languages::Text(TextId::StopAtTimeEnd, view_.language), {time});
    }
}

// ---- The language ----

const SessionView& Session::SetLanguage(languages::Language language) {
    view_.messages.clear();
    view_.language = language;
    // The symbolic equations are symbols, the same in every language; the table's captions
    // stand until they are first written.
    if (!view_.equationsWritten) {
        for (std::size_t k = 0; k < kEquationCaptions.size(); ++k) {
            view_.equations[k] = std::string(languages::Text(kEquationCaptions[k], language));
        }
    }
    if (view_.motionPanelOn) {
        view_.accelCaption = engine::AccelCaption(problem_.Accel);
    }
    WriteEndMessage();
    // Results the user has not edited follow the language; an edited text is the user's own.
    if (!view_.calculatedResults.empty() && view_.resultsText == view_.calculatedResults) {
        // The writers are given a copy, so putting the results into another language leaves
        // problem_ as it was.
        engine::Problem solved = problem_;
        SetResults(view_.friction.on ? engine::WriteEquationsWithFriction(
                                           solved, mu_, frictionSolution_, language)
                                     : engine::WriteEquations(solved, language));
    }
    DescribeFigure();
    DescribeGraph(0, graphCurveDrawn_[0]);
    DescribeGraph(1, graphCurveDrawn_[1]);
    return Done();
}

}  // namespace kavo::session
