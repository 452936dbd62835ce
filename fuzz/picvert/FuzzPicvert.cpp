// Runs the whole of picvert on every input, the way the program handles a file it is given:
// the bytes go into a .bmp file in a private folder and the real entry point converts it into
// an output beside it (decode, encode, temporary file and rename, or the failure line). Each
// run must end as the tool promises: status 0, no text and a whole JPEG; or status 1, one
// failure line and no output; and never a file left behind.
#include <dirent.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "picvert/BmpDecoder.h"
#include "picvert/ConversionError.h"
#include "picvert/Program.h"

namespace {

// A picture larger than this is skipped: a tiny run-length file may claim a vast one, and
// coding it whole only costs time, not coverage.
constexpr std::uint64_t kPixelBudget = 1u << 18;

std::filesystem::path folder;
std::string source;
std::string output;
std::string said;  // what the run wrote to its output stream
std::FILE* out = nullptr;
std::FILE* in = nullptr;

ssize_t Keep(void*, const char* bytes, std::size_t size) {
    said.append(bytes, size);
    return static_cast<ssize_t>(size);
}
ssize_t NothingToRead(void*, char*, std::size_t) {
    return 0;
}

void RemoveFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// Whether the process still holds a file of the folder open or mapped after a run.
bool HoldsAFileOfTheFolder() {
    const std::string inside = folder.string() + "/";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), error);
        if (!error && target.string().starts_with(inside)) {
            return true;
        }
    }
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find(inside) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Names in the folder other than the source.
std::vector<std::string> Leftovers() {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        std::abort();
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && name != "in.bmp") {
            names.push_back(name);
        }
    }
    ::closedir(dir);
    return names;
}

bool IsWholeJpeg(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    return bytes.size() >= 4 && bytes.compare(0, 2, "\xFF\xD8") == 0 &&
           bytes.compare(bytes.size() - 2, 2, "\xFF\xD9") == 0;
}

bool TooLarge(std::span<const std::uint8_t> bytes) {
    try {
        const picvert::Bitmap bitmap = picvert::DecodeBmp(bytes);
        return std::uint64_t{bitmap.Width()} * bitmap.Height() > kPixelBudget;
    } catch (const picvert::ConversionError&) {
        return false;  // refused: the tool's failure path is what runs
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-picvert-XXXXXX");
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    folder = pattern;
    std::atexit(RemoveFolder);
    source = (folder / "in.bmp").string();
    output = (folder / "out.jpg").string();
    out = ::fopencookie(nullptr, "w", {nullptr, Keep, nullptr, nullptr});
    in = ::fopencookie(nullptr, "r", {NothingToRead, nullptr, nullptr, nullptr});
    if (out == nullptr || in == nullptr) {
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (TooLarge(std::span(data, size))) {
        return -1;
    }
    {
        std::ofstream file(source, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!file) {
            std::abort();
        }
    }
    said.clear();
    const int status = picvert::RunPicvert({source, output}, in, out, "fuzz_picvert");
    std::fflush(out);

    const std::vector<std::string> left = Leftovers();
    if (status == 0) {
        // A whole JPEG under the output name and nothing else.
        if (!said.empty() || left.size() != 1 || left[0] != "out.jpg" || !IsWholeJpeg(output)) {
            __builtin_trap();
        }
    } else {
        // One failure line, and no output or temporary file.
        if (status != 1 || !said.starts_with("Exception ") || !said.ends_with("\n") ||
            !left.empty()) {
            __builtin_trap();
        }
    }
    ::unlink(output.c_str());
    ::unlink(source.c_str());
    if (HoldsAFileOfTheFolder()) {
        __builtin_trap();  // a descriptor or a mapping of the run was not given back
    }
    return 0;
}
