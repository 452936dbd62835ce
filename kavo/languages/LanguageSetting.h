// The words a language is chosen by: the word the program was started with, the word of the
// language file the tools editor reads, and the code the settings file and the worksheet's
// command line write. The texts themselves are in the catalogue.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kavo/languages/Language.h"

namespace kavo::languages {

// The word the program was started with: every argument after the program name joined with
// single blanks, lower-cased (ASCII letters; other characters stay as they are).
std::string CommandLineWord(const std::vector<std::string>& arguments);

// The language a word names, as the tools editor reads it: "cat" is Catalan, "esp" Spanish,
// "engl" and any other word English. Letter case does not count.
Language LanguageOfWord(std::string_view word);

// "es", "ca" or "en": the code of a language in the settings file and after --lang.
std::string_view LanguageCode(Language language);
// The language whose code is exactly code (lower case, no blanks); nullopt for any other text.
std::optional<Language> LanguageOfCode(std::string_view code);

// The text with ASCII letters lower-cased; other characters stay as they are.
std::string Lower(std::string_view text);

}  // namespace kavo::languages
