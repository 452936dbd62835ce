#include "kavo/engine/Texts.h"

namespace kavo::engine {

std::string SinFactorText(double) {
    return {};
}
std::string WriteEquations(Problem&) {
    return {};
}
std::array<std::string, 4> SymbolicEquations::AppliedTo(
    const std::array<std::string, 4>& previous) const {
    return previous;
}
SymbolicEquations WriteSymbolicEquations(const Problem&) {
    return {};
}
void ComposeProblemText(const Problem&, const ProblemWindowTexts&, ProblemRecord& record) {
    record = {};
}

}  // namespace kavo::engine
