#include "Converter.h"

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

#include "BmpDecoder.h"
#include "ConversionError.h"
#include "JpegCodec.h"
#include "Messages.h"

namespace picvert {
namespace {

enum class PictureKind { Bitmap, Icon, Metafile, Jpeg };

PictureKind kindForExtension(const std::string& name) {
    std::string ext = extensionOf(name);
    std::string lower = ext;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    if (lower == "bmp")
        return PictureKind::Bitmap;
    if (lower == "ico")
        return PictureKind::Icon;
    if (lower == "wmf" || lower == "emf")
        return PictureKind::Metafile;
    if (lower == "jpg" || lower == "jpeg")
        return PictureKind::Jpeg;
    fail(ErrorKind::UnknownExtension, messages::fill(messages::kUnknownExtension, {ext}));
}

// The whole source file. A regular file is mapped rather than read, so its bytes are not
// copied into fresh memory; other files (pipes, devices) are read.
class SourceFile {
  public:
    explicit SourceFile(const std::string& name) {
        fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd_ < 0 || ::fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode)) {
            closeFile();
            fail(ErrorKind::FileOpen, messages::fill(messages::kCannotOpenFile, {name}));
        }
        if (S_ISREG(st.st_mode) && st.st_size > 0) {
            const auto size = static_cast<std::size_t>(st.st_size);
            void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd_, 0);
            if (map != MAP_FAILED) {
                map_ = map;
                mapSize_ = size;
                return;
            }
        }
        readAll();
    }
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;
    ~SourceFile() {
        if (map_ != nullptr)
            ::munmap(map_, mapSize_);
        closeFile();
    }

    std::span<const std::uint8_t> bytes() const {
        if (map_ != nullptr)
            return {static_cast<const std::uint8_t*>(map_), mapSize_};
        return copy_;
    }

  private:
    void readAll() {
        std::uint8_t chunk[65536];
        for (;;) {
            const ssize_t got = ::read(fd_, chunk, sizeof chunk);
            if (got == 0)
                return;
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                closeFile();
                fail(ErrorKind::StreamRead, std::string(messages::kStreamReadError));
            }
            copy_.insert(copy_.end(), chunk, chunk + got);
        }
    }
    void closeFile() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

    int fd_ = -1;
    void* map_ = nullptr;
    std::size_t mapSize_ = 0;
    std::vector<std::uint8_t> copy_;
};

[[noreturn]] void cannotCreate(const std::string& output) {
    fail(ErrorKind::FileCreate, messages::fill(messages::kCannotCreateFile, {output}));
}

// Writes into a temporary file beside the output and renames it into place, so the output
// name only ever shows a complete JPEG (the main program polls for it).
void writeOutput(const std::string& output, std::span<const std::uint8_t> data) {
    // An existing output that may not be written stays as it is, as if it were opened for
    // writing; the rename alone would replace it.
    if (::access(output.c_str(), W_OK) != 0 && errno != ENOENT)
        cannotCreate(output);
    const std::size_t slash = output.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : output.substr(0, slash + 1);
    // O_EXCL with a fresh name, and the usual mode so the umask applies as to any new file.
    std::string temp;
    int fd = -1;
    for (unsigned attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp = folder + ".picvert-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        cannotCreate(output);
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t put = ::write(fd, data.data() + done, data.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            ::close(fd);
            ::unlink(temp.c_str());
            fail(ErrorKind::StreamWrite, std::string(messages::kStreamWriteError));
        }
        done += static_cast<std::size_t>(put);
    }
    if (::close(fd) != 0) {
        ::unlink(temp.c_str());
        fail(ErrorKind::StreamWrite, std::string(messages::kStreamWriteError));
    }
    if (::rename(temp.c_str(), output.c_str()) != 0) {
        ::unlink(temp.c_str());
        cannotCreate(output);
    }
}

}  // namespace

void convert(const FileNames& names) {
    const PictureKind kind = kindForExtension(names.source);
    SourceFile source(names.source);
    switch (kind) {
        case PictureKind::Bitmap: {
            const Bitmap bitmap = decodeBmp(source.bytes());
            const JpegData jpeg = encodeJpeg(bitmap);
            writeOutput(names.output, jpeg.bytes());
            return;
        }
        case PictureKind::Jpeg:
            checkJpegHeader(source.bytes());
            writeOutput(names.output, source.bytes());
            return;
        case PictureKind::Icon:
        case PictureKind::Metafile: {
            const std::string_view loaded =
                kind == PictureKind::Icon ? messages::kIconKind : messages::kMetafileKind;
            fail(ErrorKind::InvalidAssignment,
                 messages::fill(messages::kCannotAssign, {loaded, messages::kJpegKind}));
        }
    }
}

}  // namespace picvert
