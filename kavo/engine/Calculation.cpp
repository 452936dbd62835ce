/*
 * Checks the input, then solves and writes the results, stopping at the first step if the data is
 * refused.
 */
#include "kavo/engine/Calculation.h"

#include "kavo/engine/EngineMessages.h"
#include "kavo/engine/MotionPanel.h"
#include "kavo/engine/Texts.h"

namespace kavo::engine {

Calculation Calculate(Problem& problem, const std::array<PlaneInput, 3>& inputs,
                      languages::Language language) {
    Calculation calc;
    std::optional<Message> angleMessage;
    // The planes are filled during the check, so a refusal still returns those that were read; ok
    // stays false.
    if (!CheckData(problem, inputs, calc.planes, angleMessage, language)) {
        if (angleMessage) {
            calc.messages.push_back(*angleMessage);
        }
        calc.messages.push_back(DataRefusedMessage(language));
        return calc;
    }
    Solve(problem);
    calc.ok = true;
    calc.resultsText = WriteEquations(problem, language);
    calc.accelCaption = AccelCaption(problem.Accel);
    return calc;
}

}  // namespace kavo::engine
