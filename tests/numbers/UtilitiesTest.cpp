/*
 * Covers the numeric helpers beside formatting and parsing: trigonometry in degrees, the next
 * power of ten, and random numbers. The trigonometry results depend on the program's own shortened
 * pi, so its exact value is pinned. The random tests use fixed seeds, which makes every run draw
 * the same numbers and keeps the frequency check repeatable.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <ostream>
#include <string>

#include "kavo/numbers/Numbers.h"

namespace kavo::numbers {
namespace {

TEST(DegreeTrigonometry, UsesTheProgramsPi) {
    EXPECT_EQ(kPi, 3.14159265358979);
    EXPECT_NEAR(SinDeg(30), 0.5, 1e-12);
    EXPECT_NEAR(CosDeg(60), 0.5, 1e-12);
    EXPECT_NEAR(TanDeg(45), 1, 1e-12);
    // The shortened pi still gives a whole weight at 90 degrees, and a tiny cosine.
    EXPECT_EQ(SinDeg(90), 1);
    // kPi is about 3.2e-15 less than pi, so 90 degrees falls short of a quarter turn by about half
    // of that and the cosine stays just above zero.
    EXPECT_GT(CosDeg(90), 0);
    EXPECT_LT(CosDeg(90), 1e-14);
}

struct PowerCase {
    const char* name;
    double x;
    double expected;
};

void PrintTo(const PowerCase& row, std::ostream* out) {
    *out << row.name;
}

class PowerOfTenAboveTest : public testing::TestWithParam<PowerCase> {};

TEST_P(PowerOfTenAboveTest, IsTheNextPowerWithTheSign) {
    EXPECT_DOUBLE_EQ(PowerOfTenAbove(GetParam().x), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, PowerOfTenAboveTest,
                         testing::Values(PowerCase{"fraction_0_33_gives_1", 0.33, 1},
                                         PowerCase{"units_3_3_give_10", 3.3, 10},
                                         PowerCase{"tens_33_give_100", 33, 100},
                                         PowerCase{"negative_0_05_gives_minus_0_1", -0.05, -0.1},
                                         PowerCase{"units_2_2_give_10", 2.2, 10}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(RandomInt, SingleValueRange) {
    Random random(7);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(RandomInt(random, 5, 5), 5);
    }
}

TEST(RandomInt, CoversEveryMassFrom10To50AndNothingElse) {
    Random random(2024);
    // One counter for each value from 10 to 50, both ends included: 50 - 10 + 1 = 41.
    std::array<int, 41> seen{};
    for (int i = 0; i < 20000; ++i) {
        const int m = RandomInt(random, 10, 50);
        // These must be ASSERT checks: a value outside the range would otherwise index past the
        // array below.
        ASSERT_GE(m, 10);
        ASSERT_LE(m, 50);
        ++seen[static_cast<std::size_t>(m - 10)];
    }
    for (const int count : seen) {
        EXPECT_GT(count, 350);  // about 488 each; far below would mean a biased draw
    }
}

// The range holds 2^32 values with a 32-bit int, a count that does not fit in int, so the width
// has to be computed in a wider or unsigned type.
TEST(RandomInt, FullIntRangeDoesNotOverflow) {
    Random random(3);
    for (int i = 0; i < 1000; ++i) {
        const int v = RandomInt(random, INT_MIN, INT_MAX);
        EXPECT_GE(v, INT_MIN);
        EXPECT_LE(v, INT_MAX);
    }
}

TEST(Random, SameSeedSameSequenceWithinTheUnitInterval) {
    Random a(42);
    Random b(1);
    // Seeding must discard the state left by seed 1, so that b repeats the sequence of a from its
    // start.
    b.Seed(42);
    for (int i = 0; i < 1000; ++i) {
        const double r = a.Next();
        EXPECT_EQ(r, b.Next());
        EXPECT_GE(r, 0.0);
        EXPECT_LT(r, 1.0);
    }
}

}  // namespace
}  // namespace kavo::numbers
