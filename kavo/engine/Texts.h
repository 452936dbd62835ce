// The texts that present the problem: the numeric equations of the results box, the
// symbolic equations of the "Ecuaciones" frame and the saved statement and results. The
// words come from the catalogue in the language asked for (Spanish by default); numbers keep
// the program's formats in every language. All texts are UTF-8; composed texts end their
// lines with CR LF.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "kavo/engine/Problem.h"
#include "kavo/languages/Language.h"

namespace kavo::engine {

inline constexpr const char* kLineEnd = "\r\n";

// "" at 90 degrees (the whole weight pulls), else " · sin(" + angle + ")": " · sin(30)".
std::string SinFactorText(double angleDeg);

// Runs right after Solve: rewrites ForceText[0] and [3] and returns the text of the
// results box IdRsl for the problem's CaseCode. Only the heading ("Sistema:") is a word.
std::string WriteEquations(Problem& problem,
                           languages::Language language = languages::Language::Spanish);

// The four equation labels EtEq(0..3). A caption that is nullopt is not named for the
// case and keeps whatever the label showed before. The captions are symbols only, the same
// in every language.
struct SymbolicEquations {
    std::array<std::optional<std::string>, 4> captions;
    bool secondVisible = true;  // EtEq(1): the horizontal body's equation
    bool thirdVisible = true;   // EtEq(2): the right body's equation

    // The labels' new captions, keeping the previous ones where the case names none.
    std::array<std::string, 4> AppliedTo(const std::array<std::string, 4>& previous) const;
};

SymbolicEquations WriteSymbolicEquations(const Problem& problem);

// The current problem as it is saved.
struct ProblemRecord {
    std::string statement;
    std::string results;
};

// What ComposeProblemText reads from the main window besides the problem itself.
struct ProblemWindowTexts {
    bool addMotion = false;           // the OpAdd check box is ticked
    int timeBarPosition = 0;          // BarrT, 0..1000
    std::string timeText;             // IdT, as typed
    std::string initialVelocityText;  // IdV0, as typed
    std::string resultsText;          // IdRsl, with the user's edits
    std::string velocityText;         // IdV
    std::string displacementText;     // IdDX
};

// Replaces the record's statement and results texts, written in the language; each ends
// with a line end. The results are the box's text as the user left it, or one line of
// symbols when the box is empty.
void ComposeProblemText(const Problem& problem, const ProblemWindowTexts& window,
                        ProblemRecord& record,
                        languages::Language language = languages::Language::Spanish);

}  // namespace kavo::engine
