#include "kavo/tools/ToolCommand.h"

#include <array>

namespace kavo::tools {

bool IsExecutable(std::string_view commandText) {
    std::string lower(commandText);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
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
    command.erase(end == std::string::npos ? 0 : end + 1);
    if (!tool.workDir.empty()) {
        command = tool.workDir + separator + command;
    }
    return command;
}

}  // namespace kavo::tools
