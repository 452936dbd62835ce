// Starting a tool of the tools menu: a program directly, any other file through the desktop.
#pragma once

#include <cstddef>

#include "kavo/languages/Language.h"
#include "kavo/platform/Desktop.h"
#include "kavo/platform/MessageBoxes.h"
#include "kavo/tools/ToolsFile.h"

class QWidget;

namespace kavo::tools {

// Starts tool i (1..count) of the table, not waiting for it. The tool's work directory is
// the current directory during the start; the current directory is the same afterwards in
// every case. A failure shows a message (title "Kavo") in the language and returns false.
bool RunTool(const ToolsTable& table, std::size_t i, platform::Desktop& desktop,
             platform::MessageBoxes& boxes, QWidget* parent,
             languages::Language language = languages::Language::Spanish);

}  // namespace kavo::tools
