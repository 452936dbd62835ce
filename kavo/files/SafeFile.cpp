#include "kavo/files/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <deque>
#include <random>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace kavo::files {

namespace fs = std::filesystem;

namespace {

// A fresh name beside the destination, hidden and marked as temporary, so a file left by a
// crash is not taken for a finished one. A long name is cut, so the temporary name stays
// within the folder's name limit.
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

std::string SafeFileStatus::Text() const {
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
      folder_(std::exchange(other.folder_, -1)),
      destination_(std::move(other.destination_)),
      temp_(std::move(other.temp_)),
      status_(other.status_),
      flushed_(std::exchange(other.flushed_, false)) {}

SafeFileWriter& SafeFileWriter::operator=(SafeFileWriter&& other) noexcept {
    if (this != &other) {
        Discard();
        mode_ = std::exchange(other.mode_, Mode::None);
        fd_ = std::exchange(other.fd_, -1);
        folder_ = std::exchange(other.folder_, -1);
        destination_ = std::move(other.destination_);
        temp_ = std::move(other.temp_);
        status_ = other.status_;
        flushed_ = std::exchange(other.flushed_, false);
    }
    return *this;
}

SafeFileWriter::~SafeFileWriter() {
    Discard();
}

void SafeFileWriter::Fail(SafeFileStep step, int error) {
    if (status_.Ok()) {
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

// As many links in one walk as the system itself follows before it gives up with ELOOP.
constexpr int kMaxLinks = 40;

int OpenPath(int folder, const char* name) {
    return ::openat(folder, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
}

// Whether the kernel's protected_symlinks rule lets the link be followed: anywhere but in a
// sticky folder that everyone may write, and there only a link of the user or of the
// folder's owner. Root is held to it too: that is whom a planted link is aimed at.
bool MayFollow(const struct stat& folder, const struct stat& link) {
    const bool shared = (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return !shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

// The names of a path in order; empty names (from "//" or a final "/") are kept, as a final
// one means "a folder".
void PushNames(std::deque<std::string>& names, const std::string& path) {
    std::deque<std::string> mine;
    std::string::size_type start = path.empty() || path.front() != '/' ? 0 : 1;
    for (;;) {
        const std::string::size_type slash = path.find('/', start);
        mine.push_back(path.substr(start, slash == std::string::npos ? slash : slash - start));
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    names.insert(names.begin(), mine.begin(), mine.end());
}

// Reads the link that fd (O_PATH, O_NOFOLLOW) holds; the bytes are those of the inode that
// was checked, not of whatever the name shows now.
int ReadLink(int fd, std::string& target) {
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t n = ::readlinkat(fd, "", buffer.data(), buffer.size());
        if (n < 0) {
            return errno;
        }
        if (static_cast<std::size_t>(n) < buffer.size()) {
            target.assign(buffer.data(), static_cast<std::size_t>(n));
            return target.empty() ? ENOENT : 0;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// Flushes the folder's entries, so the rename itself survives a crash. Not every file
// system can, and a folder we may not read cannot be opened for it; the bytes are safe
// either way.
void SyncFolder(int folder) {
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Creates the temporary file for a replacement in the folder, with O_EXCL and a fresh name.
// Over an existing file it takes that file's owner, group and mode; a new one keeps the
// usual 0666 less the umask. Returns the descriptor, or -1 with errno set and nothing left
// behind.
int CreateTemp(int folder, const fs::path& destination, const struct stat* existing,
               fs::path& temp) {
    std::mt19937_64 random = FreshRandom();
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp = TempName(destination, random);
        fd = ::openat(folder, temp.c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC, 0666);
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
        ::unlinkat(folder, temp.c_str(), 0);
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

ResolvedName::ResolvedName(ResolvedName&& other) noexcept
    : error_(std::exchange(other.error_, 0)),
      folder_(std::exchange(other.folder_, -1)),
      name_(std::move(other.name_)) {}

ResolvedName& ResolvedName::operator=(ResolvedName&& other) noexcept {
    if (this != &other) {
        if (folder_ >= 0) {
            ::close(folder_);
        }
        error_ = std::exchange(other.error_, 0);
        folder_ = std::exchange(other.folder_, -1);
        name_ = std::move(other.name_);
    }
    return *this;
}

ResolvedName::~ResolvedName() {
    if (folder_ >= 0) {
        ::close(folder_);
    }
}

int ResolvedName::ReleaseFolder() {
    return std::exchange(folder_, -1);
}

ResolvedName ResolveNoFollow(const fs::path& path) {
    ResolvedName resolved;
    const auto fail = [&resolved](int error) {
        if (resolved.folder_ >= 0) {
            ::close(std::exchange(resolved.folder_, -1));
        }
        resolved.error_ = error != 0 ? error : EIO;
        return std::move(resolved);
    };
    // Moves the walk to another folder descriptor, which it then owns.
    const auto enter = [&resolved](int folder) {
        if (resolved.folder_ >= 0) {
            ::close(resolved.folder_);
        }
        resolved.folder_ = folder;
    };

    const std::string& whole = path.native();
    enter(::open(!whole.empty() && whole.front() == '/' ? "/" : ".",
                 O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (resolved.folder_ < 0) {
        return fail(errno);
    }
    std::deque<std::string> names;
    PushNames(names, whole);
    int links = 0;
    while (!names.empty()) {
        const std::string name = std::move(names.front());
        names.pop_front();
        const bool last = names.empty();
        if (name.empty() || name == ".") {
            if (last) {
                return fail(EISDIR);
            }
            continue;
        }
        const int fd = OpenPath(resolved.folder_, name.c_str());
        if (fd < 0) {
            if (errno == ENOENT && last) {
                resolved.name_ = name;  // a new file: created in this folder
                return resolved;
            }
            return fail(errno);
        }
        struct stat found {};
        if (::fstat(fd, &found) != 0) {
            const int error = errno;
            ::close(fd);
            return fail(error);
        }
        if (S_ISLNK(found.st_mode)) {
            struct stat folder {};
            std::string target;
            int error = ::fstat(resolved.folder_, &folder) != 0 ? errno : 0;
            if (error == 0 && !MayFollow(folder, found)) {
                error = kErrorUnsafeLink;
            }
            if (error == 0 && ++links > kMaxLinks) {
                error = ELOOP;
            }
            if (error == 0) {
                error = ReadLink(fd, target);
            }
            ::close(fd);
            if (error != 0) {
                return fail(error);
            }
            // A relative target counts from the link's folder, where the walk stands.
            if (target.front() == '/') {
                enter(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
                if (resolved.folder_ < 0) {
                    return fail(errno);
                }
            }
            PushNames(names, target);
            continue;
        }
        if (S_ISDIR(found.st_mode)) {
            if (last) {
                ::close(fd);
                return fail(EISDIR);
            }
            enter(fd);  // ".." too: the folder's real parent, as the system takes it
            continue;
        }
        ::close(fd);
        if (!last) {
            return fail(ENOTDIR);
        }
        resolved.name_ = name;
        return resolved;
    }
    return fail(EISDIR);  // an empty path, or "/"
}

SafeFileWriter SafeFileWriter::Open(const fs::path& path, SafeFileOptions options) {
    SafeFileWriter writer;
    ResolvedName resolved = ResolveNoFollow(path);
    if (!resolved.Ok()) {
        writer.Fail(SafeFileStep::Create, resolved.Error());
        return writer;
    }
    writer.destination_ = resolved.Name();
    writer.folder_ = resolved.ReleaseFolder();
    const bool refuseOthers = options.otherKinds == OtherFileKinds::Refuse;
    const int folder = writer.folder_;
    const fs::path& destination = writer.destination_;

    struct stat named {};
    int fd = -1;
    if (::fstatat(folder, destination.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0) {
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
        // A link put in the walked name's place since is not followed (ELOOP).
        const int wait = S_ISFIFO(named.st_mode) && !refuseOthers ? 0 : O_NONBLOCK;
        fd = ::openat(folder, destination.c_str(),
                      O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC | wait);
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
        writer.fd_ = CreateTemp(folder, destination, nullptr, writer.temp_);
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
        const int temp = CreateTemp(folder, destination, &held, writer.temp_);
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
    if (!Ok()) {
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

SafeFileStatus SafeFileWriter::Flush() {
    if (!Ok() || flushed_) {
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
    flushed_ = true;
    return status_;
}

SafeFileStatus SafeFileWriter::Commit() {
    if (!Flush().Ok()) {
        return status_;
    }
    if (mode_ == Mode::Replace) {
        if (::renameat(folder_, temp_.c_str(), folder_, destination_.c_str()) != 0) {
            Fail(SafeFileStep::Replace, errno);
            return status_;
        }
        SyncFolder(folder_);
    }
    mode_ = Mode::None;
    temp_.clear();
    Discard();
    return status_;
}

void SafeFileWriter::Discard() {
    if (fd_ >= 0) {
        ::close(std::exchange(fd_, -1));
    }
    if (mode_ == Mode::Replace && !temp_.empty()) {
        ::unlinkat(folder_, temp_.c_str(), 0);
    }
    if (folder_ >= 0) {
        ::close(std::exchange(folder_, -1));
    }
    temp_.clear();
    mode_ = Mode::None;
}

#else  // _WIN32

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

}  // namespace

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

SafeFileStatus SafeFileWriter::Flush() {
    if (!ok() || flushed_) {
        return status_;
    }
    if ((mode_ != Mode::Through && ::_commit(fd_) != 0) || ::_close(std::exchange(fd_, -1)) != 0) {
        Fail(SafeFileStep::Write, errno);
        return status_;
    }
    flushed_ = true;
    return status_;
}

SafeFileStatus SafeFileWriter::Commit() {
    if (!Flush().ok()) {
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

}  // namespace kavo::files
