#include "kavo/worksheet/Sheet.h"

#include <algorithm>
#include <cmath>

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

struct Candidate {
    std::string caseCode;
    std::array<std::int64_t, 3> masses{};
    std::int64_t alpha = 0;
    std::int64_t beta = 0;
};

struct MotionDraw {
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

std::size_t CaseIndex(std::string_view code) {
    return static_cast<std::size_t>(std::find(kCaseCodes.begin(), kCaseCodes.end(), code) -
                                    kCaseCodes.begin());
}

// One draw below the sum of the cases' weights; with every weight 1 this is the plain
// uniform draw over the cases.
const std::string& DrawCase(SheetRandom& random, const SheetOptions& o) {
    std::uint64_t total = 0;
    for (const std::string& c : o.cases) {
        total += static_cast<std::uint64_t>(o.caseWeights[CaseIndex(c)]);
    }
    std::uint64_t r = random.Below(total);
    for (const std::string& c : o.cases) {
        const auto weight = static_cast<std::uint64_t>(o.caseWeights[CaseIndex(c)]);
        if (r < weight) {
            return c;
        }
        r -= weight;
    }
    return o.cases.back();  // not reached: the options refuse weights that sum to 0
}

Candidate Draw(SheetRandom& random, const SheetOptions& o) {
    Candidate c;
    c.caseCode = DrawCase(random, o);
    for (std::int64_t& mass : c.masses) {
        mass = DrawFrom(random, o.masses);
    }
    c.alpha = DrawFrom(random, o.angles);
    c.beta = DrawFrom(random, o.angles);
    return c;
}

// Below this a result is the rounding noise of a system in balance, and is zero.
constexpr double kNoise = 1e-9;

double Clean(double value) {
    return std::fabs(value) < kNoise ? 0.0 : value;
}

KeyAnswer Answer(std::string name, double value, std::string unit, const SheetOptions& o) {
    const double rounded = RoundSignificant(Clean(value), kKeyFigures);
    return {std::move(name), PrintNumber(rounded, kKeyFigures, DecimalMark::Point), std::move(unit),
            o.tolerance.Around(rounded), rounded};
}

double Thousandths(std::int64_t value) {
    return static_cast<double>(value) / kUnitsPerOne;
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

// The engine's problem state for its texts, from the numeric solution: what Calc leaves
// after reading boxes with these values.
engine::Problem ProblemOf(const engine::SystemInput& input, const engine::SystemSolution& s,
                          const std::string& caseCode) {
    engine::Problem problem;
    problem.CaseCode = caseCode;
    problem.OpPla = input.planeUsed;
    for (std::size_t i = 0; i < 3; ++i) {
        if (!input.planeUsed[i]) {
            continue;
        }
        problem.Mass[i] = input.massKg[i];
        problem.Angle[i] = i == engine::kHorizontalPlane ? 0 : input.angleDeg[i];
        problem.Weight[i] = s.bodies[i].weight;
        problem.WeightAlong[i] = s.bodies[i].along;
        problem.WeightAcross[i] = s.bodies[i].across;
    }
    problem.Force = s.force;
    problem.TotalMass = s.totalMassKg;
    problem.Accel = s.accel;
    return problem;
}

enum class Refusal { None, NotSolvable, StandsStill };

// Solves a candidate with the numeric engine; the motion values come apart, already drawn.
Refusal Solve(const Candidate& c, const SheetOptions& o, SheetProblem& out) {
    SheetProblem p;
    p.caseCode = c.caseCode;
    for (std::size_t i = 0; i < 3; ++i) {
        p.massTexts[i] = DecimalText(c.masses[i]);
        p.input.massKg[i] = Thousandths(c.masses[i]);
    }
    p.alphaText = DecimalText(c.alpha);
    p.betaText = DecimalText(c.beta);
    p.input.angleDeg = {Thousandths(c.alpha), 0, Thousandths(c.beta)};
    p.input.planeUsed = {true, c.caseCode[0] == '1', c.caseCode[1] == '1'};
    p.input.g = o.G();
    p.solution = engine::SolveSystem(p.input);
    if (!p.solution.Solvable()) {
        return Refusal::NotSolvable;
    }
    if (o.movingOnly && numbers::FormatPattern(p.solution.accel, "#0.###") == "0") {
        return Refusal::StandsStill;
    }
    p.problem = ProblemOf(p.input, p.solution, c.caseCode);
    out = std::move(p);
    return Refusal::None;
}

// The texts and key values of a solved problem, with its motion when asked.
void Complete(SheetProblem& p, const Candidate& c, const MotionDraw* motion,
              const SheetOptions& o) {
    engine::Problem& problem = p.problem;
    engine::ProblemWindowTexts window;
    window.resultsText = engine::WriteEquations(problem, o.language);
    const double accel = p.solution.accel;
    p.answers.push_back(Answer("a", accel, "m/s²", o));
    if (o.askTensions && c.caseCode != "00") {
        p.answers.push_back(Answer("T1", p.solution.T1(), "N", o));
    }
    if (o.askTensions && c.caseCode == "11") {
        p.answers.push_back(Answer("T2", p.solution.T2(), "N", o));
    }
    if (motion) {
        p.timeText = DecimalText(motion->time);
        p.initialVelocityText = DecimalText(motion->initialVelocity);
        p.timeS = Thousandths(motion->time);
        p.initialVelocity = Thousandths(motion->initialVelocity);
        p.motion = engine::MotionAfter(p.initialVelocity, accel, p.timeS);
        p.answers.push_back(Answer("V", p.motion.velocity, "m/s", o));
        p.answers.push_back(Answer("DX", p.motion.displacement, "m", o));
        window.addMotion = true;
        window.timeBarPosition = engine::TimeBarPosition(p.timeS).value_or(0);
        window.timeText = p.timeText;
        window.initialVelocityText = p.initialVelocityText;
        // The engine's key text keeps the motion panel's own figures.
        window.velocityText = numbers::FormatPattern(p.motion.velocity, "##0.#");
        window.displacementText = numbers::FormatPattern(p.motion.displacement, "##0.#");
    }

    engine::ProblemRecord record;
    engine::ComposeProblemText(problem, window, record, o.language);
    p.statement = std::move(record.statement);
    if (!EngineShowsEveryValue(o) || (!o.askTensions && c.caseCode != "00")) {
        // The engine's data part without the motion question, replaced; its motion question
        // (the time and velocity are exact already) stays.
        engine::ProblemWindowTexts dataOnly = window;
        dataOnly.addMotion = false;
        engine::ProblemRecord data;
        engine::ComposeProblemText(problem, dataOnly, data, o.language);
        std::string head =
            EngineShowsEveryValue(o) ? data.statement : ExactDataStatement(c, problem, o.language);
        if (!o.askTensions && c.caseCode != "00") {
            // The last line asks for the tensions: ask for the acceleration alone.
            const std::string_view lineEnd = engine::kLineEnd;
            const std::size_t last = head.rfind(lineEnd, head.size() - lineEnd.size() - 1);
            head = head.substr(0, last == std::string::npos ? 0 : last + lineEnd.size()) +
                   std::string(SheetText(SheetTextId::AskSystemAcceleration, o.language)) +
                   std::string(lineEnd);
        }
        p.statement =
            head + p.statement.substr(std::min(data.statement.size(), p.statement.size()));
    }
    // The saved results open with a blank line that the key does not need.
    const std::string_view lineEnd = engine::kLineEnd;
    p.key = record.results.substr(0, lineEnd.size()) == lineEnd
                ? record.results.substr(lineEnd.size())
                : record.results;

    p.figure.alphaDeg = problem.Angle[engine::kLeftPlane];
    p.figure.betaDeg = problem.Angle[engine::kRightPlane];
    p.figure.horizontalPlaneUsed = problem.OpPla[engine::kHorizontalPlane];
    p.figure.rightPlaneUsed = problem.OpPla[engine::kRightPlane];
    p.figure.caseCode = problem.CaseCode;
    // The sheet's figure is drawn for print; --figure says whether it gives the forces away.
    p.figure.style = figure::FigureStyle::Print;
    p.figure.content = o.sheetFigure == FigureStyle::Forces ? figure::FigureContent::Forces
                                                            : figure::FigureContent::Bodies;
}

// The seeds of a sheet's streams: version 0 draws from the options' seed itself, so one
// version is the sheet of the seed; each stream is a SplitMix64 step away from its seed.
std::uint64_t StreamSeed(std::uint64_t seed, std::uint64_t stream) {
    std::uint64_t z = seed + stream * 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

constexpr std::uint64_t kMotionStream = 0x6D6F74696F6EULL;  // "motion"

SheetResult MakeVersion(const SheetOptions& options, int version) {
    SheetResult result;
    Sheet sheet;
    sheet.options = options;
    sheet.g = options.G();
    sheet.versionIndex = version;
    if (options.versions > 1) {
        sheet.versionCode = VersionCode(version);
    }
    sheet.problems.reserve(static_cast<std::size_t>(options.count));
    const std::uint64_t seed =
        version == 0 ? options.seed : StreamSeed(options.seed, static_cast<std::uint64_t>(version));
    SheetRandom random(seed);
    // The motion values come from a stream of their own, one draw pair per problem made, so
    // the bodies, angles and cases of a seed are the same with and without the motion.
    SheetRandom motionRandom(StreamSeed(seed, kMotionStream));
    for (int n = 1; n <= options.count; ++n) {
        Refusal last = Refusal::None;
        bool made = false;
        for (int draw = 0; draw < kDrawsPerProblem && !made; ++draw) {
            SheetProblem problem;
            const Candidate candidate = Draw(random, options);
            last = Solve(candidate, options, problem);
            if (last != Refusal::None) {
                continue;
            }
            MotionDraw motion;
            if (options.motion) {
                motion.time = DrawFrom(motionRandom, options.times);
                motion.initialVelocity = DrawFrom(motionRandom, options.initialVelocities);
            }
            Complete(problem, candidate, options.motion ? &motion : nullptr, options);
            problem.number = n;
            sheet.problems.push_back(std::move(problem));
            made = true;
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

}  // namespace

SheetResult MakeSheet(const SheetOptions& options) {
    return MakeVersion(options, 0);
}

SheetsResult MakeSheets(const SheetOptions& options) {
    SheetsResult result;
    for (int version = 0; version < std::max(options.versions, 1); ++version) {
        SheetResult one = MakeVersion(options, version);
        if (!one.sheet) {
            result.sheets.clear();
            result.error = std::move(one.error);
            return result;
        }
        result.sheets.push_back(std::move(*one.sheet));
    }
    return result;
}

std::string SheetTitle(const SheetOptions& options) {
    return options.title.empty()
               ? std::string(SheetText(SheetTextId::DefaultTitle, options.language))
               : options.title;
}

}  // namespace kavo::worksheet
