/*
 * Feeds typed texts to ParseTypedNumber and checks both its answer and the value it leaves behind.
 * Blanks and tabs are skipped, the first comma counts as the point, and reading stops at the first
 * character that cannot continue the number. A refused text must still set the value to 0.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "kavo/numbers/Numbers.h"

namespace kavo::numbers {
namespace {

struct ParseCase {
    const char* name;
    std::string text;
    // Zero is accepted only as the exact text "0"; "00", "0.0", "-0" and " 0" are refused although
    // they leave the same value.
    bool accepted;
    double value;
};

void PrintTo(const ParseCase& row, std::ostream* out) {
    *out << row.name;
}

class ParseTypedNumberTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseTypedNumberTest, ReadsTheLeadingNumber) {
    const ParseCase& c = GetParam();
    double value = -12345;  // must be overwritten in every case
    EXPECT_EQ(ParseTypedNumber(c.text, value), c.accepted);
    // Allows a few units in the last place, since a result such as 1.2 need not be the nearest
    // double.
    EXPECT_DOUBLE_EQ(value, c.value);
}

// In "1,2,3" the second comma ends the number at 1.2, and "25d-1" is 25 times 0.1, or 2.5. The
// range applies to the final value: "0.000001e310" is 1e-6 times 1e310, so 1e304 is accepted
// although the exponent alone exceeds a double. Overflow and underflow are both refused with 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseTypedNumberTest,
    testing::Values(
        ParseCase{"comma_as_point", "2,5", true, 2.5}, ParseCase{"point", "2.5", true, 2.5},
        ParseCase{"leading_blanks_and_a_unit", "  7kg", true, 7},
        ParseCase{"blanks_and_tabs_inside", "\t1 2", true, 12},
        ParseCase{"only_the_first_comma_counts", "1,2,3", true, 1.2},
        ParseCase{"second_point_stops_reading", "1.2.3", true, 1.2},
        ParseCase{"negative", "-3", true, -3}, ParseCase{"blank_after_sign", "- 3", true, -3},
        ParseCase{"plus_sign", "+4", true, 4}, ParseCase{"point_first", ".5", true, 0.5},
        ParseCase{"point_last", "5.", true, 5}, ParseCase{"exponent", "1E3", true, 1000},
        ParseCase{"d_exponent_with_sign", "25d-1", true, 2.5},
        ParseCase{"exponent_without_digits_is_ignored", "2e", true, 2},
        ParseCase{"largest_range", "1e308", true, 1e308}, ParseCase{"lone_zero", "0", true, 0},
        ParseCase{"letters", "abc", false, 0}, ParseCase{"empty", "", false, 0},
        ParseCase{"lone_sign", "-", false, 0}, ParseCase{"zero_with_decimal", "0.0", false, 0},
        ParseCase{"double_zero", "00", false, 0}, ParseCase{"zero_with_comma", "0,0", false, 0},
        ParseCase{"zero_with_blank", " 0", false, 0}, ParseCase{"negative_zero", "-0", false, 0},
        ParseCase{"hex_prefix_not_read", "&H10", false, 0},
        ParseCase{"beyond_the_double_range", "1e999", false, 0},
        ParseCase{"negative_beyond_the_range", "-1e999", false, 0},
        ParseCase{"many_digits_beyond_the_range", std::string(400, '9'), false, 0},
        ParseCase{"underflow_reads_as_zero", "1e-999", false, 0},
        ParseCase{"long_fraction_then_huge_exponent", "0.000001e310", true, 1e304}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace kavo::numbers
