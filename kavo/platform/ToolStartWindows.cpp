/*
 * Runs a tool in the current directory by one of two routes: a command that names a program is
 * split and started directly, while any other command becomes a batch file there that is started
 * in its place.
 */
#ifdef _WIN32

#include <QDir>
#include <QProcess>
#include <QStringList>

#include "kavo/platform/ToolStart.h"
#include "kavo/textfile/TextFile.h"

namespace kavo::platform {

ToolStartOutcome StartTool(const ToolToStart& tool, Desktop& desktop) {
    const QString here = QDir::currentPath();
    // Programs start by their command line; documents through a one-line batch file.
    if (tool.commandNamesProgram) {
        // The first word is the program and the rest its arguments; a blank command gives no words
        // and counts as not started.
        const QStringList words = QProcess::splitCommand(tool.command);
        if (words.isEmpty() || !desktop.StartProgram(words.first(), words.mid(1), here)) {
            return {ToolStartResult::NotStarted, {}};
        }
        return {};
    }
    const auto written = textfile::ReplaceFile(
        "temp.bat", textfile::Utf8ToCp1252(tool.command.toStdString()) + "\r\n");
    if (!written.ok) {
        return {ToolStartResult::BatchFileNotWritten, QString::fromUtf8(written.error)};
    }
    if (!desktop.StartProgram(QDir(here).absoluteFilePath("temp.bat"), {}, here)) {
        return {ToolStartResult::NotStarted, {}};
    }
    return {};
}

}  // namespace kavo::platform

#endif  // _WIN32
