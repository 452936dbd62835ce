/*
 * Turns the typed initial velocity and time into a MotionReadout, with or without friction. Both
 * readers parse the two texts first, then hand the velocity and displacement at t to one shared
 * function, so the finiteness test and the formats are the same for both. The time bar counts
 * tenths of a second and is converted both ways here.
 */
#include "kavo/engine/MotionPanel.h"

#include <cmath>
#include <utility>

#include "kavo/engine/Motion.h"
#include "kavo/numbers/Numbers.h"

namespace kavo::engine {

namespace {

// The readout of the motion whose velocity and displacement at t are v and dx.
MotionReadout Readout(double vo, double t, double v, double dx) {
    MotionReadout readout;
    // Two readable numbers can still overflow: with accel 1 and t = 1e200, t · t is infinite. The
    // old results are then cleared, unlike for a refused text.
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

bool ReadTexts(std::string_view initialVelocityText, std::string_view timeText, double& vo,
               double& t) {
    return numbers::ParseTypedNumber(std::string(initialVelocityText), vo) &&
           numbers::ParseTypedNumber(std::string(timeText), t);
}

}  // namespace

MotionReadout ReadMotion(std::string_view initialVelocityText, std::string_view timeText,
                         double accel) {
    double vo = 0;
    double t = 0;
    if (!ReadTexts(initialVelocityText, timeText, vo, t)) {
        return {};
    }
    return Readout(vo, t, Velocity(vo, accel, t), Displacement(vo, accel, t));
}

MotionReadout ReadMotionWithFriction(std::string_view initialVelocityText,
                                     std::string_view timeText, const FrictionSystem& system,
                                     FrictionMotion* motion) {
    double vo = 0;
    double t = 0;
    if (!ReadTexts(initialVelocityText, timeText, vo, t)) {
        return {};
    }
    FrictionMotion read = MotionWithFriction(system, vo);
    if (read.fault != FrictionFault::None) {
        return {};
    }
    MotionReadout readout = Readout(vo, t, read.VelocityAt(t), read.DisplacementAt(t));
    // The motion is moved out only after both values at t were taken from it. It is handed over
    // even when those values were not finite, but not for a refused text or a fault.
    if (motion != nullptr) {
        *motion = std::move(read);
    }
    return readout;
}

std::optional<int> TimeBarPosition(double timeS) {
    // Written as a negation so that NaN gives nullopt too.
    if (!(timeS >= 0)) {
        return std::nullopt;
    }
    // Tested before the cast, since converting a double beyond int's range is undefined. Below the
    // limit, 2.34 s gives round(23.4) = 23.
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
