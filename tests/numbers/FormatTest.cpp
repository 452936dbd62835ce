/*
 * Runs two tables of numbers through the formatters and compares the exact text, one test per row.
 * The first table drives FormatPattern, where the pattern decides which digits are optional; the
 * second drives FormatDecimals, which takes only a maximum count of decimals. Both expect halves
 * to go away from zero as a person reads the decimal number, even when the stored double lies
 * slightly below the half. Both also share the infinity constant and print a row by its name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "kavo/numbers/Numbers.h"

namespace kavo::numbers {
namespace {

struct PatternCase {
    // Becomes part of the test's name, so GoogleTest needs it unique within the table and made of
    // letters, digits and underscores.
    const char* name;
    double value;
    const char* pattern;
    // A std::string and not a literal, because the 1e300 row builds its 301 characters at run
    // time.
    std::string expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the row
// type; without it a failing row would be shown as raw bytes.
void PrintTo(const PatternCase& row, std::ostream* out) {
    *out << row.name;
}

class FormatPatternTest : public testing::TestWithParam<PatternCase> {};

TEST_P(FormatPatternTest, LaysOutTheValue) {
    const PatternCase& c = GetParam();
    EXPECT_EQ(FormatPattern(c.value, c.pattern), c.expected);
}

constexpr double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Patterns, FormatPatternTest,
    testing::Values(
        PatternCase{"whole_number_drops_the_lone_point", 3, "##0.#", "3"},
        PatternCase{"rounds_to_one_decimal", 12.46, "##0.#", "12.5"},
        PatternCase{"small_value_rounds_to_zero", 0.04, "##0.#", "0"},
        PatternCase{"negative_half_rounds_away_from_zero", -0.25, "#0.#", "-0.3"},
        PatternCase{"three_decimals", 1234.5678, "#0.###", "1234.568"},
        PatternCase{"trailing_zero_decimals_are_dropped", 3.43035, "#0.###", "3.43"},
        PatternCase{"no_point_in_pattern", 7, "#0", "7"},
        PatternCase{"required_digit_before_point", 0.4, "#0", "0"},
        PatternCase{"half_rounds_up_to_one", 0.5, "#0", "1"},
        PatternCase{"exact_binary_half_rounds_away", 2.25, "0.#", "2.3"},
        PatternCase{"decimal_half_below_its_double", 2.675, "0.##", "2.68"},
        PatternCase{"another_decimal_half", 1.005, "#0.##", "1.01"},
        PatternCase{"noise_below_a_half_does_not_tip_it", 98.1 * SinDeg(30), "##0.#", "49.1"},
        PatternCase{"noise_on_a_decimal_half", 7.05, "#0.#", "7.1"},
        PatternCase{"fifteen_exact_digits_are_kept", 123456789012345.0, "#0", "123456789012345"},
        PatternCase{"sixteen_exact_digits_are_kept", 1234567890123456.0, "#0", "1234567890123456"},
        PatternCase{"exact_half_beyond_fourteen_digits_rounds_away", 12345678901234.5, "#0",
                    "12345678901235"},
        PatternCase{"negative_exact_half_beyond_fourteen_digits", -12345678901234.5, "#0",
                    "-12345678901235"},
        PatternCase{"exact_decimals_of_a_long_value_are_kept", 1234567890123.25, "#0.##",
                    "1234567890123.25"},
        PatternCase{"sum_noise_does_not_show", 0.1 + 0.2, "0.###", "0.3"},
        PatternCase{"carry_into_a_new_digit", 99.96, "##0.#", "100"},
        PatternCase{"blank_after_point_with_decimal", 12.5, "##0. #", "12. 5"},
        PatternCase{"blank_after_point_without_decimal", 12, "##0. #", "12. "},
        PatternCase{"short_blank_pattern", 45, "#0. #", "45. "},
        PatternCase{"required_decimals_keep_zeros", 1.5, "0.00", "1.50"},
        PatternCase{"leading_zero_padding", 7, "000", "007"},
        PatternCase{"negative_rounding_to_zero_loses_sign", -0.04, "#0.#", "0"},
        PatternCase{"negative_zero", -0.0, "#0.#", "0"},
        PatternCase{"smallest_subnormal", 5e-324, "0.###", "0"},
        PatternCase{"huge_value_in_full", 1e300, "##0.#", "1" + std::string(300, '0')},
        PatternCase{"beyond_the_integer_range", 1e21, "#0", "1000000000000000000000"},
        PatternCase{"infinity", kInf, "##0.#", "inf"},
        PatternCase{"negative_infinity", -kInf, "##0.#", "-inf"},
        PatternCase{"not_a_number", std::nan(""), "#0.###", "nan"},
        PatternCase{"literal_characters_are_copied", 3.5, "x#0.# s", "x3.5 s"},
        PatternCase{"empty_pattern_writes_the_integer", 12.7, "", "13"}),
    [](const auto& row) { return std::string(row.param.name); });

struct DecimalsCase {
    const char* name;
    double value;
    // An upper limit, not a fixed width: 0.5 with 2 gives "0.5". A negative count acts as zero, so
    // 2.6 with -4 gives "3".
    int decimals;
    const char* expected;
};

void PrintTo(const DecimalsCase& row, std::ostream* out) {
    *out << row.name;
}

class FormatDecimalsTest : public testing::TestWithParam<DecimalsCase> {};

TEST_P(FormatDecimalsTest, WritesAtMostNDecimals) {
    const DecimalsCase& c = GetParam();
    EXPECT_EQ(FormatDecimals(c.value, c.decimals), c.expected);
}

// Rounding comes before the point is dropped: 3.96 at one decimal becomes 4.0 and is written "4",
// and 0.04 becomes "0". The 3e9 row is above the 32-bit integer range, so a whole number may not
// pass through an int on its way to text.
INSTANTIATE_TEST_SUITE_P(Decimals, FormatDecimalsTest,
                         testing::Values(DecimalsCase{"whole_number_plain", 4, 1, "4"},
                                         DecimalsCase{"negative_whole_number", -3, 1, "-3"},
                                         DecimalsCase{"zero", 0, 1, "0"},
                                         DecimalsCase{"negative_with_decimal", -2.5, 1, "-2.5"},
                                         DecimalsCase{"rounds_then_drops_the_point", 0.04, 1, "0"},
                                         DecimalsCase{"half_rounds_away_from_zero", 2.25, 1, "2.3"},
                                         DecimalsCase{"rounds_up_to_a_whole_number", 3.96, 1, "4"},
                                         DecimalsCase{"no_trailing_zero", 0.5, 2, "0.5"},
                                         DecimalsCase{"two_decimals", 3.43035, 2, "3.43"},
                                         DecimalsCase{"whole_beyond_32_bits", 3e9, 1, "3000000000"},
                                         DecimalsCase{"negative_count_means_none", 2.6, -4, "3"},
                                         DecimalsCase{"infinity", kInf, 1, "inf"}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace kavo::numbers
