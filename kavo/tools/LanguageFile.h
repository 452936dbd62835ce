// The tools editor's language: from the word the program was started with, else from the
// language file "Lng.txt" in the current directory.
#pragma once

#include <filesystem>
#include <string_view>

#include "kavo/languages/Language.h"

namespace kavo::tools {

// The language file, looked up in the current directory.
inline constexpr std::string_view kLanguageFileName = "Lng.txt";

struct LanguageChoice {
    languages::Language language;
    bool noLanguageGiven;
};

// Chooses the language the way the tools editor does when it opens: the command-line word,
// else the first line of the language file (Windows-1252, CR LF or LF), each read by
// languages::LanguageOfWord. Without a word and without a language file, or with an empty
// first line, the language stays `current` and noLanguageGiven is true.
LanguageChoice SelectToolsLanguage(languages::Language current, std::string_view commandLineWord,
                                   const std::filesystem::path& languageFile);

}  // namespace kavo::tools
