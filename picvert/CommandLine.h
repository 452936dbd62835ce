// Working out the two file names from the command line or the typed answer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace picvert {

struct FileNames {
    std::string source;
    std::string output;
    bool operator==(const FileNames&) const = default;
};

// Splits a raw command line as one string (as Windows passes it) into its words: any
// character up to the space separates words, double quotes group blanks into a word and are
// dropped, there are no escapes, and a "" pair at the start of a word is skipped.
std::vector<std::string> SplitCommandLine(std::string_view raw);

// Names for one or more arguments (the program's own name not included). With one argument,
// the extension test and the cut at the first "." look only at the file-name part, after the
// last "/" or "\", so a "." in a folder name never moves the output elsewhere.
FileNames NamesFromArguments(const std::vector<std::string>& arguments);

// Names for the base name typed in the dialogue: ".bmp" and ".jpg" appended as they stand.
FileNames NamesFromTypedBase(const std::string& base);

// The extension of a name's file-name part, without its dot; empty when there is none.
std::string ExtensionOf(std::string_view name);

}  // namespace picvert
