// Starting a tool of the tools menu: the part that differs between systems. The caller has
// made the tool's work directory current and shows the messages.
#pragma once

#include <QString>

#include "kavo/platform/Desktop.h"

namespace kavo::platform {

struct ToolToStart {
    QString file;        // the tool's file as typed
    QString parameters;  // its parameters as typed
    QString command;     // the command text the user sees: work directory, file, parameters
    // The command text names a ".exe", ".com" or ".bat" somewhere.
    bool commandNamesProgram = false;
};

enum class ToolStartResult { Started, NotStarted, DocumentNotOpened, BatchFileNotWritten };

struct ToolStartOutcome {
    ToolStartResult result = ToolStartResult::Started;
    QString reason;  // why "temp.bat" could not be written, in the system's words
};

// Starts the tool from the current directory and does not wait for it.
// On Windows a program starts by its command line, anything else through a one-line
// "temp.bat" in the current directory. Elsewhere a file with its execute bit, or a first word
// found on PATH, starts as a program with the parameters as its arguments; any other file that
// exists goes to the desktop as a document.
ToolStartOutcome StartTool(const ToolToStart& tool, Desktop& desktop);

}  // namespace kavo::platform
