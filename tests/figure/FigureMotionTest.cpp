#include "kavo/figure/FigureMotion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "kavo/engine/Motion.h"
#include "kavo/figure/RecordingCanvas.h"

namespace kavo::figure {
namespace {

using Kind = DrawCall::Kind;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kDegree = 3.14159265358979 / 180;

FigureInput Input(const std::string& caseCode, double alpha, double beta) {
    FigureInput in;
    in.alphaDeg = alpha;
    in.betaDeg = beta;
    in.horizontalPlaneUsed = caseCode[0] == '1';
    in.rightPlaneUsed = caseCode[1] == '1';
    in.caseCode = caseCode;
    return in;
}

// The figure box as the window keeps it, drawn `drawings` times (the first drawing after
// start-up differs from the later ones in its line width).
RecordingCanvas Drawn(const FigureInput& in, std::optional<double> travel, int drawings = 2) {
    RecordingCanvas canvas(kFigureScale, kMassColour);
    for (int k = 0; k < drawings; ++k) {
        if (travel) {
            RedrawFigureAtTravel(canvas, DesignedFigureLayout(), in, *travel);
        } else {
            RedrawFigure(canvas, DesignedFigureLayout(), in);
        }
    }
    return canvas;
}

void ExpectSameCalls(const RecordingCanvas& actual, const RecordingCanvas& expected) {
    ASSERT_EQ(actual.calls.size(), expected.calls.size());
    for (std::size_t i = 0; i < actual.calls.size(); ++i) {
        SCOPED_TRACE(i);
        const DrawCall& a = actual.calls[i];
        const DrawCall& e = expected.calls[i];
        EXPECT_EQ(a.kind, e.kind);
        EXPECT_EQ(a.a, e.a);
        EXPECT_EQ(a.b, e.b);
        EXPECT_EQ(a.radius, e.radius);
        EXPECT_EQ(a.colour, e.colour);
        EXPECT_EQ(a.fill, e.fill);
        EXPECT_EQ(a.width, e.width);
        EXPECT_EQ(a.text, e.text);
        EXPECT_EQ(a.scale, e.scale);
    }
    EXPECT_EQ(actual.CurrentPosition(), expected.CurrentPosition());
    EXPECT_EQ(actual.LineWidth(), expected.LineWidth());
    EXPECT_EQ(actual.FillColour(), expected.FillColour());
}

struct Arrangement {
    const char* name;
    const char* caseCode;
    double alpha;
    double beta;
};

void PrintTo(const Arrangement& row, std::ostream* os) {
    *os << row.name;
}

const Arrangement kArrangements[] = {
    {"all_planes_45_45", "11", 45, 45},
    {"all_planes_30_60", "11", 30, 60},
    {"all_planes_hanging_90_90", "11", 90, 90},
    {"all_planes_shallow_5_5", "11", 5, 5},
    {"left_and_table_60", "10", 60, 45},
    {"left_and_right_30_75", "01", 30, 75},
    {"left_and_right_90_5", "01", 90, 5},
    {"left_only_45", "00", 45, 45},
    {"left_only_90", "00", 90, 45},
    {"angles_out_of_range_0_400", "11", 0, 400},
    {"angles_not_numbers", "11", kNaN, kNaN},
};

class AtRest : public ::testing::TestWithParam<Arrangement> {};

TEST_P(AtRest, DrawsCallForCallWhatRedrawFigureDraws) {
    const FigureInput in = Input(GetParam().caseCode, GetParam().alpha, GetParam().beta);
    for (int drawings : {1, 2}) {
        SCOPED_TRACE(drawings);
        ExpectSameCalls(Drawn(in, 0.0, drawings), Drawn(in, std::nullopt, drawings));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPlaneCase, AtRest, ::testing::ValuesIn(kArrangements),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- The bodies at a travel ----

// Where a body's drawing hangs from, at rest: the centres of masses 1 and 3, and the middle
// of the table string for mass 2 (its arrows start there).
struct Owners {
    std::vector<Point> rest;   // per body taking part
    std::vector<Point> shift;  // how far that body moved
    std::vector<int> bodies;   // 0, 1, 2
};

Owners OwnersOf(const FigureInput& in, double travel) {
    const FigureLayout l = DesignedFigureLayout();
    const BodyPlaces rest = RestingBodies(l, in);
    const double a = DrawableAngle(in.alphaDeg) * kDegree;
    const double b = DrawableAngle(in.betaDeg) * kDegree;
    Owners o;
    o.rest.push_back(rest.m1);
    o.shift.push_back({travel * std::cos(a), travel * std::sin(a)});
    o.bodies.push_back(0);
    if (in.horizontalPlaneUsed) {
        o.rest.push_back({l.xc, l.s2From.y});
        o.shift.push_back({travel, 0});
        o.bodies.push_back(1);
    }
    if (in.rightPlaneUsed) {
        o.rest.push_back(rest.m3);
        o.shift.push_back({travel * std::cos(b), -travel * std::sin(b)});
        o.bodies.push_back(2);
    }
    return o;
}

double Distance(Point p, Point q) {
    return std::hypot(p.x - q.x, p.y - q.y);
}

// The ground, the table, the planes and the pulleys never move.
bool IsStatic(const DrawCall& call) {
    switch (call.kind) {
        case Kind::Clear:
            return true;
        case Kind::Line:
            return call.colour == kLeftPlaneColour || call.colour == kRightPlaneColour ||
                   call.colour == kPulleySupport;
        case Kind::Box:
            return call.fill == kGroundColour || call.fill == kTableColour;
        case Kind::Circle:
            return call.fill == kPulleyFill;
        case Kind::Text:
            return false;
    }
    return false;
}

class Travelling : public ::testing::TestWithParam<Arrangement> {};

// Halfway to either limit: every body, arrow and label moves with the body it belongs to
// (the one it lies nearest to at rest), the scenery stays, and each string piece between a
// body and its pulley is shorter or longer by the travel.
TEST_P(Travelling, BodiesArrowsAndLabelsMoveTogetherAlongTheirPlanes) {
    const FigureInput in = Input(GetParam().caseCode, GetParam().alpha, GetParam().beta);
    const FigureLayout l = DesignedFigureLayout();
    const TravelRoom room = RoomForTravel(l, in);
    for (double travel : {room.forward.travel / 2, room.backward.travel / 2}) {
        SCOPED_TRACE(travel);
        const RecordingCanvas still = Drawn(in, 0.0);
        const RecordingCanvas moved = Drawn(in, travel);
        const Owners owners = OwnersOf(in, travel);
        const std::vector<DrawCall> a = still.SinceClear();
        const std::vector<DrawCall> b = moved.SinceClear();
        ASSERT_EQ(a.size(), b.size());
        int strings = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_EQ(a[i].kind, b[i].kind);
            ASSERT_EQ(a[i].text, b[i].text);
            EXPECT_EQ(a[i].colour, b[i].colour);
            EXPECT_EQ(a[i].width, b[i].width);
            if (IsStatic(a[i])) {
                EXPECT_EQ(b[i].a, a[i].a);
                EXPECT_EQ(b[i].b, a[i].b);
                continue;
            }
            if (a[i].kind == Kind::Line && a[i].colour == kStringColour) {
                ++strings;
                continue;
            }
            std::size_t owner = 0;
            for (std::size_t k = 1; k < owners.rest.size(); ++k) {
                if (Distance(a[i].a, owners.rest[k]) < Distance(a[i].a, owners.rest[owner])) {
                    owner = k;
                }
            }
            const Point d = owners.shift[owner];
            EXPECT_NEAR(b[i].a.x - a[i].a.x, d.x, 1e-9) << "body " << owners.bodies[owner];
            EXPECT_NEAR(b[i].a.y - a[i].a.y, d.y, 1e-9) << "body " << owners.bodies[owner];
            EXPECT_NEAR(b[i].b.x - a[i].b.x, d.x, 1e-9) << "body " << owners.bodies[owner];
            EXPECT_NEAR(b[i].b.y - a[i].b.y, d.y, 1e-9) << "body " << owners.bodies[owner];
        }

        // The strings: body 1 to its anchor, the table string, body 3 to its anchor.
        const std::vector<DrawCall> still3 = still.LinesIn(kStringColour);
        const std::vector<DrawCall> moved3 = moved.LinesIn(kStringColour);
        ASSERT_EQ(moved3.size(), static_cast<std::size_t>(strings));
        std::size_t next = 0;
        if (in.caseCode != "00") {
            const DrawCall& s1 = moved3[next++];
            EXPECT_EQ(s1.b, still3[0].b);  // the anchor stays
            EXPECT_NEAR(Distance(s1.a, s1.b), l.ls - travel, 1e-9);
        }
        if (in.horizontalPlaneUsed) {
            const DrawCall& s2 = moved3[next];
            EXPECT_EQ(s2.a, still3[next].a);
            // From pulley to pulley it runs under the box; without the right plane it ends
            // at the middle of the box.
            const double end = in.rightPlaneUsed ? l.s2ToRight : l.xc + travel;
            EXPECT_NEAR(s2.b.x, end, 1e-9);
            EXPECT_EQ(s2.b.y, still3[next].b.y);
            ++next;
        }
        if (in.rightPlaneUsed) {
            const DrawCall& s3 = moved3[next];
            EXPECT_EQ(s3.b, still3[next].b);
            EXPECT_NEAR(Distance(s3.a, s3.b), l.ls + travel, 1e-9);
        }
        EXPECT_EQ(moved.nonFiniteCalls, 0);
    }
}

TEST_P(Travelling, BeyondTheRoomTheBodiesStayAtItsEnds) {
    const FigureInput in = Input(GetParam().caseCode, GetParam().alpha, GetParam().beta);
    const TravelRoom room = RoomForTravel(DesignedFigureLayout(), in);
    ExpectSameCalls(Drawn(in, room.forward.travel + 40), Drawn(in, room.forward.travel));
    ExpectSameCalls(Drawn(in, kInf), Drawn(in, room.forward.travel));
    ExpectSameCalls(Drawn(in, room.backward.travel - 40), Drawn(in, room.backward.travel));
    ExpectSameCalls(Drawn(in, -kInf), Drawn(in, room.backward.travel));
    ExpectSameCalls(Drawn(in, kNaN), Drawn(in, 0.0));
}

INSTANTIATE_TEST_SUITE_P(EveryPlaneCase, Travelling, ::testing::ValuesIn(kArrangements),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- The room for travel ----

struct RoomRow {
    const char* name;
    const char* caseCode;
    double alpha;
    double beta;
    double b2Left;  // where mass 2's box stands; 0: as designed
    TravelLimit forward;
    TravelLimit backward;
};

void PrintTo(const RoomRow& row, std::ostream* os) {
    *os << row.name;
}

class Room : public ::testing::TestWithParam<RoomRow> {};

// Expected travels worked out by hand from the designed layout, to 0.01 unit.
TEST_P(Room, FirstLimitInEachDirection) {
    const RoomRow& row = GetParam();
    FigureLayout l = DesignedFigureLayout();
    if (row.b2Left != 0) {
        l.b2Left = row.b2Left;
    }
    const TravelRoom room = RoomForTravel(l, Input(row.caseCode, row.alpha, row.beta));
    EXPECT_NEAR(room.forward.travel, row.forward.travel, 0.01);
    EXPECT_EQ(room.forward.body, row.forward.body);
    EXPECT_EQ(room.forward.end, row.forward.end);
    EXPECT_NEAR(room.backward.travel, row.backward.travel, 0.01);
    EXPECT_EQ(room.backward.body, row.backward.body);
    EXPECT_EQ(room.backward.end, row.backward.end);
}

using E = TravelEnd;
INSTANTIATE_TEST_SUITE_P(
    PlaneCases, Room,
    ::testing::Values(
        // m1 at (30.74, 42.85) meets the left pulley (59.55, 66.39) at a centre distance of
        // 9.42 + 6.03; m3 mirrors it on the right.
        RoomRow{"all_planes_45_45_pulleys_both_ways",
                "11",
                45,
                45,
                0,
                {22.02, 0, E::Pulley},
                {-22.02, 2, E::Pulley}},
        // m3 at (202.70, 50.40) reaches the right edge 227.64 after (227.64 - 9.42 - 202.70)
        // / cos 30.
        RoomRow{"all_planes_45_30_m3_leaves_by_the_right_edge",
                "11",
                45,
                30,
                0,
                {17.92, 2, E::FigureEdge},
                {-22.90, 2, E::Pulley}},
        // m1 at (20.19, 65.46) is near the left edge: (20.19 - 9.42) / cos 5.
        RoomRow{"all_planes_5_45_shallow_left_plane",
                "11",
                5,
                45,
                0,
                {24.04, 0, E::Pulley},
                {-10.81, 0, E::FigureEdge}},
        // A hanging m3 at (171.11, 32.16) falls to the ground after 32.16 - 9.42.
        RoomRow{"all_planes_5_90_m3_falls_to_the_ground",
                "11",
                5,
                90,
                0,
                {22.74, 2, E::PlaneFoot},
                {-10.81, 0, E::FigureEdge}},
        // m1 at (38.29, 37.05) reaches the ground after (37.05 - 9.42) / sin 60.
        RoomRow{"left_and_table_60_m1_to_the_foot",
                "10",
                60,
                45,
                0,
                {21.04, 0, E::Pulley},
                {-31.90, 0, E::PlaneFoot}},
        // m1 at (80.74, 42.85) meets the top pulley (114.95, 70.54) at 9.42 + 7.16.
        RoomRow{"left_and_right_45_45_top_pulley",
                "01",
                45,
                45,
                0,
                {27.84, 0, E::Pulley},
                {-25.86, 2, E::Pulley}},
        // No string: m1 climbs until it stands over the top (114.20, 60) of its plane.
        RoomRow{"left_only_45_top_of_the_plane_and_foot",
                "00",
                45,
                45,
                0,
                {35.79, 0, E::PlaneTop},
                {-47.27, 0, E::PlaneFoot}},
        // The box moved next to a pulley: its right edge 160.35 meets the right pulley's
        // left side 162.06; without the right plane it reaches the table's end 164.07.
        RoomRow{"box_near_the_right_pulley",
                "11",
                45,
                45,
                140,
                {1.71, 1, E::Pulley},
                {-22.02, 2, E::Pulley}},
        RoomRow{"box_near_the_end_of_the_table",
                "10",
                45,
                45,
                140,
                {3.72, 1, E::TableEnd},
                {-30.15, 0, E::FigureEdge}},
        // Its left edge 70 meets the left pulley's right side 65.58.
        RoomRow{"box_near_the_left_pulley",
                "10",
                45,
                45,
                70,
                {22.02, 0, E::Pulley},
                {-4.42, 1, E::Pulley}}),
    [](const auto& row) { return std::string(row.param.name); });

// The clearance between the bodies at a travel and what they could run into: the pulleys
// drawn, the ground, the figure's edges, the table's ends and (for body 1 without a string)
// the top of its plane. Negative when they overlap.
struct Clearances {
    double pulley[3] = {kInf, kInf, kInf};  // per body
    double ground[3] = {kInf, kInf, kInf};
    double edge[3] = {kInf, kInf, kInf};
    double tableEnd = kInf;
    double planeTop = kInf;

    double To(const TravelLimit& limit) const {
        const auto b = static_cast<std::size_t>(limit.body);
        switch (limit.end) {
            case TravelEnd::Pulley:
                return pulley[b];
            case TravelEnd::PlaneFoot:
                return ground[b];
            case TravelEnd::FigureEdge:
                return edge[b];
            case TravelEnd::TableEnd:
                return tableEnd;
            case TravelEnd::PlaneTop:
                return planeTop;
        }
        return kInf;
    }
};

Clearances ClearancesAt(const FigureLayout& l, const FigureInput& in, double travel) {
    const BodyPlaces at = BodiesAtTravel(l, in, travel);
    std::vector<const PulleyLayout*> pulleys;
    if (in.horizontalPlaneUsed) {
        pulleys.push_back(&l.pulleys[0]);
    }
    if (in.rightPlaneUsed) {
        pulleys.push_back(&l.pulleys[in.horizontalPlaneUsed ? 2 : 1]);
    }
    Clearances c;
    std::vector<std::pair<std::size_t, Point>> circles{{0, at.m1}};
    if (in.rightPlaneUsed) {
        circles.emplace_back(2, at.m3);
    }
    for (const auto& [body, centre] : circles) {
        for (const PulleyLayout* p : pulleys) {
            c.pulley[body] =
                std::min(c.pulley[body], Distance(centre, p->centre) - l.r - p->radius);
        }
        c.ground[body] = centre.y - l.r;
        c.edge[body] = std::min(centre.x - l.r, kFigureScale.width - l.r - centre.x);
    }
    if (in.horizontalPlaneUsed) {
        const double left = l.b2Left + at.m2Shift;
        const double right = left + l.b2Width;
        c.tableEnd = std::min(left - l.x0, l.x0 + l.w - right);
        for (const PulleyLayout* p : pulleys) {
            // The pulleys' heights lie within the box's: only their sides can meet.
            const double gap = left > p->centre.x ? left - (p->centre.x + p->radius)
                                                  : (p->centre.x - p->radius) - right;
            c.pulley[1] = std::min(c.pulley[1], gap);
        }
    }
    if (in.caseCode == std::string("00")) {
        const double a = DrawableAngle(in.alphaDeg) * kDegree;
        c.planeTop = (l.xc - at.m1.x) * std::cos(a) + (l.h - at.m1.y) * std::sin(a);
    }
    return c;
}

// Over every angle, the room is open both ways, nothing overlaps anything anywhere inside
// it, and at each limit the body named touches what is named.
TEST(RoomForTravel, EveryAngleLeavesRoomAndEachLimitIsATouch) {
    const FigureLayout l = DesignedFigureLayout();
    for (const char* caseCode : {"11", "10", "01", "00"}) {
        for (double alpha = 5; alpha <= 90; alpha += 5) {
            for (double beta = 5; beta <= 90; beta += 5) {
                SCOPED_TRACE(std::string(caseCode) + " " + std::to_string(alpha) + " " +
                             std::to_string(beta));
                const FigureInput in = Input(caseCode, alpha, beta);
                const TravelRoom room = RoomForTravel(l, in);
                ASSERT_GT(room.forward.travel, 1);
                ASSERT_LT(room.backward.travel, -1);
                for (const TravelLimit& limit : {room.forward, room.backward}) {
                    for (double part : {0.0, 0.25, 0.5, 0.75, 1.0}) {
                        const Clearances c = ClearancesAt(l, in, part * limit.travel);
                        for (std::size_t b = 0; b < 3; ++b) {
                            EXPECT_GE(c.pulley[b], -1e-9) << b;
                            EXPECT_GE(c.ground[b], -1e-9) << b;
                            EXPECT_GE(c.edge[b], -1e-9) << b;
                        }
                        EXPECT_GE(c.tableEnd, -1e-9);
                        EXPECT_GE(c.planeTop, -1e-9);
                        if (part == 1.0) {
                            EXPECT_NEAR(c.To(limit), 0, 1e-9);
                        }
                    }
                }
            }
        }
    }
}

// ---- When a travel is reached ----

struct TimeRow {
    const char* name;
    double vo;
    double accel;
    double travel;
    std::optional<double> time;
};

void PrintTo(const TimeRow& row, std::ostream* os) {
    *os << row.name;
}

class Time : public ::testing::TestWithParam<TimeRow> {};

TEST_P(Time, FirstPositiveTimeTheDisplacementReachesTheTravel) {
    const TimeRow& row = GetParam();
    const std::optional<double> t = TimeToTravel(row.vo, row.accel, row.travel);
    ASSERT_EQ(t.has_value(), row.time.has_value());
    if (!t) {
        return;
    }
    EXPECT_NEAR(*t, *row.time, 1e-9 * *row.time + 1e-12);
    // The panel's own displacement formula at that time gives the travel back.
    EXPECT_NEAR(engine::Displacement(row.vo, row.accel, *t), row.travel,
                1e-12 * (1 + std::fabs(row.travel)));
}

INSTANTIATE_TEST_SUITE_P(
    Motions, Time,
    ::testing::Values(TimeRow{"from_rest_accelerating", 0, 2, 25, 5.0},
                      TimeRow{"from_rest_backwards", 0, -4.905, -9.81, 2.0},
                      // 10 t - t² = 16 at t = 2 and again at t = 8, on the way back.
                      TimeRow{"slowing_first_crossing", 10, -2, 16, 2.0},
                      TimeRow{"slowing_turns_exactly_there", 10, -2, 25, 5.0},
                      TimeRow{"slowing_turns_before_it", 10, -2, 25.5, std::nullopt},
                      // Turns at 25 after 5 s and comes back through 0 to -24 at t = 12.
                      TimeRow{"slowing_comes_back_past_the_start", 10, -2, -24, 12.0},
                      TimeRow{"back_to_the_start_after_turning", 10, -2, 0, 10.0},
                      TimeRow{"steady_speed", 3, 0, 12, 4.0},
                      TimeRow{"steady_speed_other_way", 3, 0, -12, std::nullopt},
                      TimeRow{"standing_still", 0, 0, 5, std::nullopt},
                      TimeRow{"at_the_end_of_the_bar", 0, 2, 10000, 100.0},
                      TimeRow{"after_the_end_of_the_bar", 0, 0.001, 10, std::nullopt},
                      // Fast and barely accelerating: the root is taken without cancellation.
                      TimeRow{"fast_start_tiny_acceleration", 1e4, 1e-6, 1, 1e-4 * (1 - 5e-15)},
                      TimeRow{"not_a_number", kNaN, 1, 1, std::nullopt}),
    [](const auto& row) { return std::string(row.param.name); });

struct StopRow {
    const char* name;
    double vo;
    double accel;
    std::optional<double> time;
    int body;  // of the limit reached
};

void PrintTo(const StopRow& row, std::ostream* os) {
    *os << row.name;
}

class Stop : public ::testing::TestWithParam<StopRow> {};

// A room of 22 forwards (m1 at its pulley) and 30 backwards (m3 at its pulley).
TEST_P(Stop, TheEarlierOfBothLimits) {
    const StopRow& row = GetParam();
    const TravelRoom room{{22, 0, TravelEnd::Pulley}, {-30, 2, TravelEnd::Pulley}};
    const std::optional<MotionStop> stop = FirstStop(room, row.vo, row.accel);
    ASSERT_EQ(stop.has_value(), row.time.has_value());
    if (stop) {
        EXPECT_NEAR(stop->timeS, *row.time, 1e-9);
        EXPECT_EQ(stop->limit.body, row.body);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Motions, Stop,
    ::testing::Values(StopRow{"accelerating_forwards", 0, 0.5, std::sqrt(88.0), 0},
                      StopRow{"accelerating_backwards", 0, -0.6, 10.0, 2},
                      // -3 t + 0.25 t² never reaches -30: it turns at -9 and comes forward
                      // to 22 when t = 6 + sqrt(124).
                      StopRow{"thrown_back_turns_and_comes_forward", -3, 0.5, 6 + std::sqrt(124.0),
                              0},
                      StopRow{"steady_backwards", -2, 0, 15.0, 2},
                      StopRow{"standing_still", 0, 0, std::nullopt, 0},
                      StopRow{"too_slow_for_the_bar", 0.1, 0, std::nullopt, 0}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(FirstStop, NoRoomInTheWayTheMotionStartsStopsAtOnce) {
    const TravelRoom touching{{0, 0, TravelEnd::Pulley}, {-30, 2, TravelEnd::Pulley}};
    for (const auto& [vo, accel] : {std::pair{1.0, -5.0}, std::pair{0.0, 2.0}}) {
        const std::optional<MotionStop> stop = FirstStop(touching, vo, accel);
        ASSERT_TRUE(stop);
        EXPECT_EQ(stop->timeS, 0);
        EXPECT_EQ(stop->limit.body, 0);
    }
    // Heading away it runs until it comes back to the limit it started at.
    const std::optional<MotionStop> back = FirstStop(touching, -1, 0.5);
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->timeS, 4, 1e-12);
}

}  // namespace
}  // namespace kavo::figure
