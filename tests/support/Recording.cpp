#include "Recording.h"

#include <QDir>

namespace kavo::testing {

bool RecordingDesktop::record(const QString& kind, const QString& target,
                              const QStringList& arguments, const QString& workDir) {
    calls.push_back({kind, target, arguments, workDir, QDir::currentPath()});
    return succeed;
}

}  // namespace kavo::testing
