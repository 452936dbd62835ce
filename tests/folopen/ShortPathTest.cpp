/*
 * Checks the two steps that turn a command line into a short folder path: SplitWords cuts the text
 * into words, and ShortFolderPath joins words and shortens the result. Each step has a table of
 * cases, run through a parameterised fixture whose test names come from the rows. The steps are
 * tested apart, but the words expected from the first split case are the input of the first path
 * case. A separate test builds a long word for the length limit.
 */
#include "folopen/ShortPath.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// The name becomes part of the test's name, so it must be unique in its table and hold just
// letters, digits and underscores.
struct PathCase {
    const char* name;
    std::vector<std::string> words;
    std::string expected;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of PathCase;
// failures then show the row's name.
void PrintTo(const PathCase& row, std::ostream* out) {
    *out << row.name;
}

class ShortFolderPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(ShortFolderPathTest, GivesTheFolderHandedToTheShell) {
    EXPECT_EQ(folopen::ShortFolderPath(GetParam().words), GetParam().expected);
}

// In the first row the joined text loses its blanks and gives C:\ProgramFiles\MyData; ProgramFiles
// has 12 characters, more than eight, and becomes Progra~1, while MyData stays. LETTER.TXT has ten
// and becomes LETTER~1 with no dot left, but A.TXT is short, keeps its dot and is cut away.
INSTANTIATE_TEST_SUITE_P(
    WindowsPaths, ShortFolderPathTest,
    ::testing::Values(
        PathCase{"words_joined_blanks_removed_long_component_shortened",
                 {"C:\\Program", "Files\\My", "Data"},
                 "C:\\Progra~1\\MyData"},
        PathCase{"file_name_with_dot_is_cut_back_to_its_folder", {"C:\\DOCS\\A.TXT"}, "C:\\DOCS\\"},
        PathCase{"long_file_name_loses_its_dot_and_is_kept",
                 {"C:\\DOCS\\LETTER.TXT"},
                 "C:\\DOCS\\LETTER~1"},
        PathCase{"dot_in_a_folder_name_also_cuts", {"C:\\OLD.DIR\\SUB"}, "C:\\OLD.DIR\\"},
        PathCase{"eight_characters_stay_whole", {"C:\\ABCDEFGH\\x"}, "C:\\ABCDEFGH\\x"},
        PathCase{"nine_characters_become_six_and_tilde_one", {"C:\\ABCDEFGHI"}, "C:\\ABCDEF~1"},
        PathCase{"letters_keep_their_case", {"c:\\LongerName"}, "c:\\Longer~1"},
        PathCase{"one_trailing_separator_is_dropped", {"C:\\DIR\\"}, "C:\\DIR"},
        PathCase{"drive_root_loses_its_separator", {"C:\\"}, "C:"},
        PathCase{"leading_double_separator_stays", {"\\\\server\\share"}, "\\\\server\\share"},
        PathCase{"quotes_stay_part_of_the_path", {"\"C:\\DIR\""}, "\"C:\\DIR\""},
        PathCase{"no_words_give_the_empty_text", {}, ""},
        PathCase{"dot_without_any_separator_names_no_folder", {"A.TXT"}, ""},
        PathCase{"component_length_counts_characters_not_bytes",
                 {"C:\\\xC3\xA1\xC3\xA9\xC3\xAD\xC3\xB3\xC3\xBA\xC3\xB1\xC3\xA7\xC3\xBC"},
                 "C:\\\xC3\xA1\xC3\xA9\xC3\xAD\xC3\xB3\xC3\xBA\xC3\xB1\xC3\xA7\xC3\xBC"}),
    [](const ::testing::TestParamInfo<PathCase>& row) { return std::string(row.param.name); });

TEST(ShortFolderPath, JoinedTextKeepsItsFirst255Characters) {
    // The joining blank counts: of a 302-character word only the first 254 characters stay.
    std::string word = "C:";
    for (int i = 0; i < 100; ++i) {
        word += "\\AB";
    }
    // 254 is 2 + 84 * 3, so the cut falls just after a whole \AB, and no half component or
    // trailing separator comes into the result.
    EXPECT_EQ(folopen::ShortFolderPath({word}), word.substr(0, 254));
    EXPECT_EQ(folopen::ShortFolderPath({word, "more"}), word.substr(0, 254));
}

struct SplitCase {
    const char* name;
    std::string commandLine;
    std::vector<std::string> expected;
};

void PrintTo(const SplitCase& row, std::ostream* out) {
    *out << row.name;
}

class SplitWordsTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitWordsTest, SplitsAtBlanksAndControlCharacters) {
    EXPECT_EQ(folopen::SplitWords(GetParam().commandLine), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, SplitWordsTest,
    ::testing::Values(SplitCase{"blanks_and_tabs_separate_words",
                                " C:\\Program Files\\My\tData ",
                                {"C:\\Program", "Files\\My", "Data"}},
                      SplitCase{"quotes_do_not_group", "\"C:\\My Dir\"", {"\"C:\\My", "Dir\""}},
                      SplitCase{"empty_line_has_no_words", "  \r\n", {}}),
    [](const ::testing::TestParamInfo<SplitCase>& row) { return std::string(row.param.name); });

}  // namespace
