// The problem as numbers: masses, angles, which planes take part and g in; the forces, the
// acceleration and the tensions out. Pure functions with no texts, for callers that hold
// their data as numbers (the worksheet); the window's text layer (ReadPlane, CheckData,
// Solve) reads its boxes and calls these.
//
// Each body's weight W = m·g pulls along its plane with W·sin(angle) and presses across it
// with W·cos(angle). With positive a meaning body 3 moves down its plane,
//     a  = (F3 - F1) / (m1 + m2 + m3),   F1 = m1·g·sin a1,  F3 = m3·g·sin a3,
//     T1 = F1 + m1·a,                    T2 = F3 - m3·a,
// where a plane that does not take part adds neither its force nor its mass.
#pragma once

#include <array>

#include "kavo/engine/Problem.h"

namespace kavo::engine {

struct SystemInput {
    std::array<double, 3> massKg{0, 0, 0};
    // Left and right plane; angleDeg[kHorizontalPlane] is not read (the table is level).
    std::array<double, 3> angleDeg{45, 0, 45};
    // planeUsed[kLeftPlane] is always taken as true.
    std::array<bool, 3> planeUsed{true, true, true};
    double g = kGravity;  // m/s²
};

// One body's weight and its components, in N.
struct BodyForces {
    double weight = 0;
    double along = 0;   // down its plane
    double across = 0;  // into its plane
};

struct SystemSolution {
    // Per plane; zero for a plane that does not take part.
    std::array<BodyForces, 3> bodies{};
    // F1, T1, T2, F3 in N, as Problem::Force holds them; T2 and F3 are 0 without the right
    // plane, and T2 is T1 without the table (one string joins bodies 1 and 3).
    std::array<double, 4> force{0, 0, 0, 0};
    double totalMassKg = 0;
    double accel = 0;  // m/s², positive when body 3 moves down its plane

    double T1() const { return force[1]; }
    double T2() const { return force[2]; }
    // Every force, the total mass and a are finite and the total mass is not zero.
    bool Solvable() const;
};

// W = m·g, W·sin(angle), W·cos(angle); the table's body: angleDeg 0.
BodyForces WeighBody(double massKg, double angleDeg, double g);

SystemSolution SolveSystem(const SystemInput& input);

// Motion under the constant acceleration from vo at time 0: velocity and displacement at t.
struct MotionState {
    double velocity = 0;      // m/s
    double displacement = 0;  // m

    bool operator==(const MotionState&) const = default;
};

MotionState MotionAfter(double vo, double accel, double t);

}  // namespace kavo::engine
