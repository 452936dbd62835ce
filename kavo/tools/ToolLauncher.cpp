#include "kavo/tools/ToolLauncher.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <optional>

#include "kavo/textfile/TextFile.h"
#include "kavo/tools/ToolCommand.h"
#include "kavo/tools/ToolsMessages.h"

namespace kavo::tools {

namespace {

// Puts the remembered directory back however the start ends.
class CurrentDirectoryKeeper {
  public:
    CurrentDirectoryKeeper() : saved_(QDir::currentPath()) {}
    ~CurrentDirectoryKeeper() { QDir::setCurrent(saved_); }
    CurrentDirectoryKeeper(const CurrentDirectoryKeeper&) = delete;
    CurrentDirectoryKeeper& operator=(const CurrentDirectoryKeeper&) = delete;

  private:
    QString saved_;
};

struct Failure {
    std::string_view text;
    QString detail;
};

#ifndef _WIN32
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
#endif

// Starts the tool with its work directory current; the caller restores the directory.
std::optional<Failure> StartTool(const Tool& tool, platform::Desktop& desktop) {
    const std::string command = CommandText(tool);
    const QString workDir = QString::fromUtf8(tool.workDir);
    if (!workDir.isEmpty() && !QDir::setCurrent(workDir)) {
        return Failure{messages::kWorkDirMissing, workDir};
    }
    const QString here = QDir::currentPath();

#ifdef _WIN32
    // Programs start by their command line; documents through a one-line batch file.
    if (IsExecutable(command)) {
        const QStringList words = QProcess::splitCommand(QString::fromUtf8(command));
        if (words.isEmpty() || !desktop.startProgram(words.first(), words.mid(1), here)) {
            return Failure{messages::kToolStartFailed, QString::fromUtf8(command)};
        }
        return std::nullopt;
    }
    const auto written =
        textfile::ReplaceFile("temp.bat", textfile::Utf8ToCp1252(command) + "\r\n");
    if (!written.ok) {
        return Failure{messages::kBatchWriteFailed, QString::fromUtf8(written.error)};
    }
    if (!desktop.startProgram(QDir(here).absoluteFilePath("temp.bat"), {}, here)) {
        return Failure{messages::kToolStartFailed, QString::fromUtf8(command)};
    }
    return std::nullopt;
#else
    const QString fileText = QString::fromUtf8(tool.file);
    const QFileInfo file(QDir(here), fileText);
    const ProgramStart start =
        FindProgram(file, fileText, QProcess::splitCommand(QString::fromUtf8(tool.parameters)));
    if (!start.program.isEmpty()) {
        if (!desktop.startProgram(start.program, start.arguments, here)) {
            return Failure{messages::kToolStartFailed, QString::fromUtf8(command)};
        }
        return std::nullopt;
    }
    // A ".exe" or ".bat" named here is a program of another system: nothing can run it.
    if (IsExecutable(command) || fileText.isEmpty()) {
        return Failure{messages::kToolStartFailed, QString::fromUtf8(command)};
    }
    if (!file.exists() || !desktop.openDocument(file.absoluteFilePath())) {
        return Failure{messages::kDocumentOpenFailed, QString::fromUtf8(command)};
    }
    return std::nullopt;
#endif
}

}  // namespace

bool RunTool(const ToolsTable& table, std::size_t i, platform::Desktop& desktop,
             platform::MessageBoxes& boxes, QWidget* parent) {
    if (i < 1 || i > table.count()) {
        return false;
    }
    std::optional<Failure> failure;
    {
        const CurrentDirectoryKeeper keeper;
        failure = StartTool(table.entry(i), desktop);
    }
    // Shown once the start folder is current again: the box runs the event loop.
    if (failure) {
        boxes.inform(parent, QString::fromUtf8(failure->text) + "\n" + failure->detail,
                     QString::fromUtf8(messages::kProgramTitle));
        return false;
    }
    return true;
}

}  // namespace kavo::tools
