// Number patterns, typed-number parsing, degree trigonometry, random numbers and small
// text operations shared by the whole program. Pure functions; texts are UTF-8, and
// positions count characters (code points) from 1, as the user sees them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kavo::numbers {

// The program's own value of pi: exactly this decimal number, not the full double.
inline constexpr double kPi = 3.14159265358979;

// Lays out value by a digit pattern such as "##0.#", "#0. #" or "0.###". Before the point,
// "0" is a required digit (leading zeros pad to their count) and "#" an optional one; the
// integer digits are written where the first of them stands. After the point, "0" is a
// required decimal and "#" an optional one (dropped when it would be a trailing zero).
// Any other character is copied where it stands. The value is rounded to as many decimals
// as the pattern has digit places, halves away from zero, on its decimal form of 14
// significant digits, so floating-point noise does not tip a half (2.25 -> 2.3,
// 1.005 -> 1.01, 49.04999999999995 -> 49.1). A point that ends the text is removed ("##0.#": 12 ->
// "12", but "##0. #": 12 -> "12. "). A negative value that rounds to zero loses its "-". Always "."
// as the decimal point, whatever the process locale; infinities and NaN are written "inf", "-inf"
// and "nan".
std::string FormatPattern(double value, std::string_view pattern);

// A whole number in the 32-bit range in plain digits (5, -3, 0); otherwise laid out by
// "0." and maxDecimals "#" (2.25, 1 -> "2.3"; 3.96, 1 -> "4"). Non-finite as FormatPattern.
std::string FormatDecimals(double value, int maxDecimals);

// Reads the leading number of text: its first "," counts as the point; blanks and tabs
// are skipped; then a sign, digits with one point, an exponent (E, e, D or d); reading
// stops at the first other character ("  7kg" -> 7, "1,2,3" -> 1.2). value is written in
// every case (0 when there is no leading number or it is beyond the double range). False
// when text holds no number, its value is 0 but text is not exactly "0" ("0.0", "00"),
// or the number is beyond the double range ("1e999"). "&H"/"&O" prefixes are not read.
bool ParseTypedNumber(std::string text, double& value);

double DegToRad(double degrees);
double SinDeg(double degrees);
double CosDeg(double degrees);
double TanDeg(double degrees);
double Log10(double x);
// sign(x) * 10^(floor(log10|x|) + 1): 0.33 -> 1, 3.3 -> 10, -0.05 -> -0.1.
double PowerOfTenAbove(double x);

// The program's random source, seeded once at start-up.
class Random {
  public:
    explicit Random(std::uint64_t seed = 1);
    void Seed(std::uint64_t seed);
    // Uniform in [0, 1).
    double Next();

  private:
    std::uint64_t state_;
};

// A whole number from a to b (a <= b), each equally likely.
int RandomInt(Random& random, int a, int b);

// Text editing. Positions count characters from 1; a position past the end leaves s
// unchanged (DeleteChars) or appends (InsertText), one below 1 counts as 1. Searches
// compare exact characters; an empty search text is never found.
std::string DeleteChars(std::string_view s, int position, int count);
std::string InsertText(std::string_view s, std::string_view t, int position);
std::string ReplaceChars(std::string_view s, int position, int count, std::string_view t);
std::string RemoveFirst(std::string_view s, std::string_view a);
std::string ReplaceFirst(std::string_view s, std::string_view a, std::string_view b);
// Replaces every occurrence of a. When b is shorter than a, each replacement is followed by
// a new search from the start (so "aab", "ab" -> "b" gives "b"); otherwise, where that
// could run forever, one left-to-right pass replaces the occurrences of the original text
// ("1,2,3", ",", "." -> "1.2.3"). An empty a returns s unchanged.
std::string ReplaceAll(std::string_view s, std::string_view a, std::string_view b);

// The parts of s around its first "." (the whole text searched, folders included).
struct DotSplit {
    std::string before;
    std::string after;
};
DotSplit SplitAtFirstDot(std::string_view s);

}  // namespace kavo::numbers
