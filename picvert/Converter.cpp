#include "picvert/Converter.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "kavo/files/SafeFile.h"
#include "picvert/BmpDecoder.h"
#include "picvert/ConversionError.h"
#include "picvert/JpegCodec.h"
#include "picvert/Messages.h"

namespace picvert {
namespace {

enum class PictureKind { Bitmap, Icon, Metafile, Jpeg };

PictureKind KindForExtension(const std::string& name) {
    std::string ext = ExtensionOf(name);
    std::string lower = ext;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    if (lower == "bmp") {
        return PictureKind::Bitmap;
    }
    if (lower == "ico") {
        return PictureKind::Icon;
    }
    if (lower == "wmf" || lower == "emf") {
        return PictureKind::Metafile;
    }
    if (lower == "jpg" || lower == "jpeg") {
        return PictureKind::Jpeg;
    }
    Fail(ErrorKind::UnknownExtension, messages::Fill(messages::kUnknownExtension, {ext}));
}

// The whole source file, which must be a regular file once links are followed: a device or
// a pipe could be read without end. It is mapped rather than read, so its bytes are not
// copied into fresh memory; where mapping fails it is read.
class SourceFile {
  public:
    explicit SourceFile(const std::string& name) {
        // O_NONBLOCK: opening a FIFO does not wait for a writer before it is refused.
        fd_ = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd_ < 0 || ::fstat(fd_, &held_) != 0 || !S_ISREG(held_.st_mode)) {
            CloseFile();
            Fail(ErrorKind::FileOpen, messages::Fill(messages::kCannotOpenFile, {name}));
        }
        if (held_.st_size > 0) {
            const auto size = static_cast<std::size_t>(held_.st_size);
            void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd_, 0);
            if (map != MAP_FAILED) {
                map_ = map;
                mapSize_ = size;
                return;
            }
        }
        ReadAll();
    }
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;
    ~SourceFile() {
        if (map_ != nullptr) {
            ::munmap(map_, mapSize_);
        }
        CloseFile();
    }

    // Whether the name leads to this very file, under this name or another one.
    bool IsNamed(const std::string& name) const {
        struct stat named {};
        return ::stat(name.c_str(), &named) == 0 && named.st_dev == held_.st_dev &&
               named.st_ino == held_.st_ino;
    }

    std::span<const std::uint8_t> Bytes() const {
        if (map_ != nullptr) {
            return {static_cast<const std::uint8_t*>(map_), mapSize_};
        }
        return copy_;
    }

  private:
    void ReadAll() {
        std::uint8_t chunk[65536];
        for (;;) {
            const ssize_t got = ::read(fd_, chunk, sizeof chunk);
            if (got == 0) {
                return;
            }
            if (got < 0) {
                if (errno == EINTR) {
                    continue;
                }
                CloseFile();
                Fail(ErrorKind::StreamRead, std::string(messages::kStreamReadError));
            }
            copy_.insert(copy_.end(), chunk, chunk + got);
        }
    }
    void CloseFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = -1;
    }

    int fd_ = -1;
    struct stat held_ {};
    void* map_ = nullptr;
    std::size_t mapSize_ = 0;
    std::vector<std::uint8_t> copy_;
};

[[noreturn]] void CannotCreate(const std::string& output) {
    Fail(ErrorKind::FileCreate, messages::Fill(messages::kCannotCreateFile, {output}));
}

// The output goes through the one safe writer: an ordinary output name shows the old file
// until the complete JPEG takes its place (the main program keeps it once picvert has ended
// with exit code 0), and an existing output that may not be written stays as it is.
void WriteOutput(const std::string& output, std::span<const std::uint8_t> data) {
    kavo::files::SafeFileWriter file = kavo::files::SafeFileWriter::Open(output);
    if (!file.Ok()) {
        CannotCreate(output);
    }
    file.Write(data);
    const kavo::files::SafeFileStatus done = file.Commit();
    if (done.Ok()) {
        return;
    }
    if (done.step == kavo::files::SafeFileStep::Write) {
        Fail(ErrorKind::StreamWrite, std::string(messages::kStreamWriteError));
    }
    CannotCreate(output);
}

}  // namespace

void Convert(const FileNames& names) {
    const PictureKind kind = KindForExtension(names.source);
    SourceFile source(names.source);
    switch (kind) {
        case PictureKind::Bitmap: {
            const Bitmap bitmap = DecodeBmp(source.Bytes());
            const JpegData jpeg = EncodeJpeg(bitmap);
            WriteOutput(names.output, jpeg.Bytes());
            return;
        }
        case PictureKind::Jpeg:
            CheckJpegHeader(source.Bytes());
            // A copy onto the source itself (a hard link of it, say) has nothing to do; written
            // in place it would cut short the mapping it is read from.
            if (!source.IsNamed(names.output)) {
                WriteOutput(names.output, source.Bytes());
            }
            return;
        case PictureKind::Icon:
        case PictureKind::Metafile: {
            const std::string_view loaded =
                kind == PictureKind::Icon ? messages::kIconKind : messages::kMetafileKind;
            Fail(ErrorKind::InvalidAssignment,
                 messages::Fill(messages::kCannotAssign, {loaded, messages::kJpegKind}));
        }
    }
}

}  // namespace picvert
