// An exclusive advisory lock on a whole open file, held while one writer appends to it, so
// that two programs saving to the same file take turns. Other writers that take the same
// lock wait for it; programs that never ask for it are not held back.
#pragma once

namespace kavo::files {

// Waits until the lock on the whole file behind fd is ours. False, with errno set, when
// the system refuses it.
bool LockWholeFile(int fd);
// Gives the lock back; closing fd does as well.
void UnlockWholeFile(int fd);

}  // namespace kavo::files
