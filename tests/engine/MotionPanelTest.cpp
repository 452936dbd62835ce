/*
 * Checks the motion panel: from typed initial velocity and time and a given acceleration,
 * ReadMotion works out v = v0 + a·t and s = v0·t + a·t²/2 as texts, together with the position of
 * the time bar. The remaining tests cover the bar's conversions and the caption of the
 * acceleration.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "kavo/engine/MotionPanel.h"

namespace kavo::engine {
namespace {

struct MotionRow {
    // Also steers the test: a refused row is expected to clear the results exactly when its name
    // contains "overflow", so renaming a row can change what it checks.
    const char* name;
    const char* v0;
    const char* t;
    double accel;
    bool accepted;
    const char* velocity;
    const char* displacement;
    bool addVisible;
    // In tenths of a second, from 0 to 1000; nullopt means that the bar is not to be moved.
    std::optional<int> bar;
};

void PrintTo(const MotionRow& row, std::ostream* out) {
    *out << row.name;
}

class ReadMotionTest : public testing::TestWithParam<MotionRow> {};

TEST_P(ReadMotionTest, ShowsVelocityDisplacementAndBar) {
    const MotionRow& r = GetParam();
    const MotionReadout m = ReadMotion(r.v0, r.t, r.accel);
    ASSERT_EQ(m.accepted, r.accepted);
    if (!r.accepted) {
        // Numbers whose results overflow empty the results; a refused text changes nothing.
        EXPECT_EQ(m.clearResults,
                  std::string_view(r.name).find("overflow") != std::string_view::npos);
        // The remaining fields of a refused row are not compared.
        return;
    }
    EXPECT_EQ(m.velocityText, r.velocity);
    EXPECT_EQ(m.displacementText, r.displacement);
    EXPECT_EQ(m.addMotionVisible, r.addVisible);
    EXPECT_EQ(m.barPosition, r.bar);
}

// Only the bar snaps or stops at its end; the results use the time as typed. For 2.37 s the
// velocity is 4.74, shown as 4.7, where the bar's 2.4 s would give 4.8. A time of 1e200 overflows
// when squared, though the velocity is still finite.
INSTANTIATE_TEST_SUITE_P(
    Panel, ReadMotionTest,
    testing::Values(
        MotionRow{"from_rest_a_2_for_5_s", "0", "5", 2, true, "10", "25", true, 50},
        MotionRow{"time_snaps_to_tenths", "0", "2.37", 2, true, "4.7", "5.6", true, 24},
        MotionRow{"half_tenth_rounds_up", "0", "2,35", 2, true, "4.7", "5.5", true, 24},
        MotionRow{"beyond_100_s_goes_to_the_end", "0", "150", 2, true, "300", "22500", true, 1000},
        MotionRow{"time_zero_hides_the_motion_box", "3", "0", 2, true, "3", "0", false, 0},
        MotionRow{"body_turns_back", "10", "8", -2, true, "-6", "16", true, 80},
        MotionRow{"negative_time_shown_bar_stays", "0", "-2", 2, true, "-4", "4", false,
                  std::nullopt},
        MotionRow{"empty_time_refused", "0", "", 2, false, "", "", false, std::nullopt},
        MotionRow{"velocity_no_number_refused", "v", "3", 2, false, "", "", false, std::nullopt},
        MotionRow{"displacement_overflow_refused", "0", "1e200", 2, false, "", "", false,
                  std::nullopt},
        MotionRow{"huge_negative_time_overflow_refused", "0", "-1e308", 2, false, "", "", false,
                  std::nullopt}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(TimeBar, PositionsAndTexts) {
    EXPECT_EQ(TimeTextForBar(24), "2.4");
    EXPECT_EQ(TimeTextForBar(1000), "100");
    EXPECT_EQ(TimeTextForBar(0), "0");
    EXPECT_EQ(TimeBarPosition(100), 1000);
    // Half a tenth rounds up, to 1.
    EXPECT_EQ(TimeBarPosition(0.05), 1);
}

TEST(AccelCaption, ThreeDecimalsAndUnit) {
    // The third decimal is a zero here and is dropped.
    EXPECT_EQ(AccelCaption(3.43035), "a = 3.43 m/s²");
    EXPECT_EQ(AccelCaption(-4.905), "a = -4.905 m/s²");
}

}  // namespace
}  // namespace kavo::engine
