/*
 * Turns a raw command line or a typed base name into a source and output name pair. Splitting
 * yields plain words with the quotes removed; the name builders then work on those words or on the
 * typed text. Folder separators of both styles are recognised, so that dots in folder names are
 * not taken for extensions.
 */
#include "picvert/CommandLine.h"

namespace picvert {
namespace {

// The cast keeps bytes from 0x80 up from turning negative where char is signed; they would then
// count as blanks and split non-ASCII names.
bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

std::size_t FileNameStart(std::string_view name) {
    const std::size_t slash = name.find_last_of("/\\");
    return slash == std::string_view::npos ? 0 : slash + 1;
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view raw) {
    std::vector<std::string> words;
    std::size_t i = 0;
    for (;;) {
        for (;;) {
            while (i < raw.size() && IsBlank(raw[i])) {
                ++i;
            }
            if (i + 1 < raw.size() && raw[i] == '"' && raw[i + 1] == '"') {
                i += 2;
            } else {
                break;
            }
        }
        if (i >= raw.size()) {
            return words;
        }
        std::string word;
        bool quoted = false;
        // A quote toggles the state anywhere in a word, so a"b c"d gives ab cd; an unclosed quote
        // runs to the end of the text.
        while (i < raw.size() && (quoted || !IsBlank(raw[i]))) {
            if (raw[i] == '"') {
                quoted = !quoted;
            } else {
                word += raw[i];
            }
            ++i;
        }
        words.push_back(std::move(word));
    }
}

FileNames NamesFromArguments(const std::vector<std::string>& arguments) {
    if (arguments.size() >= 2) {
        return {arguments[0], arguments[1]};
    }
    // An empty list makes at() throw std::out_of_range.
    const std::string& name = arguments.at(0);
    const std::size_t start = FileNameStart(name);
    const std::size_t dot = name.find('.', start);
    if (dot == std::string::npos) {
        return {name + ".bmp", name + ".jpg"};
    }
    return {name, name.substr(0, dot) + ".jpg"};
}

FileNames NamesFromTypedBase(const std::string& base) {
    return {base + ".bmp", base + ".jpg"};
}

std::string ExtensionOf(std::string_view name) {
    const std::size_t start = FileNameStart(name);
    // The search covers the whole name, so a dot before start belongs to a folder: a.b/c has its
    // dot at 1 and start at 4, giving no extension.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot < start) {
        return {};
    }
    return std::string(name.substr(dot + 1));
}

}  // namespace picvert
