// The key's worked solution and grid line by line, for a table of problems worked by hand:
// every case, with and without the motion question, in the three languages, at each g and
// with either decimal mark. Each value is to three significant figures and signed as the
// sheet's head says: positive where m3 moves down its plane, without m3 where m1 moves down
// its own (a lone body: down the plane).
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "kavo/engine/System.h"
#include "kavo/worksheet/Sheet.h"
#include "kavo/worksheet/SheetTexts.h"

namespace {

using kavo::languages::Language;
using kavo::worksheet::DecimalMark;

// What the problem is, and what the sheet asks of it.
struct WorkedData {
    // Two flags as text, read by SheetOf as planeUsed[1] and planeUsed[2]: the first '1' adds m2
    // on the table, the second adds m3 on the right plane. m1 is there in all four codes, so "00"
    // is a lone body and "01" is m1 and m3 without the table.
    const char* caseCode;
    // In the order m1, m2, m3, with 0 for a body the case leaves out, as in {27, 29, 0} for "10".
    std::array<double, 3> massKg;
    // The angle of m1's plane; it becomes angleDeg[0].
    double alphaDeg;
    // The angle of m3's plane, angleDeg[2]. It stays 0 in the rows that have no m3.
    double betaDeg;
    double timeS;            // with the motion question
    // This sign does not change with the case, while the printed one does. In case "11" a 2 is
    // printed as Vo = 2, but in "10" and "00" the sheet counts down the plane as positive, so the
    // same 2 appears as V = -2 + 1,56·1.
    double initialVelocity;  // positive where m1 goes up its plane
};
struct WorkedSheet {
    // 9810 is 9.81 and is printed with the sheet's decimal mark; 10000 is printed as a bare 10,
    // without decimals.
    std::int64_t gravity;  // m/s², thousandths
    Language language;
    // Chosen apart from the language: the table has Spanish with a point and English with a comma,
    // so neither may be derived from the other.
    DecimalMark mark;
    // When false, the solution ends at the acceleration and the T1 and T2 cells stay blank. For a
    // lone body true adds nothing either, since there is no rope.
    bool askTensions;
    // Adds the V and DX lines and fills the last two grid cells. Only then does SheetOf read timeS
    // and initialVelocity.
    bool motion;
};

// One case of the table: SheetOf turns data and asked into a solved sheet, and LineByLine compares
// what the worksheet code prints for it with lines and grid.
struct WorkedRow {
    // It also becomes the test's name, with anything but letters and digits turned into '_'. Two
    // rows must still differ after that, since GoogleTest refuses repeated names.
    const char* name;
    WorkedData data;
    WorkedSheet asked;
    // Compared whole and in order, so spaces, the signs · and ² and the brackets round negative
    // factors all count.
    std::vector<std::string> lines;
    // An empty string means that the quantity is not asked for or does not exist in the case: "10"
    // has T1 but no T2.
    std::array<std::string, 5> grid;  // a, T1, T2, V, DX
};

// The printed steps show rounded figures, but each result comes from unrounded ones, so redoing a
// line from its own text can miss the last digit. In the "10" row with 11 kg and 1 kg, 18,7 -
// 11·1,56 gives 1,54, while the expected T1 is 1,56: 18,7193 - 11·1,55994. Trailing zeros are kept
// to make three figures, as in 2,00 and -0,440, but an acceleration of nothing is a plain 0.
const WorkedRow kRows[] = {
    {"three bodies, m3 pulls m1 up its plane",
     {"11", {12, 20, 30}, 30, 60, 0, 0},
     {9810, Language::Spanish, DecimalMark::Comma, true, false},
     {"P1 = m1·g = 12·9,81 = 118 N; paralela al plano: P1·sen 30° = 58,9 N",
      "P2 = m2·g = 20·9,81 = 196 N; la mesa lo sostiene",
      "P3 = m3·g = 30·9,81 = 294 N; paralela al plano: P3·sen 60° = 255 N",
      "Sistema: P3·sen 60° - P1·sen 30° = (m1 + m2 + m3)·a", "255 - 58,9 = 62·a",
      "a = 3,16 m/s², m1 sube por su plano",
      "m1: T1 - P1·sen 30° = m1·a; T1 = 58,9 + 12·3,16 = 96,8 N",
      "m3: P3·sen 60° - T2 = m3·a; T2 = 255 - 30·3,16 = 160 N"},
     {"3,16", "96,8", "160", "", ""}},
    {"three bodies, m1 pulls, moving on at first",
     {"11", {40, 10, 15}, 50, 20, 4, 2},
     {9800, Language::English, DecimalMark::Point, true, true},
     {"W1 = m1·g = 40·9.8 = 392 N; along its plane: W1·sin 50° = 300 N",
      "W2 = m2·g = 10·9.8 = 98.0 N; the table holds it up",
      "W3 = m3·g = 15·9.8 = 147 N; along its plane: W3·sin 20° = 50.3 N",
      "System: W3·sin 20° - W1·sin 50° = (m1 + m2 + m3)·a", "50.3 - 300 = 65·a",
      "a = -3.85 m/s², m1 moves down its plane",
      "m1: T1 - W1·sin 50° = m1·a; T1 = 300 + 40·(-3.85) = 146 N",
      "m3: W3·sin 20° - T2 = m3·a; T2 = 50.3 - 15·(-3.85) = 108 N",
      "V = Vo + a·t = 2 + (-3.85)·4 = -13.4 m/s, m1 is moving down its plane",
      "DX = Vo·t + a·t²/2 = 2·4 + (-3.85)·4²/2 = -22.8 m, m1 has moved down its plane"},
     {"-3.85", "146", "108", "-13.4", "-22.8"}},
    {"three bodies in balance, moving at first",
     {"11", {25, 12, 25}, 40, 40, 3, 2},
     {9810, Language::Catalan, DecimalMark::Comma, true, true},
     {"P1 = m1·g = 25·9,81 = 245 N; paral·lela al pla: P1·sin 40° = 158 N",
      "P2 = m2·g = 12·9,81 = 118 N; la taula l'aguanta",
      "P3 = m3·g = 25·9,81 = 245 N; paral·lela al pla: P3·sin 40° = 158 N",
      "Sistema: P3·sin 40° - P1·sin 40° = (m1 + m2 + m3)·a", "158 - 158 = 62·a",
      "a = 0 m/s², el sistema no s'accelera", "m1: T1 - P1·sin 40° = m1·a; T1 = 158 + 25·0 = 158 N",
      "m3: P3·sin 40° - T2 = m3·a; T2 = 158 - 25·0 = 158 N",
      "V = Vo + a·t = 2 + 0·3 = 2,00 m/s, m1 puja pel seu pla",
      "DX = Vo·t + a·t²/2 = 2·3 + 0·3²/2 = 6,00 m, m1 ha pujat pel seu pla"},
     {"0", "158", "158", "2,00", "6,00"}},
    {"two planes, m3 pulls, from rest, g 10",
     {"01", {12.5, 0, 30}, 45, 60, 2, 0},
     {10000, Language::Spanish, DecimalMark::Point, true, true},
     {"P1 = m1·g = 12.5·10 = 125 N; paralela al plano: P1·sen 45° = 88.4 N",
      "P3 = m3·g = 30·10 = 300 N; paralela al plano: P3·sen 60° = 260 N",
      "Sistema: P3·sen 60° - P1·sen 45° = (m1 + m3)·a", "260 - 88.4 = 42.5·a",
      "a = 4.03 m/s², m1 sube por su plano",
      "m1: T1 - P1·sen 45° = m1·a; T1 = 88.4 + 12.5·4.03 = 139 N",
      "V = Vo + a·t = 0 + 4.03·2 = 8.07 m/s, m1 sube por su plano",
      "DX = Vo·t + a·t²/2 = 0·2 + 4.03·2²/2 = 8.07 m, m1 ha subido por su plano"},
     {"4.03", "139", "", "8.07", "8.07"}},
    {"two planes, m1 pulls",
     {"01", {30, 0, 10}, 60, 20, 0, 0},
     {9810, Language::English, DecimalMark::Point, true, false},
     {"W1 = m1·g = 30·9.81 = 294 N; along its plane: W1·sin 60° = 255 N",
      "W3 = m3·g = 10·9.81 = 98.1 N; along its plane: W3·sin 20° = 33.6 N",
      "System: W3·sin 20° - W1·sin 60° = (m1 + m3)·a", "33.6 - 255 = 40·a",
      "a = -5.53 m/s², m1 moves down its plane",
      "m1: T1 - W1·sin 60° = m1·a; T1 = 255 + 30·(-5.53) = 88.9 N"},
     {"-5.53", "88.9", "", "", ""}},
    {"left plane and table",
     {"10", {27, 29, 0}, 20, 0, 0, 0},
     {9810, Language::Spanish, DecimalMark::Comma, true, false},
     {"P1 = m1·g = 27·9,81 = 265 N; paralela al plano: P1·sen 20° = 90,6 N",
      "P2 = m2·g = 29·9,81 = 284 N; la mesa lo sostiene", "Sistema: P1·sen 20° = (m1 + m2)·a",
      "90,6 = 56·a", "a = 1,62 m/s², m1 baja por su plano",
      "m1: P1·sen 20° - T1 = m1·a; T1 = 90,6 - 27·1,62 = 46,9 N"},
     {"1,62", "46,9", "", "", ""}},
    {"left plane and table, m1 moving up at first",
     {"10", {11, 1, 0}, 10, 0, 1, 2},
     {9800, Language::Catalan, DecimalMark::Comma, true, true},
     {"P1 = m1·g = 11·9,8 = 108 N; paral·lela al pla: P1·sin 10° = 18,7 N",
      "P2 = m2·g = 1·9,8 = 9,80 N; la taula l'aguanta", "Sistema: P1·sin 10° = (m1 + m2)·a",
      "18,7 = 12·a", "a = 1,56 m/s², m1 baixa pel seu pla",
      "m1: P1·sin 10° - T1 = m1·a; T1 = 18,7 - 11·1,56 = 1,56 N",
      "V = Vo + a·t = -2 + 1,56·1 = -0,440 m/s, m1 puja pel seu pla",
      "DX = Vo·t + a·t²/2 = (-2)·1 + 1,56·1²/2 = -1,22 m, m1 ha pujat pel seu pla"},
     {"1,56", "1,56", "", "-0,440", "-1,22"}},
    {"left plane and table, the acceleration only",
     {"10", {15, 5, 0}, 30, 0, 0, 0},
     {9810, Language::English, DecimalMark::Point, false, false},
     {"W1 = m1·g = 15·9.81 = 147 N; along its plane: W1·sin 30° = 73.6 N",
      "W2 = m2·g = 5·9.81 = 49.1 N; the table holds it up", "System: W1·sin 30° = (m1 + m2)·a",
      "73.6 = 20·a", "a = 3.68 m/s², m1 moves down its plane"},
     {"3.68", "", "", "", ""}},
    {"one body",
     {"00", {48, 0, 0}, 35, 0, 0, 0},
     {9810, Language::Spanish, DecimalMark::Comma, true, false},
     {"P1 = m1·g = 48·9,81 = 471 N; paralela al plano: P1·sen 35° = 270 N",
      "Cuerpo: P1·sen 35° = m1·a", "a = g·sen 35° = 5,63 m/s², el cuerpo baja por el plano"},
     {"5,63", "", "", "", ""}},
    {"one body moving up at first, g 10",
     {"00", {2, 0, 0}, 45, 0, 2, 3},
     {10000, Language::English, DecimalMark::Point, true, true},
     {"W1 = m1·g = 2·10 = 20.0 N; along its plane: W1·sin 45° = 14.1 N", "Body: W1·sin 45° = m1·a",
      "a = g·sin 45° = 7.07 m/s², the body moves down the plane",
      "V = Vo + a·t = -3 + 7.07·2 = 11.1 m/s, the body is moving down the plane",
      "DX = Vo·t + a·t²/2 = (-3)·2 + 7.07·2²/2 = 8.14 m, the body has moved down the plane"},
     {"7.07", "", "", "11.1", "8.14"}},
    {"one body on a plane of 12.5 degrees",
     {"00", {0.75, 0, 0}, 12.5, 0, 0, 0},
     {9810, Language::Catalan, DecimalMark::Comma, false, false},
     {"P1 = m1·g = 0,75·9,81 = 7,36 N; paral·lela al pla: P1·sin 12,5° = 1,59 N",
      "Cos: P1·sin 12,5° = m1·a", "a = g·sin 12,5° = 2,12 m/s², el cos baixa pel pla"},
     {"2,12", "", "", "", ""}},
    {"three bodies, decimal data, moving down at first",
     {"11", {2.5, 1.25, 4}, 15, 75, 0.5, -1},
     {10000, Language::English, DecimalMark::Comma, true, true},
     {"W1 = m1·g = 2,5·10 = 25,0 N; along its plane: W1·sin 15° = 6,47 N",
      "W2 = m2·g = 1,25·10 = 12,5 N; the table holds it up",
      "W3 = m3·g = 4·10 = 40,0 N; along its plane: W3·sin 75° = 38,6 N",
      "System: W3·sin 75° - W1·sin 15° = (m1 + m2 + m3)·a", "38,6 - 6,47 = 7,75·a",
      "a = 4,15 m/s², m1 moves up its plane",
      "m1: T1 - W1·sin 15° = m1·a; T1 = 6,47 + 2,5·4,15 = 16,8 N",
      "m3: W3·sin 75° - T2 = m3·a; T2 = 38,6 - 4·4,15 = 22,0 N",
      "V = Vo + a·t = -1 + 4,15·0,5 = 1,08 m/s, m1 is moving up its plane",
      "DX = Vo·t + a·t²/2 = (-1)·0,5 + 4,15·0,5²/2 = 0,0188 m, m1 has moved up its plane"},
     {"4,15", "16,8", "22,0", "1,08", "0,0188"}},
    {"two planes, the acceleration only",
     {"01", {20, 0, 20}, 30, 70, 0, 0},
     {9810, Language::Catalan, DecimalMark::Comma, false, false},
     {"P1 = m1·g = 20·9,81 = 196 N; paral·lela al pla: P1·sin 30° = 98,1 N",
      "P3 = m3·g = 20·9,81 = 196 N; paral·lela al pla: P3·sin 70° = 184 N",
      "Sistema: P3·sin 70° - P1·sin 30° = (m1 + m3)·a", "184 - 98,1 = 40·a",
      "a = 2,16 m/s², m1 puja pel seu pla"},
     {"2,16", "", "", "", ""}},
};

// A one-problem sheet of the row, solved by the numeric engine as the generator solves it.
kavo::worksheet::Sheet SheetOf(const WorkedRow& row) {
    const WorkedData& d = row.data;
    kavo::worksheet::Sheet sheet;
    sheet.options.language = row.asked.language;
    sheet.options.decimalMark = row.asked.mark;
    sheet.options.gravity = row.asked.gravity;
    sheet.options.askTensions = row.asked.askTensions;
    sheet.options.motion = row.asked.motion;
    // Taken after options.gravity is set, because G() derives its value from the options. The
    // problem's input below uses the same g, so the printed weights and the solved system agree.
    sheet.g = sheet.options.G();
    kavo::worksheet::SheetProblem p;
    p.number = 1;
    p.caseCode = d.caseCode;
    p.input.massKg = d.massKg;
    // The middle angle belongs to m2, which lies on the level table, hence 0.
    p.input.angleDeg = {d.alphaDeg, 0, d.betaDeg};
    // "01" gives {true, false, true}: the first place is m1's and does not depend on the code.
    p.input.planeUsed = {true, d.caseCode[0] == '1', d.caseCode[1] == '1'};
    p.input.g = sheet.g;
    // The input must be complete by here; the motion below needs the acceleration this finds.
    p.solution = kavo::engine::SolveSystem(p.input);
    // Without the motion question the time, the initial velocity and the motion keep the defaults
    // of SheetProblem.
    if (row.asked.motion) {
        p.timeS = d.timeS;
        p.initialVelocity = d.initialVelocity;
        // The velocity goes in with the table's own sign. Nothing here turns it to the sheet's
        // sense, so the -2 expected in the "10" row has to come from the code under test.
        p.motion = kavo::engine::MotionAfter(d.initialVelocity, p.solution.accel, d.timeS);
    }
    sheet.problems.push_back(p);
    return sheet;
}

// Holds no state; it only carries one WorkedRow to each run of the test.
class WorkedKey : public ::testing::TestWithParam<WorkedRow> {};

// Solves the row afresh and compares first the number of lines, then each line, then the grid row.
TEST_P(WorkedKey, LineByLine) {
    const WorkedRow& row = GetParam();
    const kavo::worksheet::Sheet sheet = SheetOf(row);
    const std::vector<std::string> lines =
        kavo::worksheet::WorkedSolution(sheet, sheet.problems.front());
    // An ASSERT, because the loop below indexes both lists with one counter: with fewer expected
    // lines it would read past their end. On failure it prints the lines that were made.
    ASSERT_EQ(lines.size(), row.lines.size()) << ::testing::PrintToString(lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // An EXPECT, so that one run shows all the lines that differ, numbered from 1 as a reader
        // counts them.
        EXPECT_EQ(lines[i], row.lines[i]) << "line " << i + 1;
    }
    // Compares the five cells at once. It runs even if some line differed, but not if their number
    // did.
    EXPECT_EQ(kavo::worksheet::KeyGridRow(sheet, sheet.problems.front()), row.grid);
}

// GoogleTest takes only letters, digits and underscores in these names, so the row's text is
// rewritten: "one body on a plane of 12.5 degrees" becomes one_body_on_a_plane_of_12_5_degrees. A
// comma followed by a space leaves two underscores.
INSTANTIATE_TEST_SUITE_P(ByHand, WorkedKey, ::testing::ValuesIn(kRows), [](const auto& row) {
    std::string name;
    for (const char c : std::string(row.param.name)) {
        // isalnum is undefined for negative values other than EOF, and a plain char may be
        // negative, hence the cast.
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
});

}  // namespace
