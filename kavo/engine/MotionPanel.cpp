#include "kavo/engine/MotionPanel.h"

#include <cmath>

#include "kavo/engine/Motion.h"
#include "kavo/numbers/Numbers.h"

namespace kavo::engine {

MotionReadout ReadMotion(std::string_view initialVelocityText, std::string_view timeText,
                         double accel) {
    MotionReadout readout;
    double vo = 0;
    double t = 0;
    if (!numbers::ParseTypedNumber(std::string(initialVelocityText), vo) ||
        !numbers::ParseTypedNumber(std::string(timeText), t)) {
        return readout;
    }
    const double v = Velocity(vo, accel, t);
    const double dx = Displacement(vo, accel, t);
    if (!std::isfinite(v) || !std::isfinite(dx)) {
        readout.clearResults = true;
        return readout;
    }
    readout.accepted = true;
    readout.initialVelocity = vo;
    readout.time = t;
    readout.velocityText = numbers::FormatPattern(v, "##0.#");
    readout.displacementText = numbers::FormatPattern(dx, "##0.#");
    readout.addMotionVisible = t > 0;
    readout.barPosition = TimeBarPosition(t);
    return readout;
}

std::optional<int> TimeBarPosition(double timeS) {
    if (!(timeS >= 0)) {
        return std::nullopt;
    }
    if (timeS > 100) {
        return kTimeBarMax;
    }
    return static_cast<int>(std::round(10 * timeS));  // halves away from zero
}

std::string TimeTextForBar(int position) {
    return numbers::FormatPattern(position / 10.0, "##0.#");
}

std::string AccelCaption(double accel) {
    return "a = " + numbers::FormatPattern(accel, "#0.###") + " m/s²";
}

}  // namespace kavo::engine
