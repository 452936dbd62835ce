// Finding the programs that ship with kavo (picvert, folopen).
#pragma once

#include <QString>

namespace kavo::platform {

// The full path of a companion program: first the folder of the running executable, then
// PATH. name is given without ".exe" (it is added on Windows). Empty when it is nowhere.
QString FindCompanion(const QString& name);

}  // namespace kavo::platform
