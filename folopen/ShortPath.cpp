/*
 * Turns the words of a Windows command line into the folder path for the shell. SplitWords cuts
 * the raw text into words. ShortFolderPath then runs them through the local helpers: join and cap,
 * drop blanks, shorten components, drop a file name. The helpers keep no state, and each works on
 * the previous one's result, so their order decides the outcome.
 */
#include "folopen/ShortPath.h"

#include <algorithm>

namespace folopen {

namespace {

constexpr char kSeparator = '\\';
constexpr std::string_view kShortTail = "~1";
constexpr std::size_t kLongestKeptComponent = 8;
constexpr std::size_t kShortHeadChars = 6;

// UTF-8 continuation bytes have 10 as their top two bits; counting the other bytes counts
// characters.
bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U;
}

std::size_t CharCount(std::string_view s) {
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return !IsContinuationByte(c); }));
}

// The first n characters of s (a character being a lead byte and its continuation bytes).
std::string_view FirstChars(std::string_view s, std::size_t n) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (!IsContinuationByte(s[i])) {
            if (seen == n) {
                // i is at the lead byte of character n + 1, so the cut never splits a character.
                return s.substr(0, i);
            }
            ++seen;
        }
    }
    return s;
}

std::string WithoutBlanks(std::string_view s) {
    std::string kept;
    std::copy_if(s.begin(), s.end(), std::back_inserter(kept), [](char c) { return c != ' '; });
    return kept;
}

std::string JoinWords(const std::vector<std::string>& words) {
    std::string joined;
    for (const std::string& word : words) {
        joined += ' ';
        joined += word;
        // The cap counts the blanks put before the words, the first included, although they are
        // removed later. FirstChars returns a view into joined, hence the copy before assigning.
        joined = std::string(FirstChars(joined, kMaxPathChars));
    }
    return joined;
}

std::string ShortComponents(std::string_view text) {
    std::string result;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t cut = rest.find(kSeparator);
        std::string_view component = rest;
        if (cut == std::string_view::npos) {
            rest = {};
        } else {
            component = rest.substr(0, cut);
            rest = rest.substr(cut + 1);
        }
        // "ProgramFiles" has 12 characters and becomes "Progra~1"; "MyData" has 6 and stays.
        if (CharCount(component) > kLongestKeptComponent) {
            result += FirstChars(component, kShortHeadChars);
            result += kShortTail;
        } else {
            result += component;
        }
        if (!rest.empty()) {
            result += kSeparator;
        }
    }
    return result;
}

std::string WithoutFileName(std::string text) {
    if (text.find('.') == std::string::npos) {
        return text;
    }
    const std::size_t lastSeparator = text.rfind(kSeparator);
    if (lastSeparator == std::string::npos) {
        return {};
    }
    // Keeps the separator: in "C:\DOCS\A.TXT" the last one is at index 7, so 8 characters remain.
    text.resize(lastSeparator + 1);
    return text;
}

}  // namespace

std::vector<std::string> SplitWords(std::string_view commandLine) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : commandLine) {
        // Without the cast, UTF-8 bytes above 127 would be negative where char is signed and would
        // split words.
        if (static_cast<unsigned char>(c) <= ' ') {
            if (!word.empty()) {
                words.push_back(word);
                word.clear();
            }
        } else {
            word += c;
        }
    }
    if (!word.empty()) {
        words.push_back(word);
    }
    return words;
}

std::string ShortFolderPath(const std::vector<std::string>& words) {
    return WithoutFileName(ShortComponents(WithoutBlanks(JoinWords(words))));
}

}  // namespace folopen
