// The worksheet's command line: which starts are ours, what each option gives, and the
// one-line refusal that names the option.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "kavo/worksheet/SheetOptions.h"
#include "kavo/worksheet/SheetTexts.h"

namespace kavo::worksheet {
namespace {

using Kind = CommandLine::Kind;
using Words = std::vector<std::string>;

// Feeds lists of words to ParseCommandLine and checks what comes back: a kind, the options, and an
// error text when the words are refused. One table holds the accepted lines, each with a function
// that examines the options, and another holds the refused ones with the option their message must
// begin with. The remaining tests cover the way back from options to words, the file names of the
// versions, and how numbers are rounded and printed. Quantities such as masses, angles and g are
// kept as whole thousandths throughout, so 12.5 is 12500.
struct AcceptedCase {
    const char* name;
    Words words;
    Kind kind;
    // Null where the kind is the whole result, as for the lines that are not ours.
    std::function<void(const SheetOptions&)> check;
};

class CommandLineAccepts : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(CommandLineAccepts, GivesTheOptions) {
    const AcceptedCase& c = GetParam();
    const CommandLine line = ParseCommandLine(c.words);
    // An assertion rather than an expectation: with the wrong kind the options mean nothing, so
    // the test stops here and shows the parser's message.
    ASSERT_EQ(line.kind, c.kind) << line.error;
    if (c.check) {
        c.check(line.options);
    }
}

// Lets the table state angles in whole degrees: {30, 45} becomes {30000, 45000}, the form in which
// the options hold them.
std::vector<std::int64_t> Thousandths(std::initializer_list<int> whole) {
    std::vector<std::int64_t> out;
    for (const int w : whole) {
        out.push_back(w * kUnitsPerOne);
    }
    return out;
}

// Each row gives the words, the expected kind and the checks on the options. Most rows look at the
// options they are about; the first one pins the defaults, so changing a default means changing
// that row too.
const AcceptedCase kAccepted[] = {
    {"only the sheet: the defaults",
     {"--worksheet", "s.pdf"},
     Kind::Worksheet,
     [](const SheetOptions& o) {
         EXPECT_EQ(o.sheetPath, "s.pdf");
         EXPECT_EQ(o.count, 10);
         // The flag tells a seed that was asked for from one that was not; the seed's own value is
         // not checked here.
         EXPECT_FALSE(o.seedGiven);
         EXPECT_EQ(o.cases, (std::vector<std::string>{"11", "10", "01", "00"}));
         // Lowest, highest and step: 10 to 50 kg, one by one.
         EXPECT_EQ(o.masses, (DecimalRange{10000, 50000, 1000}));
         // No vertical plane unless asked for: a body on it falls free.
         EXPECT_EQ(o.angles, Thousandths({10, 20, 30, 40, 50, 60, 70, 80}));
         // One weight for each case, in the order 11, 10, 01, 00.
         EXPECT_EQ(o.caseWeights, (std::array<int, 4>{1, 1, 1, 1}));
         EXPECT_TRUE(o.askTensions);
         EXPECT_FALSE(o.motion);
         EXPECT_EQ(o.gravity, 9810);
         // Compared exactly, so the conversion from 9810 must give the same double as the literal
         // 9.81.
         EXPECT_EQ(o.G(), 9.81);
         // No mark is stored unless one is asked for; Decimal() then works it out from the
         // language, a comma for Spanish.
         EXPECT_FALSE(o.decimalMark.has_value());
         EXPECT_EQ(o.Decimal(), DecimalMark::Comma);
         EXPECT_EQ(o.versions, 1);
         EXPECT_TRUE(o.keyInSheet);
         EXPECT_EQ(o.sheetFigure, FigureStyle::Bodies);
         EXPECT_EQ(o.tolerance, (Tolerance{Tolerance::Kind::Relative, 1000}));
         EXPECT_EQ(o.marksPerQuestion, 1000);
         EXPECT_EQ(o.moodleFigure, MoodleFigure::Svg);
         EXPECT_FALSE(o.movingOnly);
         EXPECT_EQ(o.paper, Paper::A4);
         EXPECT_EQ(o.language, Language::Spanish);
         EXPECT_TRUE(o.keyPath.empty() && o.moodlePath.empty() && o.csvPath.empty());
     }},
    {"every option with its value in the next word",
     {"--worksheet", "s.pdf",    "--count",     "25",       "--seed",   "77",       "--cases",
      "00,11",       "--masses", "12.5:20:2.5", "--angles", "30,45,60", "--motion", "--moving-only",
      "--key",       "k.pdf",    "--moodle",    "q.xml",    "--csv",    "k.csv",    "--title",
      "Física 1º B", "--paper",  "LETTER",      "--lang",   "es"},
     Kind::Worksheet,
     [](const SheetOptions& o) {
         EXPECT_EQ(o.count, 25);
         EXPECT_TRUE(o.seedGiven);
         EXPECT_EQ(o.seed, 77u);
         // Typed as 00,11 but returned in the fixed order of the cases, not in the order of the
         // command line.
         EXPECT_EQ(o.cases, (std::vector<std::string>{"11", "00"}));
         EXPECT_EQ(o.masses, (DecimalRange{12500, 20000, 2500}));
         // Both ends count: 12.5, 15, 17.5 and 20.
         EXPECT_EQ(o.masses.Count(), 4);
         EXPECT_EQ(o.angles, Thousandths({30, 45, 60}));
         EXPECT_TRUE(o.motion);
         EXPECT_TRUE(o.movingOnly);
         EXPECT_EQ(o.keyPath, "k.pdf");
         EXPECT_EQ(o.moodlePath, "q.xml");
         EXPECT_EQ(o.csvPath, "k.csv");
         EXPECT_EQ(o.title, "Física 1º B");
         // Typed as LETTER, so the case of the value does not matter.
         EXPECT_EQ(o.paper, Paper::Letter);
     }},
    {"values after an equals sign",
     {"--worksheet=s.pdf", "--count=3", "--seed=0", "--cases=01", "--lang=es"},
     Kind::Worksheet,
     [](const SheetOptions& o) {
         EXPECT_EQ(o.sheetPath, "s.pdf");
         EXPECT_EQ(o.count, 3);
         // Zero is a valid seed, which is why the flag is needed: the value alone could not show
         // that it was given.
         EXPECT_TRUE(o.seedGiven);
         EXPECT_EQ(o.seed, 0u);
         EXPECT_EQ(o.cases, (std::vector<std::string>{"01"}));
     }},
    {"angles as ranges and numbers, sorted without repeats",
     {"--worksheet", "s.pdf", "--angles", "60,10:30:10,20,22.5"},
     Kind::Worksheet,
     [](const SheetOptions& o) {
         // The range 10:30:10 gives 10, 20 and 30; the separate 20 is a repeat and is dropped, and
         // 60 moves from first to last.
         EXPECT_EQ(o.angles, (std::vector<std::int64_t>{10000, 20000, 22500, 30000, 60000}));
     }},
    {"a time range alone asks the motion question",
     {"--worksheet", "s.pdf", "--time", "0.5:2:0.5"},
     Kind::Worksheet,
     [](const SheetOptions& o) {
         // The range switches the question on by itself, without --motion among the words.
         EXPECT_TRUE(o.motion);
         EXPECT_EQ(o.times, (DecimalRange{500, 2000, 500}));
     }},
    {"initial velocities may be negative",
     {"--worksheet", "s.pdf", "--v0", "-3:3"},
     Kind::Worksheet,
     [](const SheetOptions& o) {
         EXPECT_TRUE(o.motion);
         // With no third number the step is 1. The value begins with a dash and must still be read
         // as the value of --v0, not as another option.
         EXPECT_EQ(o.initialVelocities, (DecimalRange{-3000, 3000, 1000}));
     }},
    {"the largest seed",
     {"--worksheet", "s.pdf", "--seed", "18446744073709551615"},
     Kind::Worksheet,
     [](const SheetOptions& o) { EXPECT_EQ(o.seed, 18446744073709551615u); }},
    {"90 degrees when it is listed",
     {"--worksheet", "s.pdf", "--angles", "10:90:10"},
     Kind::Worksheet,
     [](const SheetOptions& o) { EXPECT_EQ(o.angles.back(), 90000); }},
    {"every option for the printed sheet and the quiz",
     {"--worksheet", "s.pdf", "--g", "10", "--decimal", "POINT", "--versions", "26",
      "--no-key-in-sheet", "--figure", "forces", "--tolerance", "0.05", "--marks-per-question",
      "2.5", "--moodle-figure", "PNG"},
     Kind::Worksheet,
     [](const SheetOptions& o) {
         EXPECT_EQ(o.G(), 10.0);
         EXPECT_EQ(o.Decimal(), DecimalMark::Point);
         // The highest number allowed, one version for each letter from A to Z.
         EXPECT_EQ(o.versions, 26);
         EXPECT_FALSE(o.keyInSheet);
         EXPECT_EQ(o.sheetFigure, FigureStyle::Forces);
         // Without a percent sign the tolerance is absolute: 0.05 is held as 50 thousandths.
         EXPECT_EQ(o.tolerance, (Tolerance{Tolerance::Kind::Absolute, 50}));
         // An absolute tolerance stays the same whatever the answer's size or sign.
         EXPECT_DOUBLE_EQ(o.tolerance.Around(-300), 0.05);
         EXPECT_EQ(o.marksPerQuestion, 2500);
         EXPECT_EQ(o.moodleFigure, MoodleFigure::Png);
     }},
    {"g of 9.8 and a relative tolerance",
     {"--worksheet", "s.pdf", "--g=9.8", "--tolerance=2.5%"},
     Kind::Worksheet,
     [](const SheetOptions& o) {
         EXPECT_EQ(o.G(), 9.8);
         // A relative tolerance goes by the size of the answer, so it stays positive for a
         // negative one: 2.5% of 4 is 0.1.
         EXPECT_DOUBLE_EQ(o.tolerance.Around(-4), 0.1);
     }},
    {"English sheets print a decimal point, Catalan ones a comma",
     {"--worksheet", "s.pdf", "--lang", "en"},
     Kind::Worksheet,
     [](const SheetOptions& o) {
         EXPECT_EQ(o.Decimal(), DecimalMark::Point);
         // Only the language of the copy changes, which shows that the mark is worked out when
         // Decimal() is called and not fixed during parsing.
         SheetOptions catalan = o;
         catalan.language = Language::Catalan;
         EXPECT_EQ(catalan.Decimal(), DecimalMark::Comma);
     }},
    {"a comma asked for on an English sheet",
     {"--worksheet", "s.pdf", "--lang", "en", "--decimal", "comma"},
     Kind::Worksheet,
     [](const SheetOptions& o) { EXPECT_EQ(o.Decimal(), DecimalMark::Comma); }},
    {"the acceleration alone",
     {"--worksheet", "s.pdf", "--ask", "a"},
     Kind::Worksheet,
     [](const SheetOptions& o) {
         EXPECT_FALSE(o.askTensions);
         EXPECT_FALSE(o.motion);
     }},
    {"asking the motion is --motion",
     {"--worksheet", "s.pdf", "--ask", "a,T,motion"},
     Kind::Worksheet,
     [](const SheetOptions& o) {
         // The motion question can be listed only together with a and T; the refused lines include
         // "a,motion".
         EXPECT_TRUE(o.askTensions);
         EXPECT_TRUE(o.motion);
     }},
    {"the whole ask beside --time",
     {"--worksheet", "s.pdf", "--time", "1:2", "--ask", "a,t,motion"},
     Kind::Worksheet,
     [](const SheetOptions& o) { EXPECT_TRUE(o.motion); }},
    {"weights of the cases named, the others at 1",
     {"--worksheet", "s.pdf", "--weights", "11=3,01=0"},
     Kind::Worksheet,
     [](const SheetOptions& o) {
         // Case 11 takes the first place and 01 the third; 10 and 00 were not named and keep 1.
         EXPECT_EQ(o.caseWeights, (std::array<int, 4>{3, 1, 0, 1}));
     }},
    {"help", {"--help"}, Kind::Help, nullptr},
    {"help in English",
     {"--help", "--lang", "en"},
     Kind::Help,
     [](const SheetOptions& o) { EXPECT_EQ(o.language, Language::English); }},
    {"version", {"--version"}, Kind::Version, nullptr},
    // Any other start is not ours: it opens the main window.
    {"no words", {}, Kind::NotOurs, nullptr},
    {"the language word engl", {"engl"}, Kind::NotOurs, nullptr},
    {"the language word cat", {"cat"}, Kind::NotOurs, nullptr},
    {"the language word esp", {"esp"}, Kind::NotOurs, nullptr},
    {"an option that is not first", {"s.pdf", "--worksheet", "x.pdf"}, Kind::NotOurs, nullptr},
    {"a longer word than ours", {"--worksheets", "x.pdf"}, Kind::NotOurs, nullptr},
    {"a language option alone", {"--lang", "en"}, Kind::NotOurs, nullptr},
};

// Characters other than letters and digits become underscores, so row names must still differ
// after that change.
INSTANTIATE_TEST_SUITE_P(Rows, CommandLineAccepts, ::testing::ValuesIn(kAccepted),
                         [](const auto& row) {
                             std::string name;
                             for (const char c : std::string(row.param.name)) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

struct RefusedCase {
    const char* name;
    Words words;
    const char* option;  // the option the one-line message must name
};

class CommandLineRefuses : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(CommandLineRefuses, WithOneLineNamingTheOption) {
    const RefusedCase& c = GetParam();
    const CommandLine line = ParseCommandLine(c.words);
    ASSERT_EQ(line.kind, Kind::Error);
    // rfind with position 0 can match only at the very start, so the message has to begin with the
    // option, not merely contain it.
    EXPECT_EQ(line.error.rfind(c.option, 0), 0u) << line.error;
    EXPECT_EQ(line.error.find('\n'), std::string::npos) << line.error;
}

// Many rows sit just past a limit: 501 problems, 27 versions, a seed of 2 to the 64th. The file
// rows show that paths are compared by the file they name, as ./s.pdf clashes with s.pdf, and that
// the sheets of the versions count too: two versions write s-A.pdf and s-B.pdf. One of them gives
// --csv before --versions, so the clash has to be judged once the whole line is read. These rows
// also depend on the folder the test runs in, where no-such-folder must not exist.
const RefusedCase kRefused[] = {
    {"sheet without a file", {"--worksheet"}, "--worksheet"},
    {"sheet with an empty file name", {"--worksheet="}, "--worksheet"},
    {"no problems", {"--worksheet", "s.pdf", "--count", "0"}, "--count"},
    {"more than 500 problems", {"--worksheet", "s.pdf", "--count", "501"}, "--count"},
    {"a count in words", {"--worksheet", "s.pdf", "--count", "ten"}, "--count"},
    {"a count with no value before the next option",
     {"--worksheet", "s.pdf", "--count", "--seed", "4"},
     "--count"},
    {"a count with no value at the end", {"--worksheet", "s.pdf", "--count"}, "--count"},
    {"a negative seed", {"--worksheet", "s.pdf", "--seed", "-1"}, "--seed"},
    {"a seed beyond 64 bits", {"--worksheet", "s.pdf", "--seed", "18446744073709551616"}, "--seed"},
    {"a case that does not exist", {"--worksheet", "s.pdf", "--cases", "12"}, "--cases"},
    {"an empty case", {"--worksheet", "s.pdf", "--cases", "11,,10"}, "--cases"},
    {"masses of zero", {"--worksheet", "s.pdf", "--masses", "0:10"}, "--masses"},
    {"masses from more to less", {"--worksheet", "s.pdf", "--masses", "50:10"}, "--masses"},
    {"a mass step of zero", {"--worksheet", "s.pdf", "--masses", "10:50:0"}, "--masses"},
    {"one mass without a range", {"--worksheet", "s.pdf", "--masses", "10"}, "--masses"},
    {"a mass with four decimals", {"--worksheet", "s.pdf", "--masses", "1.2345:2"}, "--masses"},
    {"masses with a decimal comma", {"--worksheet", "s.pdf", "--masses", "1,5:2"}, "--masses"},
    {"an angle below 5 degrees", {"--worksheet", "s.pdf", "--angles", "4"}, "--angles"},
    {"an angle above 90 degrees", {"--worksheet", "s.pdf", "--angles", "30,91"}, "--angles"},
    {"an angle list ending in a comma", {"--worksheet", "s.pdf", "--angles", "30,"}, "--angles"},
    {"no time", {"--worksheet", "s.pdf", "--time", "0:5"}, "--time"},
    {"an initial velocity too fast", {"--worksheet", "s.pdf", "--v0", "-1001:0"}, "--v0"},
    {"a paper we do not print", {"--worksheet", "s.pdf", "--paper", "a5"}, "--paper"},
    {"a g of the moon", {"--worksheet", "s.pdf", "--g", "1.62"}, "--g"},
    {"a g with a decimal comma", {"--worksheet", "s.pdf", "--g", "9,81"}, "--g"},
    {"a decimal mark in Spanish", {"--worksheet", "s.pdf", "--decimal", "coma"}, "--decimal"},
    {"the tensions without the acceleration", {"--worksheet", "s.pdf", "--ask", "T"}, "--ask"},
    {"the motion without the tensions", {"--worksheet", "s.pdf", "--ask", "a,motion"}, "--ask"},
    {"a shorter ask beside --motion",
     {"--worksheet", "s.pdf", "--motion", "--ask", "a,T"},
     "--ask"},
    {"the acceleration alone beside a time range",
     {"--worksheet", "s.pdf", "--ask", "a", "--time", "1:3"},
     "--ask"},
    {"a weight without its case", {"--worksheet", "s.pdf", "--weights", "3"}, "--weights"},
    {"a weight of a case that does not exist",
     {"--worksheet", "s.pdf", "--weights", "12=1"},
     "--weights"},
    {"a case weighed twice", {"--worksheet", "s.pdf", "--weights", "11=1,11=2"}, "--weights"},
    {"a negative weight", {"--worksheet", "s.pdf", "--weights", "11=-1"}, "--weights"},
    {"a weight above 1000", {"--worksheet", "s.pdf", "--weights", "00=1001"}, "--weights"},
    {"no case that may appear has a weight",
     {"--worksheet", "s.pdf", "--cases", "11,00", "--weights", "11=0,00=0"},
     "--weights"},
    {"no versions", {"--worksheet", "s.pdf", "--versions", "0"}, "--versions"},
    {"more versions than letters", {"--worksheet", "s.pdf", "--versions", "27"}, "--versions"},
    {"a figure we do not draw", {"--worksheet", "s.pdf", "--figure", "none"}, "--figure"},
    {"a Moodle figure in a format we do not write",
     {"--worksheet", "s.pdf", "--moodle-figure", "jpeg"},
     "--moodle-figure"},
    {"a tolerance of zero", {"--worksheet", "s.pdf", "--tolerance", "0%"}, "--tolerance"},
    {"a tolerance above the whole value",
     {"--worksheet", "s.pdf", "--tolerance", "100.001%"},
     "--tolerance"},
    {"a tolerance with a blank", {"--worksheet", "s.pdf", "--tolerance", "1 %"}, "--tolerance"},
    {"no marks", {"--worksheet", "s.pdf", "--marks-per-question", "0"}, "--marks-per-question"},
    {"marks with four decimals",
     {"--worksheet", "s.pdf", "--marks-per-question", "0.0001"},
     "--marks-per-question"},
    {"the sheet switch given a value",
     {"--worksheet", "s.pdf", "--no-key-in-sheet=1"},
     "--no-key-in-sheet=1"},
    {"a language we do not speak", {"--worksheet", "s.pdf", "--lang", "fr"}, "--lang"},
    {"an option we do not know", {"--worksheet", "s.pdf", "--colour"}, "--colour"},
    {"a word that is no option", {"--worksheet", "s.pdf", "extra"}, "extra"},
    {"a switch given a value", {"--worksheet", "s.pdf", "--motion=yes"}, "--motion=yes"},
    {"the table into the sheet's own file", {"--worksheet", "s.pdf", "--csv", "./s.pdf"}, "--csv"},
    {"the quiz into a version's sheet",
     {"--worksheet", "s.pdf", "--versions", "2", "--moodle", "s-B.pdf"},
     "--moodle"},
    {"the table into the first version's sheet",
     {"--worksheet", "s.pdf", "--csv", "s-A.pdf", "--versions", "3"},
     "--csv"},
    {"a file in a folder that does not exist",
     {"--worksheet", "s.pdf", "--moodle", "no-such-folder/q.xml"},
     "--moodle"},
    {"a folder as the file", {"--worksheet", "."}, "--worksheet"},
    {"version with more words", {"--version", "now"}, "now"},
    {"help with an option of the sheet", {"--help", "--count", "3"}, "--count"},
};

// The same conversion of names as for the accepted lines, under a suite of its own.
INSTANTIATE_TEST_SUITE_P(Rows, CommandLineRefuses, ::testing::ValuesIn(kRefused),
                         [](const auto& row) {
                             std::string name;
                             for (const char c : std::string(row.param.name)) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

// The faulty option stands before --lang in the first line and after it in the second. Both
// messages come out in the language asked for, so it has to be known before an error is worded.
TEST(CommandLineMessages, AreInTheLanguageAskedForWhereverItStands) {
    const CommandLine english =
        ParseCommandLine({"--worksheet", "s.pdf", "--count", "0", "--lang", "en"});
    // The expected text is built from the same table the parser uses, so rewording a message does
    // not break this test.
    EXPECT_EQ(english.error, SheetText(SheetTextId::ErrorCount, Language::English, {"--count"}));
    const CommandLine catalan = ParseCommandLine({"--worksheet", "s.pdf", "--lang=ca", "--bad"});
    EXPECT_EQ(catalan.error,
              SheetText(SheetTextId::ErrorUnknownOption, Language::Catalan, {"--bad"}));
    // A language that is not ours leaves the messages in Spanish.
    const CommandLine unknown = ParseCommandLine({"--worksheet", "s.pdf", "--lang", "fr"});
    EXPECT_EQ(unknown.error, SheetText(SheetTextId::ErrorLanguage, Language::Spanish, {"--lang"}));
}

// Writes options as words, parses them again and compares the whole structure. An option that
// CommandLineWords leaves out shows up here as soon as its value differs from the default, so a
// new option should get such a value below.
TEST(CommandLineWords, ReadBackAsTheSameOptions) {
    SheetOptions o;
    o.sheetPath = "hoja.pdf";
    o.keyPath = "--soluciones.pdf";  // a name that looks like an option is still a name
    // The equals sign belongs to the name and must not be taken for the one between an option and
    // its value.
    o.csvPath = "tabla=a.csv";
    o.count = 37;
    o.seed = 123456;
    o.seedGiven = true;
    // Listed in the parser's own order, 10 before 00; the other way round they would come back
    // reordered and the comparison would fail.
    o.cases = {"10", "00"};
    o.masses = {2500, 7250, 250};
    // Ascending and without repeats, because the parser sorts the angles.
    o.angles = {12500, 30000, 90000};
    o.movingOnly = true;
    // Has to be true here: the times and initial velocities set below switch it on when they are
    // read back.
    o.motion = true;
    o.times = {500, 3000, 500};
    o.initialVelocities = {-2000, 2000, 1000};
    o.title = "Dinámica, 2º = \"B\"";
    o.paper = Paper::Letter;
    // Of the two cases in use, 10 has weight 0 and 00 has weight 1. With both at 0 the parser
    // would refuse the line.
    o.caseWeights = {5, 0, 2, 1};
    o.gravity = 9800;
    o.decimalMark = DecimalMark::Point;
    o.versions = 4;
    o.keyInSheet = false;
    o.sheetFigure = FigureStyle::Forces;
    // 125 thousandths, an absolute tolerance of 0.125.
    o.tolerance = {Tolerance::Kind::Absolute, 125};
    o.marksPerQuestion = 3000;
    o.moodleFigure = MoodleFigure::Png;
    const CommandLine line = ParseCommandLine(CommandLineWords(o));
    ASSERT_EQ(line.kind, Kind::Worksheet) << line.error;
    EXPECT_EQ(line.options, o);

    // The acceleration alone, the defaults of the newer options, a relative tolerance.
    SheetOptions plain;
    // Nothing else is set, so the words must not bring in a seed or the motion question on the way
    // back.
    plain.sheetPath = "a.pdf";
    plain.askTensions = false;
    plain.tolerance = {Tolerance::Kind::Relative, 2500};
    const CommandLine back = ParseCommandLine(CommandLineWords(plain));
    ASSERT_EQ(back.kind, Kind::Worksheet) << back.error;
    EXPECT_EQ(back.options, plain);
}

// Versions are numbered from 0, so index 1 of three is version B. The letter goes before the last
// dot of the file name.
TEST(VersionFiles, CarryTheVersionLetterBeforeTheExtension) {
    SheetOptions o;
    o.versions = 3;
    EXPECT_EQ(VersionCode(0), "A");
    EXPECT_EQ(VersionCode(25), "Z");
    EXPECT_EQ(VersionPath("hoja.pdf", o, 1), "hoja-B.pdf");
    // Dots in the folder and earlier dots in the name are left alone; only .pdf counts as the
    // extension.
    EXPECT_EQ(VersionPath("/tmp/x.y/hoja.test.pdf", o, 0), "/tmp/x.y/hoja.test-A.pdf");
    // The one dot here belongs to the folder, so the file has no extension and the letter goes at
    // the end.
    EXPECT_EQ(VersionPath("dir.v2/notes", o, 2), "dir.v2/notes-C");
    o.versions = 1;
    // A single version keeps the plain name, without a letter.
    EXPECT_EQ(VersionPath("hoja.pdf", o, 0), "hoja.pdf");
}

struct PrintedCase {
    const char* name;
    double value;
    DecimalMark mark;
    const char* text;
};

class PrintedNumber : public ::testing::TestWithParam<PrintedCase> {};

TEST_P(PrintedNumber, HasThreeSignificantFigures) {
    const PrintedCase& c = GetParam();
    // The 3 is the number of significant figures, not of decimals.
    EXPECT_EQ(PrintNumber(c.value, 3, c.mark), c.text);
}

const PrintedCase kPrinted[] = {
    {"small displacement", -0.07291, DecimalMark::Point, "-0.0729"},
    {"acceleration with comma", 1.2247, DecimalMark::Comma, "1,22"},
    {"trailing zero kept", 2.5, DecimalMark::Point, "2.50"},
    {"three whole figures", 233.45, DecimalMark::Comma, "233"},
    {"beyond three figures", 1234.5, DecimalMark::Point, "1230"},
    {"rounds up across a digit", 9.996, DecimalMark::Point, "10.0"},
    {"rounds up to a thousand", 999.7, DecimalMark::Point, "1000"},
    {"zero", 0.0, DecimalMark::Comma, "0"},
    {"negative zero", -0.0, DecimalMark::Comma, "0"},
    {"weight of 48 kg", 48 * 9.81, DecimalMark::Point, "471"},
};

// Gives "negative zero" the test name negative_zero.
INSTANTIATE_TEST_SUITE_P(Rows, PrintedNumber, ::testing::ValuesIn(kPrinted), [](const auto& row) {
    std::string name;
    for (const char c : std::string(row.param.name)) {
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
});

// PrintDecimal takes thousandths and drops trailing zeros, so 12500 is 12,5 and not 12,500; it
// does not round to three figures as PrintNumber does.
TEST(PrintDecimal, WritesTheDrawnDigitsWithTheMark) {
    EXPECT_EQ(PrintDecimal(48000, DecimalMark::Comma), "48");
    EXPECT_EQ(PrintDecimal(12500, DecimalMark::Comma), "12,5");
    EXPECT_EQ(PrintDecimal(-250, DecimalMark::Point), "-0.25");
    // RoundSignificant returns a number, not text, and it is compared exactly: the result must be
    // the same double as the literal.
    EXPECT_EQ(RoundSignificant(-0.072915, 3), -0.0729);
    EXPECT_EQ(RoundSignificant(1234.5, 3), 1230.0);
}

// There is no mark to choose here: the text has a point, the form the command line accepts. Zeros
// at the end go but inner ones stay, so 12050 is 12.05, and the smallest step, 1, is 0.001.
TEST(DecimalText, WritesTheShortestDigits) {
    EXPECT_EQ(DecimalText(0), "0");
    EXPECT_EQ(DecimalText(12000), "12");
    EXPECT_EQ(DecimalText(12500), "12.5");
    EXPECT_EQ(DecimalText(12050), "12.05");
    EXPECT_EQ(DecimalText(1), "0.001");
    EXPECT_EQ(DecimalText(-250), "-0.25");
    EXPECT_EQ(DecimalText(-3000), "-3");
}

TEST(SheetTexts, EveryTextHasAllThreeLanguagesWithTheSamePlaceholders) {
    // Collects the digits of the marks %1 to %9 in a text.
    const auto placeholders = [](std::string_view text) {
        std::multiset<char> found;
        // Written as i + 1 < size() because size() - 1 would wrap round to a huge number for an
        // empty text.
        for (std::size_t i = 0; i + 1 < text.size(); ++i) {
            if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9') {
                found.insert(text[i + 1]);
            }
        }
        // Turning the result into a set drops repeats and order: a translation may use %1 twice or
        // put %2 first, but it may not lose a placeholder or add one.
        return std::set<char>(found.begin(), found.end());
    };
    for (std::size_t i = 0; i < kSheetTextCount; ++i) {
        // Relies on the identifiers running from 0 to kSheetTextCount - 1 without gaps.
        const auto id = static_cast<SheetTextId>(i);
        // Asked for without arguments, the text keeps its placeholders. Spanish is the reference
        // the other two are compared with.
        const std::string_view spanish = SheetText(id, Language::Spanish);
        for (const Language language : {Language::English, Language::Catalan}) {
            const std::string_view text = SheetText(id, language);
            EXPECT_FALSE(text.empty()) << "text " << i;
            EXPECT_EQ(placeholders(text), placeholders(spanish)) << "text " << i << ": " << text;
        }
    }
}

}  // namespace
}  // namespace kavo::worksheet
