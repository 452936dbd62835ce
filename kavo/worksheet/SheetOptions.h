// What a worksheet is made from, and the command line that gives it: `kavo --worksheet
// FILE.pdf ...`, `kavo --help`, `kavo --version`. Any other start of kavo is not ours and
// opens the main window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kavo/languages/Language.h"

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
    // Sorted, without repeats, each in 5..90 degrees.
    std::vector<std::int64_t> angles{10000, 20000, 30000, 40000, 50000, 60000, 70000, 80000, 90000};
    // Only systems whose acceleration does not show as zero.
    bool movingOnly = false;
    bool motion = false;
    DecimalRange times{1 * kUnitsPerOne, 10 * kUnitsPerOne, kUnitsPerOne};  // s
    DecimalRange initialVelocities{0, 5 * kUnitsPerOne, kUnitsPerOne};      // m/s
    // Empty: the default title of the language.
    std::string title;
    Paper paper = Paper::A4;
    Language language = Language::Spanish;

    bool operator==(const SheetOptions&) const = default;
};

// The options' limits, also the dialog's.
inline constexpr std::int64_t kMinMass = 1;  // thousandths: 0.001 kg
inline constexpr std::int64_t kMaxMass = 1000000 * kUnitsPerOne;
inline constexpr std::int64_t kMinAngle = 5 * kUnitsPerOne;
inline constexpr std::int64_t kMaxAngle = 90 * kUnitsPerOne;
// The motion question is asked from a tenth of a second: the time bar shows tenths.
inline constexpr std::int64_t kMinTime = kUnitsPerOne / 10;
inline constexpr std::int64_t kMaxTime = 1000 * kUnitsPerOne;
inline constexpr std::int64_t kMaxSpeed = 1000 * kUnitsPerOne;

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
