// The engine's words in Catalan and English: the messages of the angle check and of "Calc",
// and typed texts that go into the statement untouched. (The statements and results of the
// worked example in every language are compared byte for byte in ProblemSaveTest.)
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "kavo/engine/Calculation.h"
#include "kavo/engine/Inputs.h"
#include "kavo/engine/Texts.h"

namespace kavo::engine {
namespace {

using languages::Language;

struct MessageCase {
    const char* name;
    Language language;
    Message angle95;      // CheckAngle(95)
    Message angleMinus3;  // CheckAngle(-3): the number's sign takes the blank's place
    Message refused;      // "Calc" with data it refuses
};

void PrintTo(const MessageCase& row, std::ostream* out) {
    *out << row.name;
}

class EngineMessagesTest : public testing::TestWithParam<MessageCase> {};

// Every way the engine reaches the angle check speaks the language it was given.
TEST_P(EngineMessagesTest, AngleCheckAndRefusalSpeakTheLanguage) {
    const MessageCase& c = GetParam();
    EXPECT_EQ(CheckAngle(95, c.language), c.angle95);
    EXPECT_EQ(CheckAngle(-3, c.language), c.angleMinus3);

    Problem problem;
    const AngleChoice choice = ChooseAngle(problem, kRightPlane, "95", c.language);
    EXPECT_FALSE(choice.accepted);
    EXPECT_EQ(choice.message, c.angle95);

    PlaneDisplay display;
    std::optional<Message> message;
    EXPECT_FALSE(ReadPlane(problem, kLeftPlane, {"10", "95"}, display, message, c.language));
    EXPECT_EQ(message, c.angle95);

    const Calculation calc =
        Calculate(problem, {{{"10", "95"}, {"20", ""}, {"30", "60"}}}, c.language);
    EXPECT_FALSE(calc.ok);
    EXPECT_EQ(calc.messages, (std::vector<Message>{c.angle95, c.refused}));
    EXPECT_EQ(Calculate(problem, {{{"", "30"}, {"20", ""}, {"30", "60"}}}, c.language).messages,
              std::vector<Message>{c.refused});
}

INSTANTIATE_TEST_SUITE_P(
    Languages, EngineMessagesTest,
    testing::Values(MessageCase{"spanish",
                                Language::Spanish,
                                {"Debe estar entre   5° y   90°  ", "Ángulo no permitido:   95°"},
                                {"Debe estar entre   5° y   90°  ", "Ángulo no permitido:  -3°"},
                                {"Errores y/o faltas", "Fallos en los datos"}},
                    MessageCase{"catalan",
                                Language::Catalan,
                                {"L'angle ha d'estar entre  5° i  90°", "Angle no permès:  95°"},
                                {"L'angle ha d'estar entre  5° i  90°", "Angle no permès: -3°"},
                                {"Dades errònies o incompletes", "Errors en les dades"}},
                    MessageCase{
                        "english",
                        Language::English,
                        {"The angle must be between  5° and  90°", "Angle not allowed:  95°"},
                        {"The angle must be between  5° and  90°", "Angle not allowed: -3°"},
                        {"Wrong or missing data", "Errors in the data"}}),
    [](const auto& row) { return std::string(row.param.name); });

// The time and the initial velocity go into the statement as typed, even when they look like
// the catalogue's placeholders.
TEST(ComposeProblemText, TypedTextsThatLookLikePlaceholdersStayAsTyped) {
    Problem problem;
    ASSERT_TRUE(Calculate(problem, {{{"10", "30"}, {"20", ""}, {"30", "60"}}}).ok);
    ProblemWindowTexts window;
    window.addMotion = true;
    window.timeBarPosition = 10;
    window.timeText = "%2";
    window.initialVelocityText = "%1";
    ProblemRecord record;
    ComposeProblemText(problem, window, record, Language::English);
    const std::string question =
        "Also find the velocity and the displacement of the system after %2 s, if its initial "
        "velocity is %1 m/s.\r\n";
    ASSERT_GE(record.statement.size(), question.size());
    EXPECT_EQ(record.statement.substr(record.statement.size() - question.size()), question);
}

}  // namespace
}  // namespace kavo::engine
