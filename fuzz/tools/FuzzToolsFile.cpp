// Any bytes as "Tools.rel": reading never fails badly, reads only complete tools with a
// title, and what is saved reads back as the same table and the same bytes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "kavo/textfile/TextFile.h"
#include "kavo/tools/ToolsFile.h"

namespace {

// Never destroyed, so the clean-up at exit can still read it.
const std::filesystem::path& Folder() {
    static const std::filesystem::path* const folder = [] {
        // Saving syncs the file to disk; a memory file system keeps that cheap.
        const std::filesystem::path shm = "/dev/shm";
        const auto base =
            std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
        auto* path =
            new std::filesystem::path(base / ("kavo-fuzz-tools-" + std::to_string(::getpid())));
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = Folder() / "Tools.rel";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    kavo::tools::ToolsTable table;
    kavo::tools::LoadTools(table, file);
    if (table.count() > kavo::tools::kToolsCapacity) {
        std::abort();
    }
    for (std::size_t i = 1; i <= table.count(); ++i) {
        if (table.entry(i).title.empty()) {
            std::abort();
        }
    }

    // Saving normalises once (unmappable letters become "?"); from then on it is stable.
    if (!kavo::tools::SaveTools(table, file).ok) {
        std::abort();
    }
    kavo::tools::ToolsTable once;
    if (!kavo::tools::LoadTools(once, file)) {
        std::abort();
    }
    const std::string bytes = kavo::textfile::ReadAll(file).value_or("");
    if (!kavo::tools::SaveTools(once, file).ok) {
        std::abort();
    }
    kavo::tools::ToolsTable twice;
    if (!kavo::tools::LoadTools(twice, file) || !twice.sameTools(once) ||
        once.count() != table.count() || kavo::textfile::ReadAll(file).value_or("") != bytes) {
        std::abort();
    }
    return 0;
}
