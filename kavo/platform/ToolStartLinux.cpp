#ifndef _WIN32

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include "kavo/platform/ToolStart.h"

namespace kavo::platform {

namespace {

struct ProgramStart {
    QString program;
    QStringList arguments;
};

// The tool's file when it is a program: a file with its execute bit (taken against the
// current directory, which is the work directory by now), else a first word found on PATH.
ProgramStart FindProgram(const QFileInfo& file, const QString& fileText,
                         const QStringList& parameters) {
    if (file.isFile() && file.isExecutable()) {
        return {file.absoluteFilePath(), parameters};
    }
    if (file.exists() || fileText.contains('/')) {
        return {};
    }
    const QStringList words = QProcess::splitCommand(fileText);
    if (words.isEmpty()) {
        return {};
    }
    const QString found = QStandardPaths::findExecutable(words.first());
    if (found.isEmpty()) {
        return {};
    }
    return {found, words.mid(1) + parameters};
}

}  // namespace

ToolStartOutcome StartTool(const ToolToStart& tool, Desktop& desktop) {
    const QString here = QDir::currentPath();
    const QFileInfo file(QDir(here), tool.file);
    const ProgramStart start =
        FindProgram(file, tool.file, QProcess::splitCommand(tool.parameters));
    if (!start.program.isEmpty()) {
        if (!desktop.StartProgram(start.program, start.arguments, here)) {
            return {ToolStartResult::NotStarted, {}};
        }
        return {};
    }
    // A ".exe" or ".bat" named here is a program of another system: nothing can run it.
    if (tool.commandNamesProgram || tool.file.isEmpty()) {
        return {ToolStartResult::NotStarted, {}};
    }
    if (!file.exists() || !desktop.OpenDocument(file.absoluteFilePath())) {
        return {ToolStartResult::DocumentNotOpened, {}};
    }
    return {};
}

}  // namespace kavo::platform

#endif  // _WIN32
