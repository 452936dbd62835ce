// folopen: opens the folder named on its command line in the desktop's file manager.
// It has no window of its own and always ends with exit code 0.
#include <chrono>

#include "folopen/FolderToOpen.h"
#include "kavo/platform/NativeDesktop.h"

namespace {
// folopen is itself a detached child of kavo, so it may wait for the opener's verdict.
constexpr std::chrono::seconds kOpenerWait{10};
}  // namespace

int main(int argc, char** argv) {
    const QString folder = folopen::FolderToOpen(folopen::CommandWords(argc, argv));
    kavo::platform::NativeDesktop desktop(kOpenerWait);
    if (!desktop.OpenFolder(folder)) {
        folopen::ReportNotFound(argc, argv, folder);
    }
    return 0;
}
