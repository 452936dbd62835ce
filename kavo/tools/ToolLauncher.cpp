/*
 * Starts one entry of the tools table and turns a failure into a message box. RunTool checks the
 * index, then a scoped keeper remembers the current directory while StartInWorkDirectory changes
 * to the tool's folder, builds the command text and hands it to the platform layer. A failure
 * comes back as a text id with a detail.
 */
#include "kavo/tools/ToolLauncher.h"

#include <QDir>
#include <QString>
#include <optional>

#include "kavo/languages/Catalogue.h"
#include "kavo/platform/ToolStart.h"
#include "kavo/tools/ToolCommand.h"
#include "kavo/ui/ControlTable.h"

namespace kavo::tools {

namespace {

using languages::TextId;

// Puts the remembered directory back however the start ends.
class CurrentDirectoryKeeper {
  public:
    CurrentDirectoryKeeper() : saved_(QDir::currentPath()) {}
    ~CurrentDirectoryKeeper() { QDir::setCurrent(saved_); }
    // A copy would set the directory a second time, at the end of its own life.
    CurrentDirectoryKeeper(const CurrentDirectoryKeeper&) = delete;
    CurrentDirectoryKeeper& operator=(const CurrentDirectoryKeeper&) = delete;

  private:
    QString saved_;
};

// The text id picks the message's first line in the user's language; the detail (folder, command
// or reason) goes on the line below.
struct Failure {
    TextId text;
    QString detail;
};

// Starts the tool with its work directory current; the caller restores the directory.
std::optional<Failure> StartInWorkDirectory(const Tool& tool, platform::Desktop& desktop) {
    const std::string command = CommandText(tool);
    const QString commandText = QString::fromUtf8(command);
    const QString workDir = QString::fromUtf8(tool.workDir);
    // An empty work directory leaves the current one in place. If the change fails, nothing is
    // started, so the tool cannot run in the wrong folder.
    if (!workDir.isEmpty() && !QDir::setCurrent(workDir)) {
        return Failure{TextId::ToolWorkDirMissing, workDir};
    }
    const platform::ToolStartOutcome outcome =
        platform::StartTool({QString::fromUtf8(tool.file), QString::fromUtf8(tool.parameters),
                             commandText, IsExecutable(command)},
                            desktop);
    switch (outcome.result) {
        case platform::ToolStartResult::Started:
            return std::nullopt;
        case platform::ToolStartResult::NotStarted:
            return Failure{TextId::ToolStartFailed, commandText};
        case platform::ToolStartResult::DocumentNotOpened:
            return Failure{TextId::ToolDocumentOpenFailed, commandText};
        case platform::ToolStartResult::BatchFileNotWritten:
            return Failure{TextId::ToolBatchWriteFailed, outcome.reason};
    }
    return Failure{TextId::ToolStartFailed, commandText};
}

}  // namespace

bool RunTool(const ToolsTable& table, std::size_t i, platform::Desktop& desktop,
             platform::MessageBoxes& boxes, QWidget* parent, languages::Language language) {
    // Entry 0 is the table's scratch record, so 0 is refused like an index past the count, without
    // a message.
    if (i < 1 || i > table.Count()) {
        return false;
    }
    std::optional<Failure> failure;
    {
        const CurrentDirectoryKeeper keeper;
        failure = StartInWorkDirectory(table.Entry(i), desktop);
    }
    // Shown once the start folder is current again: the box runs the event loop.
    if (failure) {
        boxes.Inform(parent, ui::TextFor(failure->text, language) + "\n" + failure->detail,
                     ui::TextFor(TextId::ProgramName, language));
        return false;
    }
    return true;
}

}  // namespace kavo::tools
