/*
 * Checks how input actions change a Problem or give texts for its boxes: switching planes,
 * choosing an angle and drawing random masses. What is refused must leave the Problem as it was,
 * so the tests look at its state as well as at the returned value.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "kavo/engine/Inputs.h"

namespace kavo::engine {
namespace {

TEST(SwitchPlane, KeepsCaseCodeAndPlaneFlagsTogether) {
    Problem problem;
    // The masses decide the return values below: switching on the right plane, 30 kg, gives true,
    // and the horizontal one, 0 kg, gives false although it does join the case.
    problem.Mass = {10, 0, 30};
    EXPECT_FALSE(SwitchPlane(problem, kRightPlane, false));
    EXPECT_EQ(problem.CaseCode, "10");
    EXPECT_FALSE(SwitchPlane(problem, kHorizontalPlane, false));
    EXPECT_EQ(problem.CaseCode, "00");
    // The forces frame comes back only for a plane whose mass is not 0.
    EXPECT_TRUE(SwitchPlane(problem, kRightPlane, true));
    EXPECT_EQ(problem.CaseCode, "01");
    EXPECT_FALSE(SwitchPlane(problem, kHorizontalPlane, true));
    EXPECT_EQ(problem.CaseCode, "11");
    EXPECT_EQ(problem.OpPla, (std::array<bool, 3>{true, true, true}));

    // The left plane always takes part.
    EXPECT_FALSE(SwitchPlane(problem, kLeftPlane, false));
    // An index that is no plane is turned down and changes nothing.
    EXPECT_FALSE(SwitchPlane(problem, 7, false));
    EXPECT_TRUE(problem.OpPla[0]);
    EXPECT_EQ(problem.CaseCode, "11");
}

struct AngleRow {
    const char* name;
    const char* text;
    bool accepted;
    // Separate from accepted: 4 and 91 are refused with a message, abc and 1e999 silently.
    bool message;
    // A new Problem has 45 on the right plane, so 45 here means the text changed nothing.
    double angleAfter;
};

void PrintTo(const AngleRow& row, std::ostream* out) {
    *out << row.name;
}

class ChooseAngleTest : public testing::TestWithParam<AngleRow> {};

TEST_P(ChooseAngleTest, SetsOnlyAllowedAngles) {
    Problem problem;
    const AngleChoice choice = ChooseAngle(problem, kRightPlane, GetParam().text);
    EXPECT_EQ(choice.accepted, GetParam().accepted);
    EXPECT_EQ(choice.message.has_value(), GetParam().message);
    EXPECT_EQ(problem.Angle[2], GetParam().angleAfter);
}

// The range is 5 to 90, so 4 and 91 lie just outside it.
INSTANTIATE_TEST_SUITE_P(Texts, ChooseAngleTest,
                         testing::Values(AngleRow{"typed_75", "75", true, false, 75},
                                         AngleRow{"list_item", " 20", true, false, 20},
                                         AngleRow{"below_range", "4", false, true, 45},
                                         AngleRow{"above_range", "91", false, true, 45},
                                         AngleRow{"no_number", "abc", false, false, 45},
                                         AngleRow{"beyond_double_range", "1e999", false, false,
                                                  45}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ChooseAngle, HorizontalPlaneHasNoAngle) {
    Problem problem;
    // 30 is in range; it is the plane that refuses it.
    EXPECT_FALSE(ChooseAngle(problem, kHorizontalPlane, "30").accepted);
    EXPECT_EQ(problem.Angle[1], 0);
}

TEST(GenerateMassTexts, OnlyPlanesThatTakePartGetWholeMasses) {
    Problem problem;
    // Only the flag is cleared and CaseCode stays, so the drawing has to go by OpPla.
    problem.OpPla[2] = false;
    // A fixed seed, so a failure can be repeated.
    numbers::Random random(11);
    for (int round = 0; round < 50; ++round) {
        const auto texts = GenerateMassTexts(problem, random);
        EXPECT_FALSE(texts[2]);
        for (std::size_t i = 0; i < 2; ++i) {
            ASSERT_TRUE(texts[i]);
            const int mass = std::stoi(*texts[i]);
            // Catches texts such as 12.0 or 012, which stoi would accept.
            EXPECT_EQ(std::to_string(mass), *texts[i]);
            EXPECT_GE(mass, 10);
            EXPECT_LE(mass, 50);
        }
    }
}

TEST(AngleItemText, IsABlankAndTheDigits) {
    EXPECT_EQ(AngleItemText(45), " 45");
}

}  // namespace
}  // namespace kavo::engine
