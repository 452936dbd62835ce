/*
 * Carries the texts of the plane boxes into the Problem and solves it. CheckData reads the planes
 * in use through ReadPlane, sums their masses and makes a trial solution; Solve then repeats the
 * same computation and stores it, so the Problem must not change between the two. The forces
 * themselves come from WeighBody and SolveSystem.
 */
#include "kavo/engine/Problem.h"

#include <charconv>
#include <cmath>

#include "kavo/engine/EngineMessages.h"
#include "kavo/engine/NumberText.h"
#include "kavo/engine/System.h"
#include "kavo/numbers/FloatChars.h"
#include "kavo/numbers/Numbers.h"

namespace kavo::engine {

namespace {

using numbers::ParseTypedNumber;

struct Solution {
    std::array<double, 4> force{};
    double accel = 0;

    bool Finite() const {
        for (const double f : force) {
            if (!std::isfinite(f)) {
                return false;
            }
        }
        return std::isfinite(accel);
    }
};

Solution ComputeSolution(const Problem& p) {
    const SystemSolution system = SolveSystem({p.Mass, p.Angle, p.OpPla, kGravity});
    Solution s{system.force, system.accel};
    // Without the right plane the window still holds T2 as -m3·a with the mass its box
    // last had, and shows it so when the plane comes back before the next Calc.
    if (!p.OpPla[kRightPlane]) {
        // force[3] is 0 here, so a mass of 2 kept for plane 2 and a = -3 give T2 = 0 - 2 · (-3) =
        // 6.
        s.force[2] = s.force[3] - p.Mass[kRightPlane] * s.accel;
    }
    return s;
}

}  // namespace

std::string ShortestNumberText(double value) {
    return numbers::GeneralText(value, 15);
}

std::string SignedNumberText(double value) {
    std::string text = ShortestNumberText(value);
    return text.front() == '-' ? text : " " + text;
}

std::optional<Message> CheckAngle(double angleDeg, languages::Language language) {
    // NaN fails the comparison and so gets the message as well.
    if (angleDeg >= kSmallestAngleDeg && angleDeg <= kLargestAngleDeg) {
        return std::nullopt;
    }
    return AngleNotAllowedMessage(angleDeg, language);
}

bool ReadPlane(Problem& problem, int plane, const PlaneInput& input, PlaneDisplay& display,
               std::optional<Message>& message, languages::Language language) {
    // Both outputs are cleared first, so that no early return leaves an earlier plane's values in
    // them.
    display = {};
    message.reset();
    if (plane < 0 || plane >= kPlaneCount) {
        return false;
    }
    const auto i = static_cast<std::size_t>(plane);
    double mass = 0;
    const bool massAccepted = ParseTypedNumber(input.massText, mass);
    // Stored before the refusal, so the Problem does not go on with the mass of an older reading.
    problem.Mass[i] = mass;
    if (!massAccepted) {
        return false;
    }
    // The weight is tested before the angle is read. A sine or cosine is at most 1 in size, so a
    // finite weight keeps both components finite.
    const double weight = WeighBody(mass, 0, kGravity).weight;
    if (!std::isfinite(weight)) {
        return false;
    }
    // From here on, a refused angle leaves the new mass and weight beside the old angle and
    // components.
    problem.Weight[i] = weight;
    if (plane != kHorizontalPlane) {
        double angle = 0;
        if (!ParseTypedNumber(input.angleText, angle)) {
            return false;
        }
        message = CheckAngle(angle, language);
        if (message) {
            return false;
        }
        problem.Angle[i] = angle;
    }
    // Plane 1 skips the angle block and uses Angle[1], which stays 0: its whole weight presses
    // across.
    const BodyForces forces = WeighBody(mass, problem.Angle[i], kGravity);
    problem.WeightAlong[i] = forces.along;
    problem.WeightAcross[i] = forces.across;

    display.forcesShown = true;
    display.weight = numbers::FormatPattern(weight, "##0. #");
    if (plane != kHorizontalPlane) {
        display.along = numbers::FormatPattern(problem.WeightAlong[i], "##0. #");
        display.across = numbers::FormatPattern(problem.WeightAcross[i], "##0. #");
    }
    return true;
}

bool CheckData(Problem& problem, const std::array<PlaneInput, 3>& inputs,
               std::array<std::optional<PlaneDisplay>, 3>& displays,
               std::optional<Message>& message, languages::Language language) {
    displays = {};
    message.reset();
    problem.TotalMass = 0;
    for (std::size_t i = 0; i < displays.size(); ++i) {
        if (!problem.OpPla[i]) {
            continue;
        }
        PlaneDisplay display;
        const bool accepted =
            ReadPlane(problem, static_cast<int>(i), inputs[i], display, message, language);
        // Kept before the refusal is acted on, so the plane that failed has a display too, with
        // its frame hidden.
        displays[i] = display;
        if (!accepted) {
            return false;
        }
        problem.TotalMass += problem.Mass[i];
    }
    // The acceleration is divided by this sum; masses of 2 and -2 would make it 0.
    if (problem.TotalMass == 0 || !std::isfinite(problem.TotalMass)) {
        return false;
    }
    // Refuse data whose solution overflows (huge masses, or negative masses that nearly
    // cancel), so Solve never stores an infinity.
    return ComputeSolution(problem).Finite();
}

void Solve(Problem& problem) {
    const Solution s = ComputeSolution(problem);
    problem.Force = s.force;
    problem.Accel = s.accel;
}

}  // namespace kavo::engine
