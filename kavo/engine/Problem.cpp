#include "kavo/engine/Problem.h"

namespace kavo::engine {

std::string SignedNumberText(double) {
    return {};
}
std::optional<Message> CheckAngle(double) {
    return std::nullopt;
}
bool ReadPlane(Problem&, int, const PlaneInput&, PlaneDisplay& display,
               std::optional<Message>& message) {
    display = {};
    message.reset();
    return false;
}
bool CheckData(Problem&, const std::array<PlaneInput, 3>&,
               std::array<std::optional<PlaneDisplay>, 3>& displays,
               std::optional<Message>& message) {
    displays = {};
    message.reset();
    return false;
}
void Solve(Problem&) {}

}  // namespace kavo::engine
