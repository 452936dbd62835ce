// Whether the desktop asks programs for high contrast. Qt 6.4 has no call for it, so it is
// read the way the desktops keep it: on Linux the GTK theme in GTK_THEME, or else GNOME's
// settings (org.gnome.desktop.a11y.interface high-contrast, or a high-contrast gtk-theme),
// read in this process through GSettings, whichever back end the desktop uses; on Windows the
// system's high-contrast mode. main.cpp reads it once, at start-up, beside the application's
// own start.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <future>

namespace kavo::platform {

// A theme name that stands for high contrast: "HighContrast", "HighContrastInverse",
// "high-contrast"... (case, blanks, '-' and '_' aside).
bool NamesHighContrastTheme(const QString& theme);

// The desktop's setting; any setting that cannot be read (no such schema or key on this
// system) counts as off. A GTK_THEME that is set in the environment decides alone, so a run can
// ask for either look whatever the desktop says; GSettings itself follows the process's own
// environment (GSETTINGS_BACKEND, GSETTINGS_SCHEMA_DIR, XDG_CONFIG_HOME...).
bool DesktopWantsHighContrast(const QProcessEnvironment& environment);

// DesktopWantsHighContrast on a thread of its own: the settings back end loads and reads while
// the application connects to the display and builds its window's fonts, instead of before.
// Start it before the QApplication, take the answer before the first window is built.
std::future<bool> ReadDesktopContrast(QProcessEnvironment environment);

}  // namespace kavo::platform
