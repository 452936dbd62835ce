// The main window's rules without a window: command sequences and the view they leave.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "kavo/engine/EngineMessages.h"
#include "kavo/engine/Motion.h"
#include "kavo/engine/Texts.h"
#include "kavo/numbers/Numbers.h"
#include "kavo/session/Session.h"

namespace {

using kavo::engine::Message;
using kavo::languages::Language;
using kavo::session::GraphDrawing;
using kavo::session::Session;
using kavo::session::SessionView;

// Reads a text of the view back as a number, with the parser the typed boxes are tested against. A
// text that does not parse fails the test through EXPECT_TRUE but does not stop it, because the
// fatal ASSERT macros cannot be used in a function that returns a value.
double Number(const std::string& text) {
    double value = 0;
    EXPECT_TRUE(kavo::numbers::ParseTypedNumber(text, value)) << text;
    return value;
}

// Types the masses without calling Calculate, so a case can look at the panel before solving or
// choose its angles first.
void TypeMasses(Session& s, const char* m1, const char* m2, const char* m3) {
    s.TypeMass(0, m1);
    s.TypeMass(1, m2);
    s.TypeMass(2, m3);
}

// 10, 20 and 30 kg at 30° and 60°: a = 3.43 m/s².
const SessionView& SolveWorkedExample(Session& s) {
    // Here a = g · (30 · sin 60° - 10 · sin 30°) / 60 = 3.43 m/s². Most expected values further
    // down derive from this figure, so a change to these masses or angles changes those tables
    // too.
    TypeMasses(s, "10", "20", "30");
    s.ChooseAngle(0, "30");
    s.ChooseAngle(2, "60");
    return s.Calculate();
}

// ---- The "Datos" panel and Calc ----

struct PanelCase {
    // Names the row and becomes the last part of the test's name, so it must be unique within the
    // table and hold only letters, digits and underscores, as GoogleTest requires.
    const char* name;
    std::function<void(Session&)> steps;
    std::function<void(const SessionView&)> check;
};

// GoogleTest finds this overload by argument lookup and prints the row's name when a case fails.
// Without it the row would be dumped as raw bytes.
void PrintTo(const PanelCase& row, std::ostream* out) {
    *out << row.name;
}

class PanelTest : public testing::TestWithParam<PanelCase> {};

// Each row starts from a fresh Session. The check gets the view read after the last step, so it
// sees the state left behind by the whole sequence.
TEST_P(PanelTest, LeavesTheView) {
    Session session;
    GetParam().steps(session);
    GetParam().check(session.View());
}

const PanelCase kPanelCases[] = {
    {"WorkedExample", [](Session& s) { SolveWorkedExample(s); },
     [](const SessionView& v) {
         // The weight is 10 · 9.81 = 98.1 N, its part along the plane 98.1 · sin 30° = 49.05 and
         // the part across it 98.1 · cos 30° = 84.96. They are shown with one decimal, and a space
         // follows the decimal point.
         EXPECT_EQ(v.planes[0],
                   (kavo::session::PlaneView{"10", "30", true, true, "98. 1", "49. 1", "85. "}));
         EXPECT_EQ(v.planes[1].weight, "196. 2");
         EXPECT_EQ(v.planes[2].along, "254. 9");
         EXPECT_TRUE(v.messages.empty());
         EXPECT_TRUE(v.motionPanelOn);
         EXPECT_TRUE(v.saveOffered);
         EXPECT_EQ(v.accelCaption, "a = 3.43 m/s²");
         EXPECT_TRUE(v.resultsText.starts_with("Sistema:\r\nT1 - 10 · g · sin(30) = 10 · a\r\n"));
         // The two texts agree right after Calc. They are separate fields because the user can
         // edit the results shown.
         EXPECT_EQ(v.resultsText, v.calculatedResults);
         EXPECT_TRUE(v.equationsWritten);
         // Calc alone draws no curve: the graphs show their bare grid until a time is asked for.
         EXPECT_EQ(v.graphs[0].drawing, GraphDrawing::Grid);
         EXPECT_EQ(v.figure.alphaDeg, 30);
         EXPECT_EQ(v.figure.betaDeg, 60);
         // An empty travel means that the figure stands at rest, with no displacement on show.
         EXPECT_FALSE(v.travel);
     }},
    {"TableTakenOut",
     [](Session& s) {
         SolveWorkedExample(s);
         s.SwitchPlane(1, false);
     },
     [](const SessionView& v) {
         EXPECT_FALSE(v.planes[1].on);
         EXPECT_FALSE(v.planes[1].forcesShown);
         EXPECT_EQ(v.planes[1].massText, "20");  // kept for when it comes back
         // The first digit tells whether the plane at index 1 takes part and the second whether
         // the one at index 2 does: "01" here, "10" with only the table left, "00" with the left
         // plane alone.
         EXPECT_EQ(v.figure.caseCode, "01");
         EXPECT_FALSE(v.figure.horizontalPlaneUsed);
         EXPECT_FALSE(v.secondEquationShown);
         EXPECT_TRUE(v.thirdEquationShown);
         EXPECT_FALSE(v.motionPanelOn);
         EXPECT_TRUE(v.resultsText.empty());
         EXPECT_FALSE(v.saveOffered);
     }},
    {"RightPlaneTakenOutThenSolved",
     [](Session& s) {
         SolveWorkedExample(s);
         s.SwitchPlane(2, false);
         s.Calculate();
     },
     [](const SessionView& v) {
         EXPECT_EQ(v.figure.caseCode, "10");
         EXPECT_FALSE(v.thirdEquationShown);
         EXPECT_TRUE(v.motionPanelOn);
         // With the right plane out, only m1's weight pulls: a = -10 · 9.81 · sin 30° / (10 + 20)
         // = -1.635 m/s². The negative sign means that m1 slides down its own plane.
         EXPECT_EQ(v.accelCaption, "a = -1.635 m/s²");
     }},
    {"LeftPlaneAlone",
     [](Session& s) {
         SolveWorkedExample(s);
         s.SwitchPlane(1, false);
         s.SwitchPlane(2, false);
         s.Calculate();
     },
     [](const SessionView& v) {
         EXPECT_EQ(v.figure.caseCode, "00");
         EXPECT_FALSE(v.secondEquationShown);
         EXPECT_FALSE(v.thirdEquationShown);
         // A single body's mass cancels out: a = -9.81 · sin 30° = -4.905 m/s².
         EXPECT_EQ(v.accelCaption, "a = -4.905 m/s²");
     }},
    {"BothTakenOutAndBack",
     [](Session& s) {
         SolveWorkedExample(s);
         s.SwitchPlane(1, false);
         s.SwitchPlane(2, false);
         s.SwitchPlane(2, true);
     },
     [](const SessionView& v) {
         EXPECT_EQ(v.figure.caseCode, "01");
         EXPECT_TRUE(v.planes[2].forcesShown);  // its mass is there: the forces show at once
         EXPECT_FALSE(v.planes[1].forcesShown);
     }},
    // A refused mass stays in its box; its forces frame hides and keeps its old texts.
    {"RefusedMassKeepsItsText",
     [](Session& s) {
         SolveWorkedExample(s);
         s.TypeMass(0, "diez");
         s.Calculate();
     },
     [](const SessionView& v) {
         EXPECT_EQ(v.planes[0].massText, "diez");
         EXPECT_FALSE(v.planes[0].forcesShown);
         // This is still the weight of the 10 kg typed before. The frame is hidden, not emptied,
         // so a check of the texts alone would not notice the refusal.
         EXPECT_EQ(v.planes[0].weight, "98. 1");
         EXPECT_EQ(v.messages, std::vector<Message>{kavo::engine::DataRefusedMessage()});
         EXPECT_FALSE(v.motionPanelOn);
         EXPECT_TRUE(v.calculatedResults.empty());
     }},
    // An angle out of range is said and stays in its box; the plane keeps its angle, and a
    // mass read meanwhile reads the box as it stands.
    {"AngleOutOfRangeStaysInItsBox",
     [](Session& s) {
         TypeMasses(s, "10", "20", "30");
         s.ChooseAngle(0, "100");
         s.TypeAngle(2, "2");
         s.TypeMass(2, "31");
     },
     [](const SessionView& v) {
         EXPECT_EQ(v.planes[0].angleText, "100");
         // 45 is the angle the plane had before the refused 100, as this session never had another
         // one accepted for it.
         EXPECT_EQ(v.figure.alphaDeg, 45);
         EXPECT_EQ(v.planes[2].angleText, "2");
         EXPECT_FALSE(v.planes[2].forcesShown);
         // Only the message about the 2 is left. The refusal of the 100 belonged to an earlier
         // command, and the list holds what the latest one said: typing the mass 31 read the angle
         // box again.
         EXPECT_EQ(v.messages, std::vector<Message>{kavo::engine::AngleNotAllowedMessage(2)});
         EXPECT_FALSE(v.equationsWritten);
     }},
    // A mass typed, an angle chosen: the results and the motion panel are withdrawn.
    {"MassTypedWithdrawsTheResults",
     [](Session& s) {
         SolveWorkedExample(s);
         // Takes the bar away from 0 first, so that the checks can tell a reset from a bar that
         // never moved.
         s.TypeTime("5");
         s.UpdateMotion();
         s.TypeMass(1, "25");
     },
     [](const SessionView& v) {
         EXPECT_FALSE(v.motionPanelOn);
         EXPECT_TRUE(v.resultsText.empty());
         EXPECT_EQ(v.initialVelocityText, "0");
         // The bar back at its start shows its time, as moving it does.
         EXPECT_EQ(v.timeBarPosition, 0);
         EXPECT_EQ(v.timeText, "0");
         // The forces follow the new mass at once, without Calc: 25 · 9.81 = 245.25, shown as
         // 245.3.
         EXPECT_EQ(v.planes[1].weight, "245. 3");
     }},
    // Enter in the angle box chooses the text typed there.
    {"EnterChoosesTheTypedAngle",
     [](Session& s) {
         // The leading space is part of the case: the text must still be read as 35. ChooseAngle
         // without a text then takes what the box holds.
         s.TypeAngle(2, " 35");
         s.ChooseAngle(2);
     },
     [](const SessionView& v) {
         EXPECT_EQ(v.figure.betaDeg, 35);
         EXPECT_TRUE(v.equationsWritten);
         EXPECT_FALSE(v.planes[2].forcesShown);  // no mass yet
     }},
    {"AngleChosenWithdrawsTheResults",
     [](Session& s) {
         SolveWorkedExample(s);
         s.ChooseAngle(0, " 40");
     },
     [](const SessionView& v) {
         EXPECT_FALSE(v.motionPanelOn);
         EXPECT_EQ(v.figure.alphaDeg, 40);
         EXPECT_TRUE(v.planes[0].forcesShown);
     }},
};

INSTANTIATE_TEST_SUITE_P(Session, PanelTest, testing::ValuesIn(kPanelCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The figure's first drawing has thinner lines than every later one, so a drawing counts even
// when nothing in the figure changed.
TEST(SessionFigure, DrawnAtStartAndAgainAtEveryCalcThatSolves) {
    Session s;
    EXPECT_EQ(s.View().figureDrawn, 1U);
    TypeMasses(s, "10", "20", "30");
    EXPECT_EQ(s.View().figureDrawn, 1U);
    EXPECT_EQ(s.Calculate().figureDrawn, 2U);
    EXPECT_EQ(s.Calculate().figureDrawn, 3U);
    s.TypeMass(0, "");
    // Counted after the mass is emptied, so the comparison covers the refused Calc alone, whatever
    // typing does to the count.
    const unsigned before = s.View().figureDrawn;
    EXPECT_EQ(s.Calculate().figureDrawn, before);  // refused: the figure stays as drawn
}

// ---- The time box and the time bar ----

struct TimeCase {
    const char* name;
    // Bar positions are tenths of a second, from 0 to 1000, so 23 stands for 2.3 s.
    int barBefore;  // where the bar stands when the time is typed
    const char* typed;
    const char* shown;  // IdT after Enter
    int bar;
    // An empty string also tells the test to skip its check of the curves.
    const char* velocity;  // IdV ("" when cleared)
};

void PrintTo(const TimeCase& row, std::ostream* out) {
    *out << row.name;
}

class TimeTest : public testing::TestWithParam<TimeCase> {};

TEST_P(TimeTest, TypedTimeAndTheBar) {
    const TimeCase& c = GetParam();
    Session s;
    SolveWorkedExample(s);
    // The bar must be placed before the time is typed, because the result depends on it: 2.34
    // becomes 2.3 when the bar comes from 0, but stays 2.34 when the bar is already at 23. Moving
    // it also fills in the results that a refused time must leave alone.
    s.MoveTimeBar(c.barBefore);
    s.TypeTime(c.typed);
    const SessionView& v = s.UpdateMotion();
    EXPECT_EQ(v.timeText, c.shown);
    EXPECT_EQ(v.timeBarPosition, c.bar);
    EXPECT_EQ(v.velocityText, c.velocity);
    // The curves end at the time shown, or stay at the bar's when the text is refused.
    double t = 0;
    // A negative time takes this branch too: with -1 typed the curve's time is -1, although the
    // bar stays at 40.
    if (*c.velocity != '\0' && kavo::numbers::ParseTypedNumber(v.timeText, t)) {
        EXPECT_EQ(v.graphs[1].drawing, GraphDrawing::Curve);
        EXPECT_EQ(v.graphs[1].time, t);
    } else if (*c.velocity != '\0') {
        EXPECT_EQ(v.graphs[1].time, v.timeBarPosition / 10.0);
    }
}

const TimeCase kTimeCases[] = {
    {"SnappedToTheTenth", 0, "2.34", "2.3", 23, "7.9"},
    {"RoundedUpToTheTenth", 0, "2.36", "2.4", 24, "8.2"},
    // The bar is there already: nothing moves, and the typed time holds as typed.
    {"BarAlreadyThereKeepsTheHundredths", 23, "2.34", "2.34", 23, "8"},
    {"BeyondTheBarGoesToItsEnd", 0, "150", "100", 1000, "343"},
    {"NegativeStaysAndTheBarToo", 40, "-1", "-1", 40, "-3.4"},
    // Not a number: the box keeps it, and the results of the bar's time stay.
    {"RefusedTimeKeepsItsText", 40, "cuatro", "cuatro", 40, "13.7"},
    // Numbers whose motion is not finite: the earlier results no longer hold.
    {"HugeNegativeClearsTheResults", 40, "-1e308", "-1e308", 40, ""},
};

INSTANTIATE_TEST_SUITE_P(Session, TimeTest, testing::ValuesIn(kTimeCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(SessionMotion, VoTypedClearsTheMotionAndOpAddFollowsTheTime) {
    Session s;
    SolveWorkedExample(s);
    EXPECT_FALSE(s.MoveTimeBar(0).addMotionShown);
    EXPECT_TRUE(s.MoveTimeBar(50).addMotionShown);
    // From rest, 0.5 · 3.43 · 5² = 42.9 m. The Vo of 2 typed below adds 2 · 5 = 10 m, hence 52.9
    // once UpdateMotion has run.
    EXPECT_EQ(s.View().displacementText, "42.9");
    const SessionView& v = s.TypeInitialVelocity("2");
    EXPECT_EQ(v.velocityText, "");
    EXPECT_EQ(v.graphs[0].drawing, GraphDrawing::Empty);
    EXPECT_EQ(v.timeText, "5");
    EXPECT_EQ(s.UpdateMotion().displacementText, "52.9");
    // A refused Vo stays in its box; the results it cleared stay cleared.
    s.TypeInitialVelocity("dos");
    EXPECT_EQ(s.UpdateMotion().initialVelocityText, "dos");
    EXPECT_EQ(s.View().displacementText, "");
    s.TypeInitialVelocity("2");
    EXPECT_EQ(s.ProblemWindowTexts().initialVelocityText, "2");
    EXPECT_EQ(s.ProblemWindowTexts().timeBarPosition, 50);
}

// ---- The animation ----

struct FrameCase {
    const char* name;
    const char* vo;
    int speed;                   // index in the speed list
    // Must be as long as times, since the loop pairs them by index. The clock seconds are real
    // time, and the texts give the motion's time at the chosen speed.
    std::vector<double> clocks;  // clock seconds after Play of the frames looked at
    std::vector<const char*> times;
};

void PrintTo(const FrameCase& row, std::ostream* out) {
    *out << row.name;
}

class FrameTest : public testing::TestWithParam<FrameCase> {};

TEST_P(FrameTest, FramesShowTheTimeOfTheClock) {
    const FrameCase& c = GetParam();
    Session s;
    SolveWorkedExample(s);
    s.TypeInitialVelocity(c.vo);
    s.ChooseSpeed(c.speed, 0);
    // The clock starts far from 0 to check that only the time elapsed since Play counts.
    const double start = 1000;
    EXPECT_TRUE(s.PlayOrPause(start).animation.playing);
    for (std::size_t k = 0; k < c.clocks.size(); ++k) {
        const SessionView& v = s.Frame(start + c.clocks[k]);
        EXPECT_EQ(v.timeText, c.times[k]);
        EXPECT_EQ(v.timeBarPosition, std::lround(Number(c.times[k]) * 10));
        // The figure shows the displacement the panel's own texts give.
        ASSERT_TRUE(v.travel);
        // Exact equality is meant. The displacement must come from the rounded time on show, not
        // from the clock: the frame at 1.25 s shows 1.3 and must give 2.90 m, where the raw time
        // would give 2.68.
        EXPECT_EQ(*v.travel, kavo::engine::Displacement(Number(v.initialVelocityText),
                                                        s.Problem().Accel, Number(v.timeText)));
        EXPECT_EQ(v.graphs[1].time, Number(c.times[k]));
        EXPECT_TRUE(v.animation.playing);
    }
}

// The speed indices 0 to 3 stand for ×0.5, ×1, ×2 and ×5, so 1.75 s of clock at ×2 shows 3.5.
// Every clock value falls before the body reaches an end of the figure; a later one would stop the
// animation and fail the check that it is still playing.
const FrameCase kFrameCases[] = {
    {"FromRestRealTime", "0", 1, {0.5, 1.25, 2.0, 3.33}, {"0.5", "1.3", "2", "3.3"}},
    {"ThrownBackTwiceAsFast", "-4", 2, {0.25, 0.75, 1.75}, {"0.5", "1.5", "3.5"}},
    {"ThrownForwardHalfSpeed", "3", 0, {1.0, 2.6, 5.0}, {"0.5", "1.3", "2.5"}},
    {"FiveTimesAsFast", "0", 3, {0.1, 0.3, 0.6}, {"0.5", "1.5", "3"}},
};

INSTANTIATE_TEST_SUITE_P(Session, FrameTest, testing::ValuesIn(kFrameCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct StopCase {
    const char* name;
    // The rows vary only the third mass, the left angle and Vo. The first two masses and the 60°
    // on the right are fixed in the test.
    const char* m3;
    const char* left;
    const char* vo;
    const char* time;
    const char* message;
};

void PrintTo(const StopCase& row, std::ostream* out) {
    *out << row.name;
}

class StopTest : public testing::TestWithParam<StopCase> {};

TEST_P(StopTest, StopsWhereTheFigureEnds) {
    const StopCase& c = GetParam();
    Session s;
    TypeMasses(s, "10", "20", c.m3);
    s.ChooseAngle(0, c.left);
    s.ChooseAngle(2, "60");
    s.Calculate();
    s.TypeInitialVelocity(c.vo);
    s.PlayOrPause(0);
    // One late frame jumps past every row's end, the latest being 100 s. It must show the moment
    // of the end, not the clock's time.
    const SessionView& v = s.Frame(200);
    EXPECT_FALSE(v.animation.playing);
    EXPECT_TRUE(v.animation.ended);
    EXPECT_EQ(v.timeText, c.time);
    EXPECT_EQ(v.animation.endMessage, c.message);
    ASSERT_TRUE(v.travel);  // the last frame stays on show
    // The end time keeps its hundredths while the bar takes the nearest tenth: 2.16 s puts it at
    // 22.
    EXPECT_EQ(v.timeBarPosition, std::lround(Number(c.time) * 10));
    EXPECT_EQ(s.Frame(205).timeText, c.time);

    // The message follows the language; Play again starts from 0 without it.
    const std::string english = s.SetLanguage(Language::English).animation.endMessage;
    EXPECT_NE(english, c.message);
    EXPECT_TRUE(english.ends_with(std::string("t = ") + c.time + " s"));
    const SessionView& again = s.PlayOrPause(300);
    EXPECT_TRUE(again.animation.playing);
    EXPECT_FALSE(again.animation.ended);
    EXPECT_EQ(again.timeText, "0");
}

// With a = 3.43, the pulley lies about 22.9 m up: 0.5 · 3.43 · 3.65². Thrown back at 12 m/s, m1
// meets the edge, about 17.9 m down, before it can turn. At 5 m/s it turns after 3.6 m and climbs
// to the pulley. In the last row equal masses on equal angles give a = 0, so only the bar's limit
// ends it.
const StopCase kStopCases[] = {
    {"PulledToThePulley", "30", "30", "0", "3.65", "m1 llega a la polea a t = 3.65 s"},
    {"ThrownBackToTheEdge", "30", "30", "-12", "2.16",
     "m1 llega al borde de la figura a t = 2.16 s"},
    {"ThrownBackTurnsReachesThePulley", "30", "30", "-5", "5.39",
     "m1 llega a la polea a t = 5.39 s"},
    {"BalancedToTheEndOfTheBar", "10", "60", "0", "100",
     "El movimiento se muestra hasta t = 100 s"},
};

INSTANTIATE_TEST_SUITE_P(Session, StopTest, testing::ValuesIn(kStopCases),
                         [](const auto& row) { return std::string(row.param.name); });

// What stops a playing animation, and whether the figure goes back to rest.
struct InterruptCase {
    const char* name;
    std::function<void(Session&)> change;
    bool figureAtRest;
    bool panelOn;
};

void PrintTo(const InterruptCase& row, std::ostream* out) {
    *out << row.name;
}

class InterruptTest : public testing::TestWithParam<InterruptCase> {};

TEST_P(InterruptTest, StopsTheAnimation) {
    const InterruptCase& c = GetParam();
    Session s;
    SolveWorkedExample(s);
    s.PlayOrPause(0);
    ASSERT_EQ(s.Frame(2).timeText, "2");
    c.change(s);
    const SessionView& v = s.View();
    EXPECT_FALSE(v.animation.playing);
    // An empty travel is the figure at rest; one with a value keeps the last frame on show.
    EXPECT_EQ(!v.travel, c.figureAtRest);
    EXPECT_EQ(v.motionPanelOn, c.panelOn);
    const std::string shown = v.timeText;
    EXPECT_EQ(s.Frame(5).timeText, shown);  // no more frames
}

// Changes to the data also withdraw the motion panel. A new Vo or Calc leaves it on but puts the
// figure at rest, and commands about the time keep a displacement on show.
const InterruptCase kInterruptCases[] = {
    {"MassTyped", [](Session& s) { s.TypeMass(1, "25"); }, true, false},
    {"AngleChosen", [](Session& s) { s.ChooseAngle(0, "40"); }, true, false},
    {"PlaneSwitchedOff", [](Session& s) { s.SwitchPlane(1, false); }, true, false},
    {"MassesGenerated", [](Session& s) { s.GenerateMasses(); }, true, false},
    {"VoTyped", [](Session& s) { s.TypeInitialVelocity("01"); }, true, true},
    {"CalcAgain", [](Session& s) { s.Calculate(); }, true, true},
    // Pausing keeps the frame on show.
    {"Paused", [](Session& s) { s.PlayOrPause(2); }, false, true},
    {"TimeTyped", [](Session& s) { s.TypeTime("7"); }, false, true},
    {"BarMovedByTheUser",
     [](Session& s) {
         // 7 s lies beyond the 3.65 s at which the animation would end, yet the bar still gives
         // the full displacement of that time.
         const SessionView& v = s.MoveTimeBar(70);
         EXPECT_EQ(v.timeText, "7");
         EXPECT_EQ(*v.travel, kavo::engine::Displacement(0, s.Problem().Accel, 7));
     },
     false, true},
};

INSTANTIATE_TEST_SUITE_P(Session, InterruptTest, testing::ValuesIn(kInterruptCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The time shown is the time reached at the last command plus the clock elapsed since, multiplied
// by the speed. After the change at 20.5, one second at ×0.5 takes 1.5 to 2, and half a second at
// ×2 then takes it to 3. The pause from 11 to 20 adds nothing.
TEST(SessionAnimation, PauseGoesOnFromTheTimeReachedAndANewSpeedToo) {
    Session s;
    SolveWorkedExample(s);
    s.PlayOrPause(10);
    EXPECT_EQ(s.Frame(11).timeText, "1");
    s.PlayOrPause(11);  // pause
    EXPECT_EQ(s.Frame(15).timeText, "1");
    s.PlayOrPause(20);  // on from 1 s
    EXPECT_EQ(s.Frame(20.5).timeText, "1.5");
    s.ChooseSpeed(0, 20.5);  // ×0.5 from 1.5 s
    EXPECT_EQ(s.Frame(21.5).timeText, "2");
    s.ChooseSpeed(2, 21.5);  // ×2
    EXPECT_EQ(s.Frame(22).timeText, "3");
    // Without the motion panel there is nothing to play.
    Session fresh;
    EXPECT_FALSE(fresh.PlayOrPause(0).animation.playing);
}

// ---- The language ----

TEST(SessionLanguage, RewritesWhatTheSessionWroteButNotTheUsersText) {
    Session s;
    SolveWorkedExample(s);
    s.MoveTimeBar(50);
    // Copied, not bound to a reference, so the Spanish texts survive the language changes they are
    // compared with.
    const SessionView spanish = s.View();
    const SessionView& v = s.SetLanguage(Language::English);
    EXPECT_EQ(v.language, Language::English);
    kavo::engine::Problem solved = s.Problem();
    EXPECT_EQ(v.resultsText, kavo::engine::WriteEquations(solved, Language::English));
    EXPECT_NE(v.resultsText, spanish.resultsText);
    EXPECT_EQ(v.calculatedResults, v.resultsText);
    EXPECT_EQ(v.graphs[1].description, "From 0 to 5 s the displacement grows to 42.9 m.");
    EXPECT_NE(v.figureDescription, spanish.figureDescription);
    // Numbers and symbols stay as they are.
    EXPECT_EQ(v.accelCaption, spanish.accelCaption);
    EXPECT_EQ(v.equations, spanish.equations);
    EXPECT_EQ(v.timeText, "5");

    // Once edited, the results belong to the user, and the next change of language must leave them
    // exactly as they are.
    s.EditResults(v.resultsText + " (checked)");
    const std::string edited = s.View().resultsText;
    EXPECT_EQ(s.SetLanguage(Language::Catalan).resultsText, edited);
    EXPECT_EQ(s.SetLanguage(Language::Spanish).figureDescription, spanish.figureDescription);
}

TEST(SessionLanguage, MessagesComeInTheLanguageOfTheirTime) {
    Session s(1, Language::English);
    TypeMasses(s, "10", "", "30");
    // The empty second mass is refused because its plane takes part. The message is in English,
    // the language given to the constructor after the seed.
    EXPECT_EQ(s.Calculate().messages,
              std::vector<Message>{kavo::engine::DataRefusedMessage(Language::English)});
    s.SetLanguage(Language::Catalan);
    EXPECT_EQ(s.ChooseAngle(2, "4").messages,
              std::vector<Message>{kavo::engine::AngleNotAllowedMessage(4, Language::Catalan)});
}

// ---- Random masses ----

TEST(SessionGenerate, SeededMassesForThePlanesThatTakePart) {
    auto rounds = [](std::uint64_t seed) {
        Session s(seed);
        s.SwitchPlane(1, false);
        // 7 lies outside the 10 to 50 of the generated masses, so a generated value could not pass
        // for it.
        s.TypeMass(1, "7");
        std::vector<std::string> texts;
        for (int round = 0; round < 3; ++round) {
            const SessionView& v = s.GenerateMasses();
            EXPECT_TRUE(v.messages.empty());
            EXPECT_EQ(v.planes[1].massText, "7");  // a plane that takes no part keeps its text
            for (const std::size_t plane : {0U, 2U}) {
                texts.push_back(v.planes[plane].massText);
                const double mass = Number(v.planes[plane].massText);
                EXPECT_TRUE(mass >= 10 && mass <= 50) << mass;
                EXPECT_TRUE(v.planes[plane].forcesShown);
                // The engine's mass must equal the number read from the box, so the text carries
                // the whole value and no hidden digits are used in solving.
                EXPECT_EQ(s.Problem().Mass[plane], mass);
            }
            EXPECT_FALSE(v.motionPanelOn);
        }
        return texts;
    };
    // Whole sequences of three rounds are compared, so the seed must fix the later draws as well
    // as the first.
    EXPECT_EQ(rounds(42), rounds(42));
    EXPECT_NE(rounds(42), rounds(43));
}

}  // namespace
