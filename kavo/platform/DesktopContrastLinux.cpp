#ifndef _WIN32

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArrayList>
#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include "kavo/platform/DesktopContrast.h"

namespace kavo::platform {

namespace {

constexpr std::chrono::milliseconds kWait{2000};

// Waits for the child to end, no later than the deadline; false when it has not ended by then.
bool Reaped(pid_t pid, std::chrono::steady_clock::time_point deadline, int& status) {
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            return true;
        }
        if (done < 0 && errno != EINTR) {
            return false;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// One GNOME setting through gsettings, or an empty text when it cannot be read. Started with
// posix_spawn and read through a pipe, not QProcess: it runs on a thread of its own while the
// application starts, where Qt's process machinery has no event loop to lean on.
QString GnomeSetting(const QString& gsettings, const QProcessEnvironment& environment,
                     const QString& schema, const QString& key) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        return {};
    }
    const QByteArray program = QFile::encodeName(gsettings);
    const QByteArray get("get");
    const QByteArray schemaBytes = schema.toUtf8();
    const QByteArray keyBytes = key.toUtf8();
    char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(get.constData()),
                    const_cast<char*>(schemaBytes.constData()),
                    const_cast<char*>(keyBytes.constData()), nullptr};
    QByteArrayList variables;
    for (const QString& variable : environment.toStringList()) {
        variables.append(variable.toLocal8Bit());
    }
    std::vector<char*> envp;
    for (QByteArray& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned =
        ::posix_spawn(&pid, program.constData(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return {};
    }

    const auto deadline = std::chrono::steady_clock::now() + kWait;
    QByteArray answer;
    bool ended = false;
    while (!ended) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        pollfd ready{out[0], POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR) {
            continue;
        }
        if (polled <= 0) {
            break;
        }
        char buffer[256];
        const ssize_t got = ::read(out[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            ended = true;
        } else {
            answer.append(buffer, static_cast<qsizetype>(got));
        }
    }
    ::close(out[0]);
    int status = 0;
    if (!ended || !Reaped(pid, deadline, status)) {
        ::kill(pid, SIGKILL);
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return {};
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return {};
    }
    return QString::fromUtf8(answer).trimmed();
}

}  // namespace

bool DesktopWantsHighContrast(const QProcessEnvironment& environment) {
    if (environment.contains(QStringLiteral("GTK_THEME"))) {
        return NamesHighContrastTheme(environment.value(QStringLiteral("GTK_THEME")));
    }
    const QString gsettings = QStandardPaths::findExecutable(
        QStringLiteral("gsettings"),
        environment.value(QStringLiteral("PATH")).split(QLatin1Char(':'), Qt::SkipEmptyParts));
    if (gsettings.isEmpty()) {
        return false;
    }
    if (GnomeSetting(gsettings, environment, QStringLiteral("org.gnome.desktop.a11y.interface"),
                     QStringLiteral("high-contrast")) == QLatin1String("true")) {
        return true;
    }
    return NamesHighContrastTheme(GnomeSetting(gsettings, environment,
                                               QStringLiteral("org.gnome.desktop.interface"),
                                               QStringLiteral("gtk-theme")));
}

}  // namespace kavo::platform

#endif
