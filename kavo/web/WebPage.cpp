/*
 * Holds the state behind a page with three canvases and answers each reaction with a snapshot of
 * it. A reaction stores the typed text, lets the engine update problem_, redraws what depends on
 * it and ends in View(). Changed inputs pass through ResetResults, which also closes the motion
 * panel; a successful Calculate opens it again. While the panel is open, UpdateMotion ties the
 * velocity, the time, the time bar, the graphs and the figure together, and the animation works by
 * moving the bar. Messages queue up in messages_ until a View() takes them.
 */
#include "kavo/web/WebPage.h"

#include <algorithm>
#include <utility>

#include "kavo/engine/Calculation.h"
#include "kavo/engine/Inputs.h"
#include "kavo/engine/Motion.h"
#include "kavo/engine/MotionPanel.h"
#include "kavo/engine/Texts.h"
#include "kavo/languages/Catalogue.h"
#include "kavo/languages/Fill.h"

namespace kavo::web {

namespace {

using languages::TextId;

// The return after the switch serves only a value outside the enumerators.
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
    return TextId::StopAtPulley;
}

// The end time to the hundredth, as the stop message gives it.
std::string EndTimeText(double timeS) {
    return numbers::FormatPattern(timeS, "##0.##");
}

std::string PlainLineEnds(std::string text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

// Plane numbers come from outside, so this has to pass before one is cast to an index.
bool ValidPlane(int plane) {
    return plane >= 0 && plane < engine::kPlaneCount;
}

}  // namespace

// Only the two sloping planes start with an angle text. The figure is drawn at once, while the
// graphs wait for the motion panel.
WebPage::WebPage(figure::Canvas& figure, figure::Canvas& velocityGraph,
                 figure::Canvas& displacementGraph, std::uint64_t seed)
    : figure_(figure),
      velocityGraph_(velocityGraph),
      displacementGraph_(displacementGraph),
      random_(seed) {
    angleTexts_[0] = engine::AngleItemText(45);
    angleTexts_[2] = engine::AngleItemText(45);
    equations_ = {std::string(languages::Text(TextId::EquationBody1, language_)),
                  std::string(languages::Text(TextId::EquationBody2, language_)),
                  std::string(languages::Text(TextId::EquationBody3, language_)),
                  std::string(languages::Text(TextId::EquationSystem, language_))};
    RedrawFigure();
}

// Affects texts made from now on: stored equations, results and queued messages stay as written,
// but the stop message is built in each View() and follows at once.
void WebPage::SetLanguage(languages::Language language) {
    language_ = language;
}

figure::FigureInput WebPage::FigureInputNow() const {
    figure::FigureInput input;
    input.alphaDeg = problem_.Angle[0];
    input.betaDeg = problem_.Angle[2];
    input.horizontalPlaneUsed = problem_.OpPla[1];
    input.rightPlaneUsed = problem_.OpPla[2];
    input.caseCode = problem_.CaseCode;
    return input;
}

// The horizontal plane is handed an empty angle text, whatever angleTexts_ holds for it.
std::array<engine::PlaneInput, 3> WebPage::Inputs() const {
    std::array<engine::PlaneInput, 3> inputs;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        inputs[i].massText = massTexts_[i];
        inputs[i].angleText = i == engine::kHorizontalPlane ? "" : angleTexts_[i];
    }
    return inputs;
}

// Expects a valid plane number. The new display replaces the plane's old one whole, and a message
// is queued, not returned.
void WebPage::ReadPlane(int plane) {
    const auto u = static_cast<std::size_t>(plane);
    engine::PlaneDisplay display;
    std::optional<engine::Message> message;
    engine::ReadPlane(problem_, plane, Inputs()[u], display, message, language_);
    planes_[u] = display;
    if (message) {
        messages_.push_back(*message);
    }
}

PageView WebPage::MassTyped(int plane, const std::string& text) {
    if (ValidPlane(plane)) {
        massTexts_[static_cast<std::size_t>(plane)] = text;
        // Resetting comes before reading: it may go through TimeBarMoved, whose View() empties the
        // message queue and would take along a message from ReadPlane.
        ResetResults();
        ReadPlane(plane);
    }
    return View();
}

PageView WebPage::PlaneSwitched(int plane, bool on) {
    // The left plane cannot be switched; a call for it changes nothing.
    if (plane != engine::kHorizontalPlane && plane != engine::kRightPlane) {
        return View();
    }
    const bool forcesShown = engine::SwitchPlane(problem_, plane, on);
    planes_[static_cast<std::size_t>(plane)].forcesShown = forcesShown;
    // Has to follow SwitchPlane, as the equations and the figure are both made from the changed
    // problem_.
    symbolic_ = engine::WriteSymbolicEquations(problem_);
    equations_ = symbolic_.AppliedTo(equations_);
    RedrawFigure();
    ResetResults();
    return View();
}

PageView WebPage::AngleChosen(int plane, const std::string& text) {
    if (plane != engine::kLeftPlane && plane != engine::kRightPlane) {
        return View();
    }
    // The text is kept even if the choice is refused; the figure, equations and results change
    // only for an accepted angle.
    angleTexts_[static_cast<std::size_t>(plane)] = text;
    const engine::AngleChoice choice = engine::ChooseAngle(problem_, plane, text, language_);
    if (choice.message) {
        messages_.push_back(*choice.message);
    }
    if (choice.accepted) {
        RedrawFigure();
        symbolic_ = engine::WriteSymbolicEquations(problem_);
        equations_ = symbolic_.AppliedTo(equations_);
        ResetResults();
        ReadPlane(plane);
    }
    return View();
}

// Only stores the text. It takes effect when something next reads Inputs(), such as Calculate.
void WebPage::AngleTyped(int plane, const std::string& text) {
    if (plane == engine::kLeftPlane || plane == engine::kRightPlane) {
        angleTexts_[static_cast<std::size_t>(plane)] = text;
    }
}

PageView WebPage::GenerateMasses() {
    const auto texts = engine::GenerateMassTexts(problem_, random_);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // A generated text is used only for a plane that is switched on; the others keep the mass
        // text they had.
        if (texts[i] && problem_.OpPla[i]) {
            MassTyped(static_cast<int>(i), *texts[i]);
        }
    }
    ResetResults();
    std::array<std::optional<engine::PlaneDisplay>, 3> displays;
    std::optional<engine::Message> message;
    engine::CheckData(problem_, Inputs(), displays, message, language_);
    // Planes without a new display keep the one they show.
    for (std::size_t i = 0; i < displays.size(); ++i) {
        if (displays[i]) {
            planes_[i] = *displays[i];
        }
    }
    if (message) {
        messages_.push_back(*message);
    }
    return View();
}

PageView WebPage::Calculate() {
    const engine::Calculation calc = engine::Calculate(problem_, Inputs(), language_);
    // Displays and messages are taken over even when the calculation fails, so the page can show
    // why; results and motion panel change only on success.
    for (std::size_t i = 0; i < calc.planes.size(); ++i) {
        if (calc.planes[i]) {
            planes_[i] = *calc.planes[i];
        }
    }
    messages_.insert(messages_.end(), calc.messages.begin(), calc.messages.end());
    if (calc.ok) {
        results_ = calc.resultsText;
        RedrawFigure();
        ShowMotionPanel(true);
    }
    return View();
}

void WebPage::ResetResults() {
    results_.clear();
    ShowMotionPanel(false);
}

// The animation ends first, which puts the figure back at rest either way. Opening resets both
// graphs to a width of 100 and draws empty grids; closing clears the motion's texts.
void WebPage::ShowMotionPanel(bool on) {
    EndAnimation();
    motionShown_ = on;
    if (on) {
        for (std::size_t graph = 0; graph < graphScale_.size(); ++graph) {
            graphScale_[graph].width = 100;
        }
        figure::DrawGraphGrid(velocityGraph_, graphScale_[0]);
        figure::DrawGraphGrid(displacementGraph_, graphScale_[1]);
        return;
    }
    initialVelocity_ = "0";
    time_.clear();
    velocity_.clear();
    displacement_.clear();
    // A bar away from 0 goes back through TimeBarMoved, so time_ then holds the bar's text for 0
    // instead of staying empty.
    if (timeBar_ != 0) {
        TimeBarMoved(0);
    }
}

// Wipes the graph canvases altogether, without the grid that an opened panel shows.
void WebPage::ClearMotionResults() {
    EndAnimation();
    velocity_.clear();
    displacement_.clear();
    velocityGraph_.Clear();
    displacementGraph_.Clear();
}

void WebPage::UpdateMotion() {
    // Setting the bar rewrites the time, which then has to be read again. With the bar at 0 and a
    // typed time that belongs to 13, the first pass moves the bar and rewrites the time, and the
    // second finds them equal and draws. The `pass < 2` test makes the third pass draw in any
    // case, so the loop cannot go on without an end.
    for (int pass = 0; pass < 3; ++pass) {
        const engine::MotionReadout readout =
            engine::ReadMotion(initialVelocity_, time_, problem_.Accel);
        if (!readout.accepted) {
            if (readout.clearResults) {
                ClearMotionResults();
            }
            return;
        }
        velocity_ = readout.velocityText;
        displacement_ = readout.displacementText;
        // A typed time snaps to the bar's tenth, and the snapped time is what is shown.
        if (readout.barPosition && *readout.barPosition != timeBar_ && pass < 2) {
            timeBar_ = *readout.barPosition;
            time_ = engine::TimeTextForBar(timeBar_);
            continue;
        }
        figure::VelocityGraph(velocityGraph_, graphScale_[0], readout.initialVelocity,
                              problem_.Accel, readout.time);
        figure::DisplacementGraph(displacementGraph_, graphScale_[1], readout.initialVelocity,
                                  problem_.Accel, readout.time);
        // Holds for a paused animation too, so moving the bar or typing a time moves the bodies.
        if (animation_.shown) {
            animation_.travel =
                engine::Displacement(readout.initialVelocity, problem_.Accel, readout.time);
            figure::RedrawFigureAtTravel(figure_, layout_, FigureInputNow(), animation_.travel);
        }
        return;
    }
}

PageView WebPage::MotionEntered(const std::string& initialVelocity, const std::string& time) {
    if (!motionShown_) {
        return View();
    }
    // A changed velocity makes the old motion worthless: the readouts go and the animation ends. A
    // changed time only pauses it, and the figure then follows the new time.
    if (initialVelocity != initialVelocity_) {
        initialVelocity_ = initialVelocity;
        ClearMotionResults();
    }
    if (time != time_) {
        Pause();  // a typed time is the user's: the animation waits
        time_ = time;
    }
    UpdateMotion();
    return View();
}

// Positions are tenths of a second, so 12 stands for 1.2 s. There is no check of motionShown_,
// because ShowMotionPanel also calls this while closing the panel.
PageView WebPage::TimeBarMoved(int position) {
    Pause();
    timeBar_ = std::clamp(position, 0, engine::kTimeBarMax);
    time_ = engine::TimeTextForBar(timeBar_);
    UpdateMotion();
    return View();
}

void WebPage::RedrawFigure() {
    if (animation_.shown) {
        figure::RedrawFigureAtTravel(figure_, layout_, FigureInputNow(), animation_.travel);
        return;
    }
    figure::RedrawFigure(figure_, layout_, FigureInputNow());
}

// Draws from the stored state and changes none of it. A time or velocity that cannot be read gives
// bare grids.
void WebPage::Redraw() {
    RedrawFigure();
    if (!motionShown_) {
        return;
    }
    const engine::MotionReadout readout =
        engine::ReadMotion(initialVelocity_, time_, problem_.Accel);
    if (readout.accepted) {
        figure::VelocityGraph(velocityGraph_, graphScale_[0], readout.initialVelocity,
                              problem_.Accel, readout.time);
        figure::DisplacementGraph(displacementGraph_, graphScale_[1], readout.initialVelocity,
                                  problem_.Accel, readout.time);
    } else {
        figure::DrawGraphGrid(velocityGraph_, graphScale_[0]);
        figure::DrawGraphGrid(displacementGraph_, graphScale_[1]);
    }
}

PageView WebPage::PlayOrPause(double clockS) {
    if (!motionShown_) {
        return View();
    }
    if (animation_.playing) {
        Pause();
        return View();
    }
    engine::MotionReadout readout = engine::ReadMotion(initialVelocity_, time_, problem_.Accel);
    if (!readout.accepted) {
        // No time to start from yet: start at 0.
        readout = engine::ReadMotion(initialVelocity_, "0", problem_.Accel);
        if (!readout.accepted) {
            return View();
        }
    }
    // The end is fixed at the start of play: the first stop the bodies reach, or the horizon when
    // nothing stops them.
    const figure::TravelRoom room = figure::RoomForTravel(layout_, FigureInputNow());
    animation_.stop = figure::FirstStop(room, readout.initialVelocity, problem_.Accel);
    animation_.endTimeS = animation_.stop ? animation_.stop->timeS : figure::kMotionHorizonS;
    // From the bar's time; from the start again once the motion has run to its end.
    int position = engine::TimeBarPosition(std::max(readout.time, 0.0)).value_or(0);
    // With an end at 3.0 s, bar position 30 gives 3.0 and starts over from 0, while 29 plays the
    // last tenth.
    if (position / 10.0 >= animation_.endTimeS) {
        position = 0;
    }
    // These two belong together: motion time is fromTimeS plus the speed times the clock time
    // since fromClockS.
    animation_.fromTimeS = position / 10.0;
    animation_.fromClockS = clockS;
    animation_.shown = true;
    animation_.playing = true;
    animation_.ended = false;
    timeBar_ = position;
    time_ = engine::TimeTextForBar(position);
    // Needs `shown` set above, or the figure would not be drawn at its travel.
    UpdateMotion();
    return View();
}

PageView WebPage::SetSpeed(int index, double clockS) {
    if (index < 0 || index >= static_cast<int>(kSpeeds.size())) {
        return View();
    }
    // The time reached has to be worked out with the old speed, so this comes before the new index
    // is stored. From 1.0 s, three clock seconds at a factor of 2 give 7.0 s as the new starting
    // point.
    if (animation_.playing) {
        // Carry on from the time reached, at the new speed.
        animation_.fromTimeS +=
            kSpeeds[static_cast<std::size_t>(animation_.speed)] * (clockS - animation_.fromClockS);
        animation_.fromClockS = clockS;
    }
    animation_.speed = index;
    return View();
}

PageView WebPage::Frame(double clockS) {
    if (!animation_.playing) {
        return View();
    }
    // A clock reading earlier than the start counts as no time passed.
    const double elapsed = std::max(clockS - animation_.fromClockS, 0.0);
    // Worked out from the start each time rather than added up, so late or missed frames do not
    // shift the motion.
    const double t =
        animation_.fromTimeS + kSpeeds[static_cast<std::size_t>(animation_.speed)] * elapsed;
    if (t >= animation_.endTimeS) {
        ShowAnimationEnd();
        return View();
    }
    const int position = engine::TimeBarPosition(t).value_or(0);
    // Frames within the same tenth draw nothing.
    if (position != timeBar_) {
        timeBar_ = position;
        time_ = engine::TimeTextForBar(position);
        UpdateMotion();
    }
    return View();
}

// Leaves `shown` alone, so the bodies stay where they are; playing on starts from the stored time.
void WebPage::Pause() {
    animation_.playing = false;
}

void WebPage::EndAnimation() {
    if (!animation_.shown) {
        return;
    }
    // Keeps the chosen speed and returns the rest to its defaults. This has to precede
    // RedrawFigure, which looks at `shown` to choose between travel and rest.
    animation_ = Animation{.speed = animation_.speed};
    RedrawFigure();
}

void WebPage::ShowAnimationEnd() {
    animation_.playing = false;
    animation_.ended = true;
    // The bar is set from the number as written in the text, the one UpdateMotion will read. An
    // exact end time could give another position, and UpdateMotion would then snap the time to a
    // tenth.
    const std::string text = EndTimeText(animation_.endTimeS);
    double shown = 0;
    numbers::ParseTypedNumber(text, shown);
    // The bar goes where the motion puts it for this time, so the time keeps the hundredths.
    timeBar_ = engine::TimeBarPosition(shown).value_or(0);
    time_ = text;
    UpdateMotion();
}

std::string WebPage::StopMessage() const {
    if (!animation_.ended) {
        return {};
    }
    const std::string time = EndTimeText(animation_.endTimeS);
    if (animation_.stop) {
        // Bodies count from 0 and their captions from 1, so body 0 is "m1".
        const std::string body = "m" + std::to_string(animation_.stop->limit.body + 1);
        return languages::Fill(languages::Text(StopText(animation_.stop->limit.end), language_),
                               {body, time});
    }
    return languages::Fill(languages::Text(TextId::StopAtTimeEnd, language_), {time});
}

PageView WebPage::View() {
    PageView view;
    view.planes = planes_;
    view.planeUsed = problem_.OpPla;
    view.results = PlainLineEnds(results_);
    view.accel = motionShown_ ? engine::AccelCaption(problem_.Accel) : std::string();
    view.equations = equations_;
    view.secondEquation = symbolic_.secondVisible;
    view.thirdEquation = symbolic_.thirdVisible;
    view.motionShown = motionShown_;
    view.initialVelocity = initialVelocity_;
    view.time = time_;
    view.timeBar = timeBar_;
    view.velocity = velocity_;
    view.displacement = displacement_;
    view.playing = animation_.playing;
    view.stopMessage = StopMessage();
    // Empties the queue, so a message goes out with one view only. Code in this class that calls a
    // reaction and drops its view drops the waiting messages too.
    view.messages = std::exchange(messages_, {});
    return view;
}

}  // namespace kavo::web
