// Signal settings the whole program runs with.
#pragma once

namespace kavo::platform {

// A write past the process's file-size limit (ulimit -f) fails with its error instead of
// ending the program, so a save that runs into the limit is rolled back and reported like a
// full disk. Nothing to do where the system has no such signal.
void IgnoreFileSizeLimitSignal();

}  // namespace kavo::platform
