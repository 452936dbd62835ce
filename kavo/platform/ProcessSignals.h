// Signal settings the whole program runs with.
#pragma once

namespace kavo::platform {

// A write past the process's file-size limit (ulimit -f) fails with its error instead of
// ending the program, so a save that runs into the limit is rolled back and reported like a
// full disk. The signal is caught, not ignored: a caught signal returns to its default at
// every exec, so the programs kavo starts (tools, the editor, picvert, folopen) run with the
// default, whichever way they are started. Nothing to do where the system has no such signal.
void IgnoreFileSizeLimitSignal();

}  // namespace kavo::platform
