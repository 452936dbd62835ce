/*
 * Computes weights, tensions, acceleration and motion from plain numbers, keeping no state.
 * SolveSystem weighs the bodies in use, gets the acceleration from the whole system and then
 * derives the tensions from the outer bodies, so that order matters. It refuses no input: the
 * caller has to ask Solvable() or test the values itself.
 */
#include "kavo/engine/System.h"

#include <cmath>

#include "kavo/engine/Motion.h"
#include "kavo/numbers/Numbers.h"

namespace kavo::engine {

BodyForces WeighBody(double massKg, double angleDeg, double g) {
    BodyForces body;
    body.weight = massKg * g;
    body.along = body.weight * numbers::SinDeg(angleDeg);
    body.across = body.weight * numbers::CosDeg(angleDeg);
    return body;
}

bool SystemSolution::Solvable() const {
    for (const double f : force) {
        if (!std::isfinite(f)) {
            return false;
        }
    }
    return totalMassKg != 0 && std::isfinite(totalMassKg) && std::isfinite(accel);
}

SystemSolution SolveSystem(const SystemInput& input) {
    SystemSolution s;
    for (std::size_t i = 0; i < s.bodies.size(); ++i) {
        if (i != kLeftPlane && !input.planeUsed[i]) {
            continue;
        }
        const double angle = i == kHorizontalPlane ? 0 : input.angleDeg[i];
        s.bodies[i] = WeighBody(input.massKg[i], angle, input.g);
        s.totalMassKg += input.massKg[i];
    }
    const bool right = input.planeUsed[kRightPlane];
    s.force[0] = s.bodies[kLeftPlane].along;
    s.force[3] = right ? s.bodies[kRightPlane].along : 0;
    // With F1 = 10, F3 = 50 and masses 2, 3 and 5, a = 40 / 10 = 4, T1 = 10 + 2 · 4 = 18 and T2 =
    // 50 - 5 · 4 = 30. The table's body confirms it: 30 - 18 = 3 · 4.
    s.accel = (s.force[3] - s.force[0]) / s.totalMassKg;
    s.force[1] = s.force[0] + input.massKg[kLeftPlane] * s.accel;
    // The input may still hold a mass for an unused right plane, so it must be kept out here.
    s.force[2] = right ? s.force[3] - input.massKg[kRightPlane] * s.accel : 0;
    return s;
}

MotionState MotionAfter(double vo, double accel, double t) {
    return {Velocity(vo, accel, t), Displacement(vo, accel, t)};
}

}  // namespace kavo::engine
