/*
 * Runs box texts, meaning masses and angles as typed, through the reading and solving steps and
 * compares the numbers, result texts and per-plane displays with values worked out by hand.
 * Calculate does the whole job in one call, while the parameterised cases call CheckData and then
 * Solve, because Solve works on what CheckData has stored in the Problem. The refusal cases solve
 * a good example first and then check that bad input leaves its forces and acceleration alone.
 * ReadPlane and CheckAngle are also tested directly, for what a refused plane still stores and for
 * the angle limits.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <ostream>
#include <string>

#include "kavo/engine/Calculation.h"
#include "kavo/engine/Problem.h"

namespace kavo::engine {
namespace {

using Inputs = std::array<PlaneInput, 3>;

// Masses 10, 20 and 30 with the left plane at 30° and the right one at 60°. The leading spaces in
// the angle texts are deliberate input: they must be accepted. The middle plane is horizontal, so
// its angle box stays empty.
const Inputs kWorkedExample{{{"10", " 30"}, {"20", ""}, {"30", " 60"}}};

TEST(WorkedExample, GivesTheResultsTextAndNumbers) {
    Problem problem;
    const Calculation calc = Calculate(problem, kWorkedExample);
    ASSERT_TRUE(calc.ok);
    EXPECT_TRUE(calc.messages.empty());
    EXPECT_EQ(calc.resultsText,
              "Sistema:\r\n"
              "T1 - 10 · g · sin(30) = 10 · a\r\n"
              "T2 - T1 = 20 · a\r\n"
              "30 · g · sin(60) - T2 = 30 · a\r\n"
              "-------------------------------------------\r\n"
              "30 · g · sin(60) - 10 · g · sin(30) = 60 · a\r\n"
              "\r\n"
              "a = 205.8 / 60 = 3.43 m/s²\r\n"
              "T1 = 83.4 N\r\n"
              "T2 = 152 N");
    EXPECT_EQ(calc.accelCaption, "a = 3.43 m/s²");
    // Force holds the left pull at 0, T1 at 1, T2 at 2 and the right pull at 3. Here 10 · 9.81 ·
    // sin 30 = 49.05 and 30 · 9.81 · sin 60 = 254.871, so a = 205.821 / 60 = 3.43035. Then T1 =
    // 49.05 + 10 · a = 83.354 and T2 = T1 + 20 · a = 151.961.
    EXPECT_NEAR(problem.Force[0], 49.05, 1e-3);
    EXPECT_NEAR(problem.Force[3], 254.871, 1e-3);
    EXPECT_EQ(problem.TotalMass, 60);
    EXPECT_NEAR(problem.Accel, 3.43035, 1e-5);
    EXPECT_NEAR(problem.Force[1], 83.354, 1e-3);
    EXPECT_NEAR(problem.Force[2], 151.961, 1e-3);
    EXPECT_EQ(problem.ForceText[0], "10 · g · sin(30)");
    EXPECT_EQ(problem.ForceText[3], "30 · g · sin(60)");

    ASSERT_TRUE(calc.planes[0] && calc.planes[1] && calc.planes[2]);
    // After the flag come the weight, its part along the plane and its part across it, rounded to
    // one decimal and written with a space after the point. The across part is 98.1 · cos 30 =
    // 84.96, which rounds to 85.0 and shows as "85. " because a zero decimal is dropped.
    EXPECT_EQ(*calc.planes[0], (PlaneDisplay{true, "98. 1", "49. 1", "85. "}));
    // The horizontal plane shows its weight alone; the two component texts stay empty.
    EXPECT_EQ(*calc.planes[1], (PlaneDisplay{true, "196. 2", "", ""}));
    EXPECT_EQ(*calc.planes[2], (PlaneDisplay{true, "294. 3", "254. 9", "147. 2"}));
}

// One solvable input with its expected numbers. The planes array does double duty: it switches the
// planes on before reading, and it says afterwards which displays must exist.
struct SolverCase {
    const char* name;
    Inputs inputs;
    std::array<bool, 3> planes;
    double totalMass;
    double accel;
    double f1;
    double t1;
    double f3;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in its
// reports instead of the raw bytes of the struct.
void PrintTo(const SolverCase& row, std::ostream* out) {
    *out << row.name;
}

class SolverTest : public testing::TestWithParam<SolverCase> {};

TEST_P(SolverTest, SolvesTheCase) {
    const SolverCase& c = GetParam();
    Problem problem;
    // The switches must be set before CheckData, since a plane that is off is neither read into a
    // display nor counted in the mass.
    problem.OpPla = c.planes;
    std::array<std::optional<PlaneDisplay>, 3> displays;
    std::optional<Message> message;
    // A fatal assertion, because Solve would otherwise run on a Problem that was not filled in.
    ASSERT_TRUE(CheckData(problem, c.inputs, displays, message));
    Solve(problem);
    EXPECT_DOUBLE_EQ(problem.TotalMass, c.totalMass);
    EXPECT_NEAR(problem.Accel, c.accel, 1e-9);
    EXPECT_NEAR(problem.Force[0], c.f1, 1e-9);
    EXPECT_NEAR(problem.Force[1], c.t1, 1e-9);
    EXPECT_NEAR(problem.Force[3], c.f3, 1e-9);
    for (std::size_t i = 0; i < 3; ++i) {
        // Reading a plane that is on creates its display; a plane that is off must leave the
        // optional empty.
        EXPECT_EQ(displays[i].has_value(), c.planes[i]) << "plane " << i;
    }
}

// The masses of switched-off planes are non-zero in these rows, so counting one by mistake changes
// the total. With the right plane off, for example, the total is 10 + 20 = 30, a = -49.05 / 30 =
// -1.635 and T1 = 49.05 - 10 · 1.635 = 32.7. In the decimal comma row 2.5 · 9.81 = 24.525, a =
// -24.525 / 5 = -4.905 and T1 = 24.525 - 12.2625 = 12.2625.
INSTANTIATE_TEST_SUITE_P(
    Cases, SolverTest,
    testing::Values(SolverCase{"left_plane_only_30_degrees_a_is_minus_g_sin_30",
                               {{{"7", "30"}, {"5", ""}, {"9", "45"}}},
                               {true, false, false},
                               7,
                               -4.905,
                               34.335,
                               0,
                               0},
                    SolverCase{"left_plane_at_90_pulls_with_the_whole_weight",
                               {{{"10", "90"}, {"0", ""}, {"10", "90"}}},
                               {true, true, true},
                               20,
                               0,
                               98.1,
                               98.1,
                               98.1},
                    SolverCase{"right_plane_off_leaves_its_40_kg_out",
                               {{{"10", "30"}, {"20", ""}, {"40", "60"}}},
                               {true, true, false},
                               30,
                               -1.635,
                               49.05,
                               32.7,
                               0},
                    SolverCase{"horizontal_plane_off_its_mass_not_added",
                               {{{"10", "30"}, {"20", ""}, {"10", "30"}}},
                               {true, false, true},
                               20,
                               0,
                               49.05,
                               49.05,
                               49.05},
                    SolverCase{"zero_masses_written_as_a_lone_0_are_accepted",
                               {{{"0", "30"}, {"5", ""}, {"0", "60"}}},
                               {true, true, true},
                               5,
                               0,
                               0,
                               0,
                               0},
                    SolverCase{"mass_with_decimal_comma",
                               {{{"2,5", "90"}, {"2,5", ""}, {"0", "30"}}},
                               {true, true, true},
                               5,
                               -4.905,
                               24.525,
                               12.2625,
                               0}),
    [](const auto& row) { return std::string(row.param.name); });

struct RefusalCase {
    const char* name;
    Inputs inputs;
    std::optional<std::string> messageTitle;  // the angle message, when one is due
    // Planes whose display was filled before reading stopped. The plane that caused the refusal
    // counts as read; the ones after it do not.
    std::array<bool, 3> planesRead;
};

void PrintTo(const RefusalCase& row, std::ostream* out) {
    *out << row.name;
}

class RefusalTest : public testing::TestWithParam<RefusalCase> {};

// A refusal leaves the last solution in place, so the figure never sees a half-made one.
TEST_P(RefusalTest, RefusesAndKeepsTheLastSolution) {
    const RefusalCase& c = GetParam();
    Problem problem;
    Calculation first = Calculate(problem, kWorkedExample);
    ASSERT_TRUE(first.ok);
    // A full copy taken between the two calculations, so the refused one can be compared with the
    // state it started from.
    const Problem solved = problem;

    const Calculation calc = Calculate(problem, c.inputs);
    EXPECT_FALSE(calc.ok);
    ASSERT_FALSE(calc.messages.empty());
    // The general message closes the list for each refusal. An angle message, when there is one,
    // comes before it, which is why the title below is looked up at the front.
    EXPECT_EQ(calc.messages.back(), (Message{"Errores y/o faltas", "Fallos en los datos"}));
    if (c.messageTitle) {
        ASSERT_EQ(calc.messages.size(), 2u);
        EXPECT_EQ(calc.messages.front().title, *c.messageTitle);
    } else {
        EXPECT_EQ(calc.messages.size(), 1u);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(calc.planes[i].has_value(), c.planesRead[i]) << "plane " << i;
    }
    // Just the solution is compared. The masses, weights and angles are left out, because a
    // refused read may already have stored some of them, as the ReadPlane tests show.
    EXPECT_EQ(problem.Force, solved.Force);
    EXPECT_EQ(problem.Accel, solved.Accel);
    EXPECT_EQ(problem.ForceText, solved.ForceText);
}

// The range rows fail at different steps. 1e999 does not fit a double at all; 1e308 fits, but its
// weight, 9.81e308, exceeds the maximum of about 1.8e308. In the last row each weight is about
// 1.67e308 in size and fits, yet the difference of the two pulls is about -3.3e308 and does not.
// The table's 1e300 keeps that row's total mass away from zero, so it is not refused for lack of
// mass.
INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusalTest,
    testing::Values(RefusalCase{"all_masses_zero",
                                {{{"0", "30"}, {"0", ""}, {"0", "60"}}},
                                {},
                                {true, true, true}},
                    RefusalCase{"empty_mass_box_stops_before_later_planes",
                                {{{"10", "30"}, {"", ""}, {"30", "60"}}},
                                {},
                                {true, true, false}},
                    RefusalCase{"angle_95_gives_the_range_message_too",
                                {{{"10", "95"}, {"20", ""}, {"30", "60"}}},
                                "Ángulo no permitido:   95°",
                                {true, false, false}},
                    RefusalCase{"angle_that_is_no_number",
                                {{{"10", "x"}, {"20", ""}, {"30", "60"}}},
                                {},
                                {true, false, false}},
                    RefusalCase{"mass_beyond_the_double_range",
                                {{{"1e999", "30"}, {"20", ""}, {"30", "60"}}},
                                {},
                                {true, false, false}},
                    RefusalCase{"weight_beyond_the_double_range",
                                {{{"10", "30"}, {"1e308", ""}, {"30", "60"}}},
                                {},
                                {true, true, false}},
                    RefusalCase{"acceleration_beyond_the_double_range",
                                {{{"1.7e307", "90"}, {"1e300", ""}, {"-1.7e307", "90"}}},
                                {},
                                {true, true, true}}),
    [](const auto& row) { return std::string(row.param.name); });

// A refused mass text overwrites the old mass with the number read from it, 0 for "abc", so the 12
// does not survive. "0.0" is refused although a lone "0" is accepted in the cases above. Neither
// refusal fills the message, which is reserved for an angle out of range.
TEST(ReadPlane, RefusedMassStillStoresItsNumber) {
    Problem problem;
    PlaneDisplay display;
    std::optional<Message> message;
    problem.Mass[0] = 12;
    EXPECT_FALSE(ReadPlane(problem, 0, {"abc", "30"}, display, message));
    EXPECT_EQ(problem.Mass[0], 0);
    EXPECT_FALSE(ReadPlane(problem, 2, {"0.0", "30"}, display, message));
    EXPECT_EQ(problem.Mass[2], 0);
    EXPECT_FALSE(display.forcesShown);
    EXPECT_FALSE(message);
}

// Mass and weight are stored before the angle is checked. After the refusal the plane therefore
// holds the new mass 12 and its weight together with the old angle 60, and the reused display must
// say that no forces are shown.
TEST(ReadPlane, AngleOutOfRangeKeepsThePreviousAngle) {
    Problem problem;
    PlaneDisplay display;
    std::optional<Message> message;
    ASSERT_TRUE(ReadPlane(problem, 2, {"10", "60"}, display, message));
    EXPECT_FALSE(ReadPlane(problem, 2, {"12", "95"}, display, message));
    EXPECT_EQ(problem.Angle[2], 60);
    EXPECT_EQ(problem.Mass[2], 12);
    EXPECT_DOUBLE_EQ(problem.Weight[2], 12 * kGravity);
    EXPECT_FALSE(display.forcesShown);
    ASSERT_TRUE(message);
}

struct AngleCase {
    const char* name;
    double angle;
    // The expected message title; nullopt means the angle is allowed and no message comes back.
    std::optional<std::string> title;
};

void PrintTo(const AngleCase& row, std::ostream* out) {
    *out << row.name;
}

class CheckAngleTest : public testing::TestWithParam<AngleCase> {};

TEST_P(CheckAngleTest, AllowsFiveToNinetyDegrees) {
    const std::optional<Message> message = CheckAngle(GetParam().angle);
    // Fatal when the two disagree, so that the title can be dereferenced below whenever there is a
    // message.
    ASSERT_EQ(message.has_value(), GetParam().title.has_value());
    if (message) {
        EXPECT_EQ(message->text, "Debe estar entre   5° y   90°  ");
        EXPECT_EQ(message->title, *GetParam().title);
    }
}

// Both limits are inclusive. In the titles a non-negative number carries a space where the minus
// sign would stand, hence three spaces before 4.9 and two before -3.
INSTANTIATE_TEST_SUITE_P(
    Limits, CheckAngleTest,
    testing::Values(AngleCase{"5_degrees_lowest_allowed", 5, {}},
                    AngleCase{"90_degrees_highest_allowed", 90, {}},
                    AngleCase{"4_9_degrees_just_below", 4.9, "Ángulo no permitido:   4.9°"},
                    AngleCase{"90_5_degrees_just_above", 90.5, "Ángulo no permitido:   90.5°"},
                    AngleCase{"minus_3_degrees_negative", -3, "Ángulo no permitido:  -3°"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace kavo::engine
