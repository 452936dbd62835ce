/*
 * Checks the text editing functions, each on small inputs written out in full. Positions start at
 * 1 and count UTF-8 characters, not bytes, and positions or counts outside the text are clamped or
 * do nothing. A row holds a closure instead of arguments, so functions with different signatures
 * fit in one table and one test body runs them all.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "kavo/numbers/Numbers.h"

namespace kavo::numbers {
namespace {

// Every text operation, by name, on one table: the operation is run on the row's input.
struct TextCase {
    const char* name;
    // Called in the test body and not while the table is built, so a failure is reported under its
    // own row.
    std::function<std::string()> run;
    std::string expected;
};

// Prints the row's name, as a std::function has no readable form of its own.
void PrintTo(const TextCase& row, std::ostream* out) {
    *out << row.name;
}

class TextOpsTest : public testing::TestWithParam<TextCase> {};

TEST_P(TextOpsTest, EditsByCharacterPositions) {
    EXPECT_EQ(GetParam().run(), GetParam().expected);
}

// Takes its arguments by value and moves them into the row; it also lets a lambda convert to
// std::function at the call.
TextCase Row(const char* name, std::function<std::string()> run, std::string expected) {
    return {name, std::move(run), std::move(expected)};
}

// DeleteChars("abcde", 5, 3) finds only "e" from position 5 and gives "abcd"; InsertText at 0 acts
// as at 1, and at 9 it appends. Two stray 0x80 bytes count as one character, so deleting one
// leaves "z". ReplaceAll searches the edited text again: "aab" becomes "ab", then "b", and "abab"
// goes through "baab" and "baba" to "bbaa". When the replacement holds the search text that would
// never end, so "a,b" is expected to stop at "a,,b". An empty search text changes nothing.
// SplitAtFirstDot drops the dot and cuts even inside a folder name.
INSTANTIATE_TEST_SUITE_P(
    Operations, TextOpsTest,
    testing::Values(
        Row(
            "delete_inside", [] { return DeleteChars("abcde", 2, 2); }, "ade"),
        Row(
            "delete_count_cut_at_the_end", [] { return DeleteChars("abcde", 5, 3); }, "abcd"),
        Row(
            "delete_past_the_end", [] { return DeleteChars("abcde", 6, 1); }, "abcde"),
        Row(
            "delete_first", [] { return DeleteChars("abcde", 1, 1); }, "bcde"),
        Row(
            "delete_nothing_at_the_last", [] { return DeleteChars("abcde", 5, 0); }, "abcde"),
        Row(
            "delete_multibyte_character", [] { return DeleteChars("áéí", 2, 1); }, "áí"),
        Row(
            "delete_malformed_keeps_sequences_whole", [] { return DeleteChars("\x80\x80z", 1, 1); },
            "z"),
        Row(
            "insert_at_start", [] { return InsertText("abc", "X", 1); }, "Xabc"),
        Row(
            "insert_at_end", [] { return InsertText("abc", "X", 4); }, "abcX"),
        Row(
            "insert_far_past_the_end", [] { return InsertText("abc", "X", 9); }, "abcX"),
        Row(
            "insert_into_empty", [] { return InsertText("", "X", 3); }, "X"),
        Row(
            "insert_before_position_zero", [] { return InsertText("abc", "X", 0); }, "Xabc"),
        Row(
            "insert_between_multibyte", [] { return InsertText("áé", "·", 2); }, "á·é"),
        Row(
            "replace_chars_updates_case_code", [] { return ReplaceChars("11", 2, 1, "0"); }, "10"),
        Row(
            "replace_chars_first_digit", [] { return ReplaceChars("10", 1, 1, "0"); }, "00"),
        Row(
            "remove_first", [] { return RemoveFirst("a,b,c", ","); }, "ab,c"),
        Row(
            "remove_missing", [] { return RemoveFirst("abc", "x"); }, "abc"),
        Row(
            "remove_empty_search", [] { return RemoveFirst("abc", ""); }, "abc"),
        Row(
            "replace_first", [] { return ReplaceFirst("1,2,3", ",", "."); }, "1.2,3"),
        Row(
            "replace_first_whole_text", [] { return ReplaceFirst("ab", "ab", "x"); }, "x"),
        Row(
            "replace_first_empty_search", [] { return ReplaceFirst("abc", "", "x"); }, "abc"),
        Row(
            "replace_all", [] { return ReplaceAll("1,2,3", ",", "."); }, "1.2.3"),
        Row(
            "replace_all_empty_search", [] { return ReplaceAll("abc", "", "x"); }, "abc"),
        Row(
            "replace_all_replacement_holds_search", [] { return ReplaceAll("a,b", ",", ",,"); },
            "a,,b"),
        Row(
            "replace_all_restarts_on_new_occurrence", [] { return ReplaceAll("aab", "ab", "b"); },
            "b"),
        Row(
            "replace_all_restarts_with_an_equally_long_replacement",
            [] { return ReplaceAll("abab", "ab", "ba"); }, "bbaa"),
        Row(
            "replace_all_restarts_with_a_longer_replacement",
            [] { return ReplaceAll("aab", "ab", "bba"); }, "bbbbaa"),
        Row(
            "replace_all_multibyte", [] { return ReplaceAll("ñaña", "ñ", "n"); }, "nana"),
        Row(
            "split_before", [] { return SplitAtFirstDot("caso.1.txt").before; }, "caso"),
        Row(
            "split_after", [] { return SplitAtFirstDot("caso.1.txt").after; }, "1.txt"),
        Row(
            "split_without_dot_before", [] { return SplitAtFirstDot("caso").before; }, "caso"),
        Row(
            "split_without_dot_after", [] { return SplitAtFirstDot("caso").after; }, ""),
        Row(
            "split_dot_in_a_folder_name", [] { return SplitAtFirstDot("/home/a.b/c.txt").before; },
            "/home/a")),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace kavo::numbers
