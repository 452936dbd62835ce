// Splitting a raw command line, and the file names each argument form gives.
#include <gtest/gtest.h>

#include <ostream>

#include "picvert/CommandLine.h"

namespace picvert {
namespace {

// Table-driven checks of how a raw command line is cut into words, and how those words become a
// source and an output file name. Two tables feed two parameterised suites, one test per row, and
// a row's name becomes the end of its test's name. Names must therefore be unique within a table
// and hold just letters, digits and underscores. The plain tests at the end need no table and
// cover the helpers that take a single string.
struct SplitCase {
    const char* name;
    const char* raw;
    std::vector<std::string> words;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of the row type;
// without it a failure would show the row as raw bytes.
void PrintTo(const SplitCase& row, std::ostream* out) {
    *out << row.name;
}

// The \x01 literal ends before the c because a hex escape takes every hex digit after it: "\x01c"
// would be the single character 0x1C.
const SplitCase kSplits[] = {
    {"empty", "", {}},
    {"only_blanks", " \t \r\n", {}},
    {"two_words", "picvert fig", {"picvert", "fig"}},
    {"control_characters_separate",
     "a\tb\x01"
     "c",
     {"a", "b", "c"}},
    {"quoted_blank_stays_in_word", "picvert \"my figs\\fig one\"", {"picvert", "my figs\\fig one"}},
    {"quotes_in_mid_word_are_dropped", "C:\\\"Program Files\"\\fig", {"C:\\Program Files\\fig"}},
    {"unquoted_blank_splits", "picvert my figs\\fig", {"picvert", "my", "figs\\fig"}},
    {"empty_quotes_between_words_skipped", "a \"\" b", {"a", "b"}},
    {"empty_quotes_at_word_start_skipped", "\"\"abc", {"abc"}},
    {"empty_quotes_inside_word_vanish", "ab\"\"c", {"abc"}},
    {"unclosed_quote_runs_to_end", "a \"b c", {"a", "b c"}},
    {"no_escapes", "a\\\"b c\"", {"a\\b c"}},
};

// The suites carry the functions' names, so the tests call them qualified.
class SplitCommandLine : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLine, GivesTheWords) {
    EXPECT_EQ(picvert::SplitCommandLine(GetParam().raw), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(Lines, SplitCommandLine, ::testing::ValuesIn(kSplits),
                         [](const auto& row) { return std::string(row.param.name); });

struct NamesCase {
    const char* name;
    std::vector<std::string> arguments;
    FileNames names;
};

void PrintTo(const NamesCase& row, std::ostream* out) {
    *out << row.name;
}

// A lone argument whose file name has a dot is the source as it stands, while the output is cut at
// the first dot. Dots before the last slash or backslash do not count, so dir.v2/fig still gets
// .bmp.
const NamesCase kNames[] = {
    {"base_without_dot", {"fig"}, {"fig.bmp", "fig.jpg"}},
    {"name_with_extension", {"fig.bmp"}, {"fig.bmp", "fig.jpg"}},
    {"cut_at_first_dot", {"fig.old.bmp"}, {"fig.old.bmp", "fig.jpg"}},
    {"dot_in_parent_folder", {"../figs/fig.bmp"}, {"../figs/fig.bmp", "../figs/fig.jpg"}},
    {"dot_in_folder_base_has_none", {"dir.v2/fig"}, {"dir.v2/fig.bmp", "dir.v2/fig.jpg"}},
    {"backslash_folder_with_dot", {"C:\\A.B\\fig"}, {"C:\\A.B\\fig.bmp", "C:\\A.B\\fig.jpg"}},
    {"backslash_folder_and_extension",
     {"C:\\A.B\\fig.x.bmp"},
     {"C:\\A.B\\fig.x.bmp", "C:\\A.B\\fig.jpg"}},
    {"blank_in_folder", {"my figs/fig one"}, {"my figs/fig one.bmp", "my figs/fig one.jpg"}},
    {"two_arguments_unchanged", {"a.jpg", "out.bmp"}, {"a.jpg", "out.bmp"}},
    {"third_argument_ignored", {"a", "b", "c"}, {"a", "b"}},
};

class NamesFromArguments : public ::testing::TestWithParam<NamesCase> {};

TEST_P(NamesFromArguments, GivesSourceAndOutput) {
    EXPECT_EQ(picvert::NamesFromArguments(GetParam().arguments), GetParam().names);
}

INSTANTIATE_TEST_SUITE_P(Arguments, NamesFromArguments, ::testing::ValuesIn(kNames),
                         [](const auto& row) { return std::string(row.param.name); });

// Unlike a lone argument, a typed base is neither cut at a dot nor trimmed of blanks.
TEST(NamesFromTypedBase, AppendsBothExtensionsAsTyped) {
    EXPECT_EQ(NamesFromTypedBase("fig.bmp"), (FileNames{"fig.bmp.bmp", "fig.bmp.jpg"}));
    EXPECT_EQ(NamesFromTypedBase(" a b "), (FileNames{" a b .bmp", " a b .jpg"}));
}

// The case is kept, and a closing dot gives the same empty result as no dot.
TEST(ExtensionOf, LooksOnlyAtTheFileName) {
    EXPECT_EQ(ExtensionOf("FIG.BMP"), "BMP");
    EXPECT_EQ(ExtensionOf("a.b.jpeg"), "jpeg");
    EXPECT_EQ(ExtensionOf("dir.x/file"), "");
    EXPECT_EQ(ExtensionOf("C:\\dir.x\\file"), "");
    EXPECT_EQ(ExtensionOf("file."), "");
}

}  // namespace
}  // namespace picvert
