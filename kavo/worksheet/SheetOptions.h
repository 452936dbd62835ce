// What a worksheet is made from, and the command line that gives it: `kavo --worksheet
// FILE.pdf ...`, `kavo --help`, `kavo --version`. Any other start of kavo is not ours and
// opens the main window.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kavo/languages/Language.h"
#include "kavo/worksheet/PrintNumber.h"

namespace kavo::worksheet {

using languages::Language;

// Decimal values are held in thousandths, so ranges and steps stay exact and every value
// is written back with the digits the teacher typed.
inline constexpr std::int64_t kUnitsPerOne = 1000;

// "12", "12.5", "-0.25": the shortest text of a value in thousandths.
std::string DecimalText(std::int64_t thousandths);

// MIN, MIN + STEP, ... up to MAX (MIN <= MAX, STEP > 0), in thousandths.
struct DecimalRange {
    std::int64_t min = 0;
    std::int64_t max = 0;
    std::int64_t step = kUnitsPerOne;

    std::int64_t Count() const { return (max - min) / step + 1; }
    std::int64_t At(std::int64_t index) const { return min + index * step; }
    bool operator==(const DecimalRange&) const = default;
};

enum class Paper { A4, Letter };

inline constexpr int kMaxProblems = 500;
// Versions are named by one capital letter, A to Z.
inline constexpr int kMaxVersions = 26;

// What the figure of a sheet shows: the bodies, planes, strings and pulleys alone, or also
// the forces on each body (which would give the force diagram away on a student's sheet).
enum class FigureStyle { Bodies, Forces };

// How the quiz carries each problem's figure: a small vector image, or pixels for a site
// that does not show SVG.
enum class MoodleFigure { Svg, Png };

// How far a quiz answer may be from the key's value: a share of the value (in thousandths
// of a percent: 1000 is 1 %) or an amount in the answer's own unit (in thousandths).
struct Tolerance {
    enum class Kind { Relative, Absolute };
    Kind kind = Kind::Relative;
    std::int64_t value = 1000;

    // The accepted distance from a key value.
    double Around(double keyValue) const;
    bool operator==(const Tolerance&) const = default;
};

// The four plane cases in the order the options keep them.
inline constexpr std::array<std::string_view, 4> kCaseCodes{"11", "10", "01", "00"};

struct SheetOptions {
    // Outputs; only sheetPath is always written. keyPath empty: the answers go on the
    // sheet's last pages.
    std::string sheetPath;
    std::string keyPath;
    std::string moodlePath;
    std::string csvPath;

    int count = 10;
    std::uint64_t seed = 0;
    bool seedGiven = false;
    // The plane cases that may appear, always in the order 11, 10, 01, 00 whatever the
    // order typed, so the same set of cases gives the same problems.
    std::vector<std::string> cases{"11", "10", "01", "00"};
    DecimalRange masses{10 * kUnitsPerOne, 50 * kUnitsPerOne, kUnitsPerOne};  // kg
    // How often each case comes up against the others, in the order of kCaseCodes (11, 10,
    // 01, 00); a case not in `cases` never does, whatever its weight.
    std::array<int, 4> caseWeights{1, 1, 1, 1};
    // Sorted, without repeats, each in 5..90 degrees. 90 only when typed: a body on a
    // vertical plane falls free, which is no inclined-plane problem.
    std::vector<std::int64_t> angles{10000, 20000, 30000, 40000, 50000, 60000, 70000, 80000};
    // Only systems whose acceleration does not show as zero.
    bool movingOnly = false;
    // What each problem asks: always the acceleration; the tensions unless askTensions is
    // false; the velocity and displacement after a time with motion (which asks the
    // tensions too).
    bool askTensions = true;
    bool motion = false;
    DecimalRange times{1 * kUnitsPerOne, 10 * kUnitsPerOne, kUnitsPerOne};  // s
    DecimalRange initialVelocities{0, 5 * kUnitsPerOne, kUnitsPerOne};      // m/s
    // Empty: the default title of the language.
    std::string title;
    Paper paper = Paper::A4;
    Language language = Language::Spanish;
    // m/s², in thousandths: 9800, 9810 or 10000.
    std::int64_t gravity = 9810;
    // nullopt: the language's own (Decimal()).
    std::optional<DecimalMark> decimalMark;
    // Versions of the sheet drawn from the one seed, each with its code (VersionCode).
    int versions = 1;
    // False: the sheet's PDF leaves the answers out (they go only where --key says).
    bool keyInSheet = true;
    // The sheet's figures; the key always shows the forces.
    FigureStyle sheetFigure = FigureStyle::Bodies;
    // The quiz's accepted distance from each key value.
    Tolerance tolerance;
    // A quiz question's whole mark, in thousandths, shared by its answer boxes.
    std::int64_t marksPerQuestion = kUnitsPerOne;
    MoodleFigure moodleFigure = MoodleFigure::Svg;

    double G() const { return static_cast<double>(gravity) / kUnitsPerOne; }
    // The decimal mark the sheet prints: as asked, else a comma for Spanish and Catalan and
    // a point for English.
    DecimalMark Decimal() const;
    bool operator==(const SheetOptions&) const = default;
};

// "A" for the first version (index 0), "B" for the second, ... "Z".
std::string VersionCode(int index);

// The file of one version: the code before the extension, "hoja.pdf" -> "hoja-B.pdf",
// "dir.v2/notes" -> "dir.v2/notes-B". With one version the path is as given.
std::string VersionPath(const std::string& path, const SheetOptions& options, int index);

// The options' limits, also the dialog's.
inline constexpr std::int64_t kMinMass = 1;  // thousandths: 0.001 kg
inline constexpr std::int64_t kMaxMass = 1000000 * kUnitsPerOne;
inline constexpr std::int64_t kMinAngle = 5 * kUnitsPerOne;
inline constexpr std::int64_t kMaxAngle = 90 * kUnitsPerOne;
// The motion question is asked from a tenth of a second: the time bar shows tenths.
inline constexpr std::int64_t kMinTime = kUnitsPerOne / 10;
inline constexpr std::int64_t kMaxTime = 1000 * kUnitsPerOne;
inline constexpr std::int64_t kMaxSpeed = 1000 * kUnitsPerOne;
inline constexpr int kMaxCaseWeight = 1000;
inline constexpr std::int64_t kMaxTolerancePercent = 100 * kUnitsPerOne;
inline constexpr std::int64_t kMaxToleranceAbsolute = 1000000 * kUnitsPerOne;
inline constexpr std::int64_t kMaxMarks = 1000 * kUnitsPerOne;

struct CommandLine {
    enum class Kind {
        NotOurs,    // no worksheet word first: kavo opens its window
        Help,       // print HelpText, exit 0
        Version,    // print the version, exit 0
        Worksheet,  // write the sheet from options
        Error,      // print error (one line naming the option), exit 2, write nothing
    };
    Kind kind = Kind::NotOurs;
    SheetOptions options;
    std::string error;
};

// Whether a start of kavo is a command-line run: its first word is --worksheet, --help or
// --version (also written --worksheet=FILE).
bool IsCommandLineRun(const std::vector<std::string>& words);

// Reads the words after the program's name. Every value is checked here, so a run that
// gets Kind::Worksheet only fails on writing. Messages are in the --lang language (Spanish
// when none was given or it is not one of ours).
CommandLine ParseCommandLine(const std::vector<std::string>& words);

// The words that give these options, as ParseCommandLine reads them back (the dialog
// checks its fields through the very same parser).
std::vector<std::string> CommandLineWords(const SheetOptions& options);

// "kavo 1.0".
std::string VersionText();

}  // namespace kavo::worksheet
