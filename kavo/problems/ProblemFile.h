// Problem files: plain text files in the folder "Prbls", several problems one after the
// other. They are Windows-1252 with CR LF line ends on every system, so a file saved on one
// machine reads the same on another.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "kavo/files/PathRules.h"
#include "kavo/languages/Language.h"

namespace kavo::problems {

// The problems folder, relative to the current directory.
inline constexpr std::string_view kProblemsFolder = "Prbls";
// The files the problem list shows.
inline constexpr std::string_view kProblemFilePattern = "*.txt";
// Added to a name that has no "." anywhere in its path.
inline constexpr std::string_view kDefaultExtension = ".txt";

// "Prbls" + separator + the name as typed.
std::string ProblemPath(std::string_view name, char separator = files::kNativeSeparator);
// The path a problem is saved to: ".txt" is added when the path holds no "." at all.
std::string SavePath(std::string_view name, char separator = files::kNativeSeparator);

// The line that separates two problems of one file: 75 dashes.
inline constexpr std::string_view kSeparatorDashes =
    "---------------------------------------------------------------------------";

struct ProblemWriteResult {
    bool ok = false;
    // Why it failed: the system's words ("Not a directory") for a file failure, whose code
    // is then beside it; a refusal of the text itself, already in the language, has code 0.
    std::string error;
    int code = 0;  // errno or files/FileErrors.h
};

// Appends one problem to the file at path, creating it when missing. The texts are UTF-8
// and carry their own CR LF line ends. A file that already holds something first receives
// the separator; what is in the file is never truncated or rewritten. Saves at the same
// moment, from other programs too, take turns; a save that fails part-way (a full disk)
// leaves the file exactly as it was; a name that is not a regular file (a FIFO, a device)
// or a planted link is refused at once. A text with a character that Windows-1252 cannot hold
// is refused before the file is touched, with the reason in the language.
ProblemWriteResult WriteProblemFile(std::string_view statement, std::string_view results,
                                    const std::filesystem::path& path,
                                    languages::Language language = languages::Language::Spanish);

}  // namespace kavo::problems
