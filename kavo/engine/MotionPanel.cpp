#include "kavo/engine/MotionPanel.h"

namespace kavo::engine {

MotionReadout ReadMotion(std::string_view, std::string_view, double) {
    return {};
}
std::optional<int> TimeBarPosition(double) {
    return std::nullopt;
}
std::string TimeTextForBar(int) {
    return {};
}
std::string AccelCaption(double) {
    return {};
}

}  // namespace kavo::engine
