/*
 * Checks the engine's friction calculation through the texts it produces: the results box, the
 * symbolic equations, the reading of the coefficient boxes and the refusals. CalculateWithFriction
 * takes typed masses and angles with a pair of coefficients for each plane, stores the solution in
 * the Problem it is given and returns the box. The writers of equations then read that same
 * Problem, so a calculation must have succeeded before they are called. The table rows compare the
 * box whole, so rounding, signs, CR LF line ends and wording all count.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>

#include "kavo/engine/FrictionTexts.h"
#include "kavo/numbers/Numbers.h"

namespace kavo::engine {
namespace {

using languages::Language;
using Mu = FrictionCoefficients;
using Captions = std::array<std::optional<std::string>, 4>;

// Parts the equations of the single bodies from the one for the whole system.
const std::string kRule = "-------------------------------------------\r\n";

// One solved case: typed inputs and coefficients go in, the box in Spanish (the default language)
// and the captions come out. Arrays run left, horizontal, right plane. Inputs of a plane that
// takes no part do not reach the text: the 30 kg and 60° given in case 10 appear nowhere in its
// box.
struct FrictionCase {
    // Becomes part of the GoogleTest name, so it must be unique in its table and hold only
    // letters, digits and underscores.
    const char* name;
    // The first digit is the horizontal plane, the second the right one, with '1' for a plane that
    // takes part; the left plane needs no digit because it is always in.
    const char* caseCode;
    std::array<PlaneInput, 3> inputs;
    // Each pair is kinetic first, static second: Mu{0.2, 0.3} gives 0.2 for a sliding body and 0.3
    // for the limit at rest.
    FrictionCoefficientsPerPlane mu;
    // At rest, friction only balances the drive. In case 10 the drive is 49.05 N and the limit
    // 42.48 + 98.1 = 140.58 N, a fraction of 0.349, so Fr1 = 14.8 N, Fr2 = 34.2 N and T1 = 49.05 -
    // 14.82 = 34.2 N. A single body takes the whole drive, 33.6 N, so the sentence about sharing
    // is left out.
    std::string results;
    // One caption for each plane's body and the last for the whole system; nullopt where the plane
    // takes no part.
    Captions captions;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the row
// type; without it a failing case would print the raw bytes of the struct.
void PrintTo(const FrictionCase& row, std::ostream* out) {
    *out << row.name;
}

// GoogleTest builds a new fixture for each test, so both tests below start from a freshly solved
// problem and neither sees what the other did to it.
class FrictionResults : public testing::TestWithParam<FrictionCase> {
  protected:
    void SetUp() override {
        const FrictionCase& c = GetParam();
        problem_.CaseCode = c.caseCode;
        // The flags must agree with CaseCode: "01" gives {true, false, true}, the left and right
        // planes without the horizontal one.
        problem_.OpPla = {true, c.caseCode[0] == '1', c.caseCode[1] == '1'};
        calc_ = CalculateWithFriction(problem_, c.inputs, c.mu);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may rely on a
        // solved problem.
        ASSERT_TRUE(calc_.ok);
    }
    Problem problem_;
    FrictionCalculation calc_;
};

// The box names every body's normal and friction force, says whether the system moves and
// why, and the equations carry the friction with the sign of the sense it acts in.
TEST_P(FrictionResults, ResultsBoxAndProblemState) {
    EXPECT_EQ(calc_.resultsText, GetParam().results);
    // Problem, coefficients and solution must be enough to write the box again, character for
    // character, without the typed inputs.
    EXPECT_EQ(WriteEquationsWithFriction(problem_, GetParam().mu, calc_.solution),
              GetParam().results);
    // The window's problem takes the solution with friction: the figure's tensions follow.
    EXPECT_EQ(problem_.Force, calc_.solution.force);
    EXPECT_EQ(problem_.Accel, calc_.solution.accel);
    // Three decimals at most, with trailing zeros dropped: 2.7165 shows as 2.717 and a system at
    // rest as a = 0 m/s².
    EXPECT_EQ(calc_.accelCaption,
              "a = " + numbers::FormatPattern(problem_.Accel, "#0.###") + " m/s²");
}

TEST_P(FrictionResults, SymbolicEquationsCarryTheFrictionTerms) {
    // The equations without friction are the measure for visibility: friction adds terms to the
    // captions but must not show or hide an equation.
    const SymbolicEquations plain = WriteSymbolicEquations(problem_);
    const SymbolicEquations eq = WriteSymbolicEquationsWithFriction(problem_);
    // The captions keep their minus before Fr whatever the sense of the motion; only the box turns
    // it, as in case 01, which slides backwards and has + Fr1 and + Fr3 there.
    EXPECT_EQ(eq.captions, GetParam().captions);
    EXPECT_EQ(eq.secondVisible, plain.secondVisible);
    EXPECT_EQ(eq.thirdVisible, plain.thirdVisible);
}

// Positive a runs from the left plane towards the right one. First row: the drive is 254.87 -
// 49.05 = 205.82 N, above the static limit of 42.83 N, so a = 162.99 / 60 = 2.717. Third row: the
// drive is 24.53 - 84.96 = -60.43 N and the limit 0.3 · (49.05 + 42.48) = 27.46 N, so the system
// slides backwards; the kinetic 0.2 · 91.53 = 18.31 N then counts as positive and a = -42.13 / 15
// = -2.808.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrictionResults,
    testing::Values(
        FrictionCase{
            "all_three_planes_slide_from_rest_with_one_mu",
            "11",
            {{{"10", "30"}, {"20", ""}, {"30", "60"}}},
            {Mu::Same(0.1), Mu::Same(0.1), Mu::Same(0.1)},
            "Sistema:\r\nT1 - 10 · g · sin(30) - Fr1 = 10 · a\r\nT2 - T1 - Fr2 = 20 · a\r\n"
            "30 · g · sin(60) - T2 - Fr3 = 30 · a\r\n" +
                kRule +
                "30 · g · sin(60) - 10 · g · sin(30) - Fr1 - Fr2 - Fr3 = 60 · a\r\n\r\n"
                "Rozamiento:\r\n"
                "N1 = 10 · g · cos(30) = 85 N, Fr1 = µk1 · N1 = 0.1 · 85 = 8.5 N\r\n"
                "N2 = 20 · g = 196.2 N, Fr2 = µk2 · N2 = 0.1 · 196.2 = 19.6 N\r\n"
                "N3 = 30 · g · cos(60) = 147.2 N, Fr3 = µk3 · N3 = 0.1 · 147.2 = 14.7 N\r\n"
                "Se mueve: la fuerza motriz neta, 205.8 N, supera el rozamiento estático "
                "máximo, 42.8 N; el rozamiento cinético, 42.8 N, se opone al movimiento.\r\n"
                "\r\na = (205.8 - 42.8) / 60 = 2.717 m/s²\r\nT1 = 84.7 N\r\nT2 = 158.7 N",
            {"T1 - F1x - Fr1 = m1 · a", "T2 - T1 - Fr2 = m2 · a", "F3x - T2 - Fr3 = m3 · a",
             "F3x - F1x - ΣFr = (m1+m2+m3) · a"}},
        FrictionCase{
            "left_plane_and_table_held_by_friction_shared_in_proportion",
            "10",
            {{{"10", "30"}, {"20", ""}, {"30", "60"}}},
            {Mu{0.4, 0.5}, Mu{0.4, 0.5}, Mu{}},
            "Sistema:\r\nT1 - 10 · g · sin(30) + Fr1 = 10 · a\r\n - T1 + Fr2 = 20 · a\r\n" + kRule +
                " - 10 · g · sin(30) + Fr1 + Fr2 = 30 · a\r\n\r\n"
                "Rozamiento:\r\n"
                "N1 = 10 · g · cos(30) = 85 N, Fr1 = 14.8 N, µs1 · N1 = 0.5 · 85 = 42.5 N\r\n"
                "N2 = 20 · g = 196.2 N, Fr2 = 34.2 N, µs2 · N2 = 0.5 · 196.2 = 98.1 N\r\n"
                "Permanece en reposo: la fuerza motriz neta, 49.1 N, no supera el rozamiento "
                "estático máximo, 140.6 N.\r\n"
                "La estática no fija cómo se reparte el rozamiento: se toma que cada cuerpo da "
                "la misma fracción, el 34.9 %, de su rozamiento estático máximo, y las "
                "tensiones son las de ese equilibrio.\r\n"
                "\r\na = 0 m/s²\r\nT1 = 34.2 N\r\n",
            {"T1 - F1x - Fr1 = m1 · a", "-T1 - Fr2 = m2 · a", std::nullopt,
             "- F1x - ΣFr = (m1+m2) · a"}},
        FrictionCase{
            "left_and_right_planes_slide_backwards",
            "01",
            {{{"10", "60"}, {"20", ""}, {"5", "30"}}},
            {Mu{0.2, 0.3}, Mu{}, Mu{0.2, 0.3}},
            "Sistema:\r\nT1 - 10 · g · sin(60) + Fr1 = 10 · a\r\n"
            "5 · g · sin(30) - T1 + Fr3 = 5 · a\r\n" +
                kRule +
                "5 · g · sin(30) - 10 · g · sin(60) + Fr1 + Fr3 = 15 · a\r\n\r\n"
                "Rozamiento:\r\n"
                "N1 = 10 · g · cos(60) = 49.1 N, Fr1 = µk1 · N1 = 0.2 · 49.1 = 9.8 N\r\n"
                "N3 = 5 · g · cos(30) = 42.5 N, Fr3 = µk3 · N3 = 0.2 · 42.5 = 8.5 N\r\n"
                "Se mueve: la fuerza motriz neta, 60.4 N, supera el rozamiento estático "
                "máximo, 27.5 N; el rozamiento cinético, 18.3 N, se opone al movimiento.\r\n"
                "\r\na = (-60.4 + 18.3) / 15 = -2.808 m/s²\r\nT1 = 47.1 N\r\n",
            {"T1 - F1x - Fr1 = m1 · a", std::nullopt, "F3x - T1 - Fr3 = m3 · a",
             "F3x - F1x - ΣFr = (m1+m3) · a"}},
        FrictionCase{
            "single_mass_held_alone_says_nothing_of_sharing",
            "00",
            {{{"10", "20"}, {"", ""}, {"", ""}}},
            {Mu::Same(0.5), Mu{}, Mu{}},
            " - 10 · g · sin(20) + Fr1 = 10 · a\r\n" + kRule +
                " => a = (- 10 · g · sin(20) + Fr1) / 10\r\n\r\n"
                "Rozamiento:\r\n"
                "N1 = 10 · g · cos(20) = 92.2 N, Fr1 = 33.6 N, µs1 · N1 = 0.5 · 92.2 = "
                "46.1 N\r\n"
                "Permanece en reposo: la fuerza motriz neta, 33.6 N, no supera el "
                "rozamiento estático máximo, 46.1 N.\r\n"
                "\r\na = 0 m/s²\r\n",
            {"- F1x - Fr1 = m1 · a", std::nullopt, std::nullopt, " a = (- F1x - Fr1) / m1"}}),
    [](const auto& row) { return std::string(row.param.name); });

// Thrown against the net force, kinetic friction acts with it: the box written for the motion
// at a negative velocity turns the friction terms' signs and says why it decelerates:
// a = (205.82 + 42.83) / 60, T1 = F1 + m1 a - 8.50, T2 = F3 + 14.72 - m3 a.
TEST(FrictionResultsWhileMoving, FrictionActsAgainstTheVelocity) {
    // A new Problem has all three planes taking part, so no case code is set here.
    Problem problem;
    const FrictionCoefficientsPerPlane mu{Mu::Same(0.1), Mu::Same(0.1), Mu::Same(0.1)};
    // Needed first because it puts the masses and angles into problem, where FrictionSystemOf
    // reads them. It also stores the solution from rest, a = 2.717, which is not the one written
    // below.
    ASSERT_TRUE(CalculateWithFriction(problem, {{{"10", "30"}, {"20", ""}, {"30", "60"}}}, mu).ok);
    // The last argument carries the sense of the velocity. As the system already moves, its drive
    // is not weighed against the static limit, and the text has no sentence comparing the two.
    const FrictionSolution moving = SolveFriction(FrictionSystemOf(problem, mu), -1);
    // The solution passed in decides signs, numbers and wording, even though problem still holds
    // the one from rest. With a = 4.144, T1 = 49.05 + 41.44 - 8.50 = 82 N.
    EXPECT_EQ(WriteEquationsWithFriction(problem, mu, moving, Language::English),
              "System:\r\nT1 - 10 · g · sin(30) + Fr1 = 10 · a\r\nT2 - T1 + Fr2 = 20 · a\r\n"
              "30 · g · sin(60) - T2 + Fr3 = 30 · a\r\n" +
                  kRule +
                  "30 · g · sin(60) - 10 · g · sin(30) + Fr1 + Fr2 + Fr3 = 60 · a\r\n\r\n"
                  "Friction:\r\n"
                  "N1 = 10 · g · cos(30) = 85 N, Fr1 = µk1 · N1 = 0.1 · 85 = 8.5 N\r\n"
                  "N2 = 20 · g = 196.2 N, Fr2 = µk2 · N2 = 0.1 · 196.2 = 19.6 N\r\n"
                  "N3 = 30 · g · cos(60) = 147.2 N, Fr3 = µk3 · N3 = 0.1 · 147.2 = 14.7 N\r\n"
                  "It is moving: the kinetic friction, 42.8 N, acts against the velocity.\r\n"
                  "\r\na = (205.8 + 42.8) / 60 = 4.144 m/s²\r\nT1 = 82 N\r\nT2 = 145.3 N");
}

// The state and the sharing of the static friction in the other two languages.
TEST(FrictionResultsLanguages, AtRestAndSharedInEnglishAndCatalan) {
    // The same two bodies and coefficients as the Spanish case 10, so the same 34.9 % is due: the
    // words change with the language, while the numbers keep their decimal point.
    const FrictionCoefficientsPerPlane mu{Mu{0.4, 0.5}, Mu{0.4, 0.5}, Mu{}};
    const std::array<PlaneInput, 3> inputs{{{"10", "30"}, {"20", ""}, {"", ""}}};
    // A braced list needs elements of one type. The literals decay to const char* inside
    // std::tuple, so both tuples match, and one text has to become a std::string before the two
    // can be joined below.
    for (const auto& [language, state, shared] :
         {std::tuple{Language::English,
                     "It stays at rest: the net driving force, 49.1 N, does not exceed the "
                     "maximum static friction, 140.6 N.\r\n",
                     "The statics do not fix how the friction is shared: each body is taken to "
                     "give the same fraction, 34.9 %, of its maximum static friction, and the "
                     "tensions are those of that equilibrium.\r\n"},
          std::tuple{Language::Catalan,
                     "Roman en repòs: la força motriu neta, 49.1 N, no supera el fregament "
                     "estàtic màxim, 140.6 N.\r\n",
                     "L'estàtica no fixa com es reparteix el fregament: es pren que cada cos en "
                     "dona la mateixa fracció, el 34.9 %, del seu fregament estàtic màxim, i les "
                     "tensions són les d'aquest equilibri.\r\n"}}) {
        // Made anew for each language, so that no solution from the round before can carry over.
        Problem problem;
        problem.CaseCode = "10";
        problem.OpPla = {true, true, false};
        const FrictionCalculation calc = CalculateWithFriction(problem, inputs, mu, language);
        ASSERT_TRUE(calc.ok);
        const std::string heading =
            language == Language::English ? "\r\nFriction:\r\n" : "\r\nFregament:\r\n";
        EXPECT_NE(calc.resultsText.find(heading), std::string::npos) << calc.resultsText;
        // Searching for the joined text checks the order too: the state, the sharing right after
        // it, then a blank line and the acceleration.
        EXPECT_NE(calc.resultsText.find(std::string(state) + shared + "\r\na = 0 m/s²"),
                  std::string::npos)
            << calc.resultsText;
    }
}

// ---- The coefficient boxes, read as the mass boxes are. ----

struct CoefficientsCase {
    const char* name;
    const char* kinetic;
    const char* staticText;
    Language language;
    // Empty when the boxes must be refused; this decides which half of the test applies to the
    // row.
    std::optional<Mu> mu;
    Message message;  // when refused
};

void PrintTo(const CoefficientsCase& row, std::ostream* out) {
    *out << row.name;
}

class CoefficientBoxes : public testing::TestWithParam<CoefficientsCase> {};

TEST_P(CoefficientBoxes, AcceptOrRefuseInTheInterfaceLanguage) {
    const CoefficientsCase& c = GetParam();
    const CoefficientsReading reading =
        ReadFrictionCoefficients(c.kinetic, c.staticText, c.language);
    // Compares the optionals themselves, so a refusal must not hand back coefficients along with
    // its message.
    EXPECT_EQ(reading.mu, c.mu);
    if (c.mu) {
        EXPECT_FALSE(reading.message);
    } else {
        EXPECT_EQ(reading.message, c.message);
    }
}

// The message for a text that is no number or lies out of range. The typed text is repeated after
// the colon, so a row passes the text of the box at fault: 2.01 comes from the static box.
Message SpanishRange(const char* typed) {
    return {"El coeficiente de rozamiento debe ser un número entre 0 y 2",
            std::string("Coeficiente de rozamiento no permitido: ") + typed};
}

// Comma and point both serve as decimal mark, a leading blank is ignored, and a box holding just a
// blank counts as empty, so the other value serves as both. The limits belong to the range: 0 and
// 2 pass, 2.01 does not. Equal coefficients are allowed, but a static one below the kinetic is
// refused even when each is in range; that message repeats the numbers as typed, 0,3 with its
// comma and 0.3 with its point.
INSTANTIATE_TEST_SUITE_P(
    Boxes, CoefficientBoxes,
    testing::Values(
        CoefficientsCase{
            "both_given_comma_point", "0,2", " 0.35", Language::Spanish, Mu{0.2, 0.35}, {}},
        CoefficientsCase{
            "kinetic_alone_serves_as_both", "0.3", "", Language::Spanish, Mu::Same(0.3), {}},
        CoefficientsCase{
            "static_alone_serves_as_both", " ", "1,5", Language::Spanish, Mu::Same(1.5), {}},
        CoefficientsCase{"limits_zero_and_two", "0", "2", Language::Spanish, Mu{0, 2}, {}},
        CoefficientsCase{"not_a_number", "abc", "0.4", Language::Spanish, std::nullopt,
                         SpanishRange("abc")},
        CoefficientsCase{"above_two", "0.1", "2.01", Language::Spanish, std::nullopt,
                         SpanishRange("2.01")},
        CoefficientsCase{"negative", "-0.1", "", Language::Spanish, std::nullopt,
                         SpanishRange("-0.1")},
        CoefficientsCase{"both_boxes_empty", "", "", Language::Spanish, std::nullopt,
                         SpanishRange("")},
        CoefficientsCase{"static_below_kinetic_spanish",
                         "0.4",
                         "0.3",
                         Language::Spanish,
                         std::nullopt,
                         {"El coeficiente estático, 0.3, no puede ser menor que el cinético, 0.4",
                          "Coeficientes de rozamiento no permitidos"}},
        CoefficientsCase{"static_below_kinetic_catalan",
                         "0,4",
                         "0,3",
                         Language::Catalan,
                         std::nullopt,
                         {"El coeficient estàtic, 0,3, no pot ser menor que el cinètic, 0,4",
                          "Coeficients de fregament no permesos"}},
        CoefficientsCase{"out_of_range_english",
                         "3",
                         "",
                         Language::English,
                         std::nullopt,
                         {"The coefficient of friction must be a number between 0 and 2",
                          "Coefficient of friction not allowed: 3"}}),
    [](const auto& row) { return std::string(row.param.name); });

// "Calc" refuses what the friction cannot take, with the message of the fault, and leaves the
// problem's solution as it was.
struct CalcRefusalCase {
    const char* name;
    std::array<PlaneInput, 3> inputs;
    // Given as numbers, not as box texts, so the calculation itself has to check their range and
    // order.
    FrictionCoefficientsPerPlane mu;
    Message message;
};

void PrintTo(const CalcRefusalCase& row, std::ostream* out) {
    *out << row.name;
}

class FrictionCalcRefusal : public testing::TestWithParam<CalcRefusalCase> {};

TEST_P(FrictionCalcRefusal, ShowsTheMessageAndKeepsTheSolution) {
    Problem problem;
    // Recognisable values set beforehand, so that a refusal that had already stored a tension or
    // an acceleration would show in the comparisons below.
    problem.Force = {1, 2, 3, 4};
    problem.Accel = 5;
    const FrictionCalculation calc =
        CalculateWithFriction(problem, GetParam().inputs, GetParam().mu, Language::English);
    EXPECT_FALSE(calc.ok);
    // Must be fatal, since messages[0] would be out of bounds in an empty list; it also demands a
    // single message for a single fault.
    ASSERT_EQ(calc.messages.size(), 1u);
    EXPECT_EQ(calc.messages[0], GetParam().message);
    EXPECT_EQ(problem.Force, (std::array<double, 4>{1, 2, 3, 4}));
    EXPECT_EQ(problem.Accel, 5);
    EXPECT_TRUE(calc.resultsText.empty());
}

// The -5 kg body would have N2 = -5 · 9.81 = -49.05 N, a normal force that cannot press on the
// plane, and gets the general message about the data. The other rows have good masses and a bad
// pair: in Mu{0.5, 0.25} the second, static value is the lower one, and 2.5 exceeds 2. With no
// typed text to repeat, the messages show the numbers themselves.
INSTANTIATE_TEST_SUITE_P(
    Faults, FrictionCalcRefusal,
    testing::Values(CalcRefusalCase{"negative_mass_pressing_off_its_plane",
                                    {{{"10", "30"}, {"-5", ""}, {"30", "60"}}},
                                    {Mu::Same(0.1), Mu::Same(0.1), Mu::Same(0.1)},
                                    {"Wrong or missing data", "Errors in the data"}},
                    CalcRefusalCase{
                        "static_below_kinetic_on_the_right_plane",
                        {{{"10", "30"}, {"20", ""}, {"30", "60"}}},
                        {Mu::Same(0.1), Mu::Same(0.1), Mu{0.5, 0.25}},
                        {"The static coefficient, 0.25, cannot be less than the kinetic one, 0.5",
                         "Coefficients of friction not allowed"}},
                    CalcRefusalCase{"coefficient_above_two",
                                    {{{"10", "30"}, {"20", ""}, {"30", "60"}}},
                                    {Mu::Same(2.5), Mu::Same(0.1), Mu::Same(0.1)},
                                    {"The coefficient of friction must be a number between 0 and 2",
                                     "Coefficient of friction not allowed: 2.5"}}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace kavo::engine
