// Catalogue texts with placeholders: "%1", "%2", ... stand for the pieces a caller puts in
// (numbers in the program's own formats, typed texts), so each language orders its words.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "kavo/languages/Language.h"

namespace kavo::languages {

// The pattern with "%1".."%9" replaced by the arguments in order, in one pass: a "%" inside
// an argument stays as it is. A placeholder without an argument, or a "%" not followed by a
// digit 1..9, is kept.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> arguments);

// The same for a text of a language: in Catalan "de" and "del" elide before a number said
// with a vowel first (1 "u", 11 "onze", with any decimals): "d'1 s", "d'11 kg", "de l'1".
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> arguments,
                 Language language);

}  // namespace kavo::languages
