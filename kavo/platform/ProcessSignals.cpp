#include "kavo/platform/ProcessSignals.h"

#include <csignal>

namespace kavo::platform {

namespace {

#ifdef SIGXFSZ
// Does nothing: the write that raised the signal then fails with EFBIG.
extern "C" void NoteFileSizeLimit(int) {}
#endif

}  // namespace

void IgnoreFileSizeLimitSignal() {
#ifdef SIGXFSZ
    struct sigaction action {};
    action.sa_handler = NoteFileSizeLimit;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGXFSZ, &action, nullptr);
#endif
}

}  // namespace kavo::platform
