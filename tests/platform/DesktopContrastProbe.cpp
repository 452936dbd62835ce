// Prints "high" or "normal": the desktop's contrast setting as this process reads it, with the
// settings back end and schemas its environment names.
#include <QProcessEnvironment>
#include <cstdio>

#include "kavo/platform/DesktopContrast.h"

int main() {
    const bool high =
        kavo::platform::DesktopWantsHighContrast(QProcessEnvironment::systemEnvironment());
    std::puts(high ? "high" : "normal");
    return 0;
}
