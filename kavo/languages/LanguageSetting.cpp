#include "kavo/languages/LanguageSetting.h"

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
    // Only a regular file of a sensible size is read: a FIFO or a device in its place must
    // not hold up the editor. Missing, empty or unreadable, it names no language.
    const textfile::FileLines read = textfile::ReadTextLines(languageFile);
    if (!read.ok() || read.lines.empty() || read.lines.front().empty()) {
        return {current, true};
    }
    return {Match(Lower(read.lines.front())), false};
}

}  // namespace kavo::languages
