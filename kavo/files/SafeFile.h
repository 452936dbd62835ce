// The one way our programs write a whole file. Where it can, the bytes go to a fresh
// temporary file beside the destination, which is flushed to the disk and renamed over it:
// the name shows the old file or the complete new one, never a part. The destination keeps
// what it is: a symbolic link is followed (unless it could have been planted, see
// ResolveNoFollow), a device, FIFO or socket is written through and never replaced, a
// hard-linked file keeps its other names, and the file keeps its mode, owner and group.
// Where a replacement could not keep those (other names, an owner we may not give away, a
// folder we may not write) the file is written in place instead. The file is opened, created
// and renamed through the one folder descriptor the path was resolved to, so a folder or link
// swapped in meanwhile cannot redirect the write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "kavo/files/FileErrors.h"

namespace kavo::files {

// What to do with a destination that is a device, FIFO or socket. A converter run from the
// console writes through, as a console program writes to /dev/null; a window refuses them
// (kErrorNotRegularFile) at once, since a FIFO without a reader would block it.
enum class OtherFileKinds { WriteThrough, Refuse };

struct SafeFileOptions {
    OtherFileKinds otherKinds = OtherFileKinds::WriteThrough;
};

// What a failure was doing: opening or creating the file, writing its bytes (flushing them
// to the disk too), or putting the finished file in place under its name.
enum class SafeFileStep { Create, Write, Replace };

struct SafeFileStatus {
    int error = 0;  // errno of the failure, or one of FileErrors.h; 0 when it worked
    SafeFileStep step = SafeFileStep::Create;

    bool Ok() const { return error == 0; }
    // The system's words for the error (strerror); empty when it worked.
    std::string Text() const;
};

class SafeFileWriter {
  public:
    // Opens the destination for writing by the rules above. Check Ok(): on a failure the
    // writer holds nothing and Status() says why; the destination is untouched.
    static SafeFileWriter Open(const std::filesystem::path& path, SafeFileOptions options = {});

    SafeFileWriter(SafeFileWriter&& other) noexcept;
    SafeFileWriter& operator=(SafeFileWriter&& other) noexcept;
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;
    // A writer that was not committed removes its temporary file: the destination keeps its
    // old bytes (unless it was being written in place).
    ~SafeFileWriter();

    bool Ok() const { return status_.Ok(); }
    // The first failure, or a status that is ok.
    const SafeFileStatus& Status() const { return status_; }

    // Writes all the bytes, unbuffered. False after any failure, which Status() keeps; later
    // writes and the commit then fail the same way.
    bool Write(const void* data, std::size_t size);
    bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
    bool Write(std::span<const std::uint8_t> bytes) { return Write(bytes.data(), bytes.size()); }

    // Flushes the bytes to the disk and closes the file, without putting it in place yet:
    // several files that must appear together are all flushed first, so a full disk or a
    // write error stops them before any of them replaces an old one. Commit does the rest.
    SafeFileStatus Flush();
    // Flushes the bytes to the disk and puts the file in place. On a failure the temporary
    // file is gone and the destination is as it was (unless written in place).
    SafeFileStatus Commit();

  private:
    enum class Mode { None, Replace, InPlace, Through };

    SafeFileWriter() = default;
    void Fail(SafeFileStep step, int error);
    void Discard();

    Mode mode_ = Mode::None;
    int fd_ = -1;
    int folder_ = -1;                    // the destination's folder, where the system has one
    std::filesystem::path destination_;  // after following links; a name in folder_ if open
    std::filesystem::path temp_;         // the temporary file while replacing, the same way
    SafeFileStatus status_;
    bool flushed_ = false;
};

// Opens, writes and commits in one call.
SafeFileStatus WriteWholeFile(const std::filesystem::path& path, std::string_view bytes,
                              SafeFileOptions options = {});

#ifndef _WIN32
// A path walked one name at a time from a folder descriptor, the links read and checked here
// before they are followed, as the kernel's protected_symlinks rule does: a link in a sticky
// folder that others may write is followed only when it belongs to the user or to the
// folder's owner, otherwise the walk fails with kErrorUnsafeLink (for root too). At most 40
// links, then ELOOP. What is left is the folder that holds the last name, open, and that
// name, which is no link (or nothing yet): openat(Folder(), Name(), ... | O_NOFOLLOW) opens
// what was checked, whatever is renamed meanwhile. A path that ends at a folder is EISDIR.
class ResolvedName {
  public:
    ResolvedName() = default;
    ResolvedName(ResolvedName&& other) noexcept;
    ResolvedName& operator=(ResolvedName&& other) noexcept;
    ResolvedName(const ResolvedName&) = delete;
    ResolvedName& operator=(const ResolvedName&) = delete;
    ~ResolvedName();

    bool Ok() const { return error_ == 0; }
    int Error() const { return error_; }  // errno or one of FileErrors.h; 0 when resolved
    int Folder() const { return folder_; }
    const std::string& Name() const { return name_; }
    // Hands the folder descriptor over to the caller, who closes it.
    int ReleaseFolder();

  private:
    friend ResolvedName ResolveNoFollow(const std::filesystem::path& path);
    int error_ = 0;
    int folder_ = -1;
    std::string name_;
};

ResolvedName ResolveNoFollow(const std::filesystem::path& path);
#endif

}  // namespace kavo::files
