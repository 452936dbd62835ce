// The one way our programs write a whole file. Where it can, the bytes go to a fresh
// temporary file beside the destination, which is flushed to the disk and renamed over it:
// the name shows the old file or the complete new one, never a part. The destination keeps
// what it is: a symbolic link is followed, a device, FIFO or socket is written through and
// never replaced, a hard-linked file keeps its other names, and the file keeps its mode,
// owner and group. Where a replacement could not keep those (other names, an owner we may
// not give away, a folder we may not write) the file is written in place instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "kavo/platform/FileErrors.h"

namespace kavo::platform {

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

    bool ok() const { return error == 0; }
    // The system's words for the error (strerror); empty when it worked.
    std::string text() const;
};

class SafeFileWriter {
  public:
    // Opens the destination for writing by the rules above. Check ok(): on a failure the
    // writer holds nothing and status() says why; the destination is untouched.
    static SafeFileWriter Open(const std::filesystem::path& path, SafeFileOptions options = {});

    SafeFileWriter(SafeFileWriter&& other) noexcept;
    SafeFileWriter& operator=(SafeFileWriter&& other) noexcept;
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;
    // A writer that was not committed removes its temporary file: the destination keeps its
    // old bytes (unless it was being written in place).
    ~SafeFileWriter();

    bool ok() const { return status_.ok(); }
    // The first failure, or a status that is ok.
    const SafeFileStatus& status() const { return status_; }

    // Writes all the bytes, unbuffered. False after any failure, which status() keeps; later
    // writes and the commit then fail the same way.
    bool Write(const void* data, std::size_t size);
    bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
    bool Write(std::span<const std::uint8_t> bytes) { return Write(bytes.data(), bytes.size()); }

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
    std::filesystem::path destination_;  // after following symbolic links
    std::filesystem::path temp_;         // the temporary file while replacing
    SafeFileStatus status_;
};

// Opens, writes and commits in one call.
SafeFileStatus WriteWholeFile(const std::filesystem::path& path, std::string_view bytes,
                              SafeFileOptions options = {});

}  // namespace kavo::platform
