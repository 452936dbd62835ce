// The worksheet's own texts in the three interface languages: the sheet's headings and
// labels, the command line's messages, the dialog and its progress. They stand in the
// catalogue (kavo/languages/WorksheetTexts.inc); the worksheet names them by their own ids.
// The printed sheet writes its statements and worked answers from the problems' numbers,
// for print: numbers as a person writes them, the sheet's decimal mark, each language's grammar.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "kavo/languages/Language.h"

namespace kavo::worksheet {

using languages::Language;

enum class SheetTextId : std::uint16_t {
#define KAVO_SHEET_TEXT(id, english, catalan, spanish) id,
#include "kavo/languages/WorksheetTexts.inc"
#undef KAVO_SHEET_TEXT
};

inline constexpr std::size_t kSheetTextCount = 0
#define KAVO_SHEET_TEXT(id, english, catalan, spanish) +1
#include "kavo/languages/WorksheetTexts.inc"
#undef KAVO_SHEET_TEXT
    ;

// The text in a language (UTF-8), placeholders left as they are.
std::string_view SheetText(SheetTextId id, Language language);

// The text with "%1", "%2", ... replaced by the arguments in order.
std::string SheetText(SheetTextId id, Language language,
                      std::initializer_list<std::string_view> arguments);

struct Sheet;
struct SheetProblem;

// The sentences under the sheet's title: the g the answers take, the sign convention the
// sheet's cases need, and the strings and pulleys (with one body only: no friction).
std::vector<std::string> HeadNotes(const Sheet& sheet);

// A problem's statement for print, one paragraph or listed body per line.
std::vector<std::string> PrintedStatement(const Sheet& sheet, const SheetProblem& problem);

// The sign a, V, DX and the initial velocity take on the sheet against the solver's
// (positive where m3 moves down its plane): 1 with m3, -1 without, where the sheet counts
// positive where m1 moves down its plane.
double SheetSign(const SheetProblem& problem);

// The key's grid: a, T1, T2, V and DX of a problem to three significant figures, signed as
// the head's convention says (positive where m3 moves down its plane; without m3, where m1
// does); empty where the problem has no such value or the sheet does not ask it.
inline constexpr std::array<std::string_view, 5> kKeyGridNames{"a", "T1", "T2", "V", "DX"};
inline constexpr std::array<std::string_view, 5> kKeyGridUnits{"m/s²", "N", "N", "m/s", "m"};
std::array<std::string, 5> KeyGridRow(const Sheet& sheet, const SheetProblem& problem);
// Which of the grid's columns the sheet asks.
std::array<bool, 5> KeyGridColumns(const Sheet& sheet);

// The worked solution of a problem, a line each: every weight and its component along its
// plane, the system's equation with the numbers put in, a with its direction in words, each
// tension from its own body's equation, then V and DX with the motion question.
std::vector<std::string> WorkedSolution(const Sheet& sheet, const SheetProblem& problem);

}  // namespace kavo::worksheet
