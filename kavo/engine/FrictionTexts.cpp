/*
 * Turns typed friction coefficients and solved forces into the texts and refusals shown to the
 * user. ReadFrictionCoefficients makes a coefficient pair or a message from two boxes.
 * CalculateWithFriction checks the data, solves from rest, stores the forces and acceleration in
 * the problem and has WriteEquationsWithFriction build the results text.
 * ComposeProblemTextWithFriction reads that same problem and solution to fill a record, so it
 * belongs after a successful calculation. The problem's CaseCode decides which bodies and
 * equations are written throughout.
 */
#include "kavo/engine/FrictionTexts.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "kavo/engine/EngineMessages.h"
#include "kavo/engine/MotionPanel.h"
#include "kavo/engine/NumberText.h"
#include "kavo/languages/Catalogue.h"
#include "kavo/languages/Fill.h"
#include "kavo/numbers/Numbers.h"

namespace kavo::engine {

namespace {

using languages::Fill;
using languages::Language;
using languages::TextId;

// Kept as a std::string so that it can be joined with literals by + in the long expressions below.
const std::string kCrLf = kLineEnd;

std::string Words(TextId id, Language language) {
    return std::string(languages::Text(id, language));
}

// Rounding happens only in the text. Sums are taken from the full values, so the printed terms may
// differ from a printed total in the last decimal.
std::string D(double value) {
    return numbers::FormatDecimals(value, 1);
}

std::string R(double value, std::string_view pattern) {
    return numbers::FormatPattern(value, pattern);
}

std::string MuText(double mu) {
    return R(mu, "#0.###");
}

// An empty text is blank too, because the search then finds nothing. Only spaces and tabs are
// skipped; other characters count as content.
bool Blank(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

// The bodies whose equations the case writes, in the order of the chain.
std::vector<std::size_t> BodiesOfCase(const std::string& code) {
    // Code "01" has no middle body, so the list jumps from 0 to 2 and callers must use the values
    // as body indexes, not the positions. Any code not named here gives the left body alone.
    if (code == "11") {
        return {0, 1, 2};
    }
    if (code == "10") {
        return {0, 1};
    }
    if (code == "01") {
        return {0, 2};
    }
    return {0};
}

std::string FrName(std::size_t body) {
    return "Fr" + std::to_string(body + 1);
}

// " - Fr1" when the friction acts against the positive sense (or is nil), else " + Fr1".
std::string FrTerm(const FrictionSolution& s, std::size_t body) {
    return (s.friction[body] > 0 ? " + " : " - ") + FrName(body);
}

// Friction forces of -10, -20 and 5 on the three bodies give " - Fr1 - Fr2 + Fr3". The leading
// blank lets the result follow another term directly.
std::string FrTerms(const FrictionSolution& s, const std::vector<std::size_t>& bodies) {
    std::string terms;
    for (const std::size_t i : bodies) {
        terms += FrTerm(s, i);
    }
    return terms;
}

// "N1 = 10 · g · cos(30) = 85 N, Fr1 = µk1 · N1 = 0.1 · 85 = 8.5 N" while it slides; at rest
// the friction needed and the most the plane can give.
std::string ForcesLine(const Problem& p, const FrictionSolution& s,
                       const FrictionCoefficientsPerPlane& mu, std::size_t i) {
    const std::string n = std::to_string(i + 1);
    std::string line = "N" + n + " = " + D(p.Mass[i]) + " · g";
    if (i != kHorizontalPlane) {
        line += " · cos(" + ShortestNumberText(p.Angle[i]) + ")";
    }
    line += " = " + D(s.normal[i]) + " N, " + FrName(i) + " = ";
    // Only the size is printed here; the direction is shown by the sign that FrTerm puts in the
    // equations.
    const double fr = std::fabs(s.friction[i]);
    // At rest the friction is what balance needs, not µ · N, so it is printed first and its
    // ceiling after it: "Fr1 = 10 N, µs1 · N1 = 0.4 · 50 = 20 N". The coefficients passed in must
    // be those the solution was made with, or the printed product would not match.
    if (s.state == FrictionState::AtRest) {
        line += D(fr) + " N, µs" + n + " · N" + n + " = " + MuText(mu[i].muStatic) + " · " +
                D(s.normal[i]) + " = " + D(s.maxStatic[i]) + " N";
    } else {
        line += "µk" + n + " · N" + n + " = " + MuText(mu[i].muKinetic) + " · " + D(s.normal[i]) +
                " = " + D(fr) + " N";
    }
    return line + kCrLf;
}

// Whether it moves and why; at rest with more than one body holding, how the friction is
// shared.
std::string StateLines(const FrictionSolution& s, const std::vector<std::size_t>& bodies,
                       Language language) {
    const std::string drive = D(std::fabs(s.drivingForce));
    const std::string most = D(s.maxStaticFriction);
    const std::string kinetic = D(s.kineticFriction);
    switch (s.state) {
        case FrictionState::AtRest: {
            std::string lines = Fill(languages::Text(TextId::FrictionStaysAtRest, language),
                                     {drive, most}, language) +
                                kCrLf;
            // Counts the planes able to give static friction. With a single one there is nothing
            // to share, as it carries the whole driving force, and the extra line is left out.
            std::size_t holding = 0;
            for (const std::size_t i : bodies) {
                holding += s.maxStatic[i] > 0 ? 1U : 0U;
            }
            if (holding > 1) {
                // More than one positive maximum means the divisor is above 0. A driving force of
                // 30 against a total of 60 gives 50, the percentage of its own maximum that each
                // holding body supplies.
                const double share = 100 * std::fabs(s.drivingForce) / s.maxStaticFriction;
                lines += Fill(languages::Text(TextId::FrictionSharedInProportion, language),
                              {R(share, "#0.#")}, language) +
                         kCrLf;
            }
            return lines;
        }
        case FrictionState::StartsMoving:
            return Fill(languages::Text(TextId::FrictionStartsMoving, language),
                        {drive, most, kinetic}, language) +
                   kCrLf;
        case FrictionState::Moving:
            return Fill(languages::Text(TextId::FrictionKeepsMoving, language), {kinetic},
                        language) +
                   kCrLf;
    }
    // Reached only if the state holds a value outside the enumeration; the switch returns for each
    // named one.
    return {};
}

// Needs no case code, because bodies that do not take part hold a friction of 0.
double FrictionSum(const FrictionSolution& s) {
    return s.friction[0] + s.friction[1] + s.friction[2];
}

Message RangeRefusal(std::string_view typed, Language language) {
    return {Words(TextId::FrictionRangeText, language),
            Fill(languages::Text(TextId::FrictionNotAllowedTitle, language), {typed})};
}

Message StaticBelowKineticRefusal(std::string_view staticText, std::string_view kineticText,
                                  Language language) {
    return {Fill(languages::Text(TextId::FrictionStaticBelowKineticText, language),
                 {staticText, kineticText}),
            Words(TextId::FrictionStaticBelowKineticTitle, language)};
}

// The refusal of coefficients that did not come from the boxes.
Message CoefficientRefusal(const FrictionCoefficients& mu, Language language) {
    const std::string kinetic = ShortestNumberText(mu.muKinetic);
    const std::string stat = ShortestNumberText(mu.muStatic);
    // Same puts one value in both places, so the order check cannot fail and only the range is
    // tested. Once both values pass, the one fault left is static below kinetic; call this only
    // for a pair that CheckCoefficients has refused.
    if (CheckCoefficients(FrictionCoefficients::Same(mu.muKinetic)) != FrictionFault::None) {
        return RangeRefusal(kinetic, language);
    }
    if (CheckCoefficients(FrictionCoefficients::Same(mu.muStatic)) != FrictionFault::None) {
        return RangeRefusal(stat, language);
    }
    return StaticBelowKineticRefusal(stat, kinetic, language);
}

}  // namespace

CoefficientsReading ReadFrictionCoefficients(std::string_view kineticText,
                                             std::string_view staticText, Language language) {
    CoefficientsReading reading;
    const bool kineticGiven = !Blank(kineticText);
    const bool staticGiven = !Blank(staticText);
    // Parses one box into mu and leaves the refusal in reading.message when the text is not a
    // number or lies outside the range. The caller only has to return.
    const auto read = [&](std::string_view text, double& mu) {
        const bool number = numbers::ParseTypedNumber(std::string(text), mu);
        if (!number || CheckCoefficients(FrictionCoefficients::Same(mu)) != FrictionFault::None) {
            reading.message = RangeRefusal(text, language);
            return false;
        }
        return true;
    };
    double kinetic = 0;
    double stat = 0;
    // Two empty boxes are refused and not read as zero friction, which has to be typed as 0.
    if (!kineticGiven && !staticGiven) {
        reading.message = RangeRefusal(kineticText, language);
        return reading;
    }
    // An empty box skips its own parsing through the && and keeps its 0 until the copy below. The
    // kinetic box goes first and a failure there ends the test, so the user gets one message even
    // when both texts are bad.
    if ((kineticGiven && !read(kineticText, kinetic)) || (staticGiven && !read(staticText, stat))) {
        return reading;
    }
    // A kinetic box with 0.2 beside an empty static box gives 0.2 for both, and the same holds the
    // other way round.
    if (!staticGiven) {
        stat = kinetic;
    } else if (!kineticGiven) {
        kinetic = stat;
    }
    // Copied values are equal, so this can only be true when both boxes were filled. That is why
    // the message can quote both typed texts.
    if (stat < kinetic) {
        reading.message = StaticBelowKineticRefusal(staticText, kineticText, language);
        return reading;
    }
    // Set only at the end, so a refused reading has a message and no mu.
    reading.mu = FrictionCoefficients{kinetic, stat};
    return reading;
}

std::string CoefficientsText(const FrictionCoefficients& mu) {
    if (mu.muKinetic == mu.muStatic) {
        return "µ = " + MuText(mu.muKinetic);
    }
    return "µk = " + MuText(mu.muKinetic) + ", µs = " + MuText(mu.muStatic);
}

std::string WriteEquationsWithFriction(Problem& problem, const FrictionCoefficientsPerPlane& mu,
                                       const FrictionSolution& s, Language language) {
    const auto& mass = problem.Mass;
    auto& forceText = problem.ForceText;
    const std::string& code = problem.CaseCode;
    const std::vector<std::size_t> bodies = BodiesOfCase(code);

    // The two weight components are rewritten for the current masses and angles before any
    // equation uses them. Entries 1 and 2, the tension labels, are only read here and must be
    // filled beforehand.
    forceText[0] = D(mass[0]) + " · g" + SinFactorText(problem.Angle[0]);
    forceText[3] = D(mass[2]) + " · g" + SinFactorText(problem.Angle[2]);
    // One body's equation: the pull ahead, the pull behind, its friction and then mass times a.
    // The caller puts the minus sign into the second text, so a missing pull ahead is passed as an
    // empty string.
    const auto body = [&](const std::string& ahead, const std::string& behind, std::size_t i) {
        return ahead + behind + FrTerm(s, i) + " = " + D(mass[i]) + " · a" + kCrLf;
    };

    std::string a = Words(TextId::ResultsSystemHeading, language) + kCrLf;
    std::string b;
    if (code == "11") {
        // ForceText runs along the chain, so body i lies between entries i and i + 1: body 2 gets
        // entry 2 minus entry 1. Adding the three equations cancels both tensions, which leaves
        // the system equation in b.
        for (std::size_t i = 0; i < 3; ++i) {
            a += body(forceText[i + 1], " - " + forceText[i], i);
        }
        b = forceText[3] + " - " + forceText[0] + FrTerms(s, bodies);
    } else if (code == "01") {
        // One string joins bodies 1 and 3, so entry 1 serves as the tension in both equations and
        // entry 2 is not used.
        a += body(forceText[1], " - " + forceText[0], 0);
        a += body(forceText[3], " - " + forceText[1], 2);
        b = forceText[3] + " - " + forceText[0] + FrTerms(s, bodies);
    } else if (code == "10") {
        a += body(forceText[1], " - " + forceText[0], 0);
        // Nothing pulls body 2 forward when the right plane is absent, so its equation begins with
        // the minus sign of the tension.
        a += body("", " - " + forceText[1], 1);
        b = " - " + forceText[0] + FrTerms(s, bodies);
    } else {
        // Assigns instead of appending, which drops the system heading: a lone body has no system
        // equation. The second text then solves its equation for a, and the total-mass ending
        // below is skipped.
        a = body("", " - " + forceText[0], 0);
        b = " => a = (- " + forceText[0] + FrTerms(s, bodies) + ") / " + D(mass[0]);
    }
    if (code != "00") {
        b += " = " + D(problem.TotalMass) + " · a";
    }
    a += std::string(43, '-') + kCrLf;

    std::string forces = Words(TextId::FrictionHeading, language) + kCrLf;
    for (const std::size_t i : bodies) {
        forces += ForcesLine(problem, s, mu, i);
    }
    forces += StateLines(s, bodies, language);

    std::string c = "a = ";
    // At rest the friction cancels the driving force, so the quotient is left out and a is written
    // directly. While sliding, D = 50, a friction sum of -20 and a mass of 10 read "(50 - 20) / 10
    // = " followed by 3.
    if (s.state != FrictionState::AtRest) {
        const double sum = FrictionSum(s);
        c += "(" + D(s.drivingForce) + (sum > 0 ? " + " : " - ") + D(std::fabs(sum)) + ") / " +
             D(s.totalMass) + " = ";
    }
    c += R(s.accel, "#0.###") + " m/s²";
    // Two strings give two tensions, one string gives only T1, and a lone body gives none.
    if (code == "11") {
        c += kCrLf + "T1 = " + D(s.force[1]) + " N" + kCrLf + "T2 = " + D(s.force[2]) + " N";
    } else if (code != "00") {
        c += kCrLf + "T1 = " + D(s.force[1]) + " N" + kCrLf;
    } else {
        c += kCrLf;
    }
    return a + b + kCrLf + kCrLf + forces + kCrLf + c;
}

SymbolicEquations WriteSymbolicEquationsWithFriction(const Problem& problem) {
    // Below 90° only the component along the plane pulls, named F1x. At 90° the whole weight does,
    // so the name is F1.
    const std::string s1 = problem.Angle[0] < 90 ? "F1x" : "F1";
    const std::string s3 = problem.Angle[2] < 90 ? "F3x" : "F3";
    const std::string& code = problem.CaseCode;
    // Starts from the frictionless equations and replaces captions only. Whatever is not
    // overwritten below, such as caption 2 in case "10", stays as that call left it, and so do all
    // captions for an unknown code.
    SymbolicEquations eq = WriteSymbolicEquations(problem);
    auto& c = eq.captions;
    if (code == "11") {
        c[0] = "T1 - " + s1 + " - Fr1 = m1 · a";
        c[1] = "T2 - T1 - Fr2 = m2 · a";
        c[2] = s3 + " - T2 - Fr3 = m3 · a";
        c[3] = s3 + " - " + s1 + " - ΣFr = (m1+m2+m3) · a";
    } else if (code == "10") {
        // Captions 0 to 2 belong to the bodies by index and caption 3 to the whole system, so a
        // case with a missing body leaves a gap instead of moving the later captions up.
        c[0] = "T1 - " + s1 + " - Fr1 = m1 · a";
        c[1] = "-T1 - Fr2 = m2 · a";
        c[3] = "- " + s1 + " - ΣFr = (m1+m2) · a";
    } else if (code == "01") {
        c[0] = "T1 - " + s1 + " - Fr1 = m1 · a";
        c[2] = s3 + " - T1 - Fr3 = m3 · a";
        c[3] = s3 + " - " + s1 + " - ΣFr = (m1+m3) · a";
    } else if (code == "00") {
        c[0] = "- " + s1 + " - Fr1 = m1 · a";
        c[3] = " a = (- " + s1 + " - Fr1) / m1";
    }
    return eq;
}

FrictionCalculation CalculateWithFriction(Problem& problem, const std::array<PlaneInput, 3>& inputs,
                                          const FrictionCoefficientsPerPlane& mu,
                                          Language language) {
    FrictionCalculation calc;
    std::optional<Message> angleMessage;
    // When the data are refused, the more specific angle message, if there is one, goes ahead of
    // the general one, and nothing is solved.
    if (!CheckData(problem, inputs, calc.planes, angleMessage, language)) {
        if (angleMessage) {
            calc.messages.push_back(*angleMessage);
        }
        calc.messages.push_back(DataRefusedMessage(language));
        return calc;
    }
    const FrictionSolution s = SolveFriction(FrictionSystemOf(problem, mu), 0);
    switch (s.fault) {
        case FrictionFault::None:
            break;
        case FrictionFault::CoefficientOutOfRange:
        case FrictionFault::StaticBelowKinetic:
            // The fault does not tell which plane caused it, so the planes are searched again in
            // the solver's order with the same rule for taking part. The first bad one found is
            // therefore the one the solver stopped at. The break leaves only this loop.
            for (std::size_t i = 0; i < 3; ++i) {
                const bool takesPart = i == kLeftPlane || problem.OpPla[i];
                if (takesPart && CheckCoefficients(mu[i]) != FrictionFault::None) {
                    calc.messages.push_back(CoefficientRefusal(mu[i], language));
                    break;
                }
            }
            return calc;
        case FrictionFault::NoMass:
        case FrictionFault::NegativeMass:
        case FrictionFault::NotFinite:
            // These faults concern the data as a whole, so no single coefficient is quoted.
            calc.messages.push_back(DataRefusedMessage(language));
            return calc;
    }
    // The problem's Force and Accel are written only after every fault has been ruled out;
    // ComposeProblemTextWithFriction reads them from there later.
    problem.Force = s.force;
    problem.Accel = s.accel;
    calc.ok = true;
    calc.solution = s;
    calc.resultsText = WriteEquationsWithFriction(problem, mu, s, language);
    calc.accelCaption = AccelCaption(s.accel);
    return calc;
}

void ComposeProblemTextWithFriction(const Problem& problem, const FrictionCoefficientsPerPlane& mu,
                                    const FrictionSolution& solution,
                                    const ProblemWindowTexts& window, ProblemRecord& record,
                                    Language language) {
    // The frictionless statement with each plane's coefficients added and its question
    // replaced.
    std::string statement;
    if (problem.CaseCode == "00") {
        statement = Fill(languages::Text(TextId::StatementSingleMass, language),
                         {R(problem.Mass[0], "##0. #"), R(problem.Angle[0], "#0. #")}, language) +
                    kCrLf +
                    Fill(languages::Text(TextId::StatementFrictionCoefficients, language),
                         {CoefficientsText(mu[0])}, language) +
                    kCrLf + Words(TextId::StatementAskItsFriction, language) + kCrLf;
    } else {
        statement = Words(TextId::StatementConnectedMasses, language) + kCrLf;
        for (std::size_t i = 0; i < 3; ++i) {
            if (!problem.OpPla[i]) {
                continue;
            }
            statement +=
                Fill(languages::Text(TextId::StatementMassLine, language),
                     {std::to_string(i + 1), D(problem.Mass[i]), R(problem.Angle[i], "#0.#")});
            if (i == 2) {
                statement += Words(TextId::StatementClockwise, language);
            }
            statement += ", " + CoefficientsText(mu[i]) + kCrLf;
        }
        // Only case "11" has two strings; the other connected cases ask for a single tension.
        const TextId question = problem.CaseCode == "11" ? TextId::StatementAskTensionsFriction
                                                         : TextId::StatementAskTensionFriction;
        statement += Words(question, language) + kCrLf;
    }
    // Motion needs both the option and a time bar away from zero. The same flag adds the question
    // here and the values to the results further down, so the two appear together.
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

    // The box's text as the user left it; an empty box gives the frictionless line of
    // symbols and a second one with each body's forces and the state.
    std::string results;
    if (window.resultsText.empty()) {
        // Acceleration and tensions come from the problem but normals and friction from the
        // solution, so both must stem from the same calculation.
        results = "a = " + numbers::FormatDecimals(problem.Accel, 2) +
                  "m/s², T1 = " + numbers::FormatDecimals(problem.Force[1], 1) +
                  " N, T2 = " + numbers::FormatDecimals(problem.Force[2], 1) + " N." + kCrLf;
        for (const std::size_t i : BodiesOfCase(problem.CaseCode)) {
            const std::string n = std::to_string(i + 1);
            // Each body's entry ends with a comma and a blank, which lets the word for rest or
            // motion close the line.
            results += "N" + n + " = " + D(solution.normal[i]) + " N, Fr" + n + " = " +
                       D(std::fabs(solution.friction[i])) + " N, ";
        }
        results += Words(solution.state == FrictionState::AtRest ? TextId::ResultsAtRestWord
                                                                 : TextId::ResultsMovesWord,
                         language) +
                   "." + kCrLf;
    } else {
        results = kCrLf + window.resultsText + kCrLf;
    }
    if (motionAsked) {
        results +=
            "V = " + window.velocityText + " m/s, DX = " + window.displacementText + " m." + kCrLf;
    }
    // The record is touched only once both texts are complete, so an exception while composing
    // leaves its former contents in place.
    record.statement = std::move(statement);
    record.results = std::move(results);
}

}  // namespace kavo::engine
