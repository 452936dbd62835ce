// The command text of a tool start: what the user sees as the tool's command line and
// what decides whether it is started as a program.
#pragma once

#include <string>
#include <string_view>

#include "kavo/files/PathRules.h"
#include "kavo/tools/ToolsFile.h"

namespace kavo::tools {

// True when the lower-cased text contains ".exe", ".com" or ".bat" anywhere, folder and
// parameters included.
bool IsExecutable(std::string_view commandText);

// File, one blank and the parameters, without trailing blanks; with a work directory,
// the work directory and the separator go in front.
std::string CommandText(const Tool& tool, char separator = files::kNativeSeparator);

}  // namespace kavo::tools
