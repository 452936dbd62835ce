/*
 * Solves up to three joined bodies on planes with dry friction and strings the solutions into a
 * motion over time. SolveFriction checks the system, finds the normals and friction limits,
 * decides between rest and sliding, and only then gets the friction forces, the acceleration and
 * the tensions, because each of these needs the one before. MotionWithFriction calls it at the
 * starting velocity and, when braking ends in a stop, once more at rest; the FrictionMotion
 * accessors pick one of these phases by time. Failures travel in the fault field.
 */
#include "kavo/engine/Friction.h"

#include <cmath>

#include "kavo/engine/Motion.h"
#include "kavo/numbers/Numbers.h"

namespace kavo::engine {

namespace {

// The left plane counts whatever its flag says, so code in this file asks here instead of reading
// planeTakesPart.
bool TakesPart(const FrictionSystem& system, std::size_t plane) {
    return plane == kLeftPlane || system.planeTakesPart[plane];
}

FrictionFault CheckSystem(const FrictionSystem& system, double totalMass) {
    bool anyFriction = false;
    for (std::size_t i = 0; i < 3; ++i) {
        if (!TakesPart(system, i)) {
            continue;
        }
        const FrictionFault fault = CheckCoefficients(system.mu[i]);
        if (fault != FrictionFault::None) {
            return fault;
        }
        // The static coefficient alone is enough: the check above has passed, so μs = 0 forces μk
        // = 0 too.
        anyFriction = anyFriction || system.mu[i].muStatic > 0;
    }
    // The total divides the net force later. Masses of 5 and -5 also cancel to 0 and are refused
    // here.
    if (totalMass == 0 || !std::isfinite(totalMass)) {
        return FrictionFault::NoMass;
    }
    // A negative mass would press away from its plane; the frictionless solver accepts such
    // masses, so they are refused only once friction is on.
    if (anyFriction) {
        for (std::size_t i = 0; i < 3; ++i) {
            if (TakesPart(system, i) && system.massKg[i] < 0) {
                return FrictionFault::NegativeMass;
            }
        }
    }
    return FrictionFault::None;
}

bool Finite(const FrictionSolution& s) {
    bool finite = std::isfinite(s.accel) && std::isfinite(s.maxStaticFriction) &&
                  std::isfinite(s.kineticFriction) && std::isfinite(s.drivingForce);
    for (const double f : s.force) {
        finite = finite && std::isfinite(f);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        finite = finite && std::isfinite(s.normal[i]) && std::isfinite(s.friction[i]);
    }
    return finite;
}

}  // namespace

FrictionFault CheckCoefficients(const FrictionCoefficients& mu) {
    // NaN fails both comparisons, so it is refused without a test of its own.
    const auto inRange = [](double m) { return m >= 0 && m <= kLargestFrictionCoefficient; };
    if (!inRange(mu.muKinetic) || !inRange(mu.muStatic)) {
        return FrictionFault::CoefficientOutOfRange;
    }
    return mu.muStatic < mu.muKinetic ? FrictionFault::StaticBelowKinetic : FrictionFault::None;
}

std::optional<std::array<bool, 3>> PlanesOfCase(std::string_view caseCode) {
    if (caseCode.size() != 2) {
        return std::nullopt;
    }
    const auto flag = [](char c) -> std::optional<bool> {
        if (c == '1' || c == '0') {
            return c == '1';
        }
        return std::nullopt;
    };
    const auto horizontal = flag(caseCode[0]);
    const auto right = flag(caseCode[1]);
    if (!horizontal || !right) {
        return std::nullopt;
    }
    return std::array<bool, 3>{true, *horizontal, *right};
}

FrictionSystem FrictionSystemOf(const Problem& problem,
                                const std::array<FrictionCoefficients, 3>& mu) {
    return FrictionSystem{problem.Mass, problem.Angle, problem.OpPla, mu};
}

FrictionSolution SolveFriction(const FrictionSystem& system, double velocity) {
    FrictionSolution s;
    const auto& m = system.massKg;
    // Summed and multiplied in the frictionless solver's order, so that μ = 0 gives its bits.
    double totalMass = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        if (TakesPart(system, i)) {
            totalMass += m[i];
        }
    }
    s.fault = CheckSystem(system, totalMass);
    if (s.fault != FrictionFault::None) {
        return s;
    }
    s.totalMass = totalMass;

    const double f1 = m[0] * system.g * numbers::SinDeg(system.angleDeg[0]);
    const double f3 =
        TakesPart(system, kRightPlane) ? m[2] * system.g * numbers::SinDeg(system.angleDeg[2]) : 0;
    s.drivingForce = f3 - f1;
    for (std::size_t i = 0; i < 3; ++i) {
        if (!TakesPart(system, i)) {
            continue;
        }
        const double weight = m[i] * system.g;
        s.normal[i] = i == kHorizontalPlane ? weight : weight * numbers::CosDeg(system.angleDeg[i]);
        s.maxStatic[i] = system.mu[i].muStatic * s.normal[i];
        s.kinetic[i] = system.mu[i].muKinetic * s.normal[i];
        s.maxStaticFriction += s.maxStatic[i];
        s.kineticFriction += s.kinetic[i];
    }

    const double d = s.drivingForce;
    if (velocity != 0) {
        s.state = FrictionState::Moving;
        // With Fs = 100 the margin is 1e-7, so |D| = 100.00000005 still rests. With Fs = 0 the
        // margin is 0 as well, and only D = 0 rests.
        s.sense = velocity > 0 ? 1 : -1;
    } else if (std::abs(d) - s.maxStaticFriction <= kStaticLimitTolerance * s.maxStaticFriction) {
        s.state = FrictionState::AtRest;
        s.sense = 0;
    } else {
        s.state = FrictionState::StartsMoving;
        s.sense = d > 0 ? 1 : -1;
    }

    double frictionSum = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        if (s.sense != 0) {
            s.friction[i] = -s.sense * s.kinetic[i];
        } else if (s.maxStaticFriction > 0) {
            // With D = 30 and maxima of 20, 40 and 0, Fs is 60 and the forces are -10, -20 and 0:
            // half of each maximum. When Fs is 0 the branch is skipped, which avoids 0 / 0 and
            // leaves the friction at 0.
            s.friction[i] = -d * (s.maxStatic[i] / s.maxStaticFriction);
        }
        frictionSum += s.friction[i];
    }
    // At rest the acceleration is set to exactly 0, since D plus the shared friction could leave a
    // rounding residue.
    s.accel = s.sense != 0 ? (d + frictionSum) / totalMass : 0;

    s.force[0] = f1;
    // For F1 = 20, F3 = 50 and the resting forces -10, -20 and 0, T1 = 20 + 10 = 30 and T2 = 50.
    // Body 2 then balances: 50 - 30 - 20 = 0.
    s.force[1] = f1 + m[0] * s.accel - s.friction[0];
    s.force[2] = TakesPart(system, kRightPlane) ? f3 - m[2] * s.accel + s.friction[2] : 0;
    s.force[3] = f3;

    // Finite masses can still overflow in the products. A fresh solution is returned so that no
    // half-computed number goes out with the fault.
    if (!Finite(s)) {
        FrictionSolution refused;
        refused.fault = FrictionFault::NotFinite;
        return refused;
    }
    return s;
}

const MotionPhase& FrictionMotion::PhaseAt(double t) const {
    // The instant of the stop already belongs to the second phase.
    if (phases.size() > 1 && t >= phases.back().startTime) {
        return phases.back();
    }
    return phases.front();
}

double FrictionMotion::VelocityAt(double t) const {
    const MotionPhase& p = PhaseAt(t);
    return Velocity(p.startVelocity, p.solution.accel, t - p.startTime);
}

double FrictionMotion::DisplacementAt(double t) const {
    const MotionPhase& p = PhaseAt(t);
    return p.startDisplacement + Displacement(p.startVelocity, p.solution.accel, t - p.startTime);
}

FrictionMotion MotionWithFriction(const FrictionSystem& system, double vo) {
    FrictionMotion motion;
    const FrictionSolution first = SolveFriction(system, vo);
    motion.fault = first.fault;
    if (first.fault != FrictionFault::None) {
        return motion;
    }
    motion.phases.push_back(MotionPhase{0, vo, 0, first});
    const bool frictionless = first.maxStaticFriction == 0 && first.kineticFriction == 0;
    if (frictionless || vo == 0 || !(first.accel * vo < 0)) {
        return motion;
    }
    // Kinetic friction (and maybe the driving force) brakes the bodies: they stop at
    // stopTime, and from there the static check decides.
    const double stop = -vo / first.accel;
    // With D = -30, M = 10, Fs = Fk = 10 and vo = 8, the first acceleration is -4 and the stop
    // comes at t = 2. There |D| exceeds Fs, friction turns round to +10, and the bodies slide back
    // with -2.
    const FrictionSolution after = SolveFriction(system, 0);
    motion.stopTime = stop;
    motion.phases.push_back(MotionPhase{stop, 0, Displacement(vo, first.accel, stop), after});
    return motion;
}

}  // namespace kavo::engine
