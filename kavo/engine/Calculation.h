// The "Calc" button: check the data, solve, and write the results.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "kavo/engine/Problem.h"

namespace kavo::engine {

struct Calculation {
    bool ok = false;
    // The forces frames of the planes that were read (nullopt: not read, leave as is).
    std::array<std::optional<PlaneDisplay>, 3> planes;
    // To show in this order: an angle message when an angle was out of range, then, on a
    // refusal, the data-refused message ("Errores y/o faltas"). Empty on success.
    std::vector<Message> messages;
    std::string resultsText;   // IdRsl, on success
    std::string accelCaption;  // EtA, on success
};

// CheckData; on success Solve and WriteEquations. On a refusal Force, Accel and ForceText
// keep their values. Messages and the results box are in the language.
Calculation Calculate(Problem& problem, const std::array<PlaneInput, 3>& inputs,
                      languages::Language language = languages::Language::Spanish);

}  // namespace kavo::engine
