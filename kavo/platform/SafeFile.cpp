#include "kavo/platform/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace kavo::platform {

namespace fs = std::filesystem;

namespace {

// As many links in a row as the system itself follows before it gives up with ELOOP.
constexpr int kMaxLinks = 40;

int ErrnoOf(const std::error_code& error) {
    const std::error_condition condition = error.default_error_condition();
    return condition.category() == std::generic_category() ? condition.value() : EIO;
}

// Follows symbolic links at the end of the path until it names something else or nothing;
// a relative target counts from the link's own folder, as the system reads it. Returns 0 or
// the errno that stopped it. A path that cannot be looked at is left for open to report.
int FollowLinks(fs::path& path) {
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        std::error_code error;
        const fs::file_status named = fs::symlink_status(path, error);
        if (error || !fs::is_symlink(named)) {
            return 0;
        }
        const fs::path target = fs::read_symlink(path, error);
        if (error) {
            return ErrnoOf(error);
        }
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return ELOOP;
}

// A fresh name in the destination's folder, hidden and marked as temporary, so a file left
// by a crash is not taken for a finished one. A long name is cut, so the temporary name
// stays within the folder's name limit.
fs::path TempName(const fs::path& destination, std::mt19937_64& random) {
    char tail[32];
    std::snprintf(tail, sizeof tail, ".%016llx.tmp", static_cast<unsigned long long>(random()));
    fs::path::string_type name = destination.filename().native().substr(0, 100);
    name.insert(name.begin(), fs::path::value_type('.'));
    return destination.parent_path() / (fs::path(name) += tail);
}

std::mt19937_64 FreshRandom() {
    std::random_device seed;
    return std::mt19937_64((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
}

}  // namespace

std::string SafeFileStatus::text() const {
    switch (error) {
        case 0:
            return std::string();
        case kErrorNotRegularFile:
            return "Not a regular file";
        case kErrorUnsafeLink:
            return "Symbolic link in a shared folder not followed";
        case kErrorSameFile:
            return "Named twice";
        case kErrorFileTooLarge:
            return "File too large";
        default:
            return std::generic_category().message(error);
    }
}

SafeFileWriter::SafeFileWriter(SafeFileWriter&& other) noexcept
    : mode_(std::exchange(other.mode_, Mode::None)),
      fd_(std::exchange(other.fd_, -1)),
      destination_(std::move(other.destination_)),
      temp_(std::move(other.temp_)),
      status_(other.status_) {}

SafeFileWriter& SafeFileWriter::operator=(SafeFileWriter&& other) noexcept {
    if (this != &other) {
        Discard();
        mode_ = std::exchange(other.mode_, Mode::None);
        fd_ = std::exchange(other.fd_, -1);
        destination_ = std::move(other.destination_);
        temp_ = std::move(other.temp_);
        status_ = other.status_;
    }
    return *this;
}

SafeFileWriter::~SafeFileWriter() {
    Discard();
}

void SafeFileWriter::Fail(SafeFileStep step, int error) {
    if (status_.ok()) {
        status_ = {error != 0 ? error : EIO, step};
    }
    Discard();
}

SafeFileStatus WriteWholeFile(const fs::path& path, std::string_view bytes,
                              SafeFileOptions options) {
    SafeFileWriter file = SafeFileWriter::Open(path, options);
    file.Write(bytes);
    return file.Commit();
}

#ifndef _WIN32

namespace {

// Flushes the folder's entries, so the rename itself survives a crash. Not every file
// system can; the bytes are safe either way.
void SyncFolder(const fs::path& destination) {
    const fs::path folder = destination.parent_path();
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Creates the temporary file for a replacement, with O_EXCL and a fresh name. Over an
// existing file it takes that file's owner, group and mode; a new one keeps the usual 0666
// less the umask. Returns the descriptor, or -1 with errno set and nothing left behind.
int CreateTemp(const fs::path& destination, const struct stat* existing, fs::path& temp) {
    std::mt19937_64 random = FreshRandom();
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp = TempName(destination, random);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            return -1;
        }
    }
    if (fd < 0 || existing == nullptr) {
        return fd;
    }
    // The owner first: a change of owner clears the set-id bits that fchmod then restores.
    struct stat made {};
    bool kept = ::fstat(fd, &made) == 0;
    if (kept && (made.st_uid != existing->st_uid || made.st_gid != existing->st_gid)) {
        kept = ::fchown(fd, existing->st_uid, existing->st_gid) == 0;
    }
    kept = kept && ::fchmod(fd, existing->st_mode & 07777) == 0;
    if (!kept) {
        const int error = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        errno = error;
        return -1;
    }
    return fd;
}

bool Cleared(int fd, int flag) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~flag) == 0;
}

}  // namespace

SafeFileWriter SafeFileWriter::Open(const fs::path& path, SafeFileOptions options) {
    SafeFileWriter writer;
    writer.destination_ = path;
    if (const int error = FollowLinks(writer.destination_); error != 0) {
        writer.Fail(SafeFileStep::Create, error);
        return writer;
    }
    const bool refuseOthers = options.otherKinds == OtherFileKinds::Refuse;
    const fs::path& destination = writer.destination_;
    if (destination.filename().empty()) {
        writer.Fail(SafeFileStep::Create, EISDIR);
        return writer;
    }

    struct stat named {};
    int fd = -1;
    if (::stat(destination.c_str(), &named) == 0) {
        if (S_ISDIR(named.st_mode)) {
            writer.Fail(SafeFileStep::Create, EISDIR);
            return writer;
        }
        if (refuseOthers && !S_ISREG(named.st_mode)) {
            writer.Fail(SafeFileStep::Create, kErrorNotRegularFile);
            return writer;
        }
        // Opening the destination itself, without O_CREAT or O_TRUNC, tells whether we may
        // write it at all; one we may not write stays as it is. A FIFO written through is
        // opened blocking, so it is written once a reader comes; nothing else waits in open.
        const int wait = S_ISFIFO(named.st_mode) && !refuseOthers ? 0 : O_NONBLOCK;
        fd = ::open(destination.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | wait);
        if (fd < 0 && errno != ENOENT) {
            // A FIFO swapped in after the look has no reader: that is the refusal too.
            writer.Fail(SafeFileStep::Create,
                        refuseOthers && errno == ENXIO ? kErrorNotRegularFile : errno);
            return writer;
        }
    } else if (errno != ENOENT) {
        writer.Fail(SafeFileStep::Create, errno);
        return writer;
    }

    if (fd < 0) {
        writer.fd_ = CreateTemp(destination, nullptr, writer.temp_);
        if (writer.fd_ < 0) {
            const int error = errno;
            writer.temp_.clear();
            writer.Fail(SafeFileStep::Create, error);
            return writer;
        }
        writer.mode_ = Mode::Replace;
        return writer;
    }

    // From here on the open file decides, whatever the name showed a moment before.
    struct stat held {};
    if (::fstat(fd, &held) != 0 || !Cleared(fd, O_NONBLOCK)) {
        const int error = errno;
        ::close(fd);
        writer.Fail(SafeFileStep::Create, error);
        return writer;
    }
    writer.fd_ = fd;
    if (refuseOthers && !S_ISREG(held.st_mode)) {
        writer.Fail(SafeFileStep::Create, kErrorNotRegularFile);
        return writer;
    }
    if (!S_ISREG(held.st_mode)) {
        // Devices, FIFOs and sockets are written through; the node is never replaced.
        writer.mode_ = Mode::Through;
        return writer;
    }
    if (held.st_nlink == 1) {
        const int temp = CreateTemp(destination, &held, writer.temp_);
        if (temp >= 0) {
            ::close(fd);
            writer.fd_ = temp;
            writer.mode_ = Mode::Replace;
            return writer;
        }
        // A folder we may not write, or an owner we may not give the new file: the file we
        // may write is written in place. Anything else (a full disk, say) fails untouched.
        const int error = errno;
        writer.temp_.clear();
        if (error != EACCES && error != EPERM && error != EINVAL) {
            writer.Fail(SafeFileStep::Create, error);
            return writer;
        }
    }
    // In place: a file with other names, or one that cannot be replaced as shown above.
    // It is the only way for these, so a failure from here on leaves the file cut short.
    writer.mode_ = Mode::InPlace;
    if (::ftruncate(fd, 0) != 0) {
        writer.Fail(SafeFileStep::Create, errno);
    }
    return writer;
}

bool SafeFileWriter::Write(const void* data, std::size_t size) {
    if (!ok()) {
        return false;
    }
    if (fd_ < 0) {
        Fail(SafeFileStep::Write, EBADF);
        return false;
    }
    const auto* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd_, bytes + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            Fail(SafeFileStep::Write, n < 0 ? errno : EIO);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

SafeFileStatus SafeFileWriter::Commit() {
    if (!ok()) {
        return status_;
    }
    if (fd_ < 0) {
        Fail(SafeFileStep::Write, EBADF);
        return status_;
    }
    // Devices and FIFOs may have nothing to flush; that is no failure.
    if (::fsync(fd_) != 0 &&
        (mode_ != Mode::Through || (errno != EINVAL && errno != EROFS && errno != ENOTSUP))) {
        Fail(SafeFileStep::Write, errno);
        return status_;
    }
    // Linux closes the descriptor even when close is interrupted.
    const int closed = ::close(std::exchange(fd_, -1));
    if (closed != 0 && errno != EINTR) {
        Fail(SafeFileStep::Write, errno);
        return status_;
    }
    if (mode_ == Mode::Replace) {
        if (::rename(temp_.c_str(), destination_.c_str()) != 0) {
            Fail(SafeFileStep::Replace, errno);
            return status_;
        }
        SyncFolder(destination_);
    }
    mode_ = Mode::None;
    temp_.clear();
    return status_;
}

void SafeFileWriter::Discard() {
    if (fd_ >= 0) {
        ::close(std::exchange(fd_, -1));
    }
    if (mode_ == Mode::Replace && !temp_.empty()) {
        ::unlink(temp_.c_str());
    }
    temp_.clear();
    mode_ = Mode::None;
}

#else  // _WIN32

// Windows has no owners and modes to carry over here, and no FIFOs: a device such as NUL is
// written through, a hard-linked file or one in a folder we may not write is written in
// place, anything else is replaced by MoveFileEx, which writes through to the disk.
SafeFileWriter SafeFileWriter::Open(const fs::path& path, SafeFileOptions options) {
    SafeFileWriter writer;
    writer.destination_ = path;
    if (const int error = FollowLinks(writer.destination_); error != 0) {
        writer.Fail(SafeFileStep::Create, error);
        return writer;
    }
    const fs::path& destination = writer.destination_;
    std::error_code error;
    const fs::file_status named = fs::status(destination, error);
    if (destination.filename().empty() || fs::is_directory(named)) {
        writer.Fail(SafeFileStep::Create, EISDIR);
        return writer;
    }
    const bool exists = fs::exists(named);
    if (exists && !fs::is_regular_file(named) && options.otherKinds == OtherFileKinds::Refuse) {
        writer.Fail(SafeFileStep::Create, kErrorNotRegularFile);
        return writer;
    }
    if (exists && !fs::is_regular_file(named)) {
        writer.fd_ = ::_wopen(destination.c_str(), _O_WRONLY | _O_BINARY);
        writer.mode_ = Mode::Through;
    } else if (exists && (named.permissions() & fs::perms::owner_write) == fs::perms::none) {
        writer.Fail(SafeFileStep::Create, EACCES);
        return writer;
    } else if (exists && fs::hard_link_count(destination, error) > 1) {
        writer.fd_ = ::_wopen(destination.c_str(), _O_WRONLY | _O_TRUNC | _O_BINARY);
        writer.mode_ = Mode::InPlace;
    } else {
        std::mt19937_64 random = FreshRandom();
        for (int attempt = 0; writer.fd_ < 0 && attempt < 100; ++attempt) {
            writer.temp_ = TempName(destination, random);
            writer.fd_ = ::_wopen(writer.temp_.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                                  _S_IREAD | _S_IWRITE);
            if (writer.fd_ < 0 && errno != EEXIST) {
                break;
            }
        }
        writer.mode_ = Mode::Replace;
        if (writer.fd_ < 0 && exists && errno == EACCES) {
            writer.temp_.clear();
            writer.fd_ = ::_wopen(destination.c_str(), _O_WRONLY | _O_TRUNC | _O_BINARY);
            writer.mode_ = Mode::InPlace;
        }
    }
    if (writer.fd_ < 0) {
        writer.temp_.clear();
        writer.Fail(SafeFileStep::Create, errno);
    }
    return writer;
}

bool SafeFileWriter::Write(const void* data, std::size_t size) {
    if (!ok()) {
        return false;
    }
    const auto* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const std::size_t chunk = std::min<std::size_t>(size - done, 1u << 30);
        const int n = ::_write(fd_, bytes + done, static_cast<unsigned>(chunk));
        if (n <= 0) {
            Fail(SafeFileStep::Write, n < 0 ? errno : EIO);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

SafeFileStatus SafeFileWriter::Commit() {
    if (!ok()) {
        return status_;
    }
    if ((mode_ != Mode::Through && ::_commit(fd_) != 0) || ::_close(std::exchange(fd_, -1)) != 0) {
        Fail(SafeFileStep::Write, errno);
        return status_;
    }
    if (mode_ == Mode::Replace &&
        !::MoveFileExW(temp_.c_str(), destination_.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        Fail(SafeFileStep::Replace, ::GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO);
        return status_;
    }
    mode_ = Mode::None;
    temp_.clear();
    return status_;
}

void SafeFileWriter::Discard() {
    if (fd_ >= 0) {
        ::_close(std::exchange(fd_, -1));
    }
    if (mode_ == Mode::Replace && !temp_.empty()) {
        ::_wunlink(temp_.c_str());
    }
    temp_.clear();
    mode_ = Mode::None;
}

#endif

}  // namespace kavo::platform
