#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "kavo/engine/MotionPanel.h"
#include "kavo/engine/Problem.h"

namespace kavo::engine {
namespace {

using Mu = FrictionCoefficients;

// 10 kg on the left plane alone: at 20° with μ = 0.5 friction holds it (tan 20° < 0.5); at 30°
// with μ = 0.1 it slides back down.
FrictionSystem SingleMass(double angleDeg, double mu) {
    return {{10, 0, 0}, {angleDeg, 0, 45}, {true, false, false}, {Mu::Same(mu), Mu{}, Mu{}}};
}

// The worked example, 10, 20, 30 kg at 30° and 60°, μ = 0.1 on every plane: it slides forwards.
FrictionSystem ThreePlanes() {
    return {{10, 20, 30},
            {30, 0, 60},
            {true, true, true},
            {Mu::Same(0.1), Mu::Same(0.1), Mu::Same(0.1)}};
}

struct PanelRow {
    const char* name;
    FrictionSystem system;
    const char* vo;
    const char* t;
    const char* velocity;      // IdV
    const char* displacement;  // IdDX
};

void PrintTo(const PanelRow& row, std::ostream* out) {
    *out << row.name;
}

class FrictionPanel : public testing::TestWithParam<PanelRow> {};

// V and DX follow the motion that stops at v = 0 and then stays or turns. The numbers are
// worked out by hand from each phase's acceleration:
//   20°, μ 0.5, Vo -3: a = g (0.5 cos 20° - sin 20°) = 1.2540, stops at 2.392 s, x = -3.588 m.
//   30°, μ 0.1, Vo 4: a = -g (sin 30° + 0.1 cos 30°) = -5.7546 until 0.6951 s (x = 1.3902 m),
//     then a = -g (sin 30° - 0.1 cos 30°) = -4.0555 back down.
//   Three planes, Vo -5 against the net force: a = (205.82 + 42.83) / 60 = 4.1442 until
//     1.2065 s (x = -3.0163 m), then a = (205.82 - 42.83) / 60 = 2.7165 forwards: at 4 s
//     v = 7.5886 m/s and x = 7.5830 m.
TEST_P(FrictionPanel, VelocityAndDisplacementFollowTheStopAndTheTurn) {
    const PanelRow& row = GetParam();
    FrictionMotion motion;
    const MotionReadout readout = ReadMotionWithFriction(row.vo, row.t, row.system, &motion);
    ASSERT_TRUE(readout.accepted);
    EXPECT_EQ(readout.velocityText, row.velocity);
    EXPECT_EQ(readout.displacementText, row.displacement);
    EXPECT_FALSE(motion.phases.empty());
}

INSTANTIATE_TEST_SUITE_P(
    StopsAndTurns, FrictionPanel,
    testing::Values(
        PanelRow{"held_mass_slowing_before_the_stop", SingleMass(20, 0.5), "-3", "1", "-1.7",
                 "-2.4"},
        PanelRow{"held_mass_stays_where_it_stopped", SingleMass(20, 0.5), "-3", "5", "0", "-3.6"},
        PanelRow{"held_mass_long_after_the_stop", SingleMass(20, 0.5), "-3", "100", "0", "-3.6"},
        PanelRow{"held_mass_from_rest_never_moves", SingleMass(20, 0.5), "0", "7", "0", "0"},
        PanelRow{"thrown_up_still_climbing", SingleMass(30, 0.1), "4", "0.5", "1.1", "1.3"},
        PanelRow{"thrown_up_turns_and_slides_down", SingleMass(30, 0.1), "4", "3", "-9.3", "-9.4"},
        PanelRow{"against_the_net_force_turns_forwards", ThreePlanes(), "-5", "4", "7.6", "7.6"}),
    [](const auto& row) { return std::string(row.param.name); });

// Without friction the panel reads exactly what ReadMotion reads with the solver's acceleration.
TEST(FrictionPanel, WithoutFrictionReadsWhatTheFrictionlessPanelReads) {
    Problem problem;
    problem.Mass = {10, 20, 30};
    problem.Angle = {30, 0, 60};
    problem.TotalMass = 60;
    Solve(problem);
    const FrictionSystem system = FrictionSystemOf(problem, {});
    for (const char* vo : {"0", "-5", "12,5"}) {
        for (const char* t : {"0", "3.7", "100", "-2"}) {
            SCOPED_TRACE(std::string(vo) + " m/s, " + t + " s");
            const MotionReadout plain = ReadMotion(vo, t, problem.Accel);
            const MotionReadout friction = ReadMotionWithFriction(vo, t, system);
            EXPECT_EQ(friction.accepted, plain.accepted);
            EXPECT_EQ(friction.velocityText, plain.velocityText);
            EXPECT_EQ(friction.displacementText, plain.displacementText);
            EXPECT_EQ(friction.barPosition, plain.barPosition);
            EXPECT_EQ(friction.addMotionVisible, plain.addMotionVisible);
        }
    }
}

// A text that is not a number, or a system the friction solve refuses, changes nothing.
TEST(FrictionPanel, RefusedTextsAndSystemsAreNotAccepted) {
    EXPECT_FALSE(ReadMotionWithFriction("abc", "1", SingleMass(30, 0.1)).accepted);
    EXPECT_FALSE(ReadMotionWithFriction("1", "", SingleMass(30, 0.1)).accepted);
    FrictionSystem noMass = SingleMass(30, 0.1);
    noMass.massKg = {0, 0, 0};
    EXPECT_FALSE(ReadMotionWithFriction("1", "1", noMass).accepted);
}

}  // namespace
}  // namespace kavo::engine
