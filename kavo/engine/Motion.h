// Motion under constant acceleration, from an initial velocity vo at time 0.
#pragma once

namespace kavo::engine {

inline double Velocity(double vo, double accel, double t) {
    return vo + accel * t;
}

inline double Displacement(double vo, double accel, double t) {
    return vo * t + accel * (t * t) / 2;
}

}  // namespace kavo::engine
