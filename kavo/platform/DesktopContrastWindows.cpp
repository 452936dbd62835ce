/*
 * Reads the high-contrast flag from the Windows system parameters; a failed call counts as off,
 * and the environment is ignored.
 */
#ifdef _WIN32

#include <windows.h>

#include "kavo/platform/DesktopContrast.h"

namespace kavo::platform {

bool DesktopWantsHighContrast(const QProcessEnvironment&) {
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof(contrast);
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0) != 0 &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

}  // namespace kavo::platform

#endif
