/*
 * Looks for an executable beside the running one before searching PATH, so a copy in the program's
 * own folder wins over one installed elsewhere.
 */
#include "kavo/platform/Companions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kavo::platform {

QString FindCompanion(const QString& name) {
    if (name.isEmpty()) {
        return {};
    }
    QString fileName = name;
#ifdef _WIN32
    if (!fileName.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) {
        fileName += QLatin1String(".exe");
    }
#endif
    // applicationDirPath needs the application object; without one only PATH is searched.
    if (QCoreApplication::instance() != nullptr) {
        const QFileInfo beside(QDir(QCoreApplication::applicationDirPath()).filePath(fileName));
        if (beside.isFile() && beside.isExecutable()) {
            return beside.absoluteFilePath();
        }
    }
    // Takes the bare name, since findExecutable tries the executable suffixes itself on Windows;
    // it returns an empty string when nothing matches.
    return QStandardPaths::findExecutable(name);
}

}  // namespace kavo::platform
