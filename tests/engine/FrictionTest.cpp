/*
 * Checks the friction solver and the motion built on it against two slower calculations written
 * here: a linear system with one force equation per body, and a time-stepped simulation. Both
 * start from the same list of bodies, which repeats the physics instead of calling the engine, so
 * a slip in the engine's closed forms shows up as a difference. Tables of systems feed the
 * parameterized tests, and the frictionless rows are used a second time to demand exact equality
 * with the solver that knows no friction. Velocities, accelerations and friction forces share one
 * sign: positive runs along the chain from body 1 towards body 3, up the left slope and down the
 * right one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "kavo/engine/Friction.h"
#include "kavo/engine/Motion.h"
#include "kavo/engine/Problem.h"
#include "kavo/numbers/Numbers.h"

namespace kavo::engine {
namespace {

using Mu = FrictionCoefficients;
// Must equal the engine's own value, since forces are compared to about one part in 1e9 and a g of
// 9.8 would fail nearly every row.
constexpr double kG = 9.81;
// The same value a table row gets from writing {} for its coefficients, which is how the
// frictionless rows are recognised later.
constexpr std::array<Mu, 3> kNoFriction{};

// ---- An independent solve: each body's free-body equation, solved as a linear system. ----

// One body in the chain 1 -> 2 -> 3, its forces along its plane in the positive sense.
struct Body {
    // Index into the three-element arrays of the system. It differs from the position in the chain
    // when the table is left out: body 3 is then second in the chain but still has plane 2.
    std::size_t plane;
    double mass;
    // Signed: negative when the weight pulls back towards body 1.
    double pull;    // the weight's component along the plane
    double normal;  // the plane's push across it
    Mu mu;
};

// Lists the bodies in chain order, leaving out planes that take no part. The weight of body 1
// pulls against the positive sense and that of body 3 along it. For 10 kg on 30 degrees the pull
// is -49.05 N and the normal force 84.96 N. The table is level whatever its angle entry says, so
// that angle is not read.
std::vector<Body> BodiesOf(const FrictionSystem& s) {
    std::vector<Body> bodies;
    const auto rad = [](double deg) { return deg * numbers::kPi / 180; };
    const double m1 = s.massKg[0];
    const double a1 = rad(s.angleDeg[0]);
    bodies.push_back({0, m1, -m1 * kG * std::sin(a1), m1 * kG * std::cos(a1), s.mu[0]});
    if (s.planeTakesPart[1]) {
        bodies.push_back({1, s.massKg[1], 0, s.massKg[1] * kG, s.mu[1]});
    }
    if (s.planeTakesPart[2]) {
        const double m3 = s.massKg[2];
        const double a3 = rad(s.angleDeg[2]);
        bodies.push_back({2, m3, m3 * kG * std::sin(a3), m3 * kG * std::cos(a3), s.mu[2]});
    }
    return bodies;
}

// Gaussian elimination with partial pivoting; rows are [coefficients..., right-hand side].
std::vector<double> SolveLinear(std::vector<std::vector<double>> rows) {
    // Each row has n + 1 entries. The matrix must not be singular, because no pivot is tested for
    // zero; the callers see to that.
    const std::size_t n = rows.size();
    for (std::size_t c = 0; c < n; ++c) {
        // The pivot search is needed, not just a matter of accuracy: with static friction on the
        // table alone, body 1's row has 0 in the first column and could not serve as pivot.
        std::size_t best = c;
        for (std::size_t r = c + 1; r < n; ++r) {
            if (std::abs(rows[r][c]) > std::abs(rows[best][c])) {
                best = r;
            }
        }
        std::swap(rows[c], rows[best]);
        // Clears the column in the rows above as well as below, so the matrix ends up diagonal and
        // each unknown is one division, with no back substitution.
        for (std::size_t r = 0; r < n; ++r) {
            if (r == c) {
                continue;
            }
            const double k = rows[r][c] / rows[c][c];
            for (std::size_t j = c; j <= n; ++j) {
                rows[r][j] -= k * rows[c][j];
            }
        }
    }
    std::vector<double> x(n);
    for (std::size_t r = 0; r < n; ++r) {
        x[r] = rows[r][n] / rows[r][r];
    }
    return x;
}

// Forces are stored by plane, not by chain position, so they line up with the engine's arrays; a
// plane that takes no part keeps 0.
struct Independent {
    FrictionState state;
    double accel;
    std::array<double, 3> friction{0, 0, 0};
    std::array<double, 3> normal{0, 0, 0};
    double t1 = 0;
    double t2 = 0;
};

// Unknowns: the first is a (sliding) or the share λ of each body's maximum static friction (at
// rest, a = 0); then the tension of each string between neighbours in the chain. Body k:
//     T(k) - T(k-1) + pull + friction = m·a.
Independent SolveBodies(const FrictionSystem& s, double velocity) {
    // With n bodies there are n - 1 strings, so one further unknown, a or λ, gives n equations in
    // n unknowns.
    const std::vector<Body> bodies = BodiesOf(s);
    const std::size_t n = bodies.size();
    // The sum of the static limits. It also decides whether the rest equations can be solved at
    // all: adding them up gives -λ·maxStatic = total pull, which has no single solution when
    // maxStatic is 0.
    double maxStatic = 0;
    for (const Body& b : bodies) {
        maxStatic += b.mu.muStatic * b.normal;
    }
    // sense 0: at rest with static friction λ·μs·N; else kinetic friction against the sense.
    const auto solve = [&](int sense) {
        std::vector<std::vector<double>> rows(n, std::vector<double>(n + 1, 0));
        for (std::size_t k = 0; k < n; ++k) {
            const Body& b = bodies[k];
            auto& row = rows[k];
            double rhs = b.pull;
            // At rest the friction term holds the unknown λ, so it moves to the left side with a
            // minus. When sliding, friction is known and stays on the right, and the first unknown
            // is multiplied by the mass instead.
            if (sense == 0) {
                row[0] = -b.mu.muStatic * b.normal;
            } else {
                row[0] = b.mass;
                rhs += -sense * b.mu.muKinetic * b.normal;
            }
            if (k + 1 < n) {
                row[1 + k] -= 1;  // T(k) moves to the left side with a minus
            }
            // Column k holds T(k-1), because column 0 is taken by a or λ. Adding all rows cancels
            // every tension, as each appears once with a minus and once with a plus.
            if (k > 0) {
                row[k] += 1;
            }
            row[n] = rhs;
        }
        return SolveLinear(rows);
    };
    const auto result = [&](int sense, const std::vector<double>& x) {
        Independent r{sense == 0 ? FrictionState::AtRest : FrictionState::Moving,
                      sense == 0 ? 0 : x[0]};
        for (const Body& b : bodies) {
            r.normal[b.plane] = b.normal;
            r.friction[b.plane] =
                sense == 0 ? x[0] * b.mu.muStatic * b.normal : -sense * b.mu.muKinetic * b.normal;
        }
        // The first string is the second unknown and the last string is the last one. With two
        // slopes and no table they are the same string, so t1 and t2 are equal; without the right
        // plane there is no second string and t2 stays 0.
        if (n >= 2) {
            r.t1 = x[1];
            r.t2 = s.planeTakesPart[2] ? x[n - 1] : 0;
        }
        return r;
    };
    // A moving system has kinetic friction against its velocity even where the pull points the
    // other way, so the static limit plays no part here.
    if (velocity != 0) {
        const int sense = velocity > 0 ? 1 : -1;
        return result(sense, solve(sense));
    }
    if (maxStatic > 0) {
        const std::vector<double> x = solve(0);
        // λ within ±1 means that no body needs more than its static limit. The margin keeps rows
        // exactly at the limit at rest despite rounding: 5 kg hanging against 10 kg with µs 0.5
        // gives λ = -1, while µs 0.4999 gives about -1.0002 and slips.
        if (std::abs(x[0]) <= 1 + 1e-9) {
            return result(0, x);
        }
    }
    // Not held: it slides in the one sense whose assumed friction leaves a consistent a.
    for (const int sense : {1, -1}) {
        const std::vector<double> x = solve(sense);
        // Friction assumed against the wrong sense yields an acceleration of the opposite sign, so
        // that attempt is dropped. The small threshold stops a rounding residue in a balanced
        // system from counting as motion.
        if (x[0] * sense > 1e-12) {
            Independent r = result(sense, x);
            r.state = FrictionState::StartsMoving;
            return r;
        }
    }
    // The equations are still solved here because the strings carry tension in balance: 10 kg on
    // 40 degrees at both ends leaves about 63 N in each string.
    Independent balanced = result(1, solve(1));  // no friction and no net pull
    balanced.state = FrictionState::AtRest;
    return balanced;
}

// ---- The table of systems. ----

struct SystemCase {
    const char* name;
    std::array<double, 3> massKg;
    std::array<double, 3> angleDeg;
    // First digit for the table, second for the right plane; the left plane takes part in all four
    // codes.
    const char* caseCode;
    std::array<Mu, 3> mu;
    // Initial velocity in the positive sense; 0 asks whether the system holds or slips from rest.
    double velocity;
    FrictionState state;  // what the row is about, checked against the independent solve too
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in
// failures instead of the raw bytes of the struct.
void PrintTo(const SystemCase& row, std::ostream* out) {
    *out << row.name;
}

// The case code has to be one of the four valid ones, as the optional is dereferenced without a
// check. The velocity stays out, since the solver takes it as a separate argument.
FrictionSystem SystemOf(const SystemCase& c) {
    FrictionSystem s;
    s.massKg = c.massKg;
    s.angleDeg = c.angleDeg;
    s.planeTakesPart = *PlanesOfCase(c.caseCode);
    s.mu = c.mu;
    return s;
}

// Relative for large values and absolute near zero, so an expected 0 still leaves room for
// rounding. For 205.8 N it allows about 2e-7 N.
double Tolerance(double expected) {
    return 1e-9 * (1 + std::abs(expected));
}

class FrictionSystemTest : public testing::TestWithParam<SystemCase> {};

// Compares state, acceleration, forces and tensions with the independent solve, then the totals
// that explain the state.
TEST_P(FrictionSystemTest, AgreesWithEachBodysEquation) {
    const SystemCase& c = GetParam();
    const FrictionSystem system = SystemOf(c);
    const Independent expected = SolveBodies(system, c.velocity);
    const FrictionSolution got = SolveFriction(system, c.velocity);
    ASSERT_EQ(got.fault, FrictionFault::None);
    // Checks the row before the engine: if the numbers of a row do not produce the state it
    // claims, the row itself is wrong and comparing further would mislead.
    ASSERT_EQ(expected.state, c.state) << "the row does not show what its name says";
    EXPECT_EQ(got.state, c.state);
    EXPECT_NEAR(got.accel, expected.accel, Tolerance(expected.accel));
    // For a moving system the sense follows the velocity, which may oppose the acceleration while
    // it brakes. From rest it follows the acceleration, and it is 0 when the system holds.
    if (c.state == FrictionState::Moving) {
        EXPECT_EQ(got.sense, c.velocity > 0 ? 1 : -1);
    } else {
        EXPECT_EQ(got.sense, got.accel > 0 ? 1 : got.accel < 0 ? -1 : 0);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(got.normal[i], expected.normal[i], Tolerance(expected.normal[i])) << i;
        EXPECT_NEAR(got.friction[i], expected.friction[i], Tolerance(expected.friction[i])) << i;
        // Static friction never asks more of a body than its plane can give.
        EXPECT_LE(std::abs(got.friction[i]), got.maxStatic[i] * (1 + 1e-9)) << i;
    }
    EXPECT_NEAR(got.force[1], expected.t1, Tolerance(expected.t1));
    EXPECT_NEAR(got.force[2], expected.t2, Tolerance(expected.t2));
    // The reason given: the driving force against the sum of the static limits.
    double pull = 0;
    double limit = 0;
    for (const Body& b : BodiesOf(system)) {
        pull += b.pull;
        limit += b.mu.muStatic * b.normal;
    }
    EXPECT_NEAR(got.drivingForce, pull, Tolerance(pull));
    EXPECT_NEAR(got.maxStaticFriction, limit, Tolerance(limit));
    // The limit decides only for a system starting from rest. A moving one reports Moving even
    // where its static limits exceed the pull, as the rough rows with an initial velocity do.
    if (c.velocity == 0) {
        EXPECT_EQ(got.state == FrictionState::AtRest,
                  std::abs(got.drivingForce) <= got.maxStaticFriction * (1 + 1e-9));
    }
}

// What a user would type for value, read back to the same double.
std::string Typed(double value) {
    // Seventeen significant digits are enough to bring any finite double back unchanged, and with
    // sign, point and exponent the text takes at most 24 characters.
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Frictionless rows solve bit for bit as the window's solver does.
class FrictionlessSystemTest : public testing::TestWithParam<SystemCase> {};

// The comparisons are EXPECT_EQ on doubles, with no tolerance, so even reordering the arithmetic
// in either solver can make this fail.
TEST_P(FrictionlessSystemTest, EqualsTheFrictionlessSolver) {
    const SystemCase& c = GetParam();
    Problem problem;
    problem.OpPla = *PlanesOfCase(c.caseCode);
    problem.CaseCode = c.caseCode;
    std::array<PlaneInput, 3> inputs;
    for (std::size_t i = 0; i < 3; ++i) {
        inputs[i] = PlaneInput{Typed(c.massKg[i]), Typed(c.angleDeg[i])};
    }
    std::array<std::optional<PlaneDisplay>, 3> displays;
    std::optional<Message> message;
    // Fills the problem's masses and angles from the typed texts, so it has to run before Solve
    // and before the problem is turned into a friction system.
    ASSERT_TRUE(CheckData(problem, inputs, displays, message));
    Solve(problem);

    // The row's velocity is passed although Solve takes none: without friction it must not change
    // the acceleration or the tensions.
    const FrictionSolution got = SolveFriction(FrictionSystemOf(problem, kNoFriction), c.velocity);
    ASSERT_EQ(got.fault, FrictionFault::None);
    EXPECT_EQ(got.accel, problem.Accel);
    EXPECT_EQ(got.totalMass, problem.TotalMass);
    EXPECT_EQ(got.force[0], problem.Force[0]);
    EXPECT_EQ(got.force[1], problem.Force[1]);
    EXPECT_EQ(got.force[3], problem.Force[3]);
    if (problem.OpPla[2]) {  // T2 means something only with the right plane's string
        EXPECT_EQ(got.force[2], problem.Force[2]);
    }
    EXPECT_EQ(got.friction, (std::array<double, 3>{0, 0, 0}));

    // Without friction nothing changes when the velocity passes through 0, so one phase has to
    // cover the whole motion. On the 30 degree slope with a = -4.905, a body sent up at 3 m/s
    // turns at 0.61 s and still no stop is reported.
    const FrictionMotion motion = MotionWithFriction(FrictionSystemOf(problem, kNoFriction), 3);
    ASSERT_EQ(motion.phases.size(), 1u);
    EXPECT_FALSE(motion.stopTime);
    // The negative time checks that the formulas are carried on before the start in the same way
    // as the frictionless functions do.
    for (const double t : {-1.0, 0.0, 0.5, 2.0, 7.3, 40.0}) {
        EXPECT_EQ(motion.VelocityAt(t), Velocity(3, problem.Accel, t)) << t;
        EXPECT_EQ(motion.DisplacementAt(t), Displacement(3, problem.Accel, t)) << t;
    }
}

// The kinetic coefficient comes first, then the static one, which may not be smaller.
const Mu kNone{0, 0};
const Mu kSlippery{0.2, 0.2};
const Mu kRough{0.4, 0.6};
const Mu kVeryRough{0.6, 0.9};

const SystemCase kSystems[] = {
    // Both optional planes: 10, 20, 30 kg on 30 and 60 degrees, D = 205.8 N.
    {"all_planes_frictionless_worked_example",
     {10, 20, 30},
     {30, 0, 60},
     "11",
     {},
     0,
     FrictionState::StartsMoving},
    {"all_planes_frictionless_moving_against_the_pull",
     {10, 20, 30},
     {30, 0, 60},
     "11",
     {},
     -4,
     FrictionState::Moving},
    {"all_planes_mu_0_2_slips_from_rest",
     {10, 20, 30},
     {30, 0, 60},
     "11",
     {kSlippery, kSlippery, kSlippery},
     0,
     FrictionState::StartsMoving},
    {"all_planes_rough_stay_at_rest",
     {10, 20, 30},
     {30, 0, 60},
     "11",
     {kRough, kRough, kRough},
     0,
     FrictionState::AtRest},
    {"all_planes_rough_given_vo_with_the_pull",
     {10, 20, 30},
     {30, 0, 60},
     "11",
     {kRough, kRough, kRough},
     2,
     FrictionState::Moving},
    {"all_planes_rough_given_vo_against_the_pull",
     {10, 20, 30},
     {30, 0, 60},
     "11",
     {kRough, kRough, kRough},
     -2,
     FrictionState::Moving},
    {"all_planes_heavy_left_body_held",
     {30, 10, 5},
     {60, 0, 30},
     "11",
     {kVeryRough, kVeryRough, kVeryRough},
     0,
     FrictionState::AtRest},
    {"all_planes_heavy_left_body_slips_back",
     {30, 10, 5},
     {60, 0, 30},
     "11",
     {kSlippery, kSlippery, kSlippery},
     0,
     FrictionState::StartsMoving},
    {"all_planes_table_alone_rough_at_the_limit",
     {5, 10, 10},
     {90, 0, 90},
     "11",
     {kNone, Mu{0.3, 0.5}, kNone},
     0,
     FrictionState::AtRest},
    {"all_planes_table_alone_just_past_the_limit",
     {5, 10, 10},
     {90, 0, 90},
     "11",
     {kNone, Mu{0.3, 0.4999}, kNone},
     0,
     FrictionState::StartsMoving},
    {"all_planes_each_its_own_coefficients",
     {4, 6, 8},
     {25, 0, 50},
     "11",
     {Mu{0.1, 0.15}, Mu{0.5, 0.7}, Mu{0, 0}},
     0,
     FrictionState::AtRest},
    {"all_planes_each_its_own_coefficients_moving_back",
     {4, 6, 8},
     {25, 0, 50},
     "11",
     {Mu{0.1, 0.15}, Mu{0.5, 0.7}, Mu{0, 0}},
     -1.5,
     FrictionState::Moving},
    {"all_planes_balanced_without_friction",
     {10, 3, 10},
     {40, 0, 40},
     "11",
     {},
     0,
     FrictionState::AtRest},
    {"all_planes_negative_mass_without_friction",
     {-2, 5, 3},
     {30, 0, 45},
     "11",
     {},
     0,
     FrictionState::StartsMoving},
    {"all_planes_coefficients_up_to_2",
     {1, 1, 50},
     {5, 0, 85},
     "11",
     {Mu{2, 2}, Mu{2, 2}, Mu{1.5, 2}},
     0,
     FrictionState::StartsMoving},

    // Horizontal plane only: body 1 hangs on its slope and drags the table's body.
    {"left_and_table_frictionless",
     {10, 20, 0},
     {30, 0, 45},
     "10",
     {},
     0,
     FrictionState::StartsMoving},
    {"left_and_table_held_by_the_table",
     {2, 10, 7},
     {30, 0, 45},
     "10",
     {kNone, kRough, kRough},
     0,
     FrictionState::AtRest},
    {"left_and_table_at_the_limit",
     {5, 10, 0},
     {90, 0, 45},
     "10",
     {kNone, Mu{0.2, 0.5}, kNone},
     0,
     FrictionState::AtRest},
    {"left_and_table_just_past_the_limit",
     {5, 10, 0},
     {90, 0, 45},
     "10",
     {kNone, Mu{0.2, 0.49}, kNone},
     0,
     FrictionState::StartsMoving},
    {"left_and_table_slips_down",
     {8, 10, 0},
     {50, 0, 45},
     "10",
     {kSlippery, kSlippery, kNone},
     0,
     FrictionState::StartsMoving},
    {"left_and_table_vo_up_against_the_pull",
     {8, 10, 0},
     {50, 0, 45},
     "10",
     {kSlippery, kSlippery, kNone},
     3,
     FrictionState::Moving},
    {"left_and_table_vo_down_with_the_pull",
     {8, 10, 0},
     {50, 0, 45},
     "10",
     {kSlippery, kSlippery, kNone},
     -3,
     FrictionState::Moving},

    {"left_and_table_the_table_angle_is_never_read",
     {6, 10, 0},
     {40, 35, 45},
     "10",
     {kSlippery, kSlippery, kNone},
     0,
     FrictionState::StartsMoving},

    // Right plane only: bodies 1 and 3 on the two slopes, one string over the top.
    {"two_slopes_frictionless",
     {10, 20, 10},
     {30, 0, 60},
     "01",
     {},
     0,
     FrictionState::StartsMoving},
    {"two_slopes_equal_bodies_balance_without_friction",
     {4, 9, 4},
     {45, 0, 45},
     "01",
     {},
     0,
     FrictionState::AtRest},
    {"two_slopes_held",
     {10, 0, 10},
     {30, 0, 60},
     "01",
     {kRough, kNone, kRough},
     0,
     FrictionState::AtRest},
    {"two_slopes_only_the_right_one_rough_slips",
     {10, 0, 10},
     {30, 0, 60},
     "01",
     {kNone, kNone, Mu{0.3, 0.35}},
     0,
     FrictionState::StartsMoving},
    {"two_slopes_vo_with_the_pull",
     {10, 0, 10},
     {30, 0, 60},
     "01",
     {kRough, kNone, kRough},
     1,
     FrictionState::Moving},
    {"two_slopes_vo_against_the_pull",
     {10, 0, 10},
     {30, 0, 60},
     "01",
     {kRough, kNone, kRough},
     -1,
     FrictionState::Moving},

    // Left plane alone: one body on one slope.
    {"left_only_frictionless_a_is_minus_g_sin_30",
     {7, 5, 9},
     {30, 0, 45},
     "00",
     {},
     0,
     FrictionState::StartsMoving},
    {"left_only_frictionless_pushed_up",
     {7, 5, 9},
     {30, 0, 45},
     "00",
     {},
     2,
     FrictionState::Moving},
    {"left_only_30_degrees_mu_s_0_6_holds",
     {3, 0, 0},
     {30, 0, 45},
     "00",
     {Mu{0.4, 0.6}, kNone, kNone},
     0,
     FrictionState::AtRest},
    {"left_only_30_degrees_mu_s_0_55_slips",
     {3, 0, 0},
     {30, 0, 45},
     "00",
     {Mu{0.4, 0.55}, kNone, kNone},
     0,
     FrictionState::StartsMoving},
    {"left_only_15_degrees_mu_s_tan_15_at_the_limit",
     {1, 0, 0},
     {15, 0, 45},
     "00",
     {Mu::Same(numbers::TanDeg(15)), kNone, kNone},
     0,
     FrictionState::AtRest},
    {"left_only_45_degrees_mu_s_1_at_the_limit",
     {2, 0, 0},
     {45, 0, 45},
     "00",
     {Mu{0.5, 1}, kNone, kNone},
     0,
     FrictionState::AtRest},
    {"left_only_45_degrees_mu_s_0_9_slips",
     {2, 0, 0},
     {45, 0, 45},
     "00",
     {Mu{0.5, 0.9}, kNone, kNone},
     0,
     FrictionState::StartsMoving},
    {"left_only_vo_up_the_plane",
     {2, 0, 0},
     {30, 0, 45},
     "00",
     {Mu{0.3, 0.7}, kNone, kNone},
     3,
     FrictionState::Moving},
    {"left_only_vo_down_the_plane",
     {2, 0, 0},
     {30, 0, 45},
     "00",
     {Mu{0.8, 0.9}, kNone, kNone},
     -3,
     FrictionState::Moving},
    {"left_only_vertical_plane_no_friction_to_speak_of",
     {2, 0, 0},
     {90, 0, 45},
     "00",
     {Mu{2, 2}, kNone, kNone},
     0,
     FrictionState::StartsMoving},
};

// The row names become part of the test names, so they must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Systems, FrictionSystemTest, testing::ValuesIn(kSystems),
                         [](const auto& row) { return std::string(row.param.name); });

// Compares the coefficients of all three planes, so a row with friction only on a plane that takes
// no part would be left out too.
std::vector<SystemCase> FrictionlessRows() {
    std::vector<SystemCase> rows;
    for (const SystemCase& row : kSystems) {
        if (row.mu == kNoFriction) {
            rows.push_back(row);
        }
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Systems, FrictionlessSystemTest, testing::ValuesIn(FrictionlessRows()),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- The motion across a stop, against a time-stepped simulation of the same bodies. ----

struct Simulated {
    double velocity = 0;
    double displacement = 0;
    // Time of the first stop; empty if the velocity never falls to 0, and also for a system that
    // starts at rest.
    std::optional<double> stopTime;
};

// Steps of 10 µs; the net force is summed from the bodies at every step, friction against the
// velocity, and a step in which the velocity would change sign ends where it reaches 0.
Simulated Simulate(const FrictionSystem& s, double vo, double until) {
    const std::vector<Body> bodies = BodiesOf(s);
    double mass = 0;
    double pull = 0;
    double holdable = 0;
    for (const Body& b : bodies) {
        mass += b.mass;
        pull += b.pull;
        holdable += b.mu.muStatic * b.normal;
    }
    Simulated sim{vo, 0, std::nullopt};
    double t = 0;
    while (t < until) {
        const double v = sim.velocity;
        // A body at rest has no direction for friction to oppose. If the pull beats the static
        // limits the sense is taken from the pull; otherwise it stays 0 and the acceleration below
        // is 0.
        int sense = v > 0 ? 1 : v < 0 ? -1 : 0;
        if (sense == 0 && std::abs(pull) > holdable * (1 + 1e-9)) {
            sense = pull > 0 ? 1 : -1;
        }
        double net = pull;
        for (const Body& b : bodies) {
            net -= sense * b.mu.muKinetic * b.normal;
        }
        const double a = sense == 0 ? 0 : net / mass;
        // The last step is cut short so that the simulation ends at the requested time and not up
        // to a step later.
        const double dt = std::min(1e-5, until - t);
        const double next = v + a * dt;
        // A start from rest must not count as a stop, hence the test on v. A change of sign also
        // means that a is not 0, so the division below is sound.
        if (v != 0 && next * v <= 0) {
            const double toStop = -v / a;
            // The velocity falls evenly to 0, so the distance is the area of a triangle. Stepping
            // past 0 instead would apply friction in the old direction to a body already moving
            // back.
            sim.displacement += v * toStop / 2;
            sim.velocity = 0;
            // Keeps the first stop if there should be another.
            sim.stopTime = sim.stopTime.value_or(t + toStop);
            t += toStop;
            // Goes round again at velocity 0, where the static limits decide whether the system
            // stays or turns back.
            continue;
        }
        // The mean of the two velocities gives the exact distance under constant acceleration, so
        // only rounding adds up over the steps.
        sim.displacement += (v + next) / 2 * dt;
        sim.velocity = next;
        t += dt;
    }
    return sim;
}

struct MotionCase {
    const char* name;
    // Only masses, angles, case code and coefficients are used from here; its name, velocity and
    // state are left blank because vo below sets the motion.
    SystemCase system;
    double vo;
    bool stops;
    // Read only when stops is true, so rows without a stop carry AtRest as a filler, even the one
    // that slips from rest.
    FrictionState afterStop;  // AtRest, or StartsMoving when it turns back
    // In ascending order, since the last entry sets how long the stop is looked for; it must lie
    // beyond the stop in rows that have one.
    std::vector<double> times;
};

void PrintTo(const MotionCase& row, std::ostream* out) {
    *out << row.name;
}

class FrictionMotionTest : public testing::TestWithParam<MotionCase> {};

TEST_P(FrictionMotionTest, FollowsTheSimulatedBodies) {
    const MotionCase& c = GetParam();
    const FrictionSystem system = SystemOf(c.system);
    const FrictionMotion motion = MotionWithFriction(system, c.vo);
    ASSERT_EQ(motion.fault, FrictionFault::None);
    EXPECT_EQ(motion.stopTime.has_value(), c.stops);
    // A stop splits the motion in two, because friction changes there: one phase up to the stop
    // and one for being held or sliding back.
    ASSERT_EQ(motion.phases.size(), c.stops ? 2u : 1u);
    if (c.stops) {
        EXPECT_EQ(motion.phases[1].solution.state, c.afterStop);
        // Exactly 0, not nearly: a residue here could be read as motion continuing.
        EXPECT_EQ(motion.VelocityAt(*motion.stopTime), 0);
    }
    EXPECT_EQ(motion.InitialAccel(), SolveFriction(system, c.vo).accel);
    const Simulated whole = Simulate(system, c.vo, c.times.back());
    ASSERT_EQ(whole.stopTime.has_value(), c.stops);
    if (c.stops) {
        EXPECT_NEAR(*motion.stopTime, *whole.stopTime, 1e-9);
    }
    for (const double t : c.times) {
        // Starts again from 0 for every time, so 5 s costs about 500,000 steps. The looser
        // tolerance leaves room for the rounding these add up.
        const Simulated sim = Simulate(system, c.vo, t);
        EXPECT_NEAR(motion.VelocityAt(t), sim.velocity, 1e-6) << "t = " << t;
        EXPECT_NEAR(motion.DisplacementAt(t), sim.displacement,
                    1e-6 * (1 + std::abs(sim.displacement)))
            << "t = " << t;
    }
}

const MotionCase kMotions[] = {
    {"single_body_pushed_up_stops_and_stays",
     {"", {2, 0, 0}, {30, 0, 45}, "00", {Mu{0.3, 0.7}, kNone, kNone}, 0, {}},
     3,
     true,
     FrictionState::AtRest,
     {0.2, 0.4, 1.0, 3.0}},
    {"single_body_pushed_up_stops_and_slides_back",
     {"", {2, 0, 0}, {30, 0, 45}, "00", {kSlippery, kNone, kNone}, 0, {}},
     3,
     true,
     FrictionState::StartsMoving,
     {0.2, 0.4, 1.0, 3.0}},
    {"single_body_pushed_down_a_rough_slope_stops",
     {"", {2, 0, 0}, {30, 0, 45}, "00", {Mu{0.8, 0.9}, kNone, kNone}, 0, {}},
     -3,
     true,
     FrictionState::AtRest,
     {0.5, 1.5, 4.0}},
    {"single_body_pushed_down_a_slippery_slope_speeds_up",
     {"", {2, 0, 0}, {30, 0, 45}, "00", {kSlippery, kNone, kNone}, 0, {}},
     -3,
     false,
     FrictionState::AtRest,
     {0.5, 2.0}},
    {"all_planes_sent_against_the_pull_turn_back",
     {"", {10, 20, 30}, {30, 0, 60}, "11", {kSlippery, kSlippery, kSlippery}, 0, {}},
     -4,
     true,
     FrictionState::StartsMoving,
     {0.5, 1.0, 2.5, 5.0}},
    {"all_planes_sent_against_the_pull_held_at_the_stop",
     {"", {10, 20, 30}, {30, 0, 60}, "11", {kRough, kRough, kRough}, 0, {}},
     -2,
     true,
     FrictionState::AtRest,
     {0.3, 1.0, 3.0}},
    {"all_planes_sent_with_the_pull_but_braked_to_rest",
     {"", {10, 20, 30}, {30, 0, 60}, "11", {Mu{0.6, 0.6}, Mu{0.6, 0.6}, Mu{0.6, 0.6}}, 0, {}},
     2,
     true,
     FrictionState::AtRest,
     {0.5, 1.0, 3.0}},
    {"left_and_table_sent_up_turn_back",
     {"", {8, 10, 0}, {50, 0, 45}, "10", {kSlippery, kSlippery, kNone}, 0, {}},
     3,
     true,
     FrictionState::StartsMoving,
     {0.5, 1.0, 3.0}},
    {"two_slopes_at_rest_stay_at_rest",
     {"", {10, 0, 10}, {30, 0, 60}, "01", {kRough, kNone, kRough}, 0, {}},
     0,
     false,
     FrictionState::AtRest,
     {1.0, 5.0}},
    {"two_slopes_from_rest_slip",
     {"", {10, 0, 10}, {30, 0, 60}, "01", {kNone, kNone, Mu{0.3, 0.35}}, 0, {}},
     0,
     false,
     FrictionState::AtRest,
     {1.0, 2.5}},
};

INSTANTIATE_TEST_SUITE_P(Motions, FrictionMotionTest, testing::ValuesIn(kMotions),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- Refusals. ----

struct FaultCase {
    const char* name;
    std::array<double, 3> massKg;
    const char* caseCode;
    std::array<Mu, 3> mu;
    FrictionFault fault;
};

void PrintTo(const FaultCase& row, std::ostream* out) {
    *out << row.name;
}

class FrictionFaultTest : public testing::TestWithParam<FaultCase> {};

// The solver and the motion must give the same verdict, and a refusal must leave neither an
// acceleration nor phases that a caller could mistake for a result.
TEST_P(FrictionFaultTest, RefusesOrAccepts) {
    const FaultCase& c = GetParam();
    FrictionSystem system;
    system.massKg = c.massKg;
    system.planeTakesPart = *PlanesOfCase(c.caseCode);
    system.mu = c.mu;
    const FrictionSolution got = SolveFriction(system);
    EXPECT_EQ(got.fault, c.fault);
    EXPECT_EQ(MotionWithFriction(system, 1).fault, c.fault);
    if (c.fault != FrictionFault::None) {
        EXPECT_EQ(got.accel, 0);
        EXPECT_TRUE(MotionWithFriction(system, 1).phases.empty());
    }
}

// Every ordered comparison with NaN is false, so a range check written as "below 0 or above 2"
// would let it through; the row using it guards against that.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Coefficients from 0 to 2 are accepted, ends included, and the static one may not be below the
// kinetic one. Planes that take no part are not checked, neither their coefficients nor their
// mass. A negative mass is refused with friction, where it would give a negative normal force, but
// accepted without. In the last row 1.7e308 kg times g exceeds the largest double, about 1.8e308,
// and must be reported instead of passed on as infinity.
INSTANTIATE_TEST_SUITE_P(
    Faults, FrictionFaultTest,
    testing::Values(
        FaultCase{"mu_2_is_the_largest_allowed",
                  {1, 1, 1},
                  "11",
                  {Mu{2, 2}, kNone, kNone},
                  FrictionFault::None},
        FaultCase{"mu_above_2",
                  {1, 1, 1},
                  "11",
                  {kNone, Mu{0, 2.01}, kNone},
                  FrictionFault::CoefficientOutOfRange},
        FaultCase{"negative_mu",
                  {1, 1, 1},
                  "11",
                  {Mu{-0.1, 0.3}, kNone, kNone},
                  FrictionFault::CoefficientOutOfRange},
        FaultCase{"mu_not_a_number",
                  {1, 1, 1},
                  "11",
                  {kNone, kNone, Mu{kNaN, kNaN}},
                  FrictionFault::CoefficientOutOfRange},
        FaultCase{"static_below_kinetic",
                  {1, 1, 1},
                  "11",
                  {kNone, Mu{0.5, 0.4}, kNone},
                  FrictionFault::StaticBelowKinetic},
        FaultCase{"bad_mu_of_a_plane_not_taking_part_is_ignored",
                  {1, 1, 1},
                  "10",
                  {kNone, kNone, Mu{0.5, 0.4}},
                  FrictionFault::None},
        FaultCase{"no_mass", {0, 0, 0}, "11", {kRough, kRough, kRough}, FrictionFault::NoMass},
        FaultCase{"negative_mass_with_friction",
                  {5, -1, 3},
                  "11",
                  {kNone, kRough, kNone},
                  FrictionFault::NegativeMass},
        FaultCase{
            "negative_mass_without_friction_as_today", {5, -1, 3}, "11", {}, FrictionFault::None},
        FaultCase{"negative_mass_off_the_problem",
                  {5, 2, -3},
                  "10",
                  {kRough, kRough, kRough},
                  FrictionFault::None},
        FaultCase{"overflowing_weight", {1.7e308, 1, 0}, "10", {}, FrictionFault::NotFinite}),
    [](const auto& row) { return std::string(row.param.name); });

// Codes of the wrong length or with another digit give an empty result, not a guess at the nearest
// case.
TEST(PlanesOfCase, ReadsTheFourCasesOnly) {
    EXPECT_EQ(PlanesOfCase("11"), (std::array<bool, 3>{true, true, true}));
    EXPECT_EQ(PlanesOfCase("10"), (std::array<bool, 3>{true, true, false}));
    EXPECT_EQ(PlanesOfCase("01"), (std::array<bool, 3>{true, false, true}));
    EXPECT_EQ(PlanesOfCase("00"), (std::array<bool, 3>{true, false, false}));
    EXPECT_FALSE(PlanesOfCase("1"));
    EXPECT_FALSE(PlanesOfCase("12"));
    EXPECT_FALSE(PlanesOfCase("110"));
}

}  // namespace
}  // namespace kavo::engine
