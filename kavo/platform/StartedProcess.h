// A program started as a child process, so that it can be ended early: the same on every
// system, since QProcess does the per-system work.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "kavo/platform/Desktop.h"

namespace kavo::platform {

// Starts program with its standard streams on the null device. Null when it did not start.
std::unique_ptr<StartedProgram> StartProcess(const QString& program, const QStringList& arguments);

}  // namespace kavo::platform
