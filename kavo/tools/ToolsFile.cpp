/*
 * Holds the tools table in memory and converts it to and from its text file. Loading fills entry 0
 * line by line and appends a copy of it for each record; saving encodes the whole table first and
 * writes only if every field fits the code page. Both rely on the live tools being entries 1 to
 * count_. SplitFolder works on paths alone and uses no table.
 */
#include "kavo/tools/ToolsFile.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "kavo/files/SafeFile.h"

namespace kavo::tools {

namespace {

// A line break inside a field would shift every later record of the file.
std::string OneLine(std::string_view field) {
    std::string out(field);
    std::replace_if(
        out.begin(), out.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return out;
}

}  // namespace

bool ToolsTable::Append(const Tool& tool) {
    if (Full()) {
        return false;
    }
    // Incrementing first skips entry 0: the first tool lands in entry 1, the last possible one in
    // entry kToolsCapacity, which the array's extra slot provides.
    entries_[++count_] = tool;
    return true;
}

void ToolsTable::Remove(std::size_t i) {
    if (i < 1 || i > count_) {
        return;
    }
    // With count_ 5 and i 2, entries 3 to 5 move to 2 to 4. For the last tool the range is empty
    // and only the count drops.
    std::move(entries_.begin() + static_cast<std::ptrdiff_t>(i + 1),
              entries_.begin() + static_cast<std::ptrdiff_t>(count_ + 1),
              entries_.begin() + static_cast<std::ptrdiff_t>(i));
    --count_;
}

bool ToolsTable::SameTools(const ToolsTable& other) const {
    return count_ == other.count_ &&
           std::equal(entries_.begin() + 1,
                      entries_.begin() + static_cast<std::ptrdiff_t>(count_ + 1),
                      other.entries_.begin() + 1);
}

bool LoadTools(ToolsTable& table, const std::filesystem::path& file, int& readError) {
    // Reset before the read, so an unreadable file leaves an empty table.
    table.count_ = 0;
    // Leftovers of an earlier load must not leak into a record cut short in this file.
    table.entries_[0] = Tool{};
    const textfile::FileLines read = textfile::ReadTextLines(file);
    readError = read.error;
    if (!read.Ok()) {
        return false;
    }
    const std::vector<std::string>& lines = read.lines;
    Tool& scratch = table.entries_[0];
    std::size_t next = 0;
    while (next < lines.size()) {
        scratch.title = lines[next++];
        if (scratch.title.empty()) {
            break;
        }
        for (std::string* field : {&scratch.file, &scratch.workDir, &scratch.parameters}) {
            if (next < lines.size()) {
                *field = lines[next++];
            }
        }
        // The 25th tool ends the load with false while readError stays 0, which tells a full table
        // from an unreadable file.
        if (!table.Append(scratch)) {
            return false;
        }
    }
    return true;
}

bool LoadTools(ToolsTable& table, const std::filesystem::path& file) {
    int readError = 0;
    return LoadTools(table, file, readError);
}

std::optional<std::string> ToolsFileBytes(const ToolsTable& table, UnfitField* unfit) {
    std::string bytes;
    for (std::size_t i = 1; i <= table.Count(); ++i) {
        const Tool& tool = table.Entry(i);
        for (const std::string* field :
             {&tool.title, &tool.file, &tool.workDir, &tool.parameters}) {
            textfile::UnfitCharacter character;
            const auto converted = textfile::Utf8ToCp1252Exact(OneLine(*field), &character);
            if (!converted) {
                if (unfit != nullptr) {
                    *unfit = UnfitField{i, std::move(character)};
                }
                return std::nullopt;
            }
            bytes += *converted;
            bytes += "\r\n";
        }
    }
    // LoadTools takes this empty line as an empty title and stops there; an empty table is written
    // as this line alone.
    bytes += "\r\n";
    return bytes;
}

ToolsSaveResult SaveTools(const ToolsTable& table, const std::filesystem::path& file) {
    UnfitField unfit;
    const std::optional<std::string> bytes = ToolsFileBytes(table, &unfit);
    if (!bytes) {
        // The error stays 0 here, so Ok() is false through unfit alone.
        return {0, std::move(unfit)};
    }
    const files::SafeFileStatus written =
        files::WriteWholeFile(file, *bytes, files::SafeFileOptions{files::OtherFileKinds::Refuse});
    return {written.error, std::nullopt};
}

FolderSplit SplitFolder(std::string_view path, std::string_view separators) {
    const std::size_t last = path.find_last_of(separators);
    if (last == std::string_view::npos) {
        return {{}, std::string(path), false};
    }
    // "b/a" gives "b" and "a"; "/a" has nothing before its separator, so the separator itself
    // becomes the folder.
    std::string folder(path.substr(0, last));
    if (folder.empty()) {
        folder = std::string(1, path[last]);  // a file in the root folder
    }
    return {std::move(folder), std::string(path.substr(last + 1)), true};
}

}  // namespace kavo::tools
