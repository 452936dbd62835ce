/*
 * Carries out desktop requests with Win32 calls. Programs, the text editor included, go through
 * StartProgram, which builds one quoted command line for CreateProcessW; folders and documents go
 * through ShellOpen. Stoppable programs are handed to StartProcess instead, since StartProgram
 * keeps no handle.
 */
#ifdef _WIN32

#include "kavo/platform/WindowsDesktop.h"

#include "kavo/platform/StartedProcess.h"

#include <shellapi.h>
#include <windows.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <string>

namespace kavo::platform {

namespace {

const QString kEditor = QStringLiteral("notepad.exe");

// Quotes one argument so that the usual command-line parsing gives it back unchanged:
// backslashes are doubled only where they precede a quote.
QString QuoteArgument(const QString& argument) {
    // An empty argument must still become a pair of quotes, or it would vanish from the command
    // line and shift those after it.
    if (!argument.isEmpty() && !argument.contains(QRegularExpression(QStringLiteral("[\\s\"]")))) {
        return argument;
    }
    QString quoted = QStringLiteral("\"");
    int backslashes = 0;
    for (const QChar c : argument) {
        if (c == QLatin1Char('\\')) {
            ++backslashes;
            continue;
        }
        if (c == QLatin1Char('"')) {
            // One backslash before a quote becomes three: two stand for the original and the third
            // escapes the quote.
            quoted += QString(backslashes * 2 + 1, QLatin1Char('\\'));
        } else {
            quoted += QString(backslashes, QLatin1Char('\\'));
        }
        backslashes = 0;
        quoted += c;
    }
    quoted += QString(backslashes * 2, QLatin1Char('\\'));
    quoted += QLatin1Char('"');
    return quoted;
}

}  // namespace

WindowsDesktop::WindowsDesktop(std::chrono::milliseconds) {}

bool WindowsDesktop::StartProgram(const QString& program, const QStringList& arguments,
                                  const QString& workDir) {
    if (program.isEmpty()) {
        return false;
    }
    QString commandLine = QuoteArgument(QDir::toNativeSeparators(program));
    for (const QString& argument : arguments) {
        commandLine += QLatin1Char(' ') + QuoteArgument(argument);
    }
    // CreateProcessW may write into the command line; a console program gets its own console.
    std::wstring buffer = commandLine.toStdWString();
    const std::wstring folder = QDir::toNativeSeparators(workDir).toStdWString();

    // With no application name passed, the system takes the program from the first token of the
    // command line, which is why the program is quoted too.
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    const BOOL started =
        CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr,
                       workDir.isEmpty() ? nullptr : folder.c_str(), &startup, &process);
    if (!started) {
        return false;
    }
    // Closing the handles does not end the program. True means that the process was created, not
    // that it finished or succeeded.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

std::unique_ptr<StartedProgram> WindowsDesktop::StartStoppableProgram(
    const QString& program, const QStringList& arguments) {
    return StartProcess(program, arguments);
}

bool WindowsDesktop::OpenFolder(const QString& path) {
    return ShellOpen(path);
}

bool WindowsDesktop::OpenDocument(const QString& path) {
    return ShellOpen(path);
}

bool WindowsDesktop::EditText(const QString& path) {
    QStringList command = QProcess::splitCommand(qEnvironmentVariable("KAVO_EDITOR"));
    if (command.isEmpty()) {
        command << kEditor;
    }
    // The variable may hold arguments as well as a program; the file goes last, after them.
    const QString program = command.takeFirst();
    command << QDir::toNativeSeparators(path);
    return StartProgram(program, command);
}

bool WindowsDesktop::ShellOpen(const QString& path) {
    const std::wstring file = QDir::toNativeSeparators(path).toStdWString();
    const HINSTANCE result =
        ShellExecuteW(nullptr, L"open", file.c_str(), L"", nullptr, SW_SHOWNORMAL);
    // Results of 32 or less are the shell's error codes.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace kavo::platform

#endif  // _WIN32
