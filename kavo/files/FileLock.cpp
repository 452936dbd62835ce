#include "kavo/files/FileLock.h"

#include <cerrno>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <sys/file.h>
#endif

namespace kavo::files {

#ifdef _WIN32

// LockFileEx belongs to the handle, as flock belongs to the open file below; the whole
// range is every byte the file may ever have.
bool LockWholeFile(int fd) {
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    OVERLAPPED from{};
    if (handle == INVALID_HANDLE_VALUE ||
        !::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &from)) {
        errno = EACCES;
        return false;
    }
    return true;
}

void UnlockWholeFile(int fd) {
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    OVERLAPPED from{};
    ::UnlockFileEx(handle, 0, MAXDWORD, MAXDWORD, &from);
}

#else

// flock rather than fcntl record locks: a flock lock belongs to the open file, so two
// threads or windows of one process exclude each other too, and closing some other
// descriptor of the same file (reading the problem list, say) does not drop it.
bool LockWholeFile(int fd) {
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

void UnlockWholeFile(int fd) {
    ::flock(fd, LOCK_UN);
}

#endif

}  // namespace kavo::files
