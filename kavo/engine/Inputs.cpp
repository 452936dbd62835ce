/*
 * Applies one control's change to the Problem: a plane switch updates OpPla and CaseCode together,
 * and a chosen angle is parsed, range-checked and only then stored. Mass texts are drawn without
 * touching the Problem; the masses enter it when ReadPlane reads the texts.
 */
#include "kavo/engine/Inputs.h"

namespace kavo::engine {

bool SwitchPlane(Problem& problem, int plane, bool on) {
    if (plane != kHorizontalPlane && plane != kRightPlane) {
        return false;
    }
    const auto i = static_cast<std::size_t>(plane);
    problem.OpPla[i] = on;
    // The plane's digit of CaseCode stands at its index, counted from 1.
    problem.CaseCode = numbers::ReplaceChars(problem.CaseCode, plane, 1, on ? "1" : "0");
    // Mass is the value last stored, since no box is read here: with plane 2 switched on and
    // Mass[2] at 0 the answer is false.
    return on && problem.Mass[i] != 0;
}

AngleChoice ChooseAngle(Problem& problem, int plane, std::string_view angleText,
                        languages::Language language) {
    AngleChoice choice;
    if (plane != kLeftPlane && plane != kRightPlane) {
        return choice;
    }
    double angle = 0;
    if (!numbers::ParseTypedNumber(std::string(angleText), angle)) {
        return choice;
    }
    choice.message = CheckAngle(angle, language);
    if (!choice.message) {
        // Reached only for 5 to 90 degrees, so a refused angle leaves the earlier one in place.
        problem.Angle[static_cast<std::size_t>(plane)] = angle;
        choice.accepted = true;
    }
    return choice;
}

std::array<std::optional<std::string>, 3> GenerateMassTexts(const Problem& problem,
                                                            numbers::Random& random) {
    std::array<std::optional<std::string>, 3> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (problem.OpPla[i]) {
            texts[i] = std::to_string(numbers::RandomInt(random, 10, 50));
        }
    }
    return texts;
}

std::string AngleItemText(int angleDeg) {
    return " " + std::to_string(angleDeg);
}

}  // namespace kavo::engine
