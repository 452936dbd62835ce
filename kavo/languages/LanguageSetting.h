// The words a language is chosen by: the word the program was started with, and the word of
// the language file the tools editor reads. The texts themselves are in the catalogue.
#pragma once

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

}  // namespace kavo::languages
