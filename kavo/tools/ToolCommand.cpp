/*
 * Joins a tool's fields into one command text and searches such a text, ignoring case, for the
 * endings that mark a program.
 */
#include "kavo/tools/ToolCommand.h"

#include <array>

#include "kavo/languages/LanguageSetting.h"

namespace kavo::tools {

bool IsExecutable(std::string_view commandText) {
    const std::string lower = languages::Lower(commandText);
    constexpr std::array<std::string_view, 3> kEndings = {".exe", ".com", ".bat"};
    for (const std::string_view ending : kEndings) {
        if (lower.find(ending) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string CommandText(const Tool& tool, char separator) {
    std::string command = tool.file + " " + tool.parameters;
    const std::size_t end = command.find_last_not_of(' ');
    // Without parameters "a.exe " loses its last blank; with both fields empty only a blank is
    // left and the text becomes empty.
    command.erase(end == std::string::npos ? 0 : end + 1);
    if (!tool.workDir.empty()) {
        command = tool.workDir + separator + command;
    }
    return command;
}

}  // namespace kavo::tools
