// The program's text files ("Tools.rel", "Lng.txt", problem files) are Windows-1252 with
// CR LF line ends, so they move between Linux and Windows machines unchanged. Inside the
// program texts are UTF-8; they are converted only here, where files are read or written.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavo::textfile {

// UTF-8 to Windows-1252. Characters the code page cannot hold become "?"; so do bytes
// that are not valid UTF-8.
std::string Utf8ToCp1252(std::string_view utf8);
// UTF-8 to Windows-1252 without loss, for texts that must not change on their way into a
// file: nullopt when a character has no byte in the code page or the bytes are not valid
// UTF-8 (overlong forms and surrogates included). unfit, when given, then receives the
// first such character (UTF-8; U+FFFD for broken bytes) and its code point.
struct UnfitCharacter {
    std::string text;
    char32_t codePoint = 0;
};
std::optional<std::string> Utf8ToCp1252Exact(std::string_view utf8,
                                             UnfitCharacter* unfit = nullptr);
// Windows-1252 to UTF-8. The five bytes the code page leaves undefined map to U+FFFD.
std::string Cp1252ToUtf8(std::string_view cp1252);

// Splits Windows-1252 bytes into UTF-8 lines; accepts CR LF and LF. A last line without
// a line end still counts; a final line end does not start another line.
std::vector<std::string> SplitLines(std::string_view cp1252);

// No real small file of the program (the tools list, the language file, the settings) comes
// near this size; anything larger is refused rather than read into memory.
inline constexpr std::size_t kSmallFileLimit = std::size_t{1} << 20;

struct FileBytes {
    std::string bytes;
    int error = 0;  // errno, or files::kErrorNotRegularFile / kErrorFileTooLarge; 0: read
    bool Ok() const { return error == 0; }
};

// Reads a whole regular file of at most maxBytes. A device, FIFO or socket (also through a
// symbolic link) is refused with kErrorNotRegularFile without waiting for anything, a larger
// file with kErrorFileTooLarge; the open never blocks.
FileBytes ReadRegularFile(const std::filesystem::path& path,
                          std::size_t maxBytes = kSmallFileLimit);

struct FileLines {
    std::vector<std::string> lines;
    int error = 0;  // as FileBytes::error
    bool Ok() const { return error == 0; }
};

// The lines of a Windows-1252 text file as UTF-8 (SplitLines), read by ReadRegularFile.
FileLines ReadTextLines(const std::filesystem::path& path, std::size_t maxBytes = kSmallFileLimit);

// Reads a whole file by ReadRegularFile; nullopt when it cannot be read.
std::optional<std::string> ReadAll(const std::filesystem::path& path);
// Reads the lines of a Windows-1252 text file as UTF-8; nullopt when it cannot be read.
std::optional<std::vector<std::string>> ReadLines(const std::filesystem::path& path);

struct WriteResult {
    bool ok = false;
    std::string error;  // why it failed, in the system's words (strerror)
    int code = 0;       // the errno or files/FileErrors.h code of the failure; 0 when ok
};

// Replaces the file with bytes as a whole, through files::SafeFileWriter: an ordinary
// file is written to a temporary file beside it, flushed, then renamed into place, so a
// failure leaves the old file untouched; links are followed, mode and owner kept.
WriteResult ReplaceFile(const std::filesystem::path& path, std::string_view bytes);
// Appends bytes to the file, creating it when missing; never truncates what is there.
// All of them or none, as AppendSeparated.
WriteResult AppendToFile(const std::filesystem::path& path, std::string_view bytes);
// Appends bytes to the file (created when missing, 0666 less the umask), with separator in
// front when the file already holds something. The name is resolved by the safe writer's
// rules (files::ResolveNoFollow: no planted link is followed), and only a regular file is
// appended to: a device, FIFO or socket is refused at once (kErrorNotRegularFile), without
// waiting for a FIFO's reader. The whole append holds an exclusive lock on
// the file, and the size that decides on the separator is the one seen under it, so writers
// that append at the same moment each find the others' bytes. The bytes are on the disk
// (fsync) when it succeeds; on any failure the file is cut back to the size it had, the same
// bytes in the same inode, and a file this call created is removed again.
WriteResult AppendSeparated(const std::filesystem::path& path, std::string_view separator,
                            std::string_view bytes);

}  // namespace kavo::textfile
