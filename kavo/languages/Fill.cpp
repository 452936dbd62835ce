/*
 * Copies a pattern into a new string from left to right, putting arguments in place of their
 * placeholders. Both forms of Fill share one loop, and Catalan turns on elision, which rewrites
 * the end of the text copied so far.
 */
#include "kavo/languages/Fill.h"

#include <cstddef>

namespace kavo::languages {

namespace {

// Bytes with the high bit set count as letters, so a UTF-8 accented letter is not taken for a word
// boundary.
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c & 0x80) != 0;
}

// Compares only the leading digits: "1.5" and "11,2" pass, while "12", "110" and "-1" do not.
bool SaidWithAVowel(std::string_view number) {
    std::size_t digits = 0;
    while (digits < number.size() && number[digits] >= '0' && number[digits] <= '9') {
        ++digits;
    }
    const std::string_view whole = number.substr(0, digits);
    return whole == "1" || whole == "11";
}

// The byte before the word must not be a letter, so "grande " does not end with the word "de ".
bool EndsWithWord(const std::string& out, std::string_view word) {
    return out.size() >= word.size() &&
           out.compare(out.size() - word.size(), word.size(), word) == 0 &&
           (out.size() == word.size() || !IsLetter(out[out.size() - word.size() - 1]));
}

// "de " becomes "d'", "De " "D'" and "del " "de l'" before the number.
void ElideBefore(std::string& out, std::string_view number) {
    if (!SaidWithAVowel(number)) {
        return;
    }
    if (EndsWithWord(out, "de ") || EndsWithWord(out, "De ")) {
        out.replace(out.size() - 2, 2, "'");
    } else if (EndsWithWord(out, "del ")) {
        out.replace(out.size() - 2, 2, " l'");
    }
}

std::string FillIn(std::string_view pattern, std::initializer_list<std::string_view> arguments,
                   bool elide) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const auto index = static_cast<std::size_t>(pattern[i + 1] - '1');
            // With too few arguments the "%" falls through to be copied, and the next turn copies
            // its digit.
            if (index < arguments.size()) {
                const std::string_view argument = *(arguments.begin() + index);
                if (elide) {
                    ElideBefore(out, argument);
                }
                out += argument;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

}  // namespace

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> arguments) {
    return FillIn(pattern, arguments, false);
}

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> arguments,
                 Language language) {
    return FillIn(pattern, arguments, language == Language::Catalan);
}

}  // namespace kavo::languages
