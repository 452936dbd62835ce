/*
 * Compares the texts built from a solved Problem, character by character: the results box, the
 * symbolic equations and the problem statement with its results. The fixture sets the plane
 * switches, runs Calculate and keeps both the Problem and the Calculation, and each test then
 * writes one kind of text from them. A second group starts from the worked example and varies the
 * contents of the window, to see when the statement asks about motion and when the results shrink
 * to one line.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <ostream>
#include <string>

#include "kavo/engine/Calculation.h"
#include "kavo/engine/Texts.h"

namespace kavo::engine {
namespace {

using Captions = std::array<std::optional<std::string>, 4>;

const std::string kRule = "-------------------------------------------\r\n";

// One combination of planes with each text it must give. The expected results string is also fed
// back in as the contents of the results box.
struct CaseTexts {
    const char* name;
    std::array<PlaneInput, 3> inputs;
    // Two digits, '1' for on: first the horizontal plane, then the right one. The left plane has
    // no digit because it always takes part.
    std::string caseCode;
    std::string results;
    // Captions for the three bodies and the whole system, in that order. nullopt means that the
    // function names no text for that caption.
    Captions captions;
    bool secondVisible;
    bool thirdVisible;
    std::string statement;
};

void PrintTo(const CaseTexts& row, std::ostream* out) {
    *out << row.name;
}

class CaseTextsTest : public testing::TestWithParam<CaseTexts> {
  protected:
    // The row's problem after "Calc".
    void SetUp() override {
        const CaseTexts& c = GetParam();
        // The code and the switches say the same thing in two forms, and both are set from the row
        // before Calculate so that they agree.
        problem_.CaseCode = c.caseCode;
        problem_.OpPla = {true, c.caseCode[0] == '1', c.caseCode[1] == '1'};
        calc_ = Calculate(problem_, c.inputs);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no text is checked on
        // an unsolved Problem.
        ASSERT_TRUE(calc_.ok);
    }

    Problem problem_;
    Calculation calc_;
};

// "Calc" fills the box with the row's text, and writing the equations again from the solved
// problem gives the same text (the force names are rewritten, not added to).
TEST_P(CaseTextsTest, ResultsBox) {
    EXPECT_EQ(calc_.resultsText, GetParam().results);
    EXPECT_EQ(WriteEquations(problem_), GetParam().results);
}

// A pull is written F1x or F3x on a slope, but F1 or F3 at 90°, where the whole weight acts along
// the plane. With the horizontal plane off, body 3 hangs on the same string as body 1, so its
// equation uses T1.
TEST_P(CaseTextsTest, SymbolicEquations) {
    const SymbolicEquations eq = WriteSymbolicEquations(problem_);
    EXPECT_EQ(eq.captions, GetParam().captions);
    EXPECT_EQ(eq.secondVisible, GetParam().secondVisible);
    EXPECT_EQ(eq.thirdVisible, GetParam().thirdVisible);
}

TEST_P(CaseTextsTest, StatementAndResultsFromTheBox) {
    ProblemWindowTexts window;
    // A results box with text in it is copied into the record between two line breaks, not
    // composed again.
    window.resultsText = GetParam().results;
    ProblemRecord record;
    ComposeProblemText(problem_, window, record);
    EXPECT_EQ(record.statement, GetParam().statement);
    EXPECT_EQ(record.results, "\r\n" + GetParam().results + "\r\n");
}

const std::string kConnected =
    "Las siguientes masas están conectadas por cuerdas de masas despreciables en planos "
    "consecutivos:\r\n";
const std::string kAskTensions =
    "Calcular la aceleración y tensión(es) (el rozamiento es despreciable).\r\n";

// In the row with the right plane at 90°, the pulls are 30 · 9.81 = 294.3 and 12.5 · 9.81 · sin 30
// = 61.31. Their difference 232.99 is written as 233, a = 232.99 / 42.5 = 5.482 and T1 = 61.31 +
// 12.5 · 5.482 = 129.8. Forces are rounded to one decimal and the acceleration to three. The text
// ends with a line break unless a T2 line closes it. Empty boxes are fine on planes that are off.
INSTANTIATE_TEST_SUITE_P(
    Cases, CaseTextsTest,
    testing::Values(
        CaseTexts{"all_three_planes",
                  {{{"10", "30"}, {"20", ""}, {"30", "60"}}},
                  "11",
                  "Sistema:\r\nT1 - 10 · g · sin(30) = 10 · a\r\nT2 - T1 = 20 · a\r\n"
                  "30 · g · sin(60) - T2 = 30 · a\r\n" +
                      kRule +
                      "30 · g · sin(60) - 10 · g · sin(30) = 60 · a\r\n\r\n"
                      "a = 205.8 / 60 = 3.43 m/s²\r\nT1 = 83.4 N\r\nT2 = 152 N",
                  {"T1 - F1x  = m1 · a", "T2  -  T1   = m2 · a", "F3x  - T2  = m3 · a",
                   "F3x  - F1x  = (m1+m2+m3) · a"},
                  true,
                  true,
                  kConnected + "m1 = 10 kg, ángulo del plano = 30°\r\n" +
                      "m2 = 20 kg, ángulo del plano = 0°\r\n" +
                      "m3 = 30 kg, ángulo del plano = 60° (sentido horario)\r\n" + kAskTensions},
        CaseTexts{"right_plane_off",
                  {{{"10", "30"}, {"20", ""}, {"", ""}}},
                  "10",
                  "Sistema:\r\nT1 - 10 · g · sin(30) = 10 · a\r\n - T1 = 20 · a\r\n" + kRule +
                      " - 10 · g · sin(30) = 30 · a\r\n\r\n"
                      "a = -49.1 / 30 = -1.635 m/s²\r\nT1 = 32.7 N\r\n",
                  {"T1 - F1x  = m1 · a", "-T1 = m2 · a", std::nullopt, "- F1x  = (m1+m2) · a"},
                  true,
                  false,
                  kConnected + "m1 = 10 kg, ángulo del plano = 30°\r\n" +
                      "m2 = 20 kg, ángulo del plano = 0°\r\n" + kAskTensions},
        CaseTexts{
            "horizontal_plane_off_right_at_90",
            {{{"12.5", "30"}, {"", ""}, {"30", "90"}}},
            "01",
            "Sistema:\r\nT1 - 12.5 · g · sin(30) = 12.5 · a\r\n30 · g - T1 = 30 · a\r\n" + kRule +
                "30 · g - 12.5 · g · sin(30) = 42.5 · a\r\n\r\n"
                "a = 233 / 42.5 = 5.482 m/s²\r\nT1 = 129.8 N\r\n",
            {"T1 - F1x  = m1 · a", std::nullopt, "F3 - T1  = m3 · a", "F3 - F1x  = (m1+m3) · a"},
            false,
            true,
            kConnected + "m1 = 12.5 kg, ángulo del plano = 30°\r\n" +
                "m3 = 30 kg, ángulo del plano = 90° (sentido horario)\r\n" + kAskTensions},
        CaseTexts{"left_plane_alone_at_90",
                  {{{"12.5", "90"}, {"", ""}, {"", ""}}},
                  "00",
                  " - 12.5 · g = 12.5 · a\r\n" + kRule + " => a = - g\r\n\r\na = -9.81 m/s²\r\n",
                  {"- F1  = m1 · a", std::nullopt, std::nullopt, " a = - F1 / m1"},
                  false,
                  false,
                  "Una masa de 12. 5 kg  está sobre un plano de que forma un ángulo de 90. ° con "
                  "la horizontal.\r\nCalcular su aceleración.\r\n"}),
    [](const auto& row) { return std::string(row.param.name); });

// The factor is appended straight after "g", so it brings its own leading separator. At 90° the
// sine is 1 and the factor disappears.
TEST(SinFactorText, NamesTheAngleBelowNinety) {
    EXPECT_EQ(SinFactorText(45), " · sin(45)");
    EXPECT_EQ(SinFactorText(22.5), " · sin(22.5)");
    EXPECT_EQ(SinFactorText(90), "");
}

// With both other planes off, the second and third captions have no text, so AppliedTo hands back
// the "b" and "c" it was given and replaces the other two.
TEST(SymbolicEquations, UnnamedCaptionsKeepThePreviousOnes) {
    Problem problem;
    problem.CaseCode = "00";
    const auto captions = WriteSymbolicEquations(problem).AppliedTo({"a", "b", "c", "d"});
    EXPECT_EQ(captions,
              (std::array<std::string, 4>{"- F1x  = m1 · a", "b", "c", " a = - F1x / m1"}));
}

// The motion question and the one-line results, on top of the worked example.
struct RecordCase {
    const char* name;
    // In order: motion question ticked, position of the time bar, time text, initial velocity
    // text, results box, final velocity text and displacement text. The bar counts tenths of a
    // second in these rows: 50 goes with "5" and 24 with "2,4".
    ProblemWindowTexts window;
    std::string statementEnd;  // what follows the tensions question
    std::string results;
};

void PrintTo(const RecordCase& row, std::ostream* out) {
    *out << row.name;
}

class ComposeProblemTextTest : public testing::TestWithParam<RecordCase> {};

TEST_P(ComposeProblemTextTest, AddsTheMotionQuestionWhenAsked) {
    Problem problem;
    ASSERT_TRUE(Calculate(problem, {{{"10", "30"}, {"20", ""}, {"30", "60"}}}).ok);
    // Filled beforehand, so the test fails if the new texts are appended to the old ones instead
    // of replacing them.
    ProblemRecord record{"old", "old"};
    ComposeProblemText(problem, GetParam().window, record);
    const std::string prefix = kConnected + "m1 = 10 kg, ángulo del plano = 30°\r\n" +
                               "m2 = 20 kg, ángulo del plano = 0°\r\n" +
                               "m3 = 30 kg, ángulo del plano = 60° (sentido horario)\r\n" +
                               kAskTensions;
    EXPECT_EQ(record.statement, prefix + GetParam().statementEnd);
    EXPECT_EQ(record.results, GetParam().results);
}

// The line composed when the results box is empty; the motion results, if asked for, follow it on
// a line of their own.
const std::string kOneLine = "a = 3.43m/s², T1 = 83.4 N, T2 = 152 N.\r\n";

// Rest is recognised by the text "0", not by its value: "0.0" is quoted as an initial velocity.
// The time is also quoted as typed, with its comma. For the 5 s row, V = 3.43035 · 5 = 17.15 and
// DX = 3.43035 · 25 / 2 = 42.88, shown as 17.2 and 42.9. A ticked box with the bar at 0 adds
// neither the question nor the motion line.
INSTANTIATE_TEST_SUITE_P(
    Records, ComposeProblemTextTest,
    testing::Values(
        RecordCase{"emptied_results_box_gives_one_line_with_both_tensions", {}, "", kOneLine},
        RecordCase{"edited_results_box_is_kept",
                   {false, 0, "", "0", "mi solución", "", ""},
                   "",
                   "\r\nmi solución\r\n"},
        RecordCase{"motion_from_rest",
                   {true, 50, "5", "0", "", "17.2", "42.9"},
                   "Calcular también la velocidad y el desplazamiento del sistema al cabo de 5 s, "
                   "si inicialmente estaba en reposo.\r\n",
                   kOneLine + "V = 17.2 m/s, DX = 42.9 m.\r\n"},
        RecordCase{"initial_velocity_typed_as_0.0_is_a_velocity",
                   {true, 24, "2,4", "0.0", "", "8.2", "9.9"},
                   "Calcular también la velocidad y el desplazamiento del sistema al cabo de 2,4 "
                   "s, si inicialmente tenía una velocidad de 0.0 m/s.\r\n",
                   kOneLine + "V = 8.2 m/s, DX = 9.9 m.\r\n"},
        RecordCase{"motion_box_ticked_but_bar_at_zero_asks_nothing",
                   {true, 0, "", "0", "", "", ""},
                   "",
                   kOneLine}),
    [](const auto& row) {
        // One row name contains "0.0", and GoogleTest does not allow a dot in a parameter name, so
        // dots become underscores.
        std::string name = row.param.name;
        for (char& ch : name) {
            ch = ch == '.' ? '_' : ch;
        }
        return name;
    });

}  // namespace
}  // namespace kavo::engine
