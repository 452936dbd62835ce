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

// Lays out value by a digit pattern such as "##0.#", "#0. #" or "0.###" (see Numbers.cpp);
// always writes "." as the decimal point, whatever the process locale.
std::string FormatPattern(double value, std::string_view pattern);

// A whole number in plain digits; otherwise at most maxDecimals decimals, trailing zeros
// and a lone point dropped.
std::string FormatDecimals(double value, int maxDecimals);

// Reads the leading number of text ("," or "." as decimal point). value is written in
// every case (0 when there is no leading number). False when text holds no number, or
// its value is 0 but text is not exactly "0", or the value is beyond the double range.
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

std::string DeleteChars(std::string_view s, int position, int count);
std::string InsertText(std::string_view s, std::string_view t, int position);
std::string ReplaceChars(std::string_view s, int position, int count, std::string_view t);
std::string RemoveFirst(std::string_view s, std::string_view a);
std::string ReplaceFirst(std::string_view s, std::string_view a, std::string_view b);
// Replaces every occurrence, scanning left to right; an empty a returns s unchanged.
std::string ReplaceAll(std::string_view s, std::string_view a, std::string_view b);

struct DotSplit {
    std::string before;
    std::string after;
};
DotSplit SplitAtFirstDot(std::string_view s);

}  // namespace kavo::numbers
