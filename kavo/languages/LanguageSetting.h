// The program's language setting as the tools editor chooses it: from the word the program
// was started with, else from the language file. The texts themselves are in the catalogue.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "kavo/languages/Language.h"

namespace kavo::languages {

// The language file, looked up in the current directory.
inline constexpr std::string_view kLanguageFileName = "Lng.txt";

struct LanguageChoice {
    Language language;
    bool noLanguageGiven;
};

// The word the program was started with: every argument after the program name joined with
// single blanks, lower-cased (ASCII letters; other characters stay as they are).
std::string CommandLineWord(const std::vector<std::string>& arguments);

// Chooses the language the way the tools editor does when it opens: the command-line word,
// else the first line of the language file (Windows-1252, CR LF or LF), lower-cased.
// "cat" is Catalan, "esp" Spanish, "engl" English, any other word English. Without a word and
// without a language file, or with an empty first line, the language stays `current` and
// noLanguageGiven is true.
LanguageChoice SelectToolsLanguage(Language current, std::string_view commandLineWord,
                                   const std::filesystem::path& languageFile);

}  // namespace kavo::languages
