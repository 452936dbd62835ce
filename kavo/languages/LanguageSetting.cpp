#include "kavo/languages/LanguageSetting.h"

#include <system_error>

#include "kavo/textfile/TextFile.h"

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

Language Match(std::string_view word) {
    if (word == "cat") {
        return Language::Catalan;
    }
    if (word == "esp") {
        return Language::Spanish;
    }
    return Language::English;  // "engl" and every other word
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

LanguageChoice SelectToolsLanguage(Language current, std::string_view commandLineWord,
                                   const std::filesystem::path& languageFile) {
    if (!commandLineWord.empty()) {
        return {Match(commandLineWord), false};
    }
    std::error_code error;
    if (!std::filesystem::exists(languageFile, error)) {
        return {current, true};
    }
    const auto lines = textfile::ReadLines(languageFile);
    // An empty or unreadable file names no language: it counts as none given.
    if (!lines || lines->empty() || lines->front().empty()) {
        return {current, true};
    }
    return {Match(Lower(lines->front())), false};
}

}  // namespace kavo::languages
