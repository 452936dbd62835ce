// Any bytes as kavo.conf: reading never fails badly and gives what the text says; a choice
// written into it reads back as that choice, keeps every line outside the language's own,
// and writing the same choice again changes nothing.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "kavo/shell/InterfaceLanguageSetting.h"
#include "kavo/textfile/TextFile.h"

namespace {

using kavo::languages::Language;

// Never destroyed, so the clean-up at exit can still read it.
const std::filesystem::path& Folder() {
    static const std::filesystem::path* const folder = [] {
        const std::filesystem::path shm = "/dev/shm";
        const auto base =
            std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
        auto* path =
            new std::filesystem::path(base / ("kavo-fuzz-settings-" + std::to_string(::getpid())));
        std::filesystem::create_directories(*path);
        return path;
    }();
    static const bool cleaned = [] {
        return std::atexit([] {
                   std::error_code ignored;
                   std::filesystem::remove_all(*folder, ignored);
               }) == 0;
    }();
    static_cast<void>(cleaned);
    return *folder;
}

// The lines that do not set the language: a rewrite must keep them all, in order.
std::string OtherLines(std::string_view text) {
    std::string kept;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.find('=') == std::string_view::npos ||
            line.substr(0, line.find('=')).find("Language") == std::string_view::npos) {
            if (!line.empty()) {
                kept += line;
                kept += '\n';
            }
        }
        start = end + 1;
    }
    return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto file = Folder() / "kavo.conf";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    const auto kept = kavo::shell::ReadInterfaceLanguage(file);
    if (kept.error != 0 ||
        kept.language != kavo::shell::ParseInterfaceLanguage(text).value_or(Language::Spanish)) {
        std::abort();
    }

    const Language chosen = static_cast<Language>(size % 3);
    if (kavo::shell::WriteInterfaceLanguage(file, chosen) != 0) {
        std::abort();
    }
    const std::string written = kavo::textfile::ReadAll(file).value_or("");
    const auto reread = kavo::shell::ReadInterfaceLanguage(file);
    if (reread.error != 0 || reread.language != chosen ||
        OtherLines(written).find(OtherLines(text)) == std::string::npos) {
        std::abort();
    }
    if (kavo::shell::WithInterfaceLanguage(written, chosen) != written) {
        std::abort();
    }
    return 0;
}
