// The sheet's head notes and printed statements, worked out from the problems' numbers: the
// sign convention the sheet's cases need, g as the options give it, what is asked, singular
// and plural strings, the direction of the initial speed, each language's grammar.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "kavo/engine/System.h"
#include "kavo/worksheet/Sheet.h"
#include "kavo/worksheet/SheetTexts.h"

namespace {

using kavo::languages::Language;
using kavo::worksheet::DecimalMark;
using kavo::worksheet::Sheet;
using kavo::worksheet::SheetProblem;

// Compares the sheet's printed wording with whole expected lines, row by row. Problem builds a
// solved problem from a two-digit case code, and SheetOf gathers several of them into a sheet in
// one language. The head notes are tested on such sheets, since they depend on which bodies appear
// across the problems; the statements are tested on a sheet with a single problem, whose masses,
// questions and initial speed come from the row. Both tables feed parameterised tests, so a new
// wording case is just a new row.
SheetProblem Problem(const std::string& caseCode, std::array<double, 3> massKg = {11, 20, 30},
                     double alphaDeg = 30, double betaDeg = 45) {
    SheetProblem p;
    p.caseCode = caseCode;
    p.input.massKg = massKg;
    // The middle body stands on the horizontal table, so its angle is 0.
    p.input.angleDeg = {alphaDeg, 0, betaDeg};
    // m1 is present in every case; the first digit adds m2 on the table and the second adds m3 on
    // its plane. "01" gives {true, false, true}: m1 and m3.
    p.input.planeUsed = {true, caseCode[0] == '1', caseCode[1] == '1'};
    // Solved last, because the solver reads the input filled in above.
    p.solution = kavo::engine::SolveSystem(p.input);
    return p;
}

// Masses and angles stay at Problem's defaults, so the sheets differ by language and cases alone
// until a test changes the options.
Sheet SheetOf(Language language, const std::vector<std::string>& cases) {
    Sheet sheet;
    sheet.options.language = language;
    for (const std::string& c : cases) {
        sheet.problems.push_back(Problem(c));
    }
    return sheet;
}

struct HeadRow {
    const char* name;
    Language language;
    std::vector<std::string> cases;
    // In thousandths: 9810 is printed as 9.81 and 10000 as 10.
    std::int64_t gravity;
    std::vector<std::string> notes;
};

class HeadNotes : public ::testing::TestWithParam<HeadRow> {};

TEST_P(HeadNotes, SayGTheSignsAndTheStrings) {
    const HeadRow& row = GetParam();
    Sheet sheet = SheetOf(row.language, row.cases);
    sheet.options.gravity = row.gravity;
    // The full qualification is needed: inside the test the bare name means the fixture class, not
    // the function. Comparing the vectors checks the number and order of the notes as well as
    // their text.
    EXPECT_EQ(kavo::worksheet::HeadNotes(sheet), row.notes);
}

// The cases of a row decide its notes. With m3 in each problem one direction is enough; with "01",
// "10" and "00" mixed, the note needs a second rule for the problems without m3; with "00" alone
// there are no strings, so the last note speaks of friction only.
const HeadRow kHeadRows[] = {
    {"m3 in every problem",
     Language::English,
     {"11", "01"},
     9810,
     {"Take g = 9.81 m/s².", "Take as positive the direction in which m3 moves down its plane.",
      "The strings are light and inextensible and pass over smooth pulleys; there is no "
      "friction."}},
    {"m3 in some problems, g 10",
     Language::Spanish,
     {"01", "10", "00"},
     10000,
     {"Toma g = 10 m/s².",
      "Toma como positivo el sentido en el que m3 baja por su plano; sin m3, el sentido en el "
      "que m1 baja por su plano.",
      "Las cuerdas son ligeras e inextensibles y pasan por poleas lisas; no hay rozamiento."}},
    {"no m3, g 9.8 with a comma",
     Language::Catalan,
     {"10", "00"},
     9800,
     {"Pren g = 9,8 m/s².", "Pren com a positiu el sentit en què m1 baixa pel seu pla.",
      "Les cordes són lleugeres i inextensibles i passen per politges llises; no hi ha "
      "fregament."}},
    {"one body only",
     Language::Spanish,
     {"00", "00"},
     9810,
     {"Toma g = 9,81 m/s².", "Toma como positivo el sentido plano abajo.", "No hay rozamiento."}},
};

// GoogleTest takes letters, digits and underscores in these names and wants them unique, so other
// characters become underscores: "one body only" runs as one_body_only.
INSTANTIATE_TEST_SUITE_P(Sheets, HeadNotes, ::testing::ValuesIn(kHeadRows), [](const auto& row) {
    std::string name;
    for (const char c : std::string(row.param.name)) {
        // isalnum is undefined for negative values, which a plain char may hold, hence the cast.
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
});

struct StatementRow {
    const char* name;
    Language language;
    std::string caseCode;
    std::array<double, 3> massKg;
    // Has no effect on the wording when there is one body: the "00" row sets it and still asks for
    // the acceleration alone.
    bool askTensions;
    bool motion;
    double initialVelocity;  // positive where m1 goes up its plane
    // Empty leaves the mark to the language: 12,5 in Spanish and Catalan, 12.5 in English.
    std::optional<DecimalMark> mark;
    std::vector<std::string> lines;
};

class PrintedStatement : public ::testing::TestWithParam<StatementRow> {};

TEST_P(PrintedStatement, LineByLine) {
    const StatementRow& row = GetParam();
    Sheet sheet;
    sheet.options.language = row.language;
    sheet.options.askTensions = row.askTensions;
    sheet.options.motion = row.motion;
    sheet.options.decimalMark = row.mark;
    // The left angle of 12.5 puts a decimal mark in each row's statement.
    SheetProblem p = Problem(row.caseCode, row.massKg, 12.5, 60);
    // One second brings out the Catalan elision "d'1 s"; rows without the motion question do not
    // print it.
    p.timeS = 1;
    // The sign turns into words: -2.5 reads as moving down at 2.5 m/s, 1 as going up, and 0 as
    // starting from rest.
    p.initialVelocity = row.initialVelocity;
    // push_back copies, so the time and the speed must be set before this line for the sheet's
    // problem to match p.
    sheet.problems.push_back(p);
    EXPECT_EQ(kavo::worksheet::PrintedStatement(sheet, p), row.lines);
}

// Bodies a case leaves out have mass 0, and no line may mention them.
const StatementRow kStatementRows[] = {
    {"two bodies on planes, one string",
     Language::Spanish,
     "01",
     {48, 0, 21.5},
     true,
     false,
     0,
     std::nullopt,
     {"Dos cuerpos están unidos por una cuerda:",
      "m1 = 48 kg, sobre un plano inclinado que forma un ángulo de 12,5° con la horizontal;",
      "m3 = 21,5 kg, sobre un plano inclinado que forma un ángulo de 60° con la horizontal.",
      "Calcula la aceleración del sistema y la tensión de la cuerda."}},
    {"left plane and table, the acceleration only, a decimal point",
     Language::Spanish,
     "10",
     {48, 2.5, 0},
     false,
     false,
     0,
     DecimalMark::Point,
     {"Dos cuerpos están unidos por una cuerda:",
      "m1 = 48 kg, sobre un plano inclinado que forma un ángulo de 12.5° con la horizontal;",
      "m2 = 2.5 kg, sobre la mesa horizontal.", "Calcula la aceleración del sistema."}},
    {"three bodies moving down at first",
     Language::English,
     {"11"},
     {11, 1, 8},
     true,
     true,
     -2.5,
     std::nullopt,
     {"Three bodies are joined by strings:",
      "m1 = 11 kg, on an inclined plane that makes an angle of 12.5° with the horizontal;",
      "m2 = 1 kg, on the horizontal table;",
      "m3 = 8 kg, on an inclined plane that makes an angle of 60° with the horizontal.",
      "Find the acceleration of the system and the tensions in the strings.",
      "Also find the velocity and the displacement of the system after 1 s, if m1 is moving "
      "down its plane at 2.5 m/s at the start."}},
    {"Catalan elides before 1 and 11",
     Language::Catalan,
     "00",
     {11, 0, 0},
     true,
     true,
     1,
     std::nullopt,
     {"Un cos d'11 kg es troba sobre un pla inclinat que forma un angle de 12,5° amb "
      "l'horitzontal.",
      "Calcula l'acceleració del cos.",
      "Calcula també la velocitat i el desplaçament del cos al cap d'1 s, si al principi puja "
      "pel pla a 1 m/s."}},
    {"two bodies from rest",
     Language::Catalan,
     "10",
     {8, 1, 0},
     true,
     true,
     0,
     std::nullopt,
     {"Dos cossos estan units per una corda:",
      "m1 = 8 kg, sobre un pla inclinat que forma un angle de 12,5° amb l'horitzontal;",
      "m2 = 1 kg, sobre la taula horitzontal.",
      "Calcula l'acceleració del sistema i la tensió de la corda.",
      "Calcula també la velocitat i el desplaçament del sistema al cap d'1 s, si parteix del "
      "repòs."}},
};

// Same naming rule as for the head notes; two row names that differ only in punctuation would
// clash.
INSTANTIATE_TEST_SUITE_P(Problems, PrintedStatement, ::testing::ValuesIn(kStatementRows),
                         [](const auto& row) {
                             std::string name;
                             for (const char c : std::string(row.param.name)) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

}  // namespace
