// The folder opener's path handling for Windows: words joined, blanks removed, every
// component in short-name form, a trailing file name dropped. Texts are UTF-8; lengths
// count characters, not bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace folopen {

// The joined text keeps at most this many characters (the shell's path buffer).
inline constexpr std::size_t kMaxPathChars = 255;

// Splits a raw command line into words at every character of code 32 or less; double quotes
// are ordinary characters.
std::vector<std::string> SplitWords(std::string_view commandLine);

// The Windows path handed to the shell for these words. "C:\Program", "Files\My", "Data"
// gives "C:\Progra~1\MyData"; "C:\DOCS\A.TXT" gives "C:\DOCS\". A text with a "." but
// no "\" names no folder and gives the empty text.
std::string ShortFolderPath(const std::vector<std::string>& words);

}  // namespace folopen
