#include "kavo/languages/LanguageSetting.h"

namespace kavo::languages {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

}  // namespace

std::string CommandLineWord(const std::vector<std::string>& arguments) {
    std::string joined;
    for (const auto& argument : arguments) {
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
