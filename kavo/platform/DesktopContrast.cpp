/*
 * Recognises high-contrast theme names and runs the desktop query on its own thread.
 */
#include "kavo/platform/DesktopContrast.h"

namespace kavo::platform {

bool NamesHighContrastTheme(const QString& theme) {
    QString plain;
    for (const QChar c : theme) {
        if (c != QLatin1Char('-') && c != QLatin1Char('_') && !c.isSpace()) {
            plain += c;
        }
    }
    return plain.contains(QLatin1String("highcontrast"), Qt::CaseInsensitive);
}

std::future<bool> ReadDesktopContrast(QProcessEnvironment environment) {
    // The task owns its copy of the environment. Keep the returned future: destroying it waits for
    // the task to end.
    return std::async(std::launch::async, [environment = std::move(environment)] {
        return DesktopWantsHighContrast(environment);
    });
}

}  // namespace kavo::platform
