#include "kavo/platform/ProcessSignals.h"

#include <csignal>

namespace kavo::platform {

void IgnoreFileSizeLimitSignal() {
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

}  // namespace kavo::platform
