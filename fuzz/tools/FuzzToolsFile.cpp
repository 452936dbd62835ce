// Any bytes as "Tools.rel": reading never fails badly, reads only complete tools with a
// title, what is saved reads back as the same tools (line breaks inside a field become
// blanks), and a tool with a character Windows-1252 cannot hold is refused, nothing written.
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

// What a save writes for a field: line breaks inside it become blanks, so they cannot shift
// the records after it.
std::string Saved(std::string field) {
    for (char& c : field) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return field;
}

bool Fits(const std::string& field) {
    return kavo::textfile::Utf8ToCp1252Exact(field).has_value();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = Folder() / "Tools.rel";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    kavo::tools::ToolsTable table;
    kavo::tools::LoadTools(table, file);
    if (table.Count() > kavo::tools::kToolsCapacity) {
        std::abort();
    }
    bool fits = true;
    for (std::size_t i = 1; i <= table.Count(); ++i) {
        const kavo::tools::Tool& tool = table.Entry(i);
        if (tool.title.empty()) {
            std::abort();
        }
        for (const std::string* field :
             {&tool.title, &tool.file, &tool.workDir, &tool.parameters}) {
            fits = fits && Fits(*field);
        }
    }

    // A byte the code page leaves undefined reads as U+FFFD, which a save refuses whole,
    // writing nothing; everything else is saved and reads back as the same tools.
    const kavo::tools::ToolsSaveResult saved = kavo::tools::SaveTools(table, file);
    if (!fits) {
        if (saved.Ok() || !saved.unfit || saved.error != 0 ||
            kavo::textfile::ReadAll(file).value_or("") !=
                std::string(reinterpret_cast<const char*>(data), size)) {
            std::abort();
        }
        return 0;
    }
    if (!saved.Ok()) {
        std::abort();
    }
    kavo::tools::ToolsTable once;
    if (!kavo::tools::LoadTools(once, file) || once.Count() != table.Count()) {
        std::abort();
    }
    for (std::size_t i = 1; i <= table.Count(); ++i) {
        const kavo::tools::Tool& given = table.Entry(i);
        const kavo::tools::Tool expected{Saved(given.title), Saved(given.file),
                                         Saved(given.workDir), Saved(given.parameters)};
        if (!(once.Entry(i) == expected)) {
            std::abort();
        }
    }
    const std::string bytes = kavo::textfile::ReadAll(file).value_or("");
    if (!kavo::tools::SaveTools(once, file).Ok()) {
        std::abort();
    }
    kavo::tools::ToolsTable twice;
    if (!kavo::tools::LoadTools(twice, file) || !twice.SameTools(once) ||
        kavo::textfile::ReadAll(file).value_or("") != bytes) {
        std::abort();
    }
    return 0;
}
