/*
 * Finds one key in the bytes of an INI file and rewrites it there without disturbing the other
 * lines. The parser and the rewriter walk the same lines with the same tests for headers and keys,
 * so a line that one counts as the choice is a line the other replaces. Writing reads the file
 * first, edits the bytes in memory and hands the whole text to the safe writer. The helpers return
 * views into the caller's bytes, which must outlive them.
 */
#include "kavo/shell/InterfaceLanguageSetting.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "kavo/files/SafeFile.h"
#include "kavo/languages/LanguageSetting.h"
#include "kavo/textfile/TextFile.h"

namespace kavo::shell {

namespace {

using languages::Language;

// The group and key names are compared exactly, case included: "language=ca" is not found,
// although the case of the value does not matter.
constexpr std::string_view kGroup = "Interface";
constexpr std::string_view kKey = "Language";

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r";
    const std::size_t first = text.find_first_not_of(kBlanks);
    // Blank text needs its own way out: substr with npos as its start would throw
    // std::out_of_range.
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// One line of the file without its line end, and whether it ended in CR LF.
struct Line {
    std::string_view text;
    bool crlf = false;
    bool ended = false;  // a line end followed it
};

// "a\r\nb" gives "a" with crlf and ended set, then "b" with neither. A final line end adds no
// empty line after it, and empty bytes give no lines.
std::vector<Line> LinesOf(std::string_view bytes) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        Line line;
        line.ended = end != std::string_view::npos;
        if (!line.ended) {
            end = bytes.size();
        }
        line.text = bytes.substr(start, end - start);
        // A CR at the very end of the file, with no LF after it, stays in the text and so is
        // written back as it was; Trimmed drops it when the line is parsed.
        if (line.ended && !line.text.empty() && line.text.back() == '\r') {
            line.text.remove_suffix(1);
            line.crlf = true;
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The group a header line opens, or nullopt for any other line.
std::optional<std::string_view> GroupOf(std::string_view line) {
    const std::string_view text = Trimmed(line);
    // The size test comes first because front() and back() are undefined on an empty view. "[]"
    // passes and opens a group with an empty name, which ends [Interface].
    if (text.size() < 2 || text.front() != '[' || text.back() != ']') {
        return std::nullopt;
    }
    return Trimmed(text.substr(1, text.size() - 2));
}

// The value of a "Language = word" line, or nullopt for any other line.
std::optional<std::string_view> LanguageValueOf(std::string_view line) {
    // The key is everything before the first equals sign, so the commented-out line ";
    // Language=ca" has the key "; Language" and does not match.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || Trimmed(line.substr(0, equals)) != kKey) {
        return std::nullopt;
    }
    std::string_view value = Trimmed(line.substr(equals + 1));
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

std::string KeyLine(Language language) {
    return std::string(kKey) + "=" + std::string(InterfaceLanguageCode(language));
}

}  // namespace

std::string_view InterfaceLanguageCode(Language language) {
    return languages::LanguageCode(language);
}

std::optional<Language> InterfaceLanguageFromCode(std::string_view code) {
    return languages::LanguageOfCode(languages::Lower(Trimmed(code)));
}

std::optional<Language> ParseInterfaceLanguage(std::string_view settings) {
    std::optional<std::string_view> value;
    bool inGroup = false;
    for (const Line& line : LinesOf(settings)) {
        if (const auto group = GroupOf(line.text)) {
            inGroup = *group == kGroup;
        } else if (inGroup) {
            if (const auto found = LanguageValueOf(line.text)) {
                // A later line replaces an earlier one before the word is looked up: "ca" followed
                // by an unknown word gives nullopt, not Catalan.
                value = found;
            }
        }
    }
    return value ? InterfaceLanguageFromCode(*value) : std::nullopt;
}

std::string WithInterfaceLanguage(std::string_view settings, Language language) {
    const std::string keyLine = KeyLine(language);
    // Each line with its own line end, as it was.
    std::vector<std::string> out;
    bool inGroup = false;
    bool written = false;
    std::optional<std::size_t> firstHeader;
    for (const Line& line : LinesOf(settings)) {
        const std::string_view end = line.crlf ? "\r\n" : line.ended ? "\n" : "";
        if (const auto group = GroupOf(line.text)) {
            inGroup = *group == kGroup;
            if (inGroup && !firstHeader) {
                // Every line adds exactly one entry to out, so its size before the header is
                // pushed is the header's own index.
                firstHeader = out.size();
            }
        } else if (inGroup && LanguageValueOf(line.text)) {
            // The new line takes over the old line end. A last line without one gets "\n":
            // "Language=es" at the end of the file becomes "Language=ca\n".
            out.push_back(keyLine + std::string(end.empty() ? "\n" : end));
            written = true;
            continue;
        }
        out.push_back(std::string(line.text) + std::string(end));
    }
    if (!written) {
        // The last line gets its line end before anything follows it.
        if (!out.empty() && out.back().back() != '\n') {
            out.back() += '\n';
        }
        if (firstHeader) {
            // Goes directly below the header, ahead of the group's other keys. The header may have
            // been the file's last line, which is why its line end was completed first.
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(*firstHeader + 1), keyLine + "\n");
        } else {
            // A blank line sets the group off from what comes before; empty settings give just
            // "[Interface]\nLanguage=ca\n".
            if (!out.empty()) {
                out.emplace_back("\n");
            }
            out.push_back("[" + std::string(kGroup) + "]\n");
            out.push_back(keyLine + "\n");
        }
    }
    std::string bytes;
    for (const std::string& line : out) {
        bytes += line;
    }
    return bytes;
}

std::filesystem::path UserSettingsFile() {
    std::filesystem::path config;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative folder is not a setting of the user's, as the desktop's rules have it.
    if (xdg != nullptr && xdg[0] == '/') {
        config = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] == '\0') {
            // Without a usable HOME the home folder comes from the user's entry in the password
            // database.
            const passwd* entry = ::getpwuid(::getuid());
            home = entry != nullptr ? entry->pw_dir : nullptr;
        }
        if (home == nullptr || home[0] == '\0') {
            // The empty path is a value of its own: ReadInterfaceLanguage answers it with Spanish
            // and no error, WriteInterfaceLanguage with ENOENT.
            return {};
        }
        config = std::filesystem::path(home) / ".config";
    }
    return config / "Kavo" / "kavo.conf";
}

KeptInterfaceLanguage ReadInterfaceLanguage(const std::filesystem::path& file) {
    if (file.empty()) {
        return {};
    }
    const textfile::FileBytes read = textfile::ReadRegularFile(file);
    if (!read.Ok()) {
        // A file that does not exist is the normal state before the first choice is kept, so
        // ENOENT is reported as 0.
        return {Language::Spanish, read.error == ENOENT ? 0 : read.error};
    }
    return {ParseInterfaceLanguage(read.bytes).value_or(Language::Spanish), 0};
}

KeptInterfaceLanguage ReadInterfaceLanguage() {
    return ReadInterfaceLanguage(UserSettingsFile());
}

int WriteInterfaceLanguage(const std::filesystem::path& file, Language language) {
    if (file.empty()) {
        return ENOENT;
    }
    std::error_code made;
    std::filesystem::create_directories(file.parent_path(), made);
    // A folder that already exists is no error. A failure is turned into an errno value, or EIO
    // when it has no generic equivalent.
    if (made) {
        const std::error_condition condition = made.default_error_condition();
        return condition.category() == std::generic_category() ? condition.value() : EIO;
    }
    // The other settings in the file are kept; one that cannot be read is not written over.
    const textfile::FileBytes read = textfile::ReadRegularFile(file);
    if (!read.Ok() && read.error != ENOENT) {
        return read.error;
    }
    return files::WriteWholeFile(file, WithInterfaceLanguage(read.bytes, language),
                                 files::SafeFileOptions{files::OtherFileKinds::Refuse})
        .error;
}

int WriteInterfaceLanguage(Language language) {
    return WriteInterfaceLanguage(UserSettingsFile(), language);
}

}  // namespace kavo::shell
