/*
 * Checks the sentences that put the figure and the graphs into words, in Spanish, English and
 * Catalan. DescribeFigure builds its text from the angles, the plane switches and the acceleration
 * in a Problem, plus a flag telling whether it is solved. Given friction forces, it adds one more
 * sentence after the same text. The graph functions take box texts instead of a Problem and put
 * them into the sentence as they stand, apart from surrounding spaces.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <ostream>
#include <string>

#include "kavo/engine/Problem.h"
#include "kavo/engine/SpokenDescriptions.h"

namespace kavo::engine {
namespace {

using languages::Language;

// One figure with its exact sentence. The left plane has no switch here because the test always
// turns it on.
struct FigureRow {
    const char* name;
    double alphaDeg;
    double betaDeg;
    bool horizontalUsed;
    bool rightUsed;
    std::optional<double> accel;  // nullopt: not solved
    Language language;
    const char* expected;
};

// Makes GoogleTest report the row by name instead of dumping its bytes.
void PrintTo(const FigureRow& row, std::ostream* out) {
    *out << row.name;
}

class DescribeFigureTest : public testing::TestWithParam<FigureRow> {};

TEST_P(DescribeFigureTest, TellsTheBodiesAndTheAcceleration) {
    const FigureRow& r = GetParam();
    Problem problem;
    // The middle entry is the horizontal plane, whose angle is 0.
    problem.Angle = {r.alphaDeg, 0, r.betaDeg};
    problem.OpPla = {true, r.horizontalUsed, r.rightUsed};
    // An unsolved row stores 0, the same value as a system in balance. The flag passed to
    // DescribeFigure is what tells the two apart.
    problem.Accel = r.accel.value_or(0);
    EXPECT_EQ(DescribeFigure(problem, r.accel.has_value(), r.language), r.expected);
}

// The sign of the acceleration becomes a direction and the size is written without it, with up to
// three decimals: -1.2345 reads as 1.235 m/s² to the left, with body 1 going down. An angle
// belonging to a switched-off plane is not mentioned, as with the 45° on the right in the table
// rows. The list of bodies changes its joining words with the number of bodies, and a body alone
// gets no strings or pulleys.
INSTANTIATE_TEST_SUITE_P(
    Figure, DescribeFigureTest,
    testing::Values(
        FigureRow{"three_bodies_not_solved", 45, 45, true, true, std::nullopt, Language::Spanish,
                  "La figura muestra el cuerpo 1 en el plano izquierdo a 45°, el cuerpo 2 en el "
                  "plano horizontal y el cuerpo 3 en el plano derecho a 45°, unidos por cuerdas "
                  "sobre poleas. Aún sin resolver: Calc (F5) da la aceleración."},
        FigureRow{"worked_example_goes_right", 30, 60, true, true, 3.43035, Language::Spanish,
                  "La figura muestra el cuerpo 1 en el plano izquierdo a 30°, el cuerpo 2 en el "
                  "plano horizontal y el cuerpo 3 en el plano derecho a 60°, unidos por cuerdas "
                  "sobre poleas. El sistema acelera a 3.43 m/s² hacia la derecha: el cuerpo 3 "
                  "baja por su plano."},
        FigureRow{"table_off_goes_left_in_english", 60, 20, false, true, -1.2345, Language::English,
                  "The figure shows body 1 on the left inclined plane at 60° and body 3 on the "
                  "right inclined plane at 20°, joined by strings over pulleys. The system "
                  "accelerates at 1.235 m/s² to the left: body 1 goes down its plane."},
        FigureRow{"left_and_table_in_catalan", 22.5, 45, true, false, -2, Language::Catalan,
                  "La figura mostra el cos 1 al pla inclinat esquerre a 22.5° i el cos 2 al pla "
                  "horitzontal, units per cordes sobre politges. El sistema accelera a 2 m/s² "
                  "cap a l'esquerra: el cos 1 baixa pel seu pla."},
        FigureRow{"left_body_alone", 40, 45, false, false, std::nullopt, Language::Spanish,
                  "La figura muestra el cuerpo 1 en el plano izquierdo a 40°, solo. Aún sin "
                  "resolver: Calc (F5) da la aceleración."},
        // Equal pulls: a size the caption writes as 0 is balance, whatever rounding left.
        FigureRow{"balanced_pulls", 30, 30, true, true, 1e-17, Language::English,
                  "The figure shows body 1 on the left inclined plane at 30°, body 2 on the "
                  "horizontal plane and body 3 on the right inclined plane at 30°, joined by "
                  "strings over pulleys. The system is in balance: its acceleration is 0."}),
    [](const auto& row) { return std::string(row.param.name); });

// Friction for bodies 1 to 3 in newtons, where nullopt means that the body has no friction force
// to tell.
struct FrictionRow {
    const char* name;
    std::array<std::optional<double>, 3> friction;
    Language language;
    const char* expected;  // what follows the sentences without friction
};

void PrintTo(const FrictionRow& row, std::ostream* out) {
    *out << row.name;
}

class DescribeFrictionTest : public testing::TestWithParam<FrictionRow> {};

// The text without friction is built first from the same Problem, so the row needs to hold just
// the added sentence, including its leading space. This also proves that friction leaves the
// earlier sentences unchanged.
TEST_P(DescribeFrictionTest, NamesTheFrictionArrowsAfterTheMotion) {
    const FrictionRow& r = GetParam();
    Problem problem;
    problem.Angle = {30, 0, 60};
    problem.OpPla = {true, true, true};
    // The same acceleration serves all rows, even the one named as at rest, so the arrow
    // directions must come from the signs of the friction forces and not from the motion.
    problem.Accel = 1.5;
    const std::string plain = DescribeFigure(problem, true, r.language);
    // An arrow is named only if its size does not show as 0: with {0.0001, 0, 11} just Fr3
    // appears. If none is left, nothing is added, not even a space. Catalan shortens "de" to "d'"
    // before 1 and 11, which are read with a vowel first.
    EXPECT_EQ(DescribeFigure(problem, true, r.language, r.friction), plain + r.expected);
}

// Signs as the friction solver gives them: positive where body 1 climbs, body 2 goes right
// and body 3 goes down.
INSTANTIATE_TEST_SUITE_P(
    Friction, DescribeFrictionTest,
    testing::Values(
        FrictionRow{"moving_right_in_english",
                    {-2.5, -1, -0.75},
                    Language::English,
                    " Friction arrows: Fr1 of 2.5 N down its plane, Fr2 of 1 N to the left and "
                    "Fr3 of 0.75 N up its plane."},
        FrictionRow{"at_rest_in_spanish",
                    {1.25, 0.5, 0.125},
                    Language::Spanish,
                    " Flechas del rozamiento: Fr1 de 1.25 N hacia arriba de su plano, Fr2 de "
                    "0.5 N hacia la derecha y Fr3 de 0.125 N hacia abajo de su plano."},
        FrictionRow{"one_arrow_in_catalan_elides_de",
                    {1, std::nullopt, std::nullopt},
                    Language::Catalan,
                    " Fletxes del fregament: Fr1 d'1 N cap amunt del seu pla."},
        FrictionRow{"forces_that_show_as_0_have_no_arrow",
                    {0.0001, 0, 11},
                    Language::Catalan,
                    " Fletxes del fregament: Fr3 d'11 N cap avall del seu pla."},
        FrictionRow{"without_friction_nothing_is_added",
                    {std::nullopt, std::nullopt, std::nullopt},
                    Language::English,
                    ""},
        FrictionRow{"every_force_0_nothing_is_added", {0, 0, 0}, Language::Spanish, ""}),
    [](const auto& row) { return std::string(row.param.name); });

// Uses the engine's own acceleration instead of a typed one, so a change in the meaning of its
// sign would show up here. CheckData has to succeed before Solve, and the flag is passed as true
// because Solve has run.
TEST(DescribeFigure, SolvedWorkedExampleAsTheEngineSolvesIt) {
    Problem problem;
    std::array<std::optional<PlaneDisplay>, 3> displays;
    std::optional<Message> message;
    ASSERT_TRUE(CheckData(problem, {PlaneInput{"10", " 30"}, {"20", ""}, {"30", " 60"}}, displays,
                          message));
    Solve(problem);
    // A search rather than a full comparison, since the rest of the sentence is covered by the
    // worked example row above.
    EXPECT_NE(DescribeFigure(problem, true, Language::Spanish)
                  .find("El sistema acelera a 3.43 m/s² hacia la derecha"),
              std::string::npos);
}

// The velocity function takes the time, the initial velocity and the final velocity; the
// displacement one takes the time and the displacement. Padding is trimmed, so "0  " reads as 0. A
// time that is empty or just spaces gives the "no time chosen" sentence, whatever the other boxes
// hold.
TEST(DescribeGraphs, ReadTheBoxesTexts) {
    EXPECT_EQ(DescribeVelocityGraph("5", "0  ", "17.2", Language::Spanish),
              "De 0 a 5 s la velocidad pasa de 0 a 17.2 m/s.");
    EXPECT_EQ(DescribeDisplacementGraph("12.5", "-3", Language::English),
              "From 0 to 12.5 s the displacement grows to -3 m.");
    EXPECT_EQ(DescribeVelocityGraph("", "0", "", Language::Catalan),
              "Encara no s'ha triat cap temps.");
    EXPECT_EQ(DescribeDisplacementGraph("  ", "4", Language::Spanish),
              "Aún no se ha elegido ningún tiempo.");
}

}  // namespace
}  // namespace kavo::engine
