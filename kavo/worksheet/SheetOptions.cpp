/*
 * Turns the words of a kavo command line into a checked SheetOptions and turns such options back
 * into words. ParseCommandLine lets IsCommandLineRun judge the first word, then a Parser walks the
 * words once: small parsers check each value, and its Read method stores the result in the
 * options. Rules that span several options (--ask against motion, weights against cases, output
 * files against each other) wait until every word is read, so the order of the options does not
 * matter to them. The first failure ends the run with a one-line message in the language found by
 * a scan made beforehand. CommandLineWords goes the other way and must keep to the spellings the
 * parser accepts.
 */
#include "kavo/worksheet/SheetOptions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>

#include "kavo/languages/LanguageSetting.h"
#include "kavo/worksheet/SheetTexts.h"

#ifndef KAVO_VERSION
// Used when the build sets no version of its own; VersionText appends it to a std::string, so a
// replacement must be a string too.
#define KAVO_VERSION "1.0"
#endif

namespace kavo::worksheet {

namespace {

namespace fs = std::filesystem;
using Id = SheetTextId;

// Positions in this order index `chosen`, `named` and SheetOptions::caseWeights alike, so
// reordering the codes changes which case a weight belongs to.
constexpr const auto& kCaseOrder = kCaseCodes;

// At most nine integer digits keep every value and sum far inside 64 bits.
constexpr int kMaxIntegerDigits = 9;
// Tied to kUnitsPerOne = 1000: each decimal divides the scale by ten, 1000 to 100 to 10 to 1, and
// a fourth would make it 0 and wipe out the value.
constexpr int kMaxDecimals = 3;

// "-12.5" -> -12500. Digits with one optional point and at most three decimals, an
// optional leading "-"; nothing else, not even blanks.
std::optional<std::int64_t> ParseDecimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    // Without a point the fraction must be set empty by hand: npos + 1 wraps to 0, and substr
    // would return the whole number again as its own decimals.
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    // Refuses "", "-", ".5" and "5.". A second point, as in "1.2.3", ends up in the fraction and
    // fails the digit check below.
    if (whole.empty() || whole.size() > kMaxIntegerDigits || fraction.size() > kMaxDecimals ||
        (point != std::string_view::npos && fraction.empty())) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char c : whole) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    std::int64_t scale = kUnitsPerOne;
    for (const char c : fraction) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        scale /= 10;
        value = value * 10 + (c - '0');
    }
    value *= scale;
    return negative ? -value : value;
}

// Returns at least one part: empty text gives one empty part, and "a,,b" or "a," give an empty
// part where nothing stands. The callers rely on their item checks to refuse those. The parts are
// views into `text` and live no longer than it does.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        // For the last part `end` is npos, so the count is huge and substr cuts it at the end of
        // the text.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

// "MIN:MAX" or "MIN:MAX:STEP" within [lowest, highest]; STEP defaults to 1.
std::optional<DecimalRange> ParseRange(std::string_view text, std::int64_t lowest,
                                       std::int64_t highest) {
    // MAX need not fall on a step: "10:15:2" counts (15000 - 10000) / 2000 + 1 = 3 values, 10, 12
    // and 14. A step wider than the range leaves MIN alone.
    const auto parts = Split(text, ':');
    if (parts.size() < 2 || parts.size() > 3) {
        return std::nullopt;
    }
    const auto min = ParseDecimal(parts[0]);
    const auto max = ParseDecimal(parts[1]);
    const auto step = parts.size() == 3 ? ParseDecimal(parts[2]) : kUnitsPerOne;
    // The three null tests come first because the comparisons after them dereference. STEP > 0
    // also keeps DecimalRange::Count from dividing by zero.
    if (!min || !max || !step || *min > *max || *step <= 0 || *min < lowest || *max > highest) {
        return std::nullopt;
    }
    return DecimalRange{*min, *max, *step};
}

// Takes single angles and ranges mixed: "30,10:20:5,15" collects 30, 10, 15, 20, 15 and returns
// 10, 15, 20, 30 in thousandths. One bad item refuses the whole list.
std::optional<std::vector<std::int64_t>> ParseAngles(std::string_view text) {
    std::vector<std::int64_t> angles;
    for (const std::string_view item : Split(text, ',')) {
        if (item.find(':') != std::string_view::npos) {
            const auto range = ParseRange(item, kMinAngle, kMaxAngle);
            if (!range) {
                return std::nullopt;
            }
            // The limits bound this expansion: the finest step, 0.001, over 5 to 90 degrees gives
            // 85001 angles for one item.
            for (std::int64_t i = 0; i < range->Count(); ++i) {
                angles.push_back(range->At(i));
            }
            continue;
        }
        const auto angle = ParseDecimal(item);
        if (!angle || *angle < kMinAngle || *angle > kMaxAngle) {
            return std::nullopt;
        }
        angles.push_back(*angle);
    }
    // std::unique drops only neighbouring repeats, so the sort has to come first.
    std::sort(angles.begin(), angles.end());
    angles.erase(std::unique(angles.begin(), angles.end()), angles.end());
    return angles;
}

// Marks the cases named and then lists them in kCaseOrder, so "00,11,00" gives 11, 00: typing
// order and repeats leave no trace. Since Split gives at least one item and each must be a known
// code, a successful result is never empty.
std::optional<std::vector<std::string>> ParseCases(std::string_view text) {
    std::array<bool, 4> chosen{};
    for (const std::string_view item : Split(text, ',')) {
        const auto found = std::find(kCaseOrder.begin(), kCaseOrder.end(), item);
        if (found == kCaseOrder.end()) {
            return std::nullopt;
        }
        chosen[static_cast<std::size_t>(found - kCaseOrder.begin())] = true;
    }
    std::vector<std::string> cases;
    for (std::size_t i = 0; i < kCaseOrder.size(); ++i) {
        if (chosen[i]) {
            cases.emplace_back(kCaseOrder[i]);
        }
    }
    return cases;
}

// Covers the full 64-bit range, as a seed may use all of it; callers with smaller limits compare
// before they narrow to int. Signs, blanks and empty text are refused.
std::optional<std::uint64_t> ParseUnsigned(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying, since unsigned overflow would wrap silently. With value
        // 1844674407370955161 the digit 5 still fits and gives the maximum, while for 6 the bound
        // drops to ...160 and the number is refused.
        if (value > (kMax - digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    return value;
}

// "11=3,10=2": the weights of the cases named, each once; the others keep theirs.
std::optional<std::array<int, 4>> ParseWeights(std::string_view text, std::array<int, 4> weights) {
    std::array<bool, 4> named{};
    for (const std::string_view item : Split(text, ',')) {
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos) {
            return std::nullopt;
        }
        const auto found = std::find(kCaseOrder.begin(), kCaseOrder.end(), item.substr(0, equals));
        const auto weight = ParseUnsigned(item.substr(equals + 1));
        // The limit is compared in 64 bits, before the cast to int below could cut a large number
        // down to one that looks valid.
        if (found == kCaseOrder.end() || !weight ||
            *weight > static_cast<std::uint64_t>(kMaxCaseWeight)) {
            return std::nullopt;
        }
        const auto i = static_cast<std::size_t>(found - kCaseOrder.begin());
        // Unlike a repeated case in ParseCases, a repeated weight is refused: "11=3,11=5" would
        // give two answers to one question.
        if (named[i]) {
            return std::nullopt;
        }
        named[i] = true;
        weights[i] = static_cast<int>(*weight);
    }
    return weights;
}

// "1%", "0.5%": a share of the value; "0.05": an amount in the answer's unit.
std::optional<Tolerance> ParseTolerance(std::string_view text) {
    Tolerance tolerance;
    if (!text.empty() && text.back() == '%') {
        tolerance.kind = Tolerance::Kind::Relative;
        text.remove_suffix(1);
    } else {
        tolerance.kind = Tolerance::Kind::Absolute;
    }
    const auto value = ParseDecimal(text);
    // The two kinds are on different scales, so each has its own upper limit; zero is refused for
    // both.
    const std::int64_t highest =
        tolerance.kind == Tolerance::Kind::Relative ? kMaxTolerancePercent : kMaxToleranceAbsolute;
    if (!value || *value <= 0 || *value > highest) {
        return std::nullopt;
    }
    tolerance.value = *value;
    return tolerance;
}

// MessageLanguage and the --lang option both go through here, so the two agree on which codes are
// valid.
std::optional<Language> ParseLanguage(std::string_view text) {
    return languages::LanguageOfCode(text);
}

// One line of UTF-8 text: no malformed, overlong or surrogate sequences, nothing beyond
// U+10FFFF, no control characters (C0, DEL, C1) and no U+FFFE/U+FFFF, so the title can go
// into XML and onto one line of a page as it is.
bool IsOneLineOfText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t code = 0;
        // The smallest code point that needs this many bytes. Anything below it is overlong: C0 AF
        // decodes to 0x2F, which is less than 0x80.
        char32_t lowest = 0;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
            lowest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
            lowest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
            lowest = 0x10000;
        } else {
            // A continuation byte with no lead before it, or a byte from F8 up, which starts no
            // sequence.
            return false;
        }
        // Must come before the loop below, which reads length - 1 bytes past the lead. The
        // subtraction cannot wrap, as i < text.size() here.
        if (text.size() - i < length) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        // The control ranges are tested on the decoded value because C1 controls take two bytes:
        // C2 85 becomes 0x85.
        if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || code < 0x20 ||
            (code >= 0x7F && code <= 0x9F) || code == 0xFFFE || code == 0xFFFF) {
            return false;
        }
        i += length;
    }
    return true;
}

// One word split into its option name and, for "--name=value", the value.
struct Word {
    std::string_view name;
    // nullopt means no "=" was typed; "--title=" has a value, which is empty. Value looks at the
    // next word only in the first case.
    std::optional<std::string_view> value;
};

// Splits at the first "=", so "--weights=11=3" keeps "11=3" as its value. A word without the
// leading "--" stays whole even when it contains "=". Both views point into the caller's string.
Word SplitWord(std::string_view word) {
    const std::size_t equals = word.find('=');
    if (word.substr(0, 2) != "--" || equals == std::string_view::npos) {
        return {word, std::nullopt};
    }
    return {word.substr(0, equals), word.substr(equals + 1)};
}

// The language the messages are in: the last valid --lang value, else Spanish.
Language MessageLanguage(const std::vector<std::string>& words) {
    Language language = Language::Spanish;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const Word word = SplitWord(words[i]);
        if (word.name != "--lang") {
            continue;
        }
        // Only looks ahead and does not skip the word it reads; reporting a missing or wrong value
        // is left to Run.
        const std::optional<std::string_view> value =
            word.value ? word.value
                       : (i + 1 < words.size() ? std::optional<std::string_view>(words[i + 1])
                                               : std::nullopt);
        if (value) {
            if (const auto parsed = ParseLanguage(*value)) {
                language = *parsed;
            }
        }
    }
    return language;
}

// Good for one Run: next_, ask_, noKeyInSheet_ and rangeLimits_ gather state as the words are read
// and are not reset.
class Parser {
  public:
    explicit Parser(const std::vector<std::string>& words)
        : words_(words), language_(MessageLanguage(words)) {}

    // Needs at least one word, as it looks at words_.front() straight away; ParseCommandLine makes
    // sure of that. Every error returns at once through a new CommandLine, so half-filled options
    // do not reach the caller.
    CommandLine Run() {
        CommandLine line;
        const Word first = SplitWord(words_.front());
        if (first.name == "--help" || first.name == "--version") {
            line.kind =
                first.name == "--help" ? CommandLine::Kind::Help : CommandLine::Kind::Version;
            if (first.value) {
                return Fail(words_.front(), Id::ErrorExtraWord);
            }
            // Help may name its language; nothing else follows either word.
            for (next_ = 1; next_ < words_.size(); ++next_) {
                const Word word = SplitWord(words_[next_]);
                if (line.kind != CommandLine::Kind::Help || word.name != "--lang") {
                    return Fail(words_[next_], Id::ErrorExtraWord);
                }
                // May move next_ on to the following word, so "--help --lang en" and "--help
                // --lang=en" are both read by this loop.
                const auto value = Value(word);
                if (!value) {
                    return Fail(word.name, Id::ErrorMissingValue);
                }
                const auto language = ParseLanguage(*value);
                if (!language) {
                    return Fail(word.name, Id::ErrorLanguage);
                }
                line.options.language = *language;
            }
            return line;
        }
        line.kind = CommandLine::Kind::Worksheet;
        SheetOptions& o = line.options;
        // Starts at 0, not 1: the first word is --worksheet itself and is read like any other
        // option with a value.
        for (next_ = 0; next_ < words_.size(); ++next_) {
            const std::string& typed = words_[next_];
            const Word word = SplitWord(typed);
            const std::string_view name = word.name;
            if (name == "--motion" || name == "--moving-only" || name == "--no-key-in-sheet") {
                // These three are plain switches: "--motion=yes" is refused as a whole word rather
                // than having its value ignored.
                if (word.value) {
                    return Fail(typed, Id::ErrorExtraWord);
                }
                (name == "--motion"        ? o.motion
                 : name == "--moving-only" ? o.movingOnly
                                           : noKeyInSheet_) = true;
                continue;
            }
            // Asked before Value is called, so an unknown option is reported itself and does not
            // first swallow the word after it.
            if (!IsValueOption(name)) {
                return Fail(
                    typed, name.substr(0, 2) == "--" ? Id::ErrorUnknownOption : Id::ErrorExtraWord);
            }
            const auto value = Value(word);
            if (!value) {
                return Fail(name, Id::ErrorMissingValue);
            }
            if (const auto error = Read(name, *value, o)) {
                return Fail(name, *error);
            }
        }
        o.keyInSheet = !noKeyInSheet_;
        // Settled after the loop so that "--ask=a --motion" and "--motion --ask=a" fail alike.
        // --time and --v0 have set o.motion by now and count the same way.
        if (ask_) {
            // --motion, --time and --v0 ask everything; a shorter --ask beside them is a
            // contradiction, not a choice between them.
            if (ask_->motion) {
                o.motion = true;
            } else if (o.motion) {
                return Fail("--ask", Id::ErrorAskMotion);
            }
            // When the ask includes motion, tensions is true as well, so the two flags stay
            // consistent.
            o.askTensions = ask_->tensions;
        }
        // The cases and weights can each be valid and still leave nothing to draw: "--cases=11
        // --weights=11=0" passes both parsers and is caught here. The check needs the final state
        // of both options.
        bool someCaseComesUp = false;
        for (const std::string& c : o.cases) {
            // The search finds every entry, as o.cases holds either the default codes or those
            // ParseCases took from kCaseOrder; the index is therefore within caseWeights.
            const auto i = static_cast<std::size_t>(
                std::find(kCaseOrder.begin(), kCaseOrder.end(), c) - kCaseOrder.begin());
            someCaseComesUp = someCaseComesUp || o.caseWeights[i] > 0;
        }
        if (!someCaseComesUp) {
            return Fail("--weights", Id::ErrorWeights);
        }
        // Comes last because the file names depend on o.versions, which may be typed after the
        // paths.
        if (const auto error = CheckFiles(o)) {
            return *error;
        }
        return line;
    }

  private:
    // A name accepted here needs its own branch in Read, since Read treats whatever is left over
    // as --lang. The array size must match the number of names listed in it.
    static bool IsValueOption(std::string_view name) {
        static constexpr std::array<std::string_view, 22> kNames{
            "--worksheet", "--key",
            "--moodle",    "--csv",
            "--count",     "--seed",
            "--cases",     "--masses",
            "--angles",    "--time",
            "--v0",        "--title",
            "--paper",     "--lang",
            "--g",         "--decimal",
            "--ask",       "--weights",
            "--versions",  "--figure",
            "--tolerance", "--marks-per-question"};
        if (name == "--moodle-figure") {
            return true;
        }
        return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
    }

    // The value of an option: after "=", else the next word unless that is an option.
    std::optional<std::string_view> Value(const Word& word) {
        if (word.value) {
            return word.value;
        }
        // Only two dashes mark an option, so "--v0 -5:5" takes "-5:5" as its value. A value that
        // does start with "--" has to be written after "=".
        if (next_ + 1 >= words_.size() || words_[next_ + 1].substr(0, 2) == "--") {
            return std::nullopt;
        }
        // Moves the position that Run's loop counts with, so the value is not read again as a word
        // of its own.
        ++next_;
        return words_[next_];
    }

    // nullopt when the value was taken, else the error text's id.
    std::optional<Id> Read(std::string_view name, std::string_view value, SheetOptions& o) {
        if (name == "--worksheet" || name == "--key" || name == "--moodle" || name == "--csv") {
            std::string& path = name == "--worksheet" ? o.sheetPath
                                : name == "--key"     ? o.keyPath
                                : name == "--moodle"  ? o.moodlePath
                                                      : o.csvPath;
            path = std::string(value);
            return path.empty() ? std::optional<Id>(Id::ErrorFileName) : std::nullopt;
        }
        if (name == "--count") {
            const auto count = ParseUnsigned(value);
            if (!count || *count < 1 || *count > static_cast<std::uint64_t>(kMaxProblems)) {
                return Id::ErrorCount;
            }
            o.count = static_cast<int>(*count);
            return std::nullopt;
        }
        if (name == "--seed") {
            const auto seed = ParseUnsigned(value);
            if (!seed) {
                return Id::ErrorSeed;
            }
            o.seed = *seed;
            // Tells a typed seed of 0 from no seed at all, which the number alone cannot do;
            // CommandLineWords writes the seed only when this is set.
            o.seedGiven = true;
            return std::nullopt;
        }
        if (name == "--cases") {
            auto cases = ParseCases(value);
            if (!cases) {
                return Id::ErrorCases;
            }
            o.cases = std::move(*cases);
            return std::nullopt;
        }
        if (name == "--masses" || name == "--time" || name == "--v0") {
            const bool masses = name == "--masses";
            const bool time = name == "--time";
            // Only the initial velocity has a negative lower limit; masses and times must be above
            // zero.
            const auto lowest = masses ? kMinMass : time ? kMinTime : -kMaxSpeed;
            const auto highest = masses ? kMaxMass : time ? kMaxTime : kMaxSpeed;
            const auto range = ParseRange(value, lowest, highest);
            if (!range) {
                // Kept for Fail, which puts both limits into the message: for --masses they read
                // "0.001" and "1000000".
                rangeLimits_ = {DecimalText(lowest), DecimalText(highest)};
                return Id::ErrorRange;
            }
            (masses ? o.masses : time ? o.times : o.initialVelocities) = *range;
            // Giving a time or a velocity range asks the motion question by itself; --masses
            // leaves the flag as it was.
            o.motion = o.motion || !masses;
            return std::nullopt;
        }
        if (name == "--angles") {
            auto angles = ParseAngles(value);
            if (!angles) {
                return Id::ErrorAngles;
            }
            o.angles = std::move(*angles);
            return std::nullopt;
        }
        if (name == "--g") {
            const auto g = ParseDecimal(value);
            // Compared in thousandths, so "9.8" and "9.80" are the same choice.
            if (!g || (*g != 9800 && *g != 9810 && *g != 10000)) {
                return Id::ErrorGravity;
            }
            o.gravity = *g;
            return std::nullopt;
        }
        if (name == "--decimal") {
            const std::string mark = languages::Lower(value);
            if (mark != "comma" && mark != "point") {
                return Id::ErrorDecimal;
            }
            o.decimalMark = mark == "comma" ? DecimalMark::Comma : DecimalMark::Point;
            return std::nullopt;
        }
        if (name == "--ask") {
            const std::string ask = languages::Lower(value);
            // Each ask contains the one before it, and only these three spellings are taken: "t"
            // or "t,a" is an error.
            if (ask != "a" && ask != "a,t" && ask != "a,t,motion") {
                return Id::ErrorAsk;
            }
            // "a" gives {false, false}, "a,t" gives {true, false} and "a,t,motion" gives {true,
            // true}. It is kept aside instead of written to `o` because a motion option may still
            // follow.
            ask_ = Ask{ask != "a", ask == "a,t,motion"};
            return std::nullopt;
        }
        if (name == "--weights") {
            // Starts from the weights set so far, so "--weights=11=3 --weights=10=2" has the same
            // effect as one list with both.
            const auto weights = ParseWeights(value, o.caseWeights);
            if (!weights) {
                return Id::ErrorWeights;
            }
            o.caseWeights = *weights;
            return std::nullopt;
        }
        if (name == "--versions") {
            const auto versions = ParseUnsigned(value);
            if (!versions || *versions < 1 ||
                *versions > static_cast<std::uint64_t>(kMaxVersions)) {
                return Id::ErrorVersions;
            }
            o.versions = static_cast<int>(*versions);
            return std::nullopt;
        }
        if (name == "--figure") {
            const std::string figure = languages::Lower(value);
            if (figure != "forces" && figure != "bodies") {
                return Id::ErrorFigure;
            }
            o.sheetFigure = figure == "forces" ? FigureStyle::Forces : FigureStyle::Bodies;
            return std::nullopt;
        }
        if (name == "--moodle-figure") {
            const std::string figure = languages::Lower(value);
            if (figure != "svg" && figure != "png") {
                return Id::ErrorMoodleFigure;
            }
            o.moodleFigure = figure == "png" ? MoodleFigure::Png : MoodleFigure::Svg;
            return std::nullopt;
        }
        if (name == "--tolerance") {
            const auto tolerance = ParseTolerance(value);
            if (!tolerance) {
                return Id::ErrorTolerance;
            }
            o.tolerance = *tolerance;
            return std::nullopt;
        }
        if (name == "--marks-per-question") {
            const auto marks = ParseDecimal(value);
            if (!marks || *marks <= 0 || *marks > kMaxMarks) {
                return Id::ErrorMarks;
            }
            o.marksPerQuestion = *marks;
            return std::nullopt;
        }
        if (name == "--title") {
            if (!IsOneLineOfText(value)) {
                return Id::ErrorTitle;
            }
            o.title = std::string(value);
            return std::nullopt;
        }
        if (name == "--paper") {
            const std::string paper = languages::Lower(value);
            if (paper != "a4" && paper != "letter") {
                return Id::ErrorPaper;
            }
            o.paper = paper == "a4" ? Paper::A4 : Paper::Letter;
            return std::nullopt;
        }
        // --lang
        const auto language = ParseLanguage(value);
        if (!language) {
            return Id::ErrorLanguage;
        }
        o.language = *language;
        return std::nullopt;
    }

    // Every output names a file in a folder that exists, and no two outputs are the same.
    std::optional<CommandLine> CheckFiles(const SheetOptions& o) {
        const std::array<std::pair<std::string_view, const std::string*>, 4> outputs{
            {{"--worksheet", &o.sheetPath},
             {"--key", &o.keyPath},
             {"--moodle", &o.moodlePath},
             {"--csv", &o.csvPath}}};
        std::vector<fs::path> seen;
        for (const auto& [name, path] : outputs) {
            // Read refuses an empty file name, so an empty path here means the option was not
            // given. That is fine for all outputs but the sheet.
            if (path->empty()) {
                if (name == "--worksheet") {
                    return Fail(name, Id::ErrorMissingValue);
                }
                continue;
            }
            std::error_code error;
            // Made absolute and normalized so that different spellings of one place, such as
            // "a.pdf" and "./x/../a.pdf", compare equal below.
            const fs::path full = fs::absolute(fs::path(*path), error).lexically_normal();
            // A path ending in a separator has no file name, and an existing folder cannot be
            // written as a file; both are refused here.
            if (error || !full.has_filename() || fs::is_directory(full, error)) {
                return Fail(name, Id::ErrorFileName);
            }
            if (!fs::is_directory(full.parent_path(), error)) {
                // Built by hand rather than by Fail because this message carries the folder where
                // Fail would pass the range limits.
                CommandLine line;
                line.kind = CommandLine::Kind::Error;
                line.options.language = language_;
                line.error =
                    SheetText(Id::ErrorNoFolder, language_, {name, full.parent_path().string()});
                return line;
            }
            // With versions the sheet and the key are a file a version.
            const bool perVersion = name == "--worksheet" || name == "--key";
            const int files = perVersion ? std::max(o.versions, 1) : 1;
            // With three versions "hoja.pdf" stands for hoja-A.pdf, hoja-B.pdf and hoja-C.pdf, so
            // "--csv=hoja-B.pdf" clashes with the second. The error names the later of the two
            // outputs in the order of the array. The folder was checked once above, as a version's
            // code changes only the file name.
            for (int version = 0; version < files; ++version) {
                const fs::path file =
                    perVersion ? fs::absolute(fs::path(VersionPath(*path, o, version)), error)
                                     .lexically_normal()
                               : full;
                if (std::find(seen.begin(), seen.end(), file) != seen.end()) {
                    return Fail(name, Id::ErrorSameFile);
                }
                seen.push_back(file);
            }
        }
        return std::nullopt;
    }

    // Starts from fresh options and keeps just the message language. The limits are passed to
    // every text and are empty unless Read has refused a range.
    CommandLine Fail(std::string_view option, Id id) const {
        CommandLine line;
        line.kind = CommandLine::Kind::Error;
        line.options.language = language_;
        line.error = SheetText(id, language_, {option, rangeLimits_[0], rangeLimits_[1]});
        return line;
    }

    // A reference, so the caller's vector must outlive the parser; the names and values handed
    // around are views into these strings.
    const std::vector<std::string>& words_;
    // The language of the messages, fixed at construction; the sheet's own language is stored
    // separately in the options when --lang is read.
    Language language_;
    // The word being read. Run advances it per word and Value once more when it takes the next
    // word.
    std::size_t next_ = 0;
    std::array<std::string, 2> rangeLimits_;
    // The option is worded as a negative, so Run stores the opposite in keyInSheet.
    bool noKeyInSheet_ = false;
    // The last --ask, settled against the motion options once every word is read.
    struct Ask {
        bool tensions = true;
        bool motion = false;
    };
    // Stays nullopt when no --ask was typed; the default askTensions then holds.
    std::optional<Ask> ask_;
};

}  // namespace

// The reverse of ParseDecimal: -12500 gives "-12.5" and 3000 gives "3", with no point or trailing
// zeros.
std::string DecimalText(std::int64_t thousandths) {
    const bool negative = thousandths < 0;
    // Adding 1 before negating keeps the smallest 64-bit value from overflowing: -5 becomes 4, and
    // then 5 again once unsigned.
    const std::uint64_t magnitude = negative ? static_cast<std::uint64_t>(-(thousandths + 1)) + 1
                                             : static_cast<std::uint64_t>(thousandths);
    const auto per = static_cast<std::uint64_t>(kUnitsPerOne);
    std::string text = std::to_string(magnitude / per);
    std::uint64_t fraction = magnitude % per;
    if (fraction != 0) {
        // Adding 1000 keeps the leading zeros: 50 becomes "1050", then "050" without its first
        // digit, and "05" once the zeros at the end are gone, so the result is "0.05".
        std::string digits = std::to_string(fraction + per).substr(1);
        // Ends before the string runs empty, as a fraction other than 0 has at least one other
        // digit.
        while (digits.back() == '0') {
            digits.pop_back();
        }
        text += "." + digits;
    }
    return negative ? "-" + text : text;
}

// For a key value of -20 and the default 1 %, amount is 1.0 and the result 20 * 1.0 / 100 = 0.2.
// fabs keeps the distance from turning negative along with the key value.
double Tolerance::Around(double keyValue) const {
    const double amount = static_cast<double>(value) / kUnitsPerOne;
    return kind == Kind::Absolute ? amount : std::fabs(keyValue) * amount / 100;
}

DecimalMark SheetOptions::Decimal() const {
    if (decimalMark) {
        return *decimalMark;
    }
    return language == Language::English ? DecimalMark::Point : DecimalMark::Comma;
}

// Gives a capital letter only for 0 to 25, the range that kMaxVersions allows.
std::string VersionCode(int index) {
    return std::string(1, static_cast<char>('A' + index));
}

// Only the last part of the path is split, and at its last point, so a point in a folder name is
// left alone and "a.b.pdf" becomes "a.b-A.pdf".
std::string VersionPath(const std::string& path, const SheetOptions& options, int index) {
    if (options.versions <= 1) {
        return path;
    }
    const fs::path full(path);
    const std::string stem = full.stem().string();
    const std::string extension = full.extension().string();
    const std::string name = stem + "-" + VersionCode(index) + extension;
    return full.has_parent_path() ? (full.parent_path() / name).string() : name;
}

// Only the first word counts; --worksheet further along does not make it a command-line run.
// Splitting the word lets "--worksheet=FILE" match as well.
bool IsCommandLineRun(const std::vector<std::string>& words) {
    if (words.empty()) {
        return false;
    }
    const std::string_view name = SplitWord(words.front()).name;
    return name == "--worksheet" || name == "--help" || name == "--version";
}

CommandLine ParseCommandLine(const std::vector<std::string>& words) {
    if (!IsCommandLineRun(words)) {
        // A default CommandLine has Kind::NotOurs. This return also keeps an empty list away from
        // Run.
        return {};
    }
    return Parser(words).Run();
}

// --worksheet has to come first, or IsCommandLineRun would not accept the list. Several options
// are written only when they differ from the default, so a changed default in SheetOptions must be
// matched by the tests here.
std::vector<std::string> CommandLineWords(const SheetOptions& o) {
    const auto range = [](const DecimalRange& r) {
        return DecimalText(r.min) + ":" + DecimalText(r.max) + ":" + DecimalText(r.step);
    };
    // Every value after "=", so a file name that starts with "--" is still a value.
    std::vector<std::string> words{"--worksheet=" + o.sheetPath,
                                   "--count=" + std::to_string(o.count)};
    if (o.seedGiven) {
        words.push_back("--seed=" + std::to_string(o.seed));
    }
    std::string cases;
    for (const std::string& c : o.cases) {
        cases += (cases.empty() ? "" : ",") + c;
    }
    std::string angles;
    for (const std::int64_t a : o.angles) {
        angles += (angles.empty() ? "" : ",") + DecimalText(a);
    }
    words.insert(words.end(),
                 {"--cases=" + cases, "--masses=" + range(o.masses), "--angles=" + angles});
    if (o.movingOnly) {
        words.emplace_back("--moving-only");
    }
    // The time and velocity ranges are written only with motion, because reading either one back
    // would switch motion on. --ask=a is left out in that case, since Run refuses it beside
    // motion.
    if (o.motion) {
        words.insert(words.end(), {"--motion", "--time=" + range(o.times),
                                   "--v0=" + range(o.initialVelocities)});
    } else if (!o.askTensions) {
        words.emplace_back("--ask=a");
    }
    // Writes all four weights, so the result does not depend on the defaults that ParseWeights
    // starts from.
    if (o.caseWeights != SheetOptions{}.caseWeights) {
        std::string weights;
        for (std::size_t i = 0; i < kCaseOrder.size(); ++i) {
            weights += (weights.empty() ? "" : ",") + std::string(kCaseOrder[i]) + "=" +
                       std::to_string(o.caseWeights[i]);
        }
        words.push_back("--weights=" + weights);
    }
    words.push_back("--g=" + DecimalText(o.gravity));
    if (o.decimalMark) {
        words.push_back(*o.decimalMark == DecimalMark::Comma ? "--decimal=comma"
                                                             : "--decimal=point");
    }
    if (o.versions != 1) {
        words.push_back("--versions=" + std::to_string(o.versions));
    }
    if (!o.keyInSheet) {
        words.emplace_back("--no-key-in-sheet");
    }
    if (o.sheetFigure != FigureStyle::Bodies) {
        words.emplace_back("--figure=forces");
    }
    if (o.tolerance != Tolerance{}) {
        // The "%" is what carries the kind: Relative with 500 is written "0.5%", while the same
        // number as Absolute is "0.5".
        words.push_back("--tolerance=" + DecimalText(o.tolerance.value) +
                        (o.tolerance.kind == Tolerance::Kind::Relative ? "%" : ""));
    }
    if (o.marksPerQuestion != kUnitsPerOne) {
        words.push_back("--marks-per-question=" + DecimalText(o.marksPerQuestion));
    }
    if (o.moodleFigure != MoodleFigure::Svg) {
        words.emplace_back("--moodle-figure=png");
    }
    for (const auto& [name, path] :
         {std::pair{"--key", &o.keyPath}, std::pair{"--moodle", &o.moodlePath},
          std::pair{"--csv", &o.csvPath}}) {
        // An empty path must be left out, not written as "--key=", which Read refuses.
        if (!path->empty()) {
            words.push_back(std::string(name) + "=" + *path);
        }
    }
    if (!o.title.empty()) {
        words.push_back("--title=" + o.title);
    }
    words.push_back(o.paper == Paper::A4 ? "--paper=a4" : "--paper=letter");
    words.push_back("--lang=" + std::string(languages::LanguageCode(o.language)));
    return words;
}

std::string VersionText() {
    return std::string("kavo ") + KAVO_VERSION;
}

}  // namespace kavo::worksheet
