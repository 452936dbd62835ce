// The pure half of the "Datos" panel's reactions: what changes in the problem when a plane
// is switched, an angle is chosen or masses are generated. The window does the rest
// (colours, redraw, withdrawing the results).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "kavo/engine/Problem.h"
#include "kavo/numbers/Numbers.h"

namespace kavo::engine {

// Plane 1 or 2 switched on or off: sets OpPla[plane] and the plane's digit of CaseCode.
// Returns whether the plane's forces frame shows (on and a mass that is not 0). The left
// plane always takes part: plane 0 (or any index out of range) changes nothing and
// returns false.
bool SwitchPlane(Problem& problem, int plane, bool on);

// The outcome of choosing or typing an angle for plane 0 or 2.
struct AngleChoice {
    // True when Angle[plane] was set: the window redraws the figure, rewrites the symbolic
    // equations, withdraws the results and reads the plane again.
    bool accepted = false;
    // The range message when the angle is a number outside 5..90 (nothing else changes).
    std::optional<Message> message;
};

// A text that is not a number changes nothing and shows nothing. The message is in the
// language.
AngleChoice ChooseAngle(Problem& problem, int plane, std::string_view angleText,
                        languages::Language language = languages::Language::Spanish);

// New mass texts for "Generar masas": RandomInt(10, 50) in plain digits for every plane
// that takes part, nullopt (keep the text) for the others.
std::array<std::optional<std::string>, 3> GenerateMassTexts(const Problem& problem,
                                                            numbers::Random& random);

// The start-up text of an angle box and the items of its list: a blank and the digits.
std::string AngleItemText(int angleDeg);

}  // namespace kavo::engine
