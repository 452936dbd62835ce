/*
 * Writes the solved Problem as text: the numeric equations, the symbolic captions and the exercise
 * statement with its results. CaseCode picks the form in each, its first digit standing for the
 * table and its second for the right plane. The numeric texts read values such as Force and Accel,
 * so CheckData and Solve come first. WriteEquations also changes the Problem, storing the names of
 * the outer forces in ForceText.
 */
#include "kavo/engine/Texts.h"

#include "kavo/engine/NumberText.h"
#include "kavo/languages/Catalogue.h"
#include "kavo/languages/Fill.h"
#include "kavo/numbers/Numbers.h"

namespace kavo::engine {

namespace {

using languages::Fill;
using languages::Language;
using languages::TextId;

std::string Words(TextId id, Language language) {
    return std::string(languages::Text(id, language));
}

const std::string kCrLf = kLineEnd;

std::string D(double value) {
    return numbers::FormatDecimals(value, 1);
}

std::string R(double value, std::string_view pattern) {
    return numbers::FormatPattern(value, pattern);
}

std::string AccelText(double accel) {
    return R(accel, "#0.###") + " m/s²";
}

// One body's equation of motion: the pull ahead less the pull behind equals its mass times a.
std::string Term(const std::string& ahead, const std::string& behind, double massKg) {
    return ahead + " - " + behind + " = " + D(massKg) + " · a" + kCrLf;
}

}  // namespace

std::string SinFactorText(double angleDeg) {
    // The sine of 90° is 1, so a vertical plane shows m · g alone, while 30 gives " · sin(30)".
    if (angleDeg == 90) {
        return {};
    }
    return " · sin(" + ShortestNumberText(angleDeg) + ")";
}

std::string WriteEquations(Problem& problem, Language language) {
    const auto& mass = problem.Mass;
    const auto& force = problem.Force;
    auto& forceText = problem.ForceText;

    std::string a = Words(TextId::ResultsSystemHeading, language) + kCrLf;
    // Slots 0 and 3 must be written before the lines that name them. With T1 and T2 in slots 1 and
    // 2 they form a chain from F1 to F3.
    forceText[0] = D(mass[0]) + " · g" + SinFactorText(problem.Angle[0]);
    forceText[3] = D(mass[2]) + " · g" + SinFactorText(problem.Angle[2]);
    // The whole system's equation, in which the tensions cancel; the two cases without the right
    // plane replace it below.
    std::string b = forceText[3] + " - " + forceText[0] + " = " + D(problem.TotalMass) + " · a";
    std::string c = "a = " + D(force[3] - force[0]) + " / " + D(problem.TotalMass) + " = " +
                    AccelText(problem.Accel);
    const std::string t1Line = "T1 = " + D(force[1]) + " N";

    if (problem.CaseCode == "11") {
        for (std::size_t i = 0; i < 3; ++i) {
            // Walks the chain of forces: T1 - F1, T2 - T1 and F3 - T2, each set against the mass
            // between the two.
            a += Term(forceText[i + 1], forceText[i], mass[i]);
        }
        c += kCrLf + t1Line + kCrLf + "T2 = " + D(force[2]) + " N";
    } else if (problem.CaseCode == "01") {
        a += Term(forceText[1], forceText[0], mass[0]);
        // One string joins bodies 1 and 3, so T1 stands where T2 would be.
        a += Term(forceText[3], forceText[1], mass[2]);
        c += kCrLf + t1Line + kCrLf;
    } else if (problem.CaseCode == "10") {
        a += Term(forceText[1], forceText[0], mass[0]);
        // Nothing pulls the table's body forward here, so only -T1 is left on its side.
        a += " - " + forceText[1] + " = " + D(mass[1]) + " · a" + kCrLf;
        b = " - " + forceText[0] + " = " + D(problem.TotalMass) + " · a";
        c += kCrLf + t1Line + kCrLf;
    } else if (problem.CaseCode == "00") {
        // Assigned, not appended: a single body gets no system heading.
        a = " - " + forceText[0] + " = " + D(problem.TotalMass) + " · a" + kCrLf;
        // The mass stands on both sides and cancels, leaving g and the sine.
        b = " => a = - g" + SinFactorText(problem.Angle[0]);
        c = "a = " + AccelText(problem.Accel) + kCrLf;
    }
    a += std::string(43, '-') + kCrLf;
    return a + b + kCrLf + kCrLf + c;
}

std::array<std::string, 4> SymbolicEquations::AppliedTo(
    const std::array<std::string, 4>& previous) const {
    std::array<std::string, 4> out = previous;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // An unset caption keeps the text it had, as the third one does in case "10", where its
        // line is hidden.
        if (captions[i]) {
            out[i] = *captions[i];
        }
    }
    return out;
}

SymbolicEquations WriteSymbolicEquations(const Problem& problem) {
    // Below 90° only a component of the weight pulls along the plane, hence the x; at 90° the
    // whole weight does.
    const std::string s1 = problem.Angle[0] < 90 ? "F1x" : "F1";
    const std::string s3 = problem.Angle[2] < 90 ? "F3x" : "F3";
    const std::string& code = problem.CaseCode;
    SymbolicEquations eq;
    // The length is tested before each digit is read, so a code that is too short hides the line.
    eq.secondVisible = !code.empty() && code[0] == '1';
    eq.thirdVisible = code.size() > 1 && code[1] == '1';
    auto& c = eq.captions;
    if (code == "11") {
        c[0] = "T1 - " + s1 + "  = m1 · a";
        c[1] = "T2  -  T1   = m2 · a";
        c[2] = s3 + "  - T2  = m3 · a";
        c[3] = s3 + "  - " + s1 + "  = (m1+m2+m3) · a";
    } else if (code == "10") {
        c[0] = "T1 - " + s1 + "  = m1 · a";
        c[1] = "-T1 = m2 · a";
        c[3] = "- " + s1 + "  = (m1+m2) · a";
    } else if (code == "01") {
        c[0] = "T1 - " + s1 + "  = m1 · a";
        c[2] = s3 + " - T1  = m3 · a";
        c[3] = s3 + " - " + s1 + "  = (m1+m3) · a";
    } else if (code == "00") {
        c[0] = "- " + s1 + "  = m1 · a";
        // With one body the system's equation would repeat the first caption, so it is given
        // solved for a.
        c[3] = " a = - " + s1 + " / m1";
    }
    return eq;
}

void ComposeProblemText(const Problem& problem, const ProblemWindowTexts& window,
                        ProblemRecord& record, Language language) {
    std::string statement;
    if (problem.CaseCode == "00") {
        statement = Fill(languages::Text(TextId::StatementSingleMass, language),
                         {R(problem.Mass[0], "##0. #"), R(problem.Angle[0], "#0. #")}, language) +
                    kCrLf + Words(TextId::StatementAskItsAcceleration, language) + kCrLf;
    } else {
        statement = Words(TextId::StatementConnectedMasses, language) + kCrLf;
        for (std::size_t i = 0; i < 3; ++i) {
            if (!problem.OpPla[i]) {
                continue;
            }
            // Bodies are numbered from 1 and keep their numbers when a plane is left out: without
            // the table the lines are 1 and 3.
            statement +=
                Fill(languages::Text(TextId::StatementMassLine, language),
                     {std::to_string(i + 1), D(problem.Mass[i]), R(problem.Angle[i], "#0.#")});
            if (i == 2) {
                statement += Words(TextId::StatementClockwise, language);
            }
            statement += kCrLf;
        }
        // Two strings when all three planes take part, else one.
        const TextId question =
            problem.CaseCode == "11" ? TextId::StatementAskTensions : TextId::StatementAskTension;
        statement += Words(question, language) + kCrLf;
    }

    // One flag governs both the question and the V and DX line further down, so the results answer
    // just what the statement asks.
    const bool motionAsked = window.addMotion && window.timeBarPosition != 0;
    if (motionAsked) {
        const std::string start =
            window.initialVelocityText == "0"
                ? Words(TextId::StatementStartsAtRest, language)
                : Fill(languages::Text(TextId::StatementStartsMoving, language),
                       {window.initialVelocityText}, language);
        statement += Fill(languages::Text(TextId::StatementAskMotion, language),
                          {window.timeText, start}, language) +
                     kCrLf;
    }

    std::string results;
    // Without a results text a one-line summary is made from the Problem; otherwise the window's
    // text goes in unchanged between line ends.
    if (window.resultsText.empty()) {
        results = "a = " + numbers::FormatDecimals(problem.Accel, 2) +
                  "m/s², T1 = " + numbers::FormatDecimals(problem.Force[1], 1) +
                  " N, T2 = " + numbers::FormatDecimals(problem.Force[2], 1) + " N." + kCrLf;
    } else {
        results = kCrLf + window.resultsText + kCrLf;
    }
    if (motionAsked) {
        results +=
            "V = " + window.velocityText + " m/s, DX = " + window.displacementText + " m." + kCrLf;
    }
    // The record is written only here, both fields together, after the texts are complete.
    record.statement = std::move(statement);
    record.results = std::move(results);
}

}  // namespace kavo::engine
