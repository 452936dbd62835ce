#ifndef _WIN32

#include <QProcess>
#include <QStandardPaths>

#include "kavo/platform/DesktopContrast.h"

namespace kavo::platform {

namespace {

// One GNOME setting through gsettings, or an empty text when it cannot be read.
QString GnomeSetting(const QString& gsettings, const QProcessEnvironment& environment,
                     const QString& schema, const QString& key) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(gsettings, {QStringLiteral("get"), schema, key});
    constexpr int kWaitMs = 2000;
    if (!process.waitForFinished(kWaitMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        process.kill();
        process.waitForFinished(kWaitMs);
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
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
