// The main window's tool entries ITool(1..12), filled from "Tools.rel".
#pragma once

#include <array>
#include <filesystem>

#include "kavo/languages/Language.h"
#include "kavo/platform/MessageBoxes.h"
#include "kavo/tools/ToolsFile.h"

class QAction;
class QWidget;

namespace kavo::tools {

// entries[i - 1] is ITool(i).
using ToolEntries = std::array<QAction*, kMenuEntries>;

// Loads the table and sets the entries: tool i's title on ITool(i), shown; the rest hidden.
// When there is no file the entries stay as they are; a file that cannot be read (not a
// regular file, too large, no permission) hides them all and says why. A table with more tools than
// entries shows "No Form" (title "Kavo"; in Spanish, the main window's language by default)
// after setting the twelve. True when every tool has its entry.
bool BuildToolsMenu(ToolsTable& table, const ToolEntries& entries, platform::MessageBoxes& boxes,
                    QWidget* parent, const std::filesystem::path& file = kToolsFileName,
                    languages::Language language = languages::Language::Spanish);

}  // namespace kavo::tools
