#include "kavo/worksheet/Sheet.h"

#include <algorithm>
#include <cmath>

#include "kavo/engine/Calculation.h"
#include "kavo/engine/Inputs.h"
#include "kavo/engine/MotionPanel.h"
#include "kavo/engine/Texts.h"
#include "kavo/languages/Catalogue.h"
#include "kavo/languages/Fill.h"
#include "kavo/numbers/Numbers.h"
#include "kavo/worksheet/SheetRandom.h"
#include "kavo/worksheet/SheetTexts.h"

namespace kavo::worksheet {

namespace {

// Draws for one problem before the options are taken to give none (every candidate
// standing still, or every mass too large to solve).
constexpr int kDrawsPerProblem = 1000;

constexpr double kAccelTolerance = 0.005;
constexpr double kTenthsTolerance = 0.05;

struct Candidate {
    std::string caseCode;
    std::array<std::int64_t, 3> masses{};
    std::int64_t alpha = 0;
    std::int64_t beta = 0;
    std::int64_t time = 0;
    std::int64_t initialVelocity = 0;
};

std::int64_t DrawFrom(SheetRandom& random, const DecimalRange& range) {
    return range.At(
        static_cast<std::int64_t>(random.Below(static_cast<std::uint64_t>(range.Count()))));
}

template <typename T>
const T& DrawFrom(SheetRandom& random, const std::vector<T>& items) {
    return items[static_cast<std::size_t>(random.Below(items.size()))];
}

Candidate Draw(SheetRandom& random, const SheetOptions& o) {
    Candidate c;
    c.caseCode = DrawFrom(random, o.cases);
    for (std::int64_t& mass : c.masses) {
        mass = DrawFrom(random, o.masses);
    }
    c.alpha = DrawFrom(random, o.angles);
    c.beta = DrawFrom(random, o.angles);
    if (o.motion) {
        c.time = DrawFrom(random, o.times);
        c.initialVelocity = DrawFrom(random, o.initialVelocities);
    }
    return c;
}

// Half a unit of the last digit a value's text shows: "3.427" 0.0005, "233" 0.5.
double HalfLastDigit(const std::string& text) {
    const std::size_t point = text.find('.');
    const auto decimals =
        point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
    return 0.5 * std::pow(10.0, -decimals);
}

KeyAnswer Answer(std::string name, std::string valueText, std::string unit, double tolerance) {
    const double shown = HalfLastDigit(valueText);
    return {std::move(name), std::move(valueText), std::move(unit), std::max(tolerance, shown)};
}

// The engine writes a statement's masses and angles to a tenth at most ("##0. #", "#0.#"),
// which is all the main window's whole numbers need. Options that allow finer values get
// a statement of their own, from the same texts, with every value as it was drawn and
// solved: the key's digits.
bool EngineShowsEveryValue(const SheetOptions& o) {
    const auto whole = [](std::int64_t thousandths) { return thousandths % kUnitsPerOne == 0; };
    return whole(o.masses.min) && whole(o.masses.step) &&
           std::all_of(o.angles.begin(), o.angles.end(), whole);
}

// The data part of ComposeProblemText's statement, with the drawn values' own digits.
std::string ExactDataStatement(const Candidate& c, const engine::Problem& problem,
                               Language language) {
    using languages::TextId;
    const std::string lineEnd = engine::kLineEnd;
    const auto words = [language](TextId id) { return languages::Text(id, language); };
    if (problem.CaseCode == "00") {
        return languages::Fill(words(TextId::StatementSingleMass),
                               {DecimalText(c.masses[0]), DecimalText(c.alpha)}) +
               lineEnd + std::string(words(TextId::StatementAskItsAcceleration)) + lineEnd;
    }
    std::string statement = std::string(words(TextId::StatementConnectedMasses)) + lineEnd;
    const std::array<std::int64_t, 3> angles{c.alpha, 0, c.beta};
    for (std::size_t i = 0; i < 3; ++i) {
        if (!problem.OpPla[i]) {
            continue;
        }
        statement += languages::Fill(
            words(TextId::StatementMassLine),
            {std::to_string(i + 1), DecimalText(c.masses[i]), DecimalText(angles[i])});
        if (i == 2) {
            statement += words(TextId::StatementClockwise);
        }
        statement += lineEnd;
    }
    statement += std::string(words(problem.CaseCode == "11" ? TextId::StatementAskTensions
                                                            : TextId::StatementAskTension)) +
                 lineEnd;
    return statement;
}

enum class Refusal { None, NotSolvable, StandsStill };

// Solves a candidate through the engine as the main window would with these box texts.
Refusal Solve(const Candidate& c, const SheetOptions& o, SheetProblem& out) {
    SheetProblem p;
    p.caseCode = c.caseCode;
    for (std::size_t i = 0; i < 3; ++i) {
        p.massTexts[i] = DecimalText(c.masses[i]);
    }
    p.alphaText = DecimalText(c.alpha);
    p.betaText = DecimalText(c.beta);

    engine::Problem& problem = p.problem;
    engine::SwitchPlane(problem, engine::kHorizontalPlane, c.caseCode[0] == '1');
    engine::SwitchPlane(problem, engine::kRightPlane, c.caseCode[1] == '1');
    const std::array<engine::PlaneInput, 3> inputs{
        {{p.massTexts[0], p.alphaText}, {p.massTexts[1], ""}, {p.massTexts[2], p.betaText}}};
    const engine::Calculation calc = engine::Calculate(problem, inputs, o.language);
    if (!calc.ok || !std::isfinite(problem.Accel) || !std::isfinite(problem.Force[1]) ||
        !std::isfinite(problem.Force[2])) {
        return Refusal::NotSolvable;
    }

    engine::ProblemWindowTexts window;
    window.resultsText = calc.resultsText;
    if (o.motion) {
        p.timeText = DecimalText(c.time);
        p.initialVelocityText = DecimalText(c.initialVelocity);
        const engine::MotionReadout motion =
            engine::ReadMotion(p.initialVelocityText, p.timeText, problem.Accel);
        if (!motion.accepted || !motion.barPosition) {
            return Refusal::NotSolvable;
        }
        window.addMotion = true;
        window.timeBarPosition = *motion.barPosition;
        window.timeText = p.timeText;
        window.initialVelocityText = p.initialVelocityText;
        window.velocityText = motion.velocityText;
        window.displacementText = motion.displacementText;
    }
    engine::ProblemRecord record;
    engine::ComposeProblemText(problem, window, record, o.language);
    p.statement = std::move(record.statement);
    if (!EngineShowsEveryValue(o)) {
        // The engine's data part without the motion question, replaced; its motion question
        // (the time and velocity are box texts, exact already) stays.
        engine::ProblemWindowTexts dataOnly = window;
        dataOnly.addMotion = false;
        engine::ProblemRecord data;
        engine::ComposeProblemText(problem, dataOnly, data, o.language);
        p.statement = ExactDataStatement(c, problem, o.language) +
                      p.statement.substr(std::min(data.statement.size(), p.statement.size()));
    }
    // The saved results open with a blank line that the key does not need.
    const std::string_view lineEnd = engine::kLineEnd;
    p.key = record.results.substr(0, lineEnd.size()) == lineEnd
                ? record.results.substr(lineEnd.size())
                : record.results;

    const std::string accelText = numbers::FormatPattern(problem.Accel, "#0.###");
    if (o.movingOnly && accelText == "0") {
        return Refusal::StandsStill;
    }
    p.answers.push_back(Answer("a", accelText, "m/s²", kAccelTolerance));
    if (c.caseCode != "00") {
        p.answers.push_back(
            Answer("T1", numbers::FormatDecimals(problem.Force[1], 1), "N", kTenthsTolerance));
    }
    if (c.caseCode == "11") {
        p.answers.push_back(
            Answer("T2", numbers::FormatDecimals(problem.Force[2], 1), "N", kTenthsTolerance));
    }
    if (o.motion) {
        p.answers.push_back(Answer("V", window.velocityText, "m/s", kTenthsTolerance));
        p.answers.push_back(Answer("DX", window.displacementText, "m", kTenthsTolerance));
    }

    p.figure.alphaDeg = problem.Angle[engine::kLeftPlane];
    p.figure.betaDeg = problem.Angle[engine::kRightPlane];
    p.figure.horizontalPlaneUsed = problem.OpPla[engine::kHorizontalPlane];
    p.figure.rightPlaneUsed = problem.OpPla[engine::kRightPlane];
    p.figure.caseCode = problem.CaseCode;
    // The sheet's figure shows the bodies only; a key that draws it sets Forces.
    p.figure.style = figure::FigureStyle::Print;
    p.figure.content = figure::FigureContent::Bodies;
    out = std::move(p);
    return Refusal::None;
}

}  // namespace

SheetResult MakeSheet(const SheetOptions& options) {
    SheetResult result;
    Sheet sheet;
    sheet.options = options;
    sheet.problems.reserve(static_cast<std::size_t>(options.count));
    SheetRandom random(options.seed);
    for (int n = 1; n <= options.count; ++n) {
        Refusal last = Refusal::None;
        bool made = false;
        for (int draw = 0; draw < kDrawsPerProblem && !made; ++draw) {
            SheetProblem problem;
            last = Solve(Draw(random, options), options, problem);
            if (last == Refusal::None) {
                problem.number = n;
                sheet.problems.push_back(std::move(problem));
                made = true;
            }
        }
        if (!made) {
            result.error =
                last == Refusal::StandsStill
                    ? SheetText(SheetTextId::ErrorNeverMoves, options.language, {"--moving-only"})
                    : SheetText(SheetTextId::ErrorNotSolvable, options.language, {"--masses"});
            return result;
        }
    }
    result.sheet = std::move(sheet);
    return result;
}

std::string SheetTitle(const SheetOptions& options) {
    return options.title.empty()
               ? std::string(SheetText(SheetTextId::DefaultTitle, options.language))
               : options.title;
}

}  // namespace kavo::worksheet
