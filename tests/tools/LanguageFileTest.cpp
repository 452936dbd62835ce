/*
 * Checks how the tools language is picked from command-line words or, without any, from the first
 * line of a language file, with Spanish handed in as the starting value. Each table row gives the
 * words, the file's bytes or no file, and the expected result. The one parameterised test body
 * writes the file into a folder of its own, asks for the choice and removes the folder.
 */
#include "kavo/tools/LanguageFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>

#include "kavo/languages/LanguageSetting.h"

namespace fs = std::filesystem;
using kavo::languages::Language;

namespace {

struct SelectionCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* fileBytes;  // nullptr: no language file
    Language expected;
    bool noLanguageGiven;
};

void PrintTo(const SelectionCase& row, std::ostream* out) {
    *out << row.name;
}

class LanguageSelection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(LanguageSelection, FromCommandLineOrLanguageFile) {
    const SelectionCase& c = GetParam();
    const fs::path dir =
        fs::temp_directory_path() / ("kavo-lng-" + std::to_string(::getpid()) + "-" + c.name);
    fs::create_directories(dir);
    const fs::path file = dir / kavo::tools::kLanguageFileName;
    if (c.fileBytes != nullptr) {
        // The unnamed stream is closed at the end of this statement, so the bytes are written out
        // before the selection reads them; binary mode keeps CR LF as given.
        std::ofstream(file, std::ios::binary) << c.fileBytes;
    }
    const auto choice = kavo::tools::SelectToolsLanguage(
        Language::Spanish, kavo::languages::CommandLineWord(c.arguments), file);
    EXPECT_EQ(choice.language, c.expected);
    EXPECT_EQ(choice.noLanguageGiven, c.noLanguageGiven);
    fs::remove_all(dir);
}

// The engl row also has a file saying cat, so it shows that a word wins over the file. A trailing
// blank counts: "cat " gives English, not Catalan, while an empty first line names nothing even
// with cat below it.
INSTANTIATE_TEST_SUITE_P(
    Words, LanguageSelection,
    ::testing::Values(
        SelectionCase{
            "argument_CAT_in_capitals_is_Catalan", {"CAT"}, nullptr, Language::Catalan, false},
        SelectionCase{"argument_Esp_is_Spanish", {"Esp"}, nullptr, Language::Spanish, false},
        SelectionCase{"argument_engl_is_English", {"engl"}, "cat\r\n", Language::English, false},
        SelectionCase{"two_words_are_English", {"cat", "esp"}, nullptr, Language::English, false},
        SelectionCase{"abbreviation_en_is_English", {"en"}, nullptr, Language::English, false},
        SelectionCase{"no_word_no_file_keeps_Spanish", {}, nullptr, Language::Spanish, true},
        SelectionCase{"file_CAT_is_Catalan", {}, "CAT\r\nesp\r\n", Language::Catalan, false},
        SelectionCase{"file_with_LF_only", {}, "engl\n", Language::English, false},
        SelectionCase{"file_cat_and_a_blank_is_English", {}, "cat \r\n", Language::English, false},
        SelectionCase{
            "file_with_empty_first_line_names_none", {}, "\r\ncat\r\n", Language::Spanish, true},
        SelectionCase{"empty_file_names_none", {}, "", Language::Spanish, true}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
