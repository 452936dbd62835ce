/*
 * Writes messages to stderr in place of windows, and decides from the environment whether a run
 * needs that.
 */
#include "kavo/platform/ConsoleMessageBoxes.h"

#include <QByteArray>
#include <QString>
#include <cstdio>

namespace kavo::platform {

void ConsoleMessageBoxes::Inform(QWidget*, const QString& text, const QString& title) {
    const QByteArray line = (title + QLatin1String(": ") + text + QLatin1Char('\n')).toLocal8Bit();
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
}

bool MessagesGoToConsole() {
    if (qEnvironmentVariable("KAVO_MESSAGES_TO_STDERR") == QLatin1String("1")) {
        return true;
    }
#ifdef _WIN32
    return false;
#else
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    // An unset platform counts as needing a display, because Qt then picks one itself; "offscreen"
    // does not, so boxes stay with Qt.
    const bool needsDisplayServer = platform.isEmpty() ||
                                    platform.startsWith(QLatin1String("xcb")) ||
                                    platform.startsWith(QLatin1String("wayland"));
    if (!needsDisplayServer) {
        return false;
    }
    // Either variable alone keeps the windows; one that is set but empty counts as absent.
    return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#endif
}

}  // namespace kavo::platform
