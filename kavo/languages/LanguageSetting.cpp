/*
 * Maps between Language values and the texts that name them; codes must match exactly, while words
 * are lower-cased first and fall back to English.
 */
#include "kavo/languages/LanguageSetting.h"

namespace kavo::languages {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

std::string_view LanguageCode(Language language) {
    switch (language) {
        case Language::English:
            return "en";
        case Language::Catalan:
            return "ca";
        case Language::Spanish:
            break;
    }
    return "es";
}

// Compares against LanguageCode itself, so both directions agree; a language missing from this
// list would not be recognised.
std::optional<Language> LanguageOfCode(std::string_view code) {
    for (const Language language : {Language::Spanish, Language::Catalan, Language::English}) {
        if (code == LanguageCode(language)) {
            return language;
        }
    }
    return std::nullopt;
}

std::string CommandLineWord(const std::vector<std::string>& arguments) {
    std::string joined;
    for (const auto& argument : arguments) {
        // The blank depends on the text so far: an empty first argument adds none, but "cat" and
        // then an empty one give "cat ", which LanguageOfWord reads as English.
        if (!joined.empty()) {
            joined += ' ';
        }
        joined += argument;
    }
    return Lower(joined);
}

Language LanguageOfWord(std::string_view word) {
    const std::string lower = Lower(word);
    if (lower == "cat") {
        return Language::Catalan;
    }
    if (lower == "esp") {
        return Language::Spanish;
    }
    return Language::English;  // "engl" and every other word
}

}  // namespace kavo::languages
