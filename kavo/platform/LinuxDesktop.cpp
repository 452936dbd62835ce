/*
 * Starts programs through QProcess or StartProcess and hands folders and documents to xdg-open.
 * OpenFolder, OpenDocument and an EditText with no editor configured meet in RunOpener, which
 * waits up to openerWait_ so that an early failure can be reported. With a wait of zero or less it
 * reports only whether the opener started.
 */
#ifndef _WIN32

#include "kavo/platform/LinuxDesktop.h"

#include "kavo/platform/StartedProcess.h"

#include <spawn.h>
#include <sys/wait.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <cerrno>
#include <thread>

extern char** environ;

namespace kavo::platform {

namespace {

const QString kOpener = QStringLiteral("xdg-open");
constexpr std::chrono::milliseconds kPollInterval{20};

// A relative path that starts with "-" would be read as an option by xdg-open or an editor.
QString AsPathArgument(const QString& path) {
    // "-notes.txt" becomes "./-notes.txt"; an absolute path starts with "/" and passes unchanged.
    return path.startsWith(QLatin1Char('-')) ? QLatin1String("./") + path : path;
}

}  // namespace

LinuxDesktop::LinuxDesktop(std::chrono::milliseconds openerWait) : openerWait_(openerWait) {}

bool LinuxDesktop::StartProgram(const QString& program, const QStringList& arguments,
                                const QString& workDir) {
    if (program.isEmpty()) {
        return false;
    }
    return QProcess::startDetached(program, arguments, workDir);
}

std::unique_ptr<StartedProgram> LinuxDesktop::StartStoppableProgram(const QString& program,
                                                                    const QStringList& arguments) {
    return StartProcess(program, arguments);
}

bool LinuxDesktop::OpenFolder(const QString& path) {
    return RunOpener(path);
}

bool LinuxDesktop::OpenDocument(const QString& path) {
    return RunOpener(path);
}

bool LinuxDesktop::EditText(const QString& path) {
    // Split with quotes respected, so the variable may hold arguments: "vi -R" runs vi with -R and
    // then the path. Unset or blank gives an empty list.
    QStringList command = QProcess::splitCommand(qEnvironmentVariable("KAVO_EDITOR"));
    if (command.isEmpty()) {
        return RunOpener(path);
    }
    const QString program = command.takeFirst();
    command << AsPathArgument(path);
    return QProcess::startDetached(program, command);
}

bool LinuxDesktop::RunOpener(const QString& path) {
    const QString argument = AsPathArgument(path);
    if (openerWait_ <= std::chrono::milliseconds::zero()) {
        return QProcess::startDetached(kOpener, {argument});
    }

    // Spawned by hand: a QProcess would kill an opener that outlives the wait.
    QByteArray program = QFile::encodeName(kOpener);
    // Named arrays keep the writable pointers in argv valid throughout the spawn call.
    QByteArray encodedPath = QFile::encodeName(argument);
    char* argv[] = {program.data(), encodedPath.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.constData(), nullptr, nullptr, argv, environ) != 0) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + openerWait_;
    for (;;) {
        int status = 0;
        // WNOHANG makes this return 0 while the opener runs, so the loop can watch the deadline;
        // once it has ended, the call also reaps it.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            // An opener killed by a signal counts as failed, like a non-zero exit code.
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        if (done < 0 && errno != EINTR) {
            return true;  // reaped elsewhere: no verdict to report
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            // Still running at the deadline counts as success, and the opener is left to run on.
            return true;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

}  // namespace kavo::platform

#endif  // _WIN32
