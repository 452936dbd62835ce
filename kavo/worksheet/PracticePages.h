// Practice pages: one self-contained HTML page per problem of a sheet, with the data fixed,
// the figure, answer boxes that the page checks itself with the Moodle questions' tolerances,
// and the worked solution on request. The page says it is for practice: its answers are in it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kavo/worksheet/Sheet.h"

namespace kavo::worksheet {

// The page of one problem of the sheet, in the sheet's language.
std::string PracticePage(const Sheet& sheet, const SheetProblem& problem);

// The page's file name: "problem-07.html" (as many digits as the sheet's largest number, at
// least two); a version's pages carry its code, "problem-B-07.html".
std::string PracticePageName(const Sheet& sheet, const SheetProblem& problem);

// `--html FOLDER` (or --html=FOLDER) taken out of a command line's words, so that the sheet's
// parser reads the remaining words. folder is empty when the option is not there;
// missingValue when it has none.
struct PracticeOption {
    std::string folder;
    bool missingValue = false;
};
PracticeOption TakePracticeOption(std::vector<std::string>& words);

// The error (in the language) when the folder is not an existing folder, checked before any
// file is written.
std::optional<std::string> PracticeFolderError(const std::string& folder,
                                               languages::Language language);

// Writes every page into the folder, which must exist. Returns the line to print, or the
// error (in the sheet's language) in *error.
std::optional<std::string> WritePracticePages(const Sheet& sheet, const std::string& folder,
                                              std::string* error);

}  // namespace kavo::worksheet
