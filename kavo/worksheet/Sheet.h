// A worksheet's problems: drawn from the options by the seeded generator, solved by the
// engine, with the engine's own statement and results texts and the key's values.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "kavo/engine/Problem.h"
#include "kavo/engine/System.h"
#include "kavo/figure/Figure.h"
#include "kavo/worksheet/SheetOptions.h"

namespace kavo::worksheet {

// Every result of the key, the CSV and the quiz has this many significant figures.
inline constexpr int kKeyFigures = 3;

// One value of the key, to kKeyFigures significant figures, with what a quiz accepts for it.
struct KeyAnswer {
    std::string name;       // "a", "T1", "T2", "V", "DX"
    std::string valueText;  // with a decimal point, whatever the sheet prints: "-0.0729"
    std::string unit;       // "m/s²", "N", "m/s", "m"
    // The accepted distance from value: the options' tolerance around it.
    double tolerance = 0;
    double value = 0;  // rounded as valueText shows it; a balance's rounding noise is 0

    bool operator==(const KeyAnswer&) const = default;
};

struct SheetProblem {
    int number = 0;        // from 1
    std::string caseCode;  // "11", "10", "01", "00"
    // The data as the engine read them from its box texts. Masses of planes that do not
    // take part were drawn all the same (every problem takes the same draws) and are unused.
    std::array<std::string, 3> massTexts;  // kg
    std::string alphaText;                 // degrees, left plane
    std::string betaText;                  // degrees, right plane
    std::string timeText;                  // s, with the motion question only
    std::string initialVelocityText;       // m/s, with the motion question only

    // The data as numbers, as drawn: what the numeric engine solved.
    engine::SystemInput input;
    double timeS = 0;            // with the motion question only
    double initialVelocity = 0;  // m/s, with the motion question only
    // The full-precision results: weights and their components, F1, T1, T2, F3, a; and the
    // motion at timeS with the motion question.
    engine::SystemSolution solution;
    engine::MotionState motion;

    engine::Problem problem;  // solved
    std::string statement;    // ComposeProblemText's statement, CR LF
    std::string key;          // the results text, and V and DX with the motion question; CR LF
    std::vector<KeyAnswer> answers;
    figure::FigureInput figure;

    bool Uses(int plane) const { return problem.OpPla[static_cast<std::size_t>(plane)]; }
};

struct Sheet {
    SheetOptions options;  // as given, with the seed the problems were drawn from
    std::vector<SheetProblem> problems;
    double g = engine::kGravity;  // m/s², options.G()
    // Which of options.versions this sheet is, from 0, and its code ("A"); the code is
    // empty when the options ask for one version only.
    int versionIndex = 0;
    std::string versionCode;
};

struct SheetResult {
    std::optional<Sheet> sheet;
    std::string error;  // one line naming the option when no sheet could be made
};

struct SheetsResult {
    std::vector<Sheet> sheets;  // one per version, in order; empty on an error
    std::string error;
};

// Draws options.count problems from options.seed: the first version. Each candidate takes,
// in this order: its case (by the cases' weights), three masses, two angles; a candidate
// that shows a non-finite value, or (moving systems only) an acceleration of zero, is drawn
// again. With the motion question each problem made then takes a time and an initial
// velocity from a stream of their own. The first n problems of a longer sheet are the
// problems of a sheet of n.
SheetResult MakeSheet(const SheetOptions& options);

// Every version of options.versions: the first is MakeSheet's sheet, each other is drawn
// the same way from a seed of its own derived from options.seed.
SheetsResult MakeSheets(const SheetOptions& options);

// The title the sheet shows: the options' title, else the language's default.
std::string SheetTitle(const SheetOptions& options);

}  // namespace kavo::worksheet
