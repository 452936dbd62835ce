// The user's external tools: the table behind the tools menu and its file "Tools.rel"
// (Windows-1252, CR LF; four lines a tool: title, file, work directory, parameters; then
// one empty line).
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "kavo/textfile/TextFile.h"

namespace kavo::tools {

inline constexpr std::string_view kToolsFileName = "Tools.rel";

// The menu has twelve tool entries.
inline constexpr std::size_t kMenuEntries = 12;
// The table holds more than the menu, so a hand-edited file with a thirteenth tool still
// loads whole and the menu can say it cannot show them all.
inline constexpr std::size_t kToolsCapacity = 24;

struct Tool {
    std::string title;
    std::string file;
    std::string workDir;
    std::string parameters;
    bool operator==(const Tool&) const = default;
};

// Entries 1..count hold the tools in menu order; entry 0 is the scratch record the reader
// fills line by line.
class ToolsTable {
  public:
    std::size_t Count() const { return count_; }
    bool Full() const { return count_ == kToolsCapacity; }

    // 1-based, 1..Count() (entry 0 is the scratch record).
    Tool& Entry(std::size_t i) { return entries_.at(i); }
    const Tool& Entry(std::size_t i) const { return entries_.at(i); }

    // Appends a tool; false when the table is full.
    bool Append(const Tool& tool);
    // Removes entry i (1..Count()); later tools move one place up.
    void Remove(std::size_t i);
    void Clear() { count_ = 0; }

    // Same tools in the same order (the scratch record does not count).
    bool SameTools(const ToolsTable& other) const;

  private:
    friend bool LoadTools(ToolsTable& table, const std::filesystem::path& file, int& readError);
    std::array<Tool, kToolsCapacity + 1> entries_{};
    std::size_t count_ = 0;
};

// Fills the table from the file. An empty title line ends the reading; a record cut short
// by the end of the file keeps the fields of the record read before it. False when the
// file cannot be read or holds more tools than the table; the tools read so far stay.
// readError says why the file could not be read (textfile::ReadRegularFile: only a regular
// file up to textfile::kSmallFileLimit), 0 when it was read.
bool LoadTools(ToolsTable& table, const std::filesystem::path& file, int& readError);
bool LoadTools(ToolsTable& table, const std::filesystem::path& file = kToolsFileName);

// A character of a tool that the file's code page cannot hold.
struct UnfitField {
    std::size_t tool = 0;  // 1..Count()
    textfile::UnfitCharacter character;
};

// The file's bytes for the table; nullopt when a field holds a character Windows-1252
// cannot hold (unfit, when given, then says which), since a "?" in its place would name
// another file or give the tool other parameters.
std::optional<std::string> ToolsFileBytes(const ToolsTable& table, UnfitField* unfit = nullptr);

struct ToolsSaveResult {
    int error = 0;  // errno or files/FileErrors.h of the write; 0 when it was written
    std::optional<UnfitField> unfit;  // set when nothing was written for a character
    bool Ok() const { return error == 0 && !unfit; }
};

// Replaces the file as a whole through the safe writer; on any failure the old file stays as
// it was. A device, FIFO or socket is refused at once (a window must not wait on it).
ToolsSaveResult SaveTools(const ToolsTable& table,
                          const std::filesystem::path& file = kToolsFileName);

struct FolderSplit {
    std::string folder;  // without its final separator; "/" for the root folder
    std::string name;
    bool hasFolder = false;
};

// Splits a path at its last separator (any character of `separators`, such as
// files::kTypedPathSeparators).
FolderSplit SplitFolder(std::string_view path, std::string_view separators);

}  // namespace kavo::tools
