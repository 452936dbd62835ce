#include "kavo/engine/Texts.h"

#include "kavo/engine/NumberText.h"
#include "kavo/numbers/Numbers.h"

namespace kavo::engine {

namespace {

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

std::string Term(const std::string& ahead, const std::string& behind, double massKg) {
    return ahead + " - " + behind + " = " + D(massKg) + " · a" + kCrLf;
}

}  // namespace

std::string SinFactorText(double angleDeg) {
    if (angleDeg == 90) {
        return {};
    }
    return " · sin(" + ShortestNumberText(angleDeg) + ")";
}

std::string WriteEquations(Problem& problem) {
    const auto& mass = problem.Mass;
    const auto& force = problem.Force;
    auto& forceText = problem.ForceText;

    std::string a = "Sistema:" + kCrLf;
    forceText[0] = D(mass[0]) + " · g" + SinFactorText(problem.Angle[0]);
    forceText[3] = D(mass[2]) + " · g" + SinFactorText(problem.Angle[2]);
    std::string b = forceText[3] + " - " + forceText[0] + " = " + D(problem.TotalMass) + " · a";
    std::string c = "a = " + D(force[3] - force[0]) + " / " + D(problem.TotalMass) + " = " +
                    AccelText(problem.Accel);
    const std::string t1Line = "T1 = " + D(force[1]) + " N";

    if (problem.CaseCode == "11") {
        for (std::size_t i = 0; i < 3; ++i) {
            a += Term(forceText[i + 1], forceText[i], mass[i]);
        }
        c += kCrLf + t1Line + kCrLf + "T2 = " + D(force[2]) + " N";
    } else if (problem.CaseCode == "01") {
        a += Term(forceText[1], forceText[0], mass[0]);
        a += Term(forceText[3], forceText[1], mass[2]);
        c += kCrLf + t1Line + kCrLf;
    } else if (problem.CaseCode == "10") {
        a += Term(forceText[1], forceText[0], mass[0]);
        a += " - " + forceText[1] + " = " + D(mass[1]) + " · a" + kCrLf;
        b = " - " + forceText[0] + " = " + D(problem.TotalMass) + " · a";
        c += kCrLf + t1Line + kCrLf;
    } else if (problem.CaseCode == "00") {
        a = " - " + forceText[0] + " = " + D(problem.TotalMass) + " · a" + kCrLf;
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
        if (captions[i]) {
            out[i] = *captions[i];
        }
    }
    return out;
}

SymbolicEquations WriteSymbolicEquations(const Problem& problem) {
    const std::string s1 = problem.Angle[0] < 90 ? "F1x" : "F1";
    const std::string s3 = problem.Angle[2] < 90 ? "F3x" : "F3";
    const std::string& code = problem.CaseCode;
    SymbolicEquations eq;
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
        c[3] = " a = - " + s1 + " / m1";
    }
    return eq;
}

void ComposeProblemText(const Problem& problem, const ProblemWindowTexts& window,
                        ProblemRecord& record) {
    std::string statement;
    if (problem.CaseCode == "00") {
        statement = "Una masa de " + R(problem.Mass[0], "##0. #") +
                    " kg  está sobre un plano de que forma un ángulo de " +
                    R(problem.Angle[0], "#0. #") + "° con la horizontal." + kCrLf +
                    "Calcular su aceleración." + kCrLf;
    } else {
        statement =
            "Las siguientes masas están conectadas por cuerdas de masas despreciables en "
            "planos consecutivos:" +
            kCrLf;
        for (std::size_t i = 0; i < 3; ++i) {
            if (!problem.OpPla[i]) {
                continue;
            }
            statement += "m" + std::to_string(i + 1) + " = " +
                         numbers::FormatDecimals(problem.Mass[i], 1) +
                         " kg, ángulo del plano = " + R(problem.Angle[i], "#0.#") + "°" +
                         (i == 2 ? " (sentido horario)" + kCrLf : kCrLf);
        }
        statement +=
            "Calcular la aceleración y tensión(es) (el rozamiento es despreciable)." + kCrLf;
    }

    const bool motionAsked = window.addMotion && window.timeBarPosition != 0;
    if (motionAsked) {
        const std::string start =
            window.initialVelocityText == "0"
                ? std::string("estaba en reposo.")
                : "tenía una velocidad de " + window.initialVelocityText + " m/s.";
        statement += "Calcular también la velocidad y el desplazamiento del sistema al cabo de " +
                     window.timeText + " s, si inicialmente " + start + kCrLf;
    }

    std::string results;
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
    record.statement = std::move(statement);
    record.results = std::move(results);
}

}  // namespace kavo::engine
