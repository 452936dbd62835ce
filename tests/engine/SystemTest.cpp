// The numeric engine against the physics of each body, and against the window's Calc fed
// the same values as box texts.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>

#include "kavo/engine/Calculation.h"
#include "kavo/engine/Inputs.h"
#include "kavo/engine/System.h"

namespace kavo::engine {
namespace {

// The same system twice: as numbers for SolveSystem and as box texts for Calculate. The texts must
// spell exactly the numbers in the input, because the two results are compared without tolerance.
struct SystemCase {
    const char* name;
    SystemInput input;
    std::array<const char*, 3> massTexts;
    std::array<const char*, 3> angleTexts;
};

void PrintTo(const SystemCase& row, std::ostream* out) {
    *out << row.name;
}

// The test's own sine, so the pulls are worked out apart from the engine.
double SinDeg(double deg) {
    return std::sin(deg * std::numbers::pi / 180);
}

class SolveSystemTest : public testing::TestWithParam<SystemCase> {};

// Each body's own equation, with the tensions and a the solution gives: the string pulls
// body 1 up its plane, body 3 up its plane, and the table's body both ways.
TEST_P(SolveSystemTest, EveryBodyObeysItsOwnEquation) {
    const SystemInput& in = GetParam().input;
    const SystemSolution s = SolveSystem(in);
    ASSERT_TRUE(s.Solvable());
    const double g = in.g;
    const double m1 = in.massKg[0];
    // A plane that is off counts as mass 0, which also makes its pull 0. Body 1 has no such test
    // because the left plane always takes part.
    const double m2 = in.planeUsed[1] ? in.massKg[1] : 0;
    const double m3 = in.planeUsed[2] ? in.massKg[2] : 0;
    const double f1 = m1 * g * SinDeg(in.angleDeg[0]);
    const double f3 = m3 * g * SinDeg(in.angleDeg[2]);
    // The tolerance grows with the pulls, and the 1 keeps it above zero when both vanish. For 10,
    // 20 and 30 kg at 30° and 60° it is 1e-9 · (1 + 49.05 + 254.87), about 3e-7.
    const double scale = 1e-9 * (1 + std::fabs(f1) + std::fabs(f3));
    EXPECT_NEAR(s.totalMassKg, m1 + m2 + m3, 1e-12);
    EXPECT_NEAR(s.bodies[0].weight, m1 * g, scale);
    EXPECT_NEAR(s.bodies[0].along, f1, scale);
    EXPECT_NEAR(s.bodies[0].across, m1 * g * std::cos(in.angleDeg[0] * std::numbers::pi / 180),
                scale);
    // Body 1: T1 - F1 = m1 a.
    EXPECT_NEAR(s.T1() - f1, m1 * s.accel, scale);
    if (in.planeUsed[1] && in.planeUsed[2]) {
        EXPECT_NEAR(s.T2() - s.T1(), m2 * s.accel, scale);  // the table's body
        EXPECT_NEAR(f3 - s.T2(), m3 * s.accel, scale);      // body 3
    } else if (in.planeUsed[1]) {
        // The table's body is the last on the string, so T1 alone acts on it. With 24 kg at 70°
        // and 28 kg on the table, a = -221.24 / 52 = -4.255 and T1 = 28 · 4.255 = 119.1.
        EXPECT_NEAR(-s.T1(), m2 * s.accel, scale);
        EXPECT_EQ(s.T2(), 0);
    } else if (in.planeUsed[2]) {
        EXPECT_NEAR(f3 - s.T1(), m3 * s.accel, scale);
        EXPECT_NEAR(s.T2(), s.T1(), scale);  // one string: T2 is T1
    } else {
        // One body slides freely, so its mass cancels out. Together with the equation for body 1
        // above, this forces T1 to be 0 within the tolerance.
        EXPECT_NEAR(s.accel, -g * SinDeg(in.angleDeg[0]), scale);
    }
    // Initial velocity 2 and time 3: the velocity is 2 + 3a, and the displacement is 2 · 3 + a ·
    // 3² / 2 = 6 + 4.5a.
    const MotionState motion = MotionAfter(2, s.accel, 3);
    EXPECT_NEAR(motion.velocity, 2 + 3 * s.accel, 1e-12);
    EXPECT_NEAR(motion.displacement, 6 + 4.5 * s.accel, 1e-12);
}

// A separate suite, so that the comparison with Calc can be instantiated with the window's g
// alone. Placed in SolveSystemTest it would also run on the rows with another g and fail.
class SolveSystemAtTheWindowsG : public SolveSystemTest {};

// With the window's g the numbers are those Calc gets from the same values typed in.
TEST_P(SolveSystemAtTheWindowsG, IsWhatCalcGivesForTheSameBoxTexts) {
    const SystemCase& c = GetParam();
    // Calculate takes no g of its own, so a row with a different value could not be compared.
    ASSERT_EQ(c.input.g, kGravity);
    Problem problem;
    // Both switches are set before Calculate, which reads the boxes of the planes that are on.
    SwitchPlane(problem, kHorizontalPlane, c.input.planeUsed[1]);
    SwitchPlane(problem, kRightPlane, c.input.planeUsed[2]);
    const std::array<PlaneInput, 3> boxes{{{c.massTexts[0], c.angleTexts[0]},
                                           {c.massTexts[1], ""},
                                           {c.massTexts[2], c.angleTexts[2]}}};
    ASSERT_TRUE(Calculate(problem, boxes).ok);
    const SystemSolution s = SolveSystem(c.input);
    // Exact equality on purpose: both routes must do the same arithmetic in the same order, since
    // a mere regrouping could change the last bit.
    EXPECT_EQ(s.accel, problem.Accel);
    EXPECT_EQ(s.totalMassKg, problem.TotalMass);
    EXPECT_EQ(s.force[0], problem.Force[0]);
    EXPECT_EQ(s.force[1], problem.Force[1]);
    EXPECT_EQ(s.force[3], problem.Force[3]);
    if (c.input.planeUsed[2]) {
        EXPECT_EQ(s.force[2], problem.Force[2]);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        // Bodies on switched-off planes are skipped; the left one is always compared.
        if (i == 0 || c.input.planeUsed[i]) {
            EXPECT_EQ(s.bodies[i].weight, problem.Weight[i]) << i;
            EXPECT_EQ(s.bodies[i].along, problem.WeightAlong[i]) << i;
            EXPECT_EQ(s.bodies[i].across, problem.WeightAcross[i]) << i;
        }
    }
}

// Which planes take part, in the order left, horizontal, right.
constexpr std::array<bool, 3> kAll{true, true, true};
constexpr std::array<bool, 3> kTable{true, true, false};
constexpr std::array<bool, 3> kTwoPlanes{true, false, true};
constexpr std::array<bool, 3> kOne{true, false, false};

// Switched-off planes keep a non-zero mass, so a solver that counted them would fail the mass
// check: the left plane and table row must total 24 + 28 = 52, not 68.
const SystemCase kWindowSystems[] = {
    {"three bodies, 30 and 60 degrees",
     {{10, 20, 30}, {30, 0, 60}, kAll, 9.81},
     {"10", "20", "30"},
     {"30", "", "60"}},
    {"three bodies in balance",
     {{20, 5, 20}, {45, 0, 45}, kAll, 9.81},
     {"20", "5", "20"},
     {"45", "", "45"}},
    {"left plane and table",
     {{24, 28, 16}, {70, 0, 50}, kTable, 9.81},
     {"24", "28", "16"},
     {"70", "", "50"}},
    {"two planes, one of them vertical",
     {{39, 43, 16}, {35, 0, 90}, kTwoPlanes, 9.81},
     {"39", "43", "16"},
     {"35", "", "90"}},
    {"one body at 5 degrees",
     {{0.25, 3, 7}, {5, 0, 80}, kOne, 9.81},
     {"0.25", "3", "7"},
     {"5", "", "80"}},
    {"decimal masses and angles",
     {{2.5, 7.25, 0.125}, {12.5, 0, 89.999}, kAll, 9.81},
     {"2.5", "7.25", "0.125"},
     {"12.5", "", "89.999"}},
};

// These rows go to the equation test alone, which does not read the box texts.
const SystemCase kOtherG[] = {
    {"three bodies with g = 10",
     {{10, 20, 30}, {30, 0, 60}, kAll, 10},
     {"10", "20", "30"},
     {"30", "", "60"}},
    {"left plane and table with g = 9.8",
     {{24, 28, 16}, {70, 0, 50}, kTable, 9.8},
     {"24", "28", "16"},
     {"70", "", "50"}},
    {"one body with g = 10",
     {{13, 22, 10}, {30, 0, 30}, kOne, 10},
     {"13", "22", "10"},
     {"30", "", "30"}},
};

// GoogleTest accepts letters, digits and underscores in a parameter name, so other characters
// become underscores: "g = 9.8" turns into "g___9_8". Names must still differ within a table after
// this.
std::string RowName(const testing::TestParamInfo<SystemCase>& row) {
    std::string name;
    for (const char c : std::string(row.param.name)) {
        // The cast matters because isalnum is undefined for negative char values.
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(WindowG, SolveSystemTest, testing::ValuesIn(kWindowSystems), RowName);
INSTANTIATE_TEST_SUITE_P(OtherG, SolveSystemTest, testing::ValuesIn(kOtherG), RowName);
INSTANTIATE_TEST_SUITE_P(WindowG, SolveSystemAtTheWindowsG, testing::ValuesIn(kWindowSystems),
                         RowName);

// With a total mass of 0 the acceleration would be a division by zero, so the solution has to
// report itself unusable.
TEST(SolveSystem, WithoutMassIsNotSolvable) {
    EXPECT_FALSE(SolveSystem({{0, 0, 0}, {30, 0, 30}, kAll, 9.81}).Solvable());
    // A plane that takes no part adds no mass, whatever its mass.
    EXPECT_FALSE(SolveSystem({{0, 0, 5}, {30, 0, 30}, kTable, 9.81}).Solvable());
}

}  // namespace
}  // namespace kavo::engine
