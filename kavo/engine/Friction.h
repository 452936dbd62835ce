// The bodies of the problem with friction on the planes: kinetic friction μk·N while they
// slide, static friction up to μs·N while they are at rest (0 <= μk <= μs <= 2 per plane).
//
// Signs are those of the frictionless solver: a force or an acceleration is positive in the
// sense in which body 3 goes down its plane, body 2 towards the right plane and body 1 up its
// plane. Each body that takes part presses on its plane with N = m·g·cos(angle) (the table's
// body with m·g), and feels a friction force f (signed) along it.
//
// The net driving force is D = F3 - F1, the weights' components along the planes (F3 = 0
// when the right plane does not take part); the total limits are Fs = Σ μs·N and Fk = Σ μk·N.
//   At rest (v = 0): when |D| <= Fs the system stays at rest, a = 0, and the friction holds D.
//     When more than one body can give static friction, the statics do not fix how D is shared;
//     each body is taken to give the same fraction of its own maximum, f_i = -D·μs_i·N_i / Fs,
//     so all of them reach their limit together. Otherwise it starts to move in the sense of D.
//   Moving in sense s (+1 or -1): f_i = -s·μk_i·N_i and a = (D + Σ f_i) / M.
// The tensions come from each end body's own equation with its friction force:
//     T1 - F1 + f1 = m1·a,   F3 - T2 + f3 = m3·a,
// and body 2's equation, T2 - T1 + f2 = m2·a, then holds as well. With every μ = 0 the
// numbers are bit for bit those of Solve.
//
// A driving force within a billionth of Fs counts as at the limit, so at rest: a body on 15°
// with μs = tan 15° would otherwise slide, its weight's pull exceeding μs·N by one unit in the
// last place.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "kavo/engine/Problem.h"

namespace kavo::engine {

inline constexpr double kLargestFrictionCoefficient = 2;
inline constexpr double kStaticLimitTolerance = 1e-9;  // relative to Σ μs·N

// One plane's coefficients. A single μ given by the user is Same(μ).
struct FrictionCoefficients {
    double muKinetic = 0;
    double muStatic = 0;

    static FrictionCoefficients Same(double mu) { return {mu, mu}; }
    bool operator==(const FrictionCoefficients&) const = default;
};

enum class FrictionFault {
    None,
    CoefficientOutOfRange,  // a μ that is not a number in 0..2
    StaticBelowKinetic,     // μs < μk
    NoMass,                 // the total mass is 0 or not finite
    NegativeMass,           // friction on, and a body that takes part has a negative mass
    NotFinite,              // the solution overflows
};

// None when 0 <= μk <= μs <= 2 (both finite).
FrictionFault CheckCoefficients(const FrictionCoefficients& mu);

// The system to solve. Masses, angles and coefficients of a plane that does not take part are
// ignored; planeTakesPart[0] is always treated as true, angleDeg[1] is never read.
struct FrictionSystem {
    std::array<double, 3> massKg{0, 0, 0};
    std::array<double, 3> angleDeg{45, 0, 45};
    std::array<bool, 3> planeTakesPart{true, true, true};
    std::array<FrictionCoefficients, 3> mu{};
};

// The planes that take part for a case code "11", "10", "01" or "00"; nullopt for other texts.
std::optional<std::array<bool, 3>> PlanesOfCase(std::string_view caseCode);

// The system of the window's problem (its masses, angles and plane check boxes) with mu.
FrictionSystem FrictionSystemOf(const Problem& problem,
                                const std::array<FrictionCoefficients, 3>& mu);

enum class FrictionState {
    AtRest,        // v = 0 and |D| <= Fs: a = 0, static friction holds the system
    StartsMoving,  // v = 0 and |D| > Fs: slides from rest in the sense of D
    Moving,        // v != 0: kinetic friction against the velocity
};

// All forces in N, signed as above; per-body arrays hold 0 for a plane that does not take part.
struct FrictionSolution {
    FrictionFault fault = FrictionFault::None;  // when not None the numbers below are 0
    FrictionState state = FrictionState::AtRest;
    int sense = 0;  // +1 or -1 for the sense of the motion, 0 at rest

    std::array<double, 3> normal{0, 0, 0};     // N
    std::array<double, 3> maxStatic{0, 0, 0};  // μs·N
    std::array<double, 3> kinetic{0, 0, 0};    // μk·N
    std::array<double, 3> friction{0, 0, 0};   // the force each body feels along its plane

    double drivingForce = 0;       // D = F3 - F1
    double maxStaticFriction = 0;  // Fs = Σ μs·N, what D is checked against at rest
    double kineticFriction = 0;    // Fk = Σ μk·N
    double totalMass = 0;          // kg
    double accel = 0;              // m/s²
    // F1, T1, T2, F3 as in Problem::Force. T2 is 0 when the right plane does not take part
    // (there is no such string); in case "01" T1 and T2 are the one string's tension.
    std::array<double, 4> force{0, 0, 0, 0};

    bool operator==(const FrictionSolution&) const = default;
};

// The system at the given velocity (only its sign matters): 0 for the static check, else
// kinetic friction against it.
FrictionSolution SolveFriction(const FrictionSystem& system, double velocity = 0);

// A stretch of constant acceleration, from startTime until the next phase's startTime.
struct MotionPhase {
    double startTime = 0;
    double startVelocity = 0;
    double startDisplacement = 0;
    FrictionSolution solution;  // its accel, friction forces and tensions

    bool operator==(const MotionPhase&) const = default;
};

// The motion from velocity vo at time 0. When kinetic friction brings the bodies to v = 0
// (stopTime), a second phase starts there from the static check: at rest for good, or
// sliding back the other way with the other acceleration. Without any friction the velocity
// just passes through 0 and there is one phase, whose formulas are Velocity/Displacement.
// Times before 0 follow the first phase.
struct FrictionMotion {
    FrictionFault fault = FrictionFault::None;
    std::vector<MotionPhase> phases;  // one or two; empty when fault is not None
    std::optional<double> stopTime;

    // The accessors below need fault == None (at least one phase).
    const MotionPhase& PhaseAt(double t) const;
    double VelocityAt(double t) const;
    double DisplacementAt(double t) const;
    // The acceleration at t = 0 (the one from rest when vo = 0).
    double InitialAccel() const { return phases.front().solution.accel; }

    bool operator==(const FrictionMotion&) const = default;
};

FrictionMotion MotionWithFriction(const FrictionSystem& system, double vo);

}  // namespace kavo::engine
