#include "kavo/platform/Volumes.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>

namespace kavo::platform {

QStringList MountedVolumes() {
    // The system's root is always there to browse, even where the mount table does not show
    // it (a chroot lists only the mounts made inside it).
    QStringList roots{QDir::rootPath()};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid()) {
            roots << QDir::cleanPath(
                QDir(QDir::fromNativeSeparators(volume.rootPath())).absolutePath());
        }
    }
    roots.removeDuplicates();
    std::sort(roots.begin(), roots.end(), [](const QString& a, const QString& b) {
        const bool aRoot = a == QDir::rootPath();
        const bool bRoot = b == QDir::rootPath();
        if (aRoot != bRoot) {
            return aRoot;
        }
        return a.compare(b, kPathCase) < 0;
    });
    return roots;
}

bool CanListFolder(const QString& path) {
    const QFileInfo info(path);
#ifdef _WIN32
    // A Windows folder has no execute bit: reading it is enough to list it.
    return info.isDir() && QDir(path).isReadable();
#else
    return info.isDir() && info.isReadable() && info.isExecutable();
#endif
}

}  // namespace kavo::platform
