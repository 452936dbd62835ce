/*
 * Points XDG_RUNTIME_DIR at a fresh folder when the inherited value will not do, and deletes that
 * folder in the destructor. The two halves meet in path_, which is set only after mkdtemp has
 * succeeded, so a folder that came from the session is never removed.
 */
#include "kavo/platform/RuntimeFolder.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#endif

namespace kavo::platform {

#ifndef _WIN32

namespace {

// What Qt accepts without a word: a folder owned by us with mode 0700.
bool IsUsableRuntimeFolder(const char* path) {
    // The mask keeps the set-id and sticky bits, so 01700 is refused just as 0750 is.
    struct stat status {};
    return path != nullptr && path[0] == '/' && ::stat(path, &status) == 0 &&
           S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() &&
           (status.st_mode & 07777) == S_IRWXU;
}

}  // namespace

PrivateRuntimeFolder::PrivateRuntimeFolder() {
    if (IsUsableRuntimeFolder(std::getenv("XDG_RUNTIME_DIR"))) {
        return;
    }
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (error) {
        return;
    }
    // mkdtemp makes the folder 0700, as a runtime folder must be.
    std::string pattern = (temporary / "kavo-runtime-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        return;
    }
    // mkdtemp has overwritten the X's in pattern, which now holds the real name.
    path_ = pattern;
    ::setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
}

PrivateRuntimeFolder::~PrivateRuntimeFolder() {
    if (!path_.empty()) {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
}

#else

PrivateRuntimeFolder::PrivateRuntimeFolder() = default;
PrivateRuntimeFolder::~PrivateRuntimeFolder() = default;

#endif

}  // namespace kavo::platform
