#include "kavo/tools/LanguageFile.h"

#include "kavo/languages/LanguageSetting.h"
#include "kavo/textfile/TextFile.h"

namespace kavo::tools {

LanguageChoice SelectToolsLanguage(languages::Language current, std::string_view commandLineWord,
                                   const std::filesystem::path& languageFile) {
    if (!commandLineWord.empty()) {
        return {languages::LanguageOfWord(commandLineWord), false};
    }
    // Only a regular file of a sensible size is read: a FIFO or a device in its place must
    // not hold up the editor. Missing, empty or unreadable, it names no language.
    const textfile::FileLines read = textfile::ReadTextLines(languageFile);
    if (!read.Ok() || read.lines.empty() || read.lines.front().empty()) {
        return {current, true};
    }
    return {languages::LanguageOfWord(read.lines.front()), false};
}

}  // namespace kavo::tools
