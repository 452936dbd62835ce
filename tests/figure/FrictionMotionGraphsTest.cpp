// The graphs and the animation's end for the motion with friction: across a stop where the
// bodies stay, and across a stop where they turn and slide back.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "kavo/engine/Friction.h"
#include "kavo/figure/FigureMotion.h"
#include "kavo/figure/MotionGraphs.h"
#include "kavo/figure/RecordingCanvas.h"
#include "kavo/numbers/Numbers.h"

namespace kavo::figure {
namespace {

using engine::FrictionCoefficients;
using engine::FrictionMotion;
using engine::FrictionSystem;

constexpr double kG = 9.81;

double Rad(double deg) {
    return deg * 3.14159265358979 / 180;
}

// 10 kg alone on the left plane with one μ.
FrictionSystem SingleMass(double angleDeg, double mu) {
    return {{10, 0, 0},
            {angleDeg, 0, 45},
            {true, false, false},
            {FrictionCoefficients::Same(mu), FrictionCoefficients{}, FrictionCoefficients{}}};
}

// Thrown down a 20° plane at 3 m/s with μ = 0.5: friction brakes it, a = g (0.5 cos - sin),
// and holds it where it stops.
struct Stays {
    FrictionMotion motion = engine::MotionWithFriction(SingleMass(20, 0.5), -3);
    double a = kG * (0.5 * std::cos(Rad(20)) - std::sin(Rad(20)));
    double stop = 3 / a;
    double x = -3 * stop / 2;
};

// Thrown up a 30° plane at 4 m/s with μ = 0.1: it climbs with a1 = -g (sin + 0.1 cos), stops,
// and slides back with a2 = -g (sin - 0.1 cos).
struct Turns {
    FrictionMotion motion = engine::MotionWithFriction(SingleMass(30, 0.1), 4);
    double a1 = -kG * (std::sin(Rad(30)) + 0.1 * std::cos(Rad(30)));
    double a2 = -kG * (std::sin(Rad(30)) - 0.1 * std::cos(Rad(30)));
    double stop = -4 / a1;
    double x = 4 * stop / 2;
    double V(double t) const { return t < stop ? 4 + a1 * t : a2 * (t - stop); }
    double X(double t) const {
        return t < stop ? 4 * t + a1 * t * t / 2 : x + a2 * (t - stop) * (t - stop) / 2;
    }
};

struct GraphBox {
    RecordingCanvas canvas{kDesignedGraphScale};
    GraphScale scale = kDesignedGraphScale;
};

std::vector<Point> Curve(const GraphBox& box, Rgb colour) {
    std::vector<Point> points;
    for (const DrawCall& line : box.canvas.LinesIn(colour)) {
        points.push_back(line.b);
    }
    return points;
}

void ExpectCurve(const std::vector<Point>& actual, const std::vector<Point>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-9);
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-9);
    }
}

TEST(FrictionGraphs, VelocityAndDisplacementStopAndStay) {
    const Stays s;
    ASSERT_TRUE(s.motion.stopTime);
    GraphBox v;
    VelocityGraphWithFriction(v.canvas, v.scale, s.motion, 5);
    ExpectCurve(Curve(v, kVelocityCurveColour),
                {{0, -3}, {1, -3 + s.a}, {2, -3 + 2 * s.a}, {s.stop, 0}, {3, 0}, {4, 0}, {5, 0}});
    EXPECT_TRUE(v.canvas.FindText("0"));
    // The box fits the speed it started with: vmax = |0 - (-3)| + |-3|.
    EXPECT_NEAR(v.scale.top, 6 * 1.1, 1e-12);

    GraphBox x;
    DisplacementGraphWithFriction(x.canvas, x.scale, s.motion, 5);
    ExpectCurve(Curve(x, kDisplacementCurveColour), {{0, 0},
                                                     {1, -3 + s.a / 2},
                                                     {2, -6 + 2 * s.a},
                                                     {s.stop, s.x},
                                                     {3, s.x},
                                                     {4, s.x},
                                                     {5, s.x}});
    EXPECT_NEAR(x.scale.top, 1.1 * std::fabs(s.x), 1e-12);
    EXPECT_EQ(v.canvas.nonFiniteCalls + x.canvas.nonFiniteCalls, 0);
}

TEST(FrictionGraphs, VelocityAndDisplacementStopAndTurn) {
    const Turns s;
    ASSERT_TRUE(s.motion.stopTime);
    EXPECT_NEAR(*s.motion.stopTime, s.stop, 1e-12);
    GraphBox v;
    VelocityGraphWithFriction(v.canvas, v.scale, s.motion, 3);
    ExpectCurve(Curve(v, kVelocityCurveColour),
                {{0, 4}, {s.stop, 0}, {1, s.V(1)}, {2, s.V(2)}, {3, s.V(3)}});
    GraphBox x;
    DisplacementGraphWithFriction(x.canvas, x.scale, s.motion, 3);
    ExpectCurve(Curve(x, kDisplacementCurveColour),
                {{0, 0}, {s.stop, s.x}, {1, s.X(1)}, {2, s.X(2)}, {3, s.X(3)}});
    // The box holds the highest point and where it is at 3 s, whichever is farther.
    EXPECT_NEAR(x.scale.top, 1.1 * std::fmax(std::fabs(s.X(3)), s.x), 1e-12);
    EXPECT_TRUE(x.canvas.FindText(numbers::FormatPattern(s.X(3), "##0.#")));
}

// Without any friction the graphs are call for call those of the frictionless motion.
TEST(FrictionGraphs, WithoutFrictionDrawWhatTheFrictionlessGraphsDraw) {
    FrictionSystem system{{10, 20, 30}, {30, 0, 60}, {true, true, true}, {}};
    for (const double vo : {0.0, -8.0, 2.5}) {
        const FrictionMotion motion = engine::MotionWithFriction(system, vo);
        const double a = motion.InitialAccel();
        for (const double t : {0.0, 4.5, 37.0}) {
            SCOPED_TRACE(testing::Message() << vo << " m/s, " << t << " s");
            for (const bool velocity : {true, false}) {
                GraphBox plain;
                GraphBox friction;
                if (velocity) {
                    VelocityGraph(plain.canvas, plain.scale, vo, a, t);
                    VelocityGraphWithFriction(friction.canvas, friction.scale, motion, t);
                } else {
                    DisplacementGraph(plain.canvas, plain.scale, vo, a, t);
                    DisplacementGraphWithFriction(friction.canvas, friction.scale, motion, t);
                }
                EXPECT_EQ(friction.scale, plain.scale);
                ASSERT_EQ(friction.canvas.calls.size(), plain.canvas.calls.size());
                for (std::size_t i = 0; i < plain.canvas.calls.size(); ++i) {
                    const DrawCall& p = plain.canvas.calls[i];
                    const DrawCall& f = friction.canvas.calls[i];
                    EXPECT_TRUE(p.kind == f.kind && p.a == f.a && p.b == f.b &&
                                p.colour == f.colour && p.text == f.text)
                        << "call " << i;
                }
            }
        }
    }
}

// ---- Where the animation ends ----

// 22 forwards (m1 at its pulley), 30 backwards (m1 at the foot of its plane).
const TravelRoom kRoom{{22, 0, TravelEnd::Pulley}, {-30, 0, TravelEnd::PlaneFoot}};

TEST(FrictionMotionEnd, AHeldBodyEndsWhereItStops) {
    const Stays s;
    const auto end = EndOfMotionWithFriction(kRoom, s.motion);
    ASSERT_TRUE(end);
    EXPECT_NEAR(end->timeS, s.stop, 1e-12);
    EXPECT_FALSE(end->limit);
}

TEST(FrictionMotionEnd, HeldFromTheStartEndsAtOnce) {
    const auto end =
        EndOfMotionWithFriction(kRoom, engine::MotionWithFriction(SingleMass(20, 0.5), 0));
    ASSERT_TRUE(end);
    EXPECT_EQ(end->timeS, 0);
    EXPECT_FALSE(end->limit);
}

TEST(FrictionMotionEnd, ATurningBodyRunsBackToTheFarLimit) {
    const Turns s;
    const auto end = EndOfMotionWithFriction(kRoom, s.motion);
    ASSERT_TRUE(end);
    // From x at the stop down to -30 with a2 from rest.
    EXPECT_NEAR(end->timeS, s.stop + std::sqrt(2 * (-30 - s.x) / s.a2), 1e-9);
    ASSERT_TRUE(end->limit);
    EXPECT_EQ(end->limit->travel, -30);
    EXPECT_EQ(end->limit->end, TravelEnd::PlaneFoot);
}

TEST(FrictionMotionEnd, ALimitBeforeTheStopEndsTheClimb) {
    const Turns s;
    const TravelRoom near{{1, 0, TravelEnd::Pulley}, {-30, 0, TravelEnd::PlaneFoot}};
    const auto end = EndOfMotionWithFriction(near, s.motion);
    ASSERT_TRUE(end);
    // 4 t + a1 t² / 2 = 1, the earlier root.
    EXPECT_NEAR(end->timeS, (-4 + std::sqrt(16 + 2 * s.a1)) / s.a1, 1e-9);
    ASSERT_TRUE(end->limit);
    EXPECT_EQ(end->limit->end, TravelEnd::Pulley);
}

TEST(FrictionMotionEnd, TheSlideBackBeyondTheBarRunsOn) {
    const Turns s;
    const TravelRoom huge{{22, 0, TravelEnd::Pulley}, {-1e6, 0, TravelEnd::PlaneFoot}};
    EXPECT_FALSE(EndOfMotionWithFriction(huge, s.motion));
}

// Without friction the end is the frictionless one.
TEST(FrictionMotionEnd, WithoutFrictionEndsWhereTheFrictionlessMotionEnds) {
    for (const double vo : {0.0, 3.0, -12.0}) {
        SCOPED_TRACE(vo);
        const FrictionMotion motion = engine::MotionWithFriction(SingleMass(30, 0), vo);
        const auto plain = FirstStop(kRoom, vo, motion.InitialAccel());
        const auto friction = EndOfMotionWithFriction(kRoom, motion);
        ASSERT_EQ(friction.has_value(), plain.has_value());
        if (plain) {
            EXPECT_EQ(friction->timeS, plain->timeS);
            ASSERT_TRUE(friction->limit);
            EXPECT_EQ(friction->limit->travel, plain->limit.travel);
        }
    }
}

}  // namespace
}  // namespace kavo::figure
