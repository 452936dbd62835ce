// The seeded problem sets: the same options and seed give the same problems on every run
// and machine, every draw stays within the options, and the key's values are the ones the
// engine's results text shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kavo/engine/Calculation.h"
#include "kavo/engine/Inputs.h"
#include "kavo/worksheet/KeyCsv.h"
#include "kavo/worksheet/MoodleXml.h"
#include "kavo/worksheet/Sheet.h"
#include "kavo/worksheet/SheetRandom.h"
#include "kavo/worksheet/SheetTexts.h"

namespace kavo::worksheet {
namespace {

// EXPECT rather than ASSERT, because ASSERT returns without a value and so works only in void
// functions. A failed MakeSheet therefore records its error and the test goes on with an empty
// sheet, which is why tests that index problems check the size first.
Sheet Make(const SheetOptions& options) {
    SheetResult result = MakeSheet(options);
    EXPECT_TRUE(result.sheet) << result.error;
    return result.sheet ? *result.sheet : Sheet{};
}

// Everything but seed, count and motion keeps its default, so a test that uses this also depends
// on the default cases, masses, angles, times and velocities.
SheetOptions WithMotion(std::uint64_t seed, int count) {
    SheetOptions o;
    o.seed = seed;
    o.count = count;
    o.motion = true;
    return o;
}

// A change of generator, of its range mapping or of the order of the draws shows here.
TEST(SheetRandom, GivesTheSameNumbersOnEveryMachine) {
    // Three draws in a row from one object pin how the state moves on, not just how the seed is
    // spread; the second seed shows that the seed matters. The ULL suffix is needed since the
    // first two values exceed the signed 64-bit range.
    SheetRandom zero(0);
    EXPECT_EQ(zero.Next(), 11091344671253066420ULL);
    EXPECT_EQ(zero.Next(), 13793997310169335082ULL);
    EXPECT_EQ(zero.Next(), 1900383378846508768ULL);
    SheetRandom answer(42);
    EXPECT_EQ(answer.Next(), 1546998764402558742ULL);
}

// Every draw is below count, so a set as large as count proves that each value came up. Even for
// 41 values, 4000 draws give about 98 of each, and a count of 1 must give 0 each time.
TEST(SheetRandom, BelowCoversTheWholeRangeAndNothingElse) {
    SheetRandom random(7);
    for (const std::uint64_t count : {1ULL, 2ULL, 3ULL, 9ULL, 41ULL}) {
        std::set<std::uint64_t> seen;
        for (int i = 0; i < 4000; ++i) {
            const std::uint64_t value = random.Below(count);
            ASSERT_LT(value, count);
            seen.insert(value);
        }
        EXPECT_EQ(seen.size(), count);
    }
}

// One expected problem, as the texts the sheet holds. Masses and angles are listed for all bodies,
// also those the case leaves out; accel is the text of the first answer.
struct GoldenProblem {
    const char* caseCode;
    std::array<const char*, 3> masses;
    const char* alpha;
    const char* beta;
    const char* time;
    const char* initialVelocity;
    const char* accel;
};

TEST(MakeSheet, GivesTheGoldenProblemsForSeed2024) {
    // The accelerations can be checked by hand with g = 9.81. The first row has m1 = 39 at 80°
    // against m3 = 16 at 60°: (16 sin 60° - 39 sin 80°) / 55 * 9.81 = -4.38. The 43 of m2 is drawn
    // but takes no part in case 01.
    const GoldenProblem golden[] = {
        {"01", {"39", "43", "16"}, "80", "60", "10", "2", "-4.38"},
        {"11", {"50", "33", "24"}, "10", "40", "3", "0", "0.618"},
        {"01", {"30", "33", "14"}, "20", "70", "6", "1", "0.645"},
        {"10", {"31", "12", "24"}, "70", "70", "10", "4", "-6.65"},
        {"00", {"13", "22", "10"}, "40", "50", "7", "0", "-6.31"},
        {"00", {"38", "16", "14"}, "70", "40", "4", "1", "-9.22"},
    };
    const Sheet sheet = Make(WithMotion(2024, 6));
    // Fatal on a mismatch, since the loop indexes both lists with the same i.
    ASSERT_EQ(sheet.problems.size(), std::size(golden));
    for (std::size_t i = 0; i < std::size(golden); ++i) {
        const SheetProblem& p = sheet.problems[i];
        const GoldenProblem& g = golden[i];
        SCOPED_TRACE("problem " + std::to_string(i + 1));
        EXPECT_EQ(p.number, static_cast<int>(i + 1));
        EXPECT_EQ(p.caseCode, g.caseCode);
        // The expected pointers are turned into std::string so that the comparison is of the
        // characters, not of addresses.
        EXPECT_EQ(p.massTexts, (std::array<std::string, 3>{g.masses[0], g.masses[1], g.masses[2]}));
        EXPECT_EQ(p.alphaText, g.alpha);
        EXPECT_EQ(p.betaText, g.beta);
        EXPECT_EQ(p.timeText, g.time);
        EXPECT_EQ(p.initialVelocityText, g.initialVelocity);
        EXPECT_EQ(p.answers.front().valueText, g.accel);
    }
    // The statement is the engine's own text.
    EXPECT_EQ(sheet.problems[4].statement,
              "Una masa de 13.  kg  está sobre un plano de que forma un ángulo de 40. ° con la "
              "horizontal.\r\nCalcular su aceleración.\r\nCalcular también la velocidad y el "
              "desplazamiento del sistema al cabo de 7 s, si inicialmente estaba en reposo.\r\n");
}

// Two calls with equal options must agree problem by problem, so nothing may carry over from one
// call to the next. The third sheet guards against a seed that is ignored, which would pass the
// first checks.
TEST(MakeSheet, GivesTheSameStatementsAndKeyEveryRun) {
    const Sheet first = Make(WithMotion(99, 200));
    const Sheet again = Make(WithMotion(99, 200));
    const Sheet other = Make(WithMotion(100, 200));
    ASSERT_EQ(first.problems.size(), 200u);
    bool differs = false;
    for (std::size_t i = 0; i < first.problems.size(); ++i) {
        EXPECT_EQ(first.problems[i].statement, again.problems[i].statement);
        EXPECT_EQ(first.problems[i].key, again.problems[i].key);
        EXPECT_EQ(first.problems[i].answers, again.problems[i].answers);
        // One differing statement is enough: two seeds may give the same problem at some position
        // by chance.
        differs = differs || first.problems[i].statement != other.problems[i].statement;
    }
    EXPECT_TRUE(differs) << "another seed gave the same sheet";
}

// The count may only decide where the drawing stops. If it took part in the seeding, or if all
// masses were drawn before all angles, a teacher's longer sheet would no longer begin with the
// seven problems of the shorter one.
TEST(MakeSheet, ALongerSheetStartsWithTheShorterOne) {
    const Sheet shorter = Make(WithMotion(5, 7));
    const Sheet longer = Make(WithMotion(5, 30));
    for (std::size_t i = 0; i < shorter.problems.size(); ++i) {
        EXPECT_EQ(shorter.problems[i].statement, longer.problems[i].statement);
    }
}

// The name becomes the end of the test's name, so it keeps to letters, digits and underscores.
struct DrawCase {
    const char* name;
    SheetOptions options;
};

// Amounts are whole thousandths, and a range is first, last, step. The narrow lists, the fractions
// and the negative velocities make a draw that ignores an option easy to see.
SheetOptions Restricted() {
    SheetOptions o;
    o.seed = 3;
    o.count = 300;
    o.cases = {"10", "00"};
    o.masses = {2500, 7500, 2500};  // 2.5, 5, 7.5 kg
    // A list of the allowed angles, not a range: 15, 37.5 and 90 degrees.
    o.angles = {15000, 37500, 90000};
    o.motion = true;
    // Times of 0.5, 1 and 1.5 s.
    o.times = {500, 1500, 500};
    // Velocities of -2, -1 and 0 m/s, so a range may start below zero and end on it.
    o.initialVelocities = {-2000, 0, 1000};
    return o;
}

// Motion stays off here, so this row takes the branch that expects no time text.
SheetOptions AllDefaults() {
    SheetOptions o;
    o.seed = 8;
    o.count = 300;
    return o;
}

class MakeSheetDraws : public ::testing::TestWithParam<DrawCase> {};

// Compares texts instead of numbers, so it checks the step and the printed form at once. With 2500
// to 7500 by 2500, "5" passes, while "3" fails although it lies between the limits. An empty range
// matches nothing.
bool InRange(const std::string& text, const DecimalRange& range) {
    for (std::int64_t i = 0; i < range.Count(); ++i) {
        if (DecimalText(range.At(i)) == text) {
            return true;
        }
    }
    return false;
}

TEST_P(MakeSheetDraws, StayWithinTheOptions) {
    const SheetOptions& o = GetParam().options;
    const Sheet sheet = Make(o);
    ASSERT_EQ(sheet.problems.size(), static_cast<std::size_t>(o.count));
    std::set<std::string> casesSeen;
    for (const SheetProblem& p : sheet.problems) {
        SCOPED_TRACE(p.statement);
        casesSeen.insert(p.caseCode);
        EXPECT_NE(std::find(o.cases.begin(), o.cases.end(), p.caseCode), o.cases.end());
        EXPECT_EQ(p.problem.CaseCode, p.caseCode);
        // All three masses and both angles are checked whatever the case, so the unused ones must
        // hold values from the options too.
        for (const std::string& mass : p.massTexts) {
            EXPECT_TRUE(InRange(mass, o.masses)) << mass;
        }
        for (const std::string& angle : {p.alphaText, p.betaText}) {
            EXPECT_TRUE(std::any_of(o.angles.begin(), o.angles.end(), [&](std::int64_t a) {
                return DecimalText(a) == angle;
            })) << angle;
        }
        if (o.motion) {
            EXPECT_TRUE(InRange(p.timeText, o.times));
            EXPECT_TRUE(InRange(p.initialVelocityText, o.initialVelocities));
            // The leading space keeps a time of 5 from being found inside "15 s".
            EXPECT_NE(p.statement.find(" " + p.timeText + " s, si inicialmente"),
                      std::string::npos);
        } else {
            EXPECT_TRUE(p.timeText.empty());
        }
        // The sheet's figure is printed and shows the bodies, not the force diagram.
        EXPECT_EQ(p.figure.style, kavo::figure::FigureStyle::Print);
        EXPECT_EQ(p.figure.content, kavo::figure::FigureContent::Bodies);
        // The statement names exactly the bodies that take part.
        for (int plane = 0; plane < 3 && p.caseCode != "00"; ++plane) {
            const std::string line = "m" + std::to_string(plane + 1) + " = ";
            EXPECT_EQ(p.statement.find(line) != std::string::npos, p.Uses(plane)) << line;
        }
    }
    // Each draw was found among the options' cases above, so equal sizes mean that each listed
    // case came up in the 300 problems.
    EXPECT_EQ(casesSeen.size(), o.cases.size());
}

// The last argument names each run after its DrawCase, so a failure shows as
// StayWithinTheOptions/defaults rather than with an index.
INSTANTIATE_TEST_SUITE_P(Options, MakeSheetDraws,
                         ::testing::Values(DrawCase{"defaults", AllDefaults()},
                                           DrawCase{"two_cases_decimal_masses_and_motion",
                                                    Restricted()}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(MakeSheet, KeyValuesAreTheResultsToThreeFigures) {
    const Sheet sheet = Make(WithMotion(11, 500));
    for (const SheetProblem& p : sheet.problems) {
        SCOPED_TRACE(p.statement);
        std::vector<std::string> names;
        for (const KeyAnswer& a : p.answers) {
            names.push_back(a.name);
            // DX is the last branch and would also catch an unknown name; the comparison of the
            // names below rules that out.
            const double exact = a.name == "a"    ? p.solution.accel
                                 : a.name == "T1" ? p.solution.T1()
                                 : a.name == "T2" ? p.solution.T2()
                                 : a.name == "V"  ? p.motion.velocity
                                                  : p.motion.displacement;
            // The key rounds the unrounded result once: an acceleration of -4.379 gives the value
            // -4.38 and the text "-4.38". The tolerance is one percent of the rounded value, here
            // 0.0438, and so zero for a system that stands still.
            EXPECT_EQ(a.value, RoundSignificant(exact, 3)) << a.name;
            EXPECT_EQ(a.valueText, PrintNumber(exact, 3, DecimalMark::Point)) << a.name;
            EXPECT_DOUBLE_EQ(a.tolerance, 0.01 * std::fabs(a.value)) << a.name;
        }
        // The order counts as well as the names. Three bodies have two tensions, two bodies have
        // one, always called T1, and a single body has none.
        const std::vector<std::string> expected =
            p.caseCode == "11"   ? std::vector<std::string>{"a", "T1", "T2", "V", "DX"}
            : p.caseCode == "00" ? std::vector<std::string>{"a", "V", "DX"}
                                 : std::vector<std::string>{"a", "T1", "V", "DX"};
        EXPECT_EQ(names, expected);
    }
}

// The worksheet solves with the numeric engine; the window's Calc reads the same values from
// its boxes. Both give the same numbers, bit for bit.
TEST(MakeSheet, SolvesAsTheWindowsCalcDoesFromTheSameBoxTexts) {
    SheetOptions o = WithMotion(31, 300);
    // Quarter kilograms and the 12.5° angle put decimal texts into the boxes, so the comparison
    // covers the way from text to number and not just whole values.
    o.masses = {500, 60000, 250};
    o.angles = {5000, 12500, 45000, 80000, 90000};
    for (const SheetProblem& p : Make(o).problems) {
        SCOPED_TRACE(p.statement);
        // A new Problem each time, so that no plane switched on for the last problem stays on for
        // this one.
        engine::Problem window;
        engine::SwitchPlane(window, engine::kHorizontalPlane, p.Uses(1));
        engine::SwitchPlane(window, engine::kRightPlane, p.Uses(2));
        // The boxes run left, horizontal, right; the middle one has no angle to give. All masses
        // are filled in, and the switches above decide which count.
        const std::array<engine::PlaneInput, 3> boxes{
            {{p.massTexts[0], p.alphaText}, {p.massTexts[1], ""}, {p.massTexts[2], p.betaText}}};
        ASSERT_TRUE(engine::Calculate(window, boxes).ok);
        EXPECT_EQ(p.problem.Accel, window.Accel);
        EXPECT_EQ(p.problem.Force[0], window.Force[0]);
        EXPECT_EQ(p.problem.Force[1], window.Force[1]);
        EXPECT_EQ(p.problem.Force[3], window.Force[3]);
        // Force[2] is compared only when all three bodies take part; the other forces are compared
        // in each case.
        if (p.caseCode == "11") {
            EXPECT_EQ(p.problem.Force[2], window.Force[2]);
        }
        EXPECT_EQ(p.problem.Weight, window.Weight);
        EXPECT_EQ(p.problem.WeightAlong, window.WeightAlong);
        EXPECT_EQ(p.problem.TotalMass, window.TotalMass);
    }
}

// Asking for motion must not shift the draws for cases, masses and angles. If time and velocity
// were taken from the same sequence only when asked for, the problems after the first would change
// with the option.
TEST(MakeSheet, TheMotionQuestionLeavesTheProblemsOfASeedAsTheyAre) {
    SheetOptions plain;
    plain.seed = 77;
    plain.count = 300;
    const Sheet without = Make(plain);
    const Sheet with = Make(WithMotion(77, 300));
    ASSERT_EQ(with.problems.size(), without.problems.size());
    for (std::size_t i = 0; i < with.problems.size(); ++i) {
        const SheetProblem& a = without.problems[i];
        const SheetProblem& b = with.problems[i];
        EXPECT_EQ(a.caseCode, b.caseCode);
        EXPECT_EQ(a.massTexts, b.massTexts);
        EXPECT_EQ(a.alphaText, b.alphaText);
        EXPECT_EQ(a.betaText, b.betaText);
        // The same answers, the motion's two added.
        ASSERT_EQ(b.answers.size(), a.answers.size() + 2);
        EXPECT_TRUE(std::equal(a.answers.begin(), a.answers.end(), b.answers.begin()));
        EXPECT_FALSE(b.timeText.empty());
    }
}

TEST(MakeSheet, NoVerticalPlaneUnlessTheAnglesListIt) {
    SheetOptions o;
    o.seed = 5;
    o.count = 400;
    // Alpha counts in each problem since m1 is always there. Beta counts only when m3 takes part,
    // as it is drawn even when it isn't used.
    const auto vertical = [](const SheetProblem& p) {
        return p.alphaText == "90" || (p.Uses(2) && p.betaText == "90");
    };
    const Sheet defaults = Make(o);
    EXPECT_TRUE(std::none_of(defaults.problems.begin(), defaults.problems.end(), vertical));
    // Added to the default angles, not put in their place, so the only change is that 90° may now
    // be drawn.
    o.angles.push_back(90000);
    const Sheet asked = Make(o);
    EXPECT_TRUE(std::any_of(asked.problems.begin(), asked.problems.end(), vertical));
}

TEST(MakeSheet, TheWeightsSetHowOftenEachCaseComesUp) {
    SheetOptions o;
    o.seed = 12;
    o.count = kMaxProblems;
    // The weights add up to 6, so the expected shares are 3/6, 2/6, 0 and 1/6.
    o.caseWeights = {3, 2, 0, 1};  // 11, 10, 01, 00
    std::map<std::string, int> seen;
    // One sheet holds at most kMaxProblems, so eight seeds are pooled to get enough draws for the
    // shares to settle.
    for (std::uint64_t seed = 0; seed < 8; ++seed) {
        o.seed = seed;
        for (const SheetProblem& p : Make(o).problems) {
            ++seen[p.caseCode];
        }
    }
    const double total = 8.0 * kMaxProblems;
    EXPECT_EQ(seen.count("01"), 0u) << "a case of weight 0 came up";
    // 4000 draws: each share within 3 % of its weight's (more than 4 standard deviations).
    EXPECT_NEAR(seen["11"] / total, 3.0 / 6, 0.03);
    EXPECT_NEAR(seen["10"] / total, 2.0 / 6, 0.03);
    EXPECT_NEAR(seen["00"] / total, 1.0 / 6, 0.03);
}

TEST(MakeSheet, FollowsTheGAndAsksOnlyWhatIsAsked) {
    SheetOptions o;
    o.seed = 4;
    o.count = 100;
    // Thousandths again: 10000 is 10 m/s², which a double holds exactly, so input.g can be
    // compared with ==.
    o.gravity = 10000;
    o.askTensions = false;
    for (const SheetProblem& p : Make(o).problems) {
        SCOPED_TRACE(p.statement);
        EXPECT_EQ(p.input.g, 10.0);
        // With tensions and motion both off, the acceleration is the one answer left, whatever the
        // case.
        ASSERT_EQ(p.answers.size(), 1u);
        EXPECT_EQ(p.answers[0].name, "a");
        EXPECT_EQ(p.statement.find("tensión"), std::string::npos);
        if (p.caseCode == "00") {
            // One body: a = -g sin(alpha), with g = 10.
            EXPECT_NEAR(p.solution.accel, -10 * std::sin(p.input.angleDeg[0] * M_PI / 180), 1e-12);
        } else {
            // With more than one body the question is about the system's acceleration. The Spanish
            // text is looked up because no language is set in the options.
            EXPECT_NE(
                p.statement.find(SheetText(SheetTextId::AskSystemAcceleration, Language::Spanish)),
                std::string::npos);
        }
    }
}

// A set of versions must be repeatable as a whole, the versions must differ from one another, and
// version A must be the sheet that the same seed gives alone, so that going from one version to
// several keeps the sheet already in use.
TEST(MakeSheets, GivesTheSameVersionsEveryRunEachOfItsOwn) {
    SheetOptions o = WithMotion(2024, 40);
    o.versions = 3;
    const SheetsResult first = MakeSheets(o);
    const SheetsResult again = MakeSheets(o);
    ASSERT_EQ(first.sheets.size(), 3u) << first.error;
    ASSERT_EQ(again.sheets.size(), 3u);
    const char* codes[] = {"A", "B", "C"};
    for (std::size_t v = 0; v < 3; ++v) {
        SCOPED_TRACE(codes[v]);
        const Sheet& sheet = first.sheets[v];
        EXPECT_EQ(sheet.versionIndex, static_cast<int>(v));
        EXPECT_EQ(sheet.versionCode, codes[v]);
        ASSERT_EQ(sheet.problems.size(), 40u);
        for (std::size_t i = 0; i < sheet.problems.size(); ++i) {
            EXPECT_EQ(sheet.problems[i].statement, again.sheets[v].problems[i].statement);
            EXPECT_EQ(sheet.problems[i].answers, again.sheets[v].problems[i].answers);
        }
        // With w below v each pair is compared once: B with A, then C with A and with B.
        for (std::size_t w = 0; w < v; ++w) {
            std::size_t same = 0;
            for (std::size_t i = 0; i < sheet.problems.size(); ++i) {
                // The comparison adds 1 or 0. Up to three equal statements of the 40 are let
                // through, since two draws may agree by chance.
                same += sheet.problems[i].statement == first.sheets[w].problems[i].statement;
            }
            EXPECT_LT(same, 4u) << "versions " << codes[w] << " and " << codes[v] << " alike";
        }
    }
    // The first version is the sheet of the seed.
    o.versions = 1;
    const Sheet single = Make(o);
    // A sheet that is the only version carries no letter.
    EXPECT_TRUE(single.versionCode.empty());
    for (std::size_t i = 0; i < single.problems.size(); ++i) {
        EXPECT_EQ(single.problems[i].statement, first.sheets[0].problems[i].statement);
    }
}

TEST(MakeSheet, MovingOnlyLeavesOutTheSystemsThatStandStill) {
    SheetOptions o;
    o.seed = 1;
    o.count = 200;
    o.cases = {"01"};
    // Case 01 is m1 against m3, which stand still when m1 sin(alpha) = m3 sin(beta). With 10 or 11
    // kg at 30° or 90° this happens only for equal masses at equal angles, such as 10 kg at 30° on
    // both sides: often enough to come up, with plenty of moving systems left.
    o.masses = {10000, 11000, 1000};
    o.angles = {30000, 90000};
    // Judged by the printed acceleration, the first answer.
    const auto standsStill = [](const SheetProblem& p) { return p.answers[0].valueText == "0"; };
    const Sheet all = Make(o);
    EXPECT_TRUE(std::any_of(all.problems.begin(), all.problems.end(), standsStill));
    o.movingOnly = true;
    const Sheet moving = Make(o);
    // Still 200: a system that stands still is replaced by another draw, not dropped from the
    // count.
    EXPECT_EQ(moving.problems.size(), 200u);
    EXPECT_TRUE(std::none_of(moving.problems.begin(), moving.problems.end(), standsStill));
}

// The only problem these options allow is 20 kg against 20 kg, both at 45°, which balances.
// MakeSheet has to give up with an error; drawing until something moves would never end.
TEST(MakeSheet, SaysSoWhenNoSystemCanMove) {
    SheetOptions o;
    o.cases = {"01"};
    o.masses = {20000, 20000, 1000};
    o.angles = {45000};
    o.movingOnly = true;
    const SheetResult result = MakeSheet(o);
    EXPECT_FALSE(result.sheet);
    // rfind with position 0 finds the text only at the very start, so this checks that the message
    // opens with the option to change.
    EXPECT_EQ(result.error.rfind("--moving-only", 0), 0u) << result.error;
}

// RFC 4180 fields, read back the way a spreadsheet reads them.
std::vector<std::vector<std::string>> ReadCsv(const std::string& text) {
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one, so the second is skipped; this must be
            // tested before the single quote, which ends the quoted part.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().push_back(field);
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // Reached only outside quotes. The line breaks of a statement are quoted, so they stay
            // in the field.
            rows.back().push_back(field);
            field.clear();
            rows.emplace_back();
            ++i;
        } else {
            field += c;
        }
    }
    // A text that ends in a line end leaves one empty row open, which is then removed. Anything
    // left over means the final CRLF was missing.
    EXPECT_TRUE(rows.back().empty() && field.empty()) << "the last row has no line end";
    rows.pop_back();
    return rows;
}

TEST(CsvField, QuotesOnlyWhatNeedsIt) {
    EXPECT_EQ(CsvField("12.5"), "12.5");
    EXPECT_EQ(CsvField(""), "");
    EXPECT_EQ(CsvField("a, b"), "\"a, b\"");
    EXPECT_EQ(CsvField("say \"g\""), "\"say \"\"g\"\"\"");
    EXPECT_EQ(CsvField("two\r\nlines"), "\"two\r\nlines\"");
}

TEST(KeyCsv, HasAHeaderAndARowPerProblemWithTheKey) {
    const Sheet sheet = Make(WithMotion(21, 60));
    const auto rows = ReadCsv(KeyCsv(sheet));
    ASSERT_EQ(rows.size(), 61u);
    const auto& header = rows[0];
    ASSERT_EQ(header.size(), 15u);
    // Finds columns by their heading, so the order of the columns may change, apart from the
    // number in front and the statement at the end.
    const auto column = [&](const std::string& name) {
        return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) -
                                        header.begin());
    };
    for (std::size_t i = 0; i < sheet.problems.size(); ++i) {
        const SheetProblem& p = sheet.problems[i];
        const auto& row = rows[i + 1];
        ASSERT_EQ(row.size(), header.size());
        EXPECT_EQ(row[0], std::to_string(p.number));
        // The mass of m2 is drawn in each problem, yet the cell must stay empty where m2 takes no
        // part.
        EXPECT_EQ(row[column("m2 (kg)")], p.Uses(1) ? p.massTexts[1] : "");
        for (const KeyAnswer& a : p.answers) {
            const std::string unit = a.name == "a" ? " (m/s²)" : " (" + a.unit + ")";
            // Signed as the sheet's head says: without m3, positive where m1 moves down.
            const bool flipped = a.name != "T1" && a.name != "T2" && SheetSign(p) < 0 &&
                                 a.valueText.find_first_not_of("0.") != std::string::npos;
            // The sign is changed in the text, so the figures stay as printed: where the sign is
            // flipped, "-6.65" becomes "6.65" and "0.645" becomes "-0.645".
            const std::string key = !flipped                ? a.valueText
                                    : a.valueText[0] == '-' ? a.valueText.substr(1)
                                                            : "-" + a.valueText;
            EXPECT_EQ(row[column(a.name + unit)], key) << a.name;
        }
        if (p.caseCode != "11") {
            // The column is there for each problem and stays empty with fewer than three bodies.
            EXPECT_EQ(row[column("T2 (N)")], "");
        }
        // The printed statement, its commas and line breaks kept.
        std::string printed;
        for (const std::string& line : PrintedStatement(sheet, p)) {
            // CRLF goes between the lines and not after the last one.
            printed += (printed.empty() ? "" : "\r\n") + line;
        }
        EXPECT_EQ(row.back(), printed);
    }
}

// RFC 4648's test vectors.
TEST(Base64, EncodesTheStandardVectors) {
    // Three bytes make four characters. One byte left over gives two characters and "==", two give
    // three characters and "=".
    EXPECT_EQ(Base64(""), "");
    EXPECT_EQ(Base64("f"), "Zg==");
    EXPECT_EQ(Base64("fo"), "Zm8=");
    EXPECT_EQ(Base64("foo"), "Zm9v");
    EXPECT_EQ(Base64("foob"), "Zm9vYg==");
    EXPECT_EQ(Base64("fooba"), "Zm9vYmE=");
    EXPECT_EQ(Base64("foobar"), "Zm9vYmFy");
    // The length is given because the zero byte would otherwise end the string. The bytes from
    // 0x80 up also check that a signed char isn't widened as a negative number: ff 00 80 splits
    // into 63, 48, 2 and 0, which are "/wCA".
    EXPECT_EQ(Base64(std::string("\xff\x00\x80", 3)), "/wCA");
}

}  // namespace
}  // namespace kavo::worksheet
