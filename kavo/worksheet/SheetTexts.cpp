/*
 * Looks up the worksheet's texts by id and turns solved problems into the strings of the printed
 * sheet: head notes, statements, key grid rows and worked solutions. Each of these builders takes
 * its Printer from the sheet's options, so the language and the decimal mark agree between them.
 * They read the sheet and change nothing, but a problem's solution, and its motion where the sheet
 * asks it, must be filled in before its key is written. Printed numbers take their sign from
 * SheetSign, while Direction works on the solver's own sign.
 */
#include "kavo/worksheet/SheetTexts.h"

#include <array>
#include <cmath>

#include "kavo/languages/Catalogue.h"
#include "kavo/languages/Fill.h"
#include "kavo/worksheet/PrintNumber.h"
#include "kavo/worksheet/Sheet.h"

namespace kavo::worksheet {

namespace {

// Each worksheet id's row in the catalogue.
constexpr std::array kRows{
#define KAVO_SHEET_TEXT(id, english, catalan, spanish) languages::TextId::Sheet##id,
#include "kavo/languages/WorksheetTexts.inc"
#undef KAVO_SHEET_TEXT
};

}  // namespace

// The enum and kRows expand the same list, so an id's value is the index of its row. The id must
// be one of the enumerators, since it is used as the index as it stands.
std::string_view SheetText(SheetTextId id, Language language) {
    return languages::Text(kRows[static_cast<std::size_t>(id)], language);
}

// The result is a string of its own, so the arguments need to live only for the call; the callers
// below pass temporaries.
std::string SheetText(SheetTextId id, Language language,
                      std::initializer_list<std::string_view> arguments) {
    return languages::Fill(SheetText(id, language), arguments, language);
}

}  // namespace kavo::worksheet

// ---- The printed sheet ----

namespace kavo::worksheet {

namespace {

constexpr int kFigures = 3;

// Below this a result is taken as zero: the solve's rounding noise on a system in balance.
constexpr double kZero = 1e-9;

struct Printer {
    Language language;
    DecimalMark mark;

    std::string Words(SheetTextId id) const { return std::string(SheetText(id, language)); }
    std::string Words(SheetTextId id, std::initializer_list<std::string_view> args) const {
        return SheetText(id, language, args);
    }
    // A result, to three significant figures.
    std::string Result(double value) const {
        // The test also removes a minus sign: a balanced system times a SheetSign of -1 arrives as
        // -0.0 and leaves here as plain 0.
        return PrintNumber(std::fabs(value) < kZero ? 0 : value, kFigures, mark);
    }
    // A drawn value (mass, angle, time, speed) with the digits it was drawn with.
    std::string Drawn(double value) const {
        // Rounded to whole units rather than cut: a drawn decimal that a double holds slightly too
        // low would otherwise lose its last unit.
        return PrintDecimal(std::llround(value * static_cast<double>(kUnitsPerOne)), mark);
    }
    // A factor of a product: negative values in brackets, "27·(-1,43)".
    static std::string Factor(const std::string& number) {
        // Decided on the printed text, not on the value, so a tiny negative result that Result has
        // turned into 0 gets no brackets.
        return !number.empty() && number.front() == '-' ? "(" + number + ")" : number;
    }
};

Printer PrinterOf(const Sheet& sheet) {
    return {sheet.options.language, sheet.options.Decimal()};
}

bool HasRightBody(const SheetProblem& p) {
    return p.input.planeUsed[engine::kRightPlane];
}
bool HasTableBody(const SheetProblem& p) {
    return p.input.planeUsed[engine::kHorizontalPlane];
}
// m1 is not tested: the sheet takes it to be in every problem, so a problem without the other two
// bodies has m1 alone.
bool OneBody(const SheetProblem& p) {
    return !HasRightBody(p) && !HasTableBody(p);
}

// The direction of a solver-signed value in words: m1 (or the lone body) up or down.
SheetTextId Direction(double solverValue, const SheetProblem& p, SheetTextId m1Up,
                      SheetTextId m1Down, SheetTextId bodyUp, SheetTextId bodyDown,
                      SheetTextId none) {
    // Tested before the sign, or rounding noise of -1e-17 would read as a movement down. The limit
    // is the one Result uses, so a printed 0 goes with the words for no movement.
    if (std::fabs(solverValue) < kZero) {
        return none;
    }
    // This needs the value as the solver signs it. One already multiplied by SheetSign would swap
    // up and down in the problems without m3.
    const bool up = solverValue > 0;
    if (OneBody(p)) {
        return up ? bodyUp : bodyDown;
    }
    return up ? m1Up : m1Down;
}

std::string AngleText(const Printer& out, double angleDeg) {
    return out.Drawn(angleDeg) + "°";
}

// "sen 20°"
std::string Sine(const Printer& out, double angleDeg) {
    return out.Words(SheetTextId::KeySine) + " " + AngleText(out, angleDeg);
}

}  // namespace

// The solver counts positive where m3 moves down its plane (m1 up its own); without m3 the
// sheet counts positive where m1 moves down, so a lone or pulled m1 gets a positive a.
double SheetSign(const SheetProblem& p) {
    // For example, a lone m1 sliding down 30° without friction, with g = 9.8, has -4.9 from the
    // solver and 4.9 on the sheet.
    return HasRightBody(p) ? 1.0 : -1.0;
}

// One pass over the problems finds which cases occur; the result then has three notes in a fixed
// order: gravity, signs, strings or friction.
std::vector<std::string> HeadNotes(const Sheet& sheet) {
    const Printer out = PrinterOf(sheet);
    bool withM3 = false;
    bool withoutM3 = false;
    bool pairWithoutM3 = false;
    bool strings = false;
    for (const SheetProblem& p : sheet.problems) {
        withM3 = withM3 || HasRightBody(p);
        withoutM3 = withoutM3 || !HasRightBody(p);
        pairWithoutM3 = pairWithoutM3 || (!HasRightBody(p) && HasTableBody(p));
        strings = strings || !OneBody(p);
    }
    std::vector<std::string> notes{
        out.Words(SheetTextId::NoteGravity, {PrintDecimal(sheet.options.gravity, out.mark)})};
    // With m3 in some problems and not in others, both conventions are in use and the note must
    // state both. Without m3 anywhere, one pair is enough to choose the note for m1 over the one
    // for a lone body.
    if (withM3) {
        notes.push_back(
            out.Words(withoutM3 ? SheetTextId::NoteSignM3OrM1 : SheetTextId::NoteSignM3));
    } else {
        notes.push_back(
            out.Words(pairWithoutM3 ? SheetTextId::NoteSignM1 : SheetTextId::NoteSignOneBody));
    }
    notes.push_back(out.Words(strings ? SheetTextId::NoteStrings : SheetTextId::NoteNoFriction));
    return notes;
}

std::vector<std::string> PrintedStatement(const Sheet& sheet, const SheetProblem& p) {
    const Printer out = PrinterOf(sheet);
    const engine::SystemInput& in = p.input;
    std::vector<std::string> lines;
    if (OneBody(p)) {
        lines.push_back(out.Words(SheetTextId::PrintOneBody,
                                  {out.Drawn(in.massKg[0]), out.Drawn(in.angleDeg[0])}));
        lines.push_back(out.Words(SheetTextId::PrintAskBody));
    } else {
        const bool three = HasTableBody(p) && HasRightBody(p);
        lines.push_back(
            out.Words(three ? SheetTextId::PrintThreeBodies : SheetTextId::PrintTwoBodies));
        // The bodies are gathered first because the punctuation depends on which one is last:
        // three bodies end in ";", ";" and ".", two in ";" and ".".
        std::vector<std::string> bodies;
        bodies.push_back(out.Words(SheetTextId::PrintBodyOnPlane,
                                   {"1", out.Drawn(in.massKg[0]), out.Drawn(in.angleDeg[0])}));
        if (HasTableBody(p)) {
            bodies.push_back(out.Words(SheetTextId::PrintBodyOnTable, {out.Drawn(in.massKg[1])}));
        }
        if (HasRightBody(p)) {
            bodies.push_back(out.Words(SheetTextId::PrintBodyOnPlane,
                                       {"3", out.Drawn(in.massKg[2]), out.Drawn(in.angleDeg[2])}));
        }
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            lines.push_back(bodies[i] + (i + 1 == bodies.size() ? "." : ";"));
        }
        const SheetOptions& o = sheet.options;
        // The motion question brings the tensions with it, by the same rule as in KeyGridColumns;
        // change both together, or the key would answer something the statement does not ask.
        lines.push_back(out.Words(!o.askTensions && !o.motion ? SheetTextId::PrintAskSystem
                                  : three                     ? SheetTextId::PrintAskTensions
                                                              : SheetTextId::PrintAskTension));
    }
    if (sheet.options.motion) {
        const double v0 = p.initialVelocity;
        std::string start;
        if (std::fabs(v0) < kZero) {
            start = out.Words(SheetTextId::PrintStartsAtRest);
        } else {
            const SheetTextId id =
                Direction(v0, p, SheetTextId::PrintStartsM1Up, SheetTextId::PrintStartsM1Down,
                          SheetTextId::PrintStartsBodyUp, SheetTextId::PrintStartsBodyDown,
                          SheetTextId::PrintStartsAtRest);
            // The chosen sentence already says which way the body starts, so the speed goes in
            // without its sign.
            start = out.Words(id, {out.Drawn(std::fabs(v0))});
        }
        lines.push_back(out.Words(
            OneBody(p) ? SheetTextId::PrintAskMotionBody : SheetTextId::PrintAskMotionSystem,
            {out.Drawn(p.timeS), start}));
    }
    return lines;
}

// The columns belong to the whole sheet: one problem with a string opens T1 and one with three
// bodies opens T2. A sheet that asks tensions but no motion, with a pair and a three-body problem,
// gives true, true, true, false, false.
std::array<bool, 5> KeyGridColumns(const Sheet& sheet) {
    const SheetOptions& o = sheet.options;
    const bool tensions = o.askTensions || o.motion;
    bool anyT1 = false;
    bool anyT2 = false;
    for (const SheetProblem& p : sheet.problems) {
        anyT1 = anyT1 || !OneBody(p);
        anyT2 = anyT2 || (HasTableBody(p) && HasRightBody(p));
    }
    return {true, tensions && anyT1, tensions && anyT2, o.motion, o.motion};
}

std::array<std::string, 5> KeyGridRow(const Sheet& sheet, const SheetProblem& p) {
    const Printer out = PrinterOf(sheet);
    const std::array<bool, 5> columns = KeyGridColumns(sheet);
    // The sign applies to a, V and DX. The tensions are printed as the solver gives them, whatever
    // the direction of movement.
    const double sign = SheetSign(p);
    std::array<std::string, 5> row;
    row[0] = out.Result(sign * p.solution.accel);
    // Both tests are needed: the column may be open because of another problem, and then this
    // problem's cell stays empty.
    if (columns[1] && !OneBody(p)) {
        row[1] = out.Result(p.solution.T1());
    }
    if (columns[2] && HasTableBody(p) && HasRightBody(p)) {
        row[2] = out.Result(p.solution.T2());
    }
    if (columns[3]) {
        row[3] = out.Result(sign * p.motion.velocity);
        row[4] = out.Result(sign * p.motion.displacement);
    }
    return row;
}

// The text shows rounded numbers, but each result comes from the solver's full values, so a sum
// redone with the printed figures can differ in the last digit.
std::vector<std::string> WorkedSolution(const Sheet& sheet, const SheetProblem& p) {
    const Printer out = PrinterOf(sheet);
    const engine::SystemInput& in = p.input;
    const engine::SystemSolution& s = p.solution;
    const std::array<bool, 5> columns = KeyGridColumns(sheet);
    const std::string W = out.Words(SheetTextId::KeyWeightSymbol);
    const std::string g = PrintDecimal(sheet.options.gravity, out.mark);
    const double sign = SheetSign(p);
    std::vector<std::string> lines;

    // Each weight, and its pull along the plane; the table's body only presses on it.
    std::array<std::string, 3> along;  // "P1·sen 20°"
    std::array<std::string, 3> alongValue;
    for (std::size_t i = 0; i < 3; ++i) {
        // Unused planes are passed over, except the first: m1 gets its line without a look at its
        // flag.
        if (!in.planeUsed[i] && i != 0) {
            continue;
        }
        const std::string n = std::to_string(i + 1);
        std::string line = W + n + " = m" + n + "·g = " + out.Drawn(in.massKg[i]) + "·" + g +
                           " = " + out.Result(s.bodies[i].weight) + " N; ";
        if (i == engine::kHorizontalPlane) {
            line += out.Words(SheetTextId::KeyTableHolds);
        } else {
            // These stay empty for the table's body and for absent ones. Below, index 0 is used
            // freely and index 2 only where HasRightBody holds.
            along[i] = W + n + "·" + Sine(out, in.angleDeg[i]);
            alongValue[i] = out.Result(s.bodies[i].along);
            line +=
                out.Words(SheetTextId::KeyAlongPlane, {along[i] + " = " + alongValue[i] + " N"});
        }
        lines.push_back(line);
    }

    // The system's equation, with the masses that move together.
    std::string masses = "m1";
    // Added in whole units, so the printed total is exact; as doubles, 0.1 + 0.2 would not give
    // 0.3.
    std::int64_t total = std::llround(in.massKg[0] * kUnitsPerOne);
    for (std::size_t i = 1; i < 3; ++i) {
        if (in.planeUsed[i]) {
            masses += " + m" + std::to_string(i + 1);
            total += std::llround(in.massKg[i] * kUnitsPerOne);
        }
    }
    const std::string totalText = PrintDecimal(total, out.mark);
    // The sheet's sign goes into the number, and the tension and motion lines use this same text
    // again; the words beside it come from the unsigned-by-sheet value s.accel.
    const std::string a = out.Result(sign * s.accel);
    const std::string aDirection = out.Words(Direction(
        s.accel, p, SheetTextId::KeyAccelM1Up, SheetTextId::KeyAccelM1Down,
        SheetTextId::KeyAccelBodyUp, SheetTextId::KeyAccelBodyDown, SheetTextId::KeyAccelNone));
    if (OneBody(p)) {
        lines.push_back(out.Words(SheetTextId::KeyBody, {along[0] + " = m1·a"}));
        // The mass cancels out of the equation, so a follows from g and the angle alone.
        lines.push_back("a = g·" + Sine(out, in.angleDeg[0]) + " = " + a + " m/s², " + aDirection);
    } else if (HasRightBody(p)) {
        // For example, 2 kg at 20° and 3 kg at 40° with g = 9.8 and no table body give 18.9 - 6.7
        // = 5·a, so a is 2.44.
        lines.push_back(out.Words(SheetTextId::KeySystem,
                                  {along[2] + " - " + along[0] + " = (" + masses + ")·a"}));
        lines.push_back(alongValue[2] + " - " + alongValue[0] + " = " + totalText + "·a");
        lines.push_back("a = " + a + " m/s², " + aDirection);
    } else {
        lines.push_back(out.Words(SheetTextId::KeySystem, {along[0] + " = (" + masses + ")·a"}));
        lines.push_back(alongValue[0] + " = " + totalText + "·a");
        lines.push_back("a = " + a + " m/s², " + aDirection);
    }

    // Each tension from its own body's equation, with a as the sheet signs it.
    if (columns[1] && !OneBody(p)) {
        const std::string m1 = out.Drawn(in.massKg[0]);
        // The equation follows the sheet's positive direction. With m3, m1 counts positive going
        // up, so T1 comes first; without it, m1 counts positive going down and its own pull does.
        // For m1 = 2 kg at 30°, 3 kg on the table and g = 10: a = 10/5 = 2 and T1 = 10 - 2·2 = 6
        // N.
        if (HasRightBody(p)) {
            lines.push_back("m1: T1 - " + along[0] + " = m1·a; T1 = " + alongValue[0] + " + " + m1 +
                            "·" + Printer::Factor(a) + " = " + out.Result(s.T1()) + " N");
        } else {
            lines.push_back("m1: " + along[0] + " - T1 = m1·a; T1 = " + alongValue[0] + " - " + m1 +
                            "·" + Printer::Factor(a) + " = " + out.Result(s.T1()) + " N");
        }
    }
    if (columns[2] && HasTableBody(p) && HasRightBody(p)) {
        lines.push_back("m3: " + along[2] + " - T2 = m3·a; T2 = " + alongValue[2] + " - " +
                        out.Drawn(in.massKg[2]) + "·" + Printer::Factor(a) + " = " +
                        out.Result(s.T2()) + " N");
    }

    if (sheet.options.motion) {
        // A start at rest times -1 is -0.0, which Drawn rounds to the integer 0, so no minus sign
        // is printed.
        const std::string v0 = out.Drawn(sign * p.initialVelocity);
        const std::string t = out.Drawn(p.timeS);
        const std::string vDirection =
            out.Words(Direction(p.motion.velocity, p, SheetTextId::KeyVelocityM1Up,
                                SheetTextId::KeyVelocityM1Down, SheetTextId::KeyVelocityBodyUp,
                                SheetTextId::KeyVelocityBodyDown, SheetTextId::KeyVelocityNone));
        const std::string xDirection = out.Words(
            Direction(p.motion.displacement, p, SheetTextId::KeyDisplacementM1Up,
                      SheetTextId::KeyDisplacementM1Down, SheetTextId::KeyDisplacementBodyUp,
                      SheetTextId::KeyDisplacementBodyDown, SheetTextId::KeyDisplacementNone));
        lines.push_back("V = Vo + a·t = " + v0 + " + " + Printer::Factor(a) + "·" + t + " = " +
                        out.Result(sign * p.motion.velocity) + " m/s, " + vDirection);
        // Vo is a factor here and gets brackets when negative; in the line for V it stands first
        // in a sum and needs none.
        lines.push_back("DX = Vo·t + a·t²/2 = " + Printer::Factor(v0) + "·" + t + " + " +
                        Printer::Factor(a) + "·" + t +
                        "²/2 = " + out.Result(sign * p.motion.displacement) + " m, " + xDirection);
    }
    return lines;
}

}  // namespace kavo::worksheet
