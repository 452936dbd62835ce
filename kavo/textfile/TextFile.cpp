#include "kavo/textfile/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

#include "kavo/files/FileErrors.h"
#include "kavo/files/FileLock.h"
#include "kavo/files/SafeFile.h"

namespace kavo::textfile {

namespace {

// Code points of the bytes 0x80..0x9F; 0 marks the five undefined bytes.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 sequence at s[i]; advances i. Returns U+FFFD for a broken sequence.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i++]);
    if (lead < 0x80) {
        return lead;
    }
    int extra = 0;
    char32_t c = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        c = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        c = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        c = lead & 0x07u;
    } else {
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            return 0xFFFD;
        }
        c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3Fu);
    }
    return c;
}

WriteResult Failure(const std::filesystem::path& path, int code) {
    code = code != 0 ? code : EIO;
    return {false, path.string() + ": " + files::SafeFileStatus{code}.Text(), code};
}

bool WriteFully(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string Utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const char32_t c = NextCodePoint(utf8, i);
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += static_cast<char>(static_cast<unsigned char>(c));
            continue;
        }
        char mapped = '?';
        for (std::size_t k = 0; k < kHighControls.size(); ++k) {
            if (kHighControls[k] != 0 && kHighControls[k] == c) {
                mapped = static_cast<char>(0x80 + k);
                break;
            }
        }
        out += mapped;
    }
    return out;
}

std::optional<std::string> Utf8ToCp1252Exact(std::string_view utf8, UnfitCharacter* unfit) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t start = i;
        char32_t c = NextCodePoint(utf8, i);
        // NextCodePoint reads leniently; here only the shortest form of a scalar value counts.
        const std::size_t length = i - start;
        const std::size_t shortest = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        const bool broken = length != shortest || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF;
        if (broken) {
            c = 0xFFFD;
        }
        std::optional<char> byte;
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            byte = static_cast<char>(static_cast<unsigned char>(c));
        } else {
            for (std::size_t k = 0; k < kHighControls.size(); ++k) {
                if (kHighControls[k] != 0 && kHighControls[k] == c) {
                    byte = static_cast<char>(0x80 + k);
                    break;
                }
            }
        }
        if (!byte) {
            if (unfit != nullptr) {
                unfit->codePoint = c;
                unfit->text.clear();
                AppendUtf8(unfit->text, c);
            }
            return std::nullopt;
        }
        out += *byte;
    }
    return out;
}

std::string Cp1252ToUtf8(std::string_view cp1252) {
    std::string out;
    out.reserve(cp1252.size() + cp1252.size() / 8);
    for (const char ch : cp1252) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out += ch;
        } else if (b < 0xA0) {
            const char32_t c = kHighControls[b - 0x80u];
            AppendUtf8(out, c != 0 ? c : 0xFFFD);
        } else {
            AppendUtf8(out, b);
        }
    }
    return out;
}

std::vector<std::string> SplitLines(std::string_view cp1252) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < cp1252.size()) {
        std::size_t end = cp1252.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last) {
            end = cp1252.size();
        }
        std::string_view line = cp1252.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(Cp1252ToUtf8(line));
        start = last ? end : end + 1;
    }
    return lines;
}

FileBytes ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
    // A look first, so a device is not even opened (opening some has effects of its own);
    // the open file is checked again, since the name may change in between.
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0) {
        return {{}, errno};
    }
    if (!S_ISREG(named.st_mode)) {
        return {{}, S_ISDIR(named.st_mode) ? EISDIR : files::kErrorNotRegularFile};
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return {{}, errno};
    }
    FileBytes read;
    struct stat held {};
    if (::fstat(fd, &held) != 0) {
        read.error = errno;
    } else if (!S_ISREG(held.st_mode)) {
        read.error = files::kErrorNotRegularFile;
    } else if (static_cast<std::uintmax_t>(held.st_size) > maxBytes) {
        read.error = files::kErrorFileTooLarge;
    } else {
        // One byte past the limit tells a file that grew since fstat.
        std::string bytes(
            std::min<std::size_t>(static_cast<std::size_t>(held.st_size), maxBytes) + 1, '\0');
        std::size_t done = 0;
        while (read.error == 0) {
            if (done == bytes.size()) {
                if (done > maxBytes) {
                    read.error = files::kErrorFileTooLarge;
                    break;
                }
                bytes.resize(std::min(maxBytes + 1, bytes.size() * 2));
            }
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                read.error = errno;
            } else if (n == 0) {
                break;
            } else {
                done += static_cast<std::size_t>(n);
            }
        }
        if (read.error == 0 && done > maxBytes) {
            read.error = files::kErrorFileTooLarge;
        }
        if (read.error == 0) {
            bytes.resize(done);
            read.bytes = std::move(bytes);
        }
    }
    ::close(fd);
    return read;
}

FileLines ReadTextLines(const std::filesystem::path& path, std::size_t maxBytes) {
    const FileBytes read = ReadRegularFile(path, maxBytes);
    if (!read.Ok()) {
        return {{}, read.error};
    }
    return {SplitLines(read.bytes), 0};
}

std::optional<std::string> ReadAll(const std::filesystem::path& path) {
    FileBytes read = ReadRegularFile(path);
    if (!read.Ok()) {
        return std::nullopt;
    }
    return std::move(read.bytes);
}

std::optional<std::vector<std::string>> ReadLines(const std::filesystem::path& path) {
    FileLines read = ReadTextLines(path);
    if (!read.Ok()) {
        return std::nullopt;
    }
    return std::move(read.lines);
}

WriteResult ReplaceFile(const std::filesystem::path& path, std::string_view bytes) {
    const files::SafeFileStatus written = files::WriteWholeFile(path, bytes);
    if (!written.Ok()) {
        return Failure(path, written.error);
    }
    return {true, {}};
}

namespace {

// Opens the regular file at the resolved name for appending, creating it when missing;
// created tells whether this call made it. Returns the descriptor, or -1 and the failure in
// error. Nothing here waits: a FIFO is refused whether or not a reader holds it.
int OpenForAppend(const files::ResolvedName& at, bool& created, int& error) {
    constexpr int kFlags = O_WRONLY | O_APPEND | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    const char* const name = at.Name().c_str();
    struct stat named {};
    if (::fstatat(at.Folder(), name, &named, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(named.st_mode)) {
        error = S_ISDIR(named.st_mode) ? EISDIR : files::kErrorNotRegularFile;
        return -1;
    }
    created = true;
    int fd = ::openat(at.Folder(), name, kFlags | O_CREAT | O_EXCL, 0666);
    if (fd < 0 && errno == EEXIST) {
        created = false;
        fd = ::openat(at.Folder(), name, kFlags | O_CREAT, 0666);
    }
    if (fd < 0) {
        // A FIFO put in the file's place since the look, without a reader.
        error = errno == ENXIO ? files::kErrorNotRegularFile : errno;
        return -1;
    }
    // The open file decides, whatever the name showed a moment before.
    struct stat held {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &held) != 0 || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        error = errno;
    } else if (!S_ISREG(held.st_mode)) {
        error = files::kErrorNotRegularFile;
    } else {
        return fd;
    }
    ::close(fd);
    return -1;
}

// Whether the name still leads to the open file. A writer whose append failed removes the
// file it had created; one that waited for the lock meanwhile holds a file nobody sees.
bool StillNamed(const files::ResolvedName& at, const struct stat& held) {
    struct stat named {};
    return ::fstatat(at.Folder(), at.Name().c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

}  // namespace

WriteResult AppendToFile(const std::filesystem::path& path, std::string_view bytes) {
    return AppendSeparated(path, {}, bytes);
}

WriteResult AppendSeparated(const std::filesystem::path& path, std::string_view separator,
                            std::string_view bytes) {
    // A removed file is looked up again; a handful of turns covers any real race.
    for (int attempt = 0;; ++attempt) {
        const files::ResolvedName at = files::ResolveNoFollow(path);
        if (!at.Ok()) {
            return Failure(path, at.Error());
        }
        bool created = false;
        int error = 0;
        const int fd = OpenForAppend(at, created, error);
        if (fd < 0) {
            return Failure(path, error);
        }
        struct stat held {};
        if (!files::LockWholeFile(fd) || ::fstat(fd, &held) != 0) {
            WriteResult failed = Failure(path, errno);
            ::close(fd);
            return failed;
        }
        if (!StillNamed(at, held)) {
            ::close(fd);
            if (attempt < 8) {
                continue;
            }
            return Failure(path, ENOENT);
        }

        const off_t size = held.st_size;
        const bool written =
            (size == 0 || WriteFully(fd, separator)) && WriteFully(fd, bytes) && ::fsync(fd) == 0;
        if (!written) {
            WriteResult failed = Failure(path, errno);
            // Still under the lock: nobody has seen the fragment.
            if (created && size == 0) {
                ::unlinkat(at.Folder(), at.Name().c_str(), 0);
            } else if (::ftruncate(fd, size) == 0) {
                ::fsync(fd);
            }
            files::UnlockWholeFile(fd);
            ::close(fd);
            return failed;
        }
        files::UnlockWholeFile(fd);
        // The bytes are on the disk already; a complaint from close would only make the
        // caller save the same bytes a second time.
        ::close(fd);
        return {true, {}};
    }
}

}  // namespace kavo::textfile
