// The desktop of the system the program was built for.
#pragma once

#ifdef _WIN32
#include "kavo/platform/WindowsDesktop.h"
namespace kavo::platform {
using NativeDesktop = WindowsDesktop;
}
#else
#include "kavo/platform/LinuxDesktop.h"
namespace kavo::platform {
using NativeDesktop = LinuxDesktop;
}
#endif
