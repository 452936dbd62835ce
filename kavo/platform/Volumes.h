// The drives of the file browser and the rules it compares folders by. Windows lists its
// drive letters; other systems list their mounted volumes.
#pragma once

#include <QString>
#include <QStringList>
#include <Qt>

#include "kavo/files/PathRules.h"

namespace kavo::platform {

inline constexpr Qt::CaseSensitivity kPathCase =
    files::kPathsIgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;

// The roots of the mounted volumes in Qt's form ("/" separators), each once: the system's
// root first, then by path.
QStringList MountedVolumes();

// A folder can be shown when its entries can be read and reached.
bool CanListFolder(const QString& path);

}  // namespace kavo::platform
