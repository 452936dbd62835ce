/*
 * Works out how far the strung bodies can move before something stops them, draws them at a given
 * travel and finds when a motion reaches such a stop. LimitTowards measures each moving body from
 * its resting place in one direction, and the smallest distance becomes a signed limit;
 * RoomForTravel pairs the two directions. Drawing clamps the requested travel to that room. The
 * timing functions solve the motion equation against the same room, with friction phase by phase.
 * Travel counts from the resting places, and nothing is kept between calls.
 */
#include "kavo/figure/FigureMotion.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "kavo/numbers/Numbers.h"

namespace kavo::figure {

using numbers::CosDeg;
using numbers::SinDeg;

namespace {

// Infinity loses every comparison for the nearest limit, and TimeToTravel turns a limit that is
// still infinite into "not reached".
constexpr double kNever = std::numeric_limits<double>::infinity();
constexpr double kFigureLeft = kFigureScale.left;
constexpr double kFigureRight = kFigureScale.left + kFigureScale.width;

// Unit directions of a positive travel: body 1 up its plane, body 3 down its plane.
Point Body1Forward(const FigureInput& input) {
    const double alpha = DrawableAngle(input.alphaDeg);
    return {CosDeg(alpha), SinDeg(alpha)};
}
Point Body3Forward(const FigureInput& input) {
    const double beta = DrawableAngle(input.betaDeg);
    return {CosDeg(beta), -SinDeg(beta)};
}

Point Reversed(Point d) {
    return {-d.x, -d.y};
}

double Dot(Point a, Point b) {
    return a.x * b.x + a.y * b.y;
}

// How far a circle moving along the unit direction goes before it touches a pulley.
double CircleToPulley(Point centre, double radius, Point direction, const PulleyLayout& pulley) {
    // Solves |away + s * direction| = gap for s, that is s² + 2bs + c = 0, which holds only for a
    // unit direction. With the pulley 5 to the right, a gap of 2 and a move to the right, b = -5
    // and c = 21, so s = 5 - 2 = 3.
    const Point away{centre.x - pulley.centre.x, centre.y - pulley.centre.y};
    const double gap = radius + pulley.radius;
    const double b = Dot(away, direction);
    const double c = Dot(away, away) - gap * gap;
    // Already touching or overlapping leaves no room, whichever way the circle is heading.
    if (c <= 0) {
        return 0;
    }
    const double discriminant = b * b - c;
    // With b >= 0 the circle is not approaching the pulley; a negative discriminant means its path
    // passes clear of it.
    if (b >= 0 || discriminant < 0) {
        return kNever;
    }
    // The smaller root is the first contact; the larger one would be where the circle leaves on
    // the far side.
    return -b - std::sqrt(discriminant);
}

// How far a circle moving along the unit direction goes before it touches the ground or
// leaves the figure through its left or right edge; the first of these and which it is.
struct Reach {
    double distance = kNever;
    TravelEnd end = TravelEnd::PlaneFoot;
};
Reach CircleToGroundOrEdge(Point centre, double radius, Point direction) {
    Reach reach;
    if (direction.y < 0) {
        // The ground is y = 0. The height of the circle's lowest point is divided by the descent
        // per unit of travel: centre.y 3, radius 1 and direction.y -0.5 give 4. A circle already
        // below gets 0, not a negative distance.
        reach.distance = std::max(0.0, (centre.y - radius) / -direction.y);
    }
    double edge = kNever;
    if (direction.x < 0) {
        edge = std::max(0.0, (centre.x - radius - kFigureLeft) / -direction.x);
    } else if (direction.x > 0) {
        edge = std::max(0.0, (kFigureRight - radius - centre.x) / direction.x);
    }
    // A tie stays with the ground, because the edge must be strictly nearer to replace it.
    if (edge < reach.distance) {
        reach = {edge, TravelEnd::FigureEdge};
    }
    return reach;
}

// How far mass 2's box, sliding sideways, goes before it touches a pulley.
double BoxToPulley(double left, double right, double bottom, double top, bool rightwards,
                   const PulleyLayout& pulley) {
    const Point c = pulley.centre;
    // A pulley whose centre lies beyond the trailing side is behind the box and cannot stop it.
    if (rightwards ? c.x < left : c.x > right) {
        return kNever;
    }
    // Vertical gap between the pulley's centre and the box, 0 when the centre is level with some
    // part of it. At a radius or more the box slides past without contact.
    const double dy = c.y < bottom ? bottom - c.y : (c.y > top ? c.y - top : 0);
    if (dy >= pulley.radius) {
        return kNever;
    }
    // Half the pulley's width at the height where the box meets it: radius 5 and dy 3 give 4, so
    // contact comes 4 before the centre's x.
    const double reach = std::sqrt(pulley.radius * pulley.radius - dy * dy);
    return std::max(0.0, rightwards ? (c.x - reach) - right : left - (c.x + reach));
}

// The nearest of the limits offered; on a tie the first offered stays.
class Nearest {
  public:
    void Offer(double distance, int body, TravelEnd end) {
        if (distance < distance_) {
            distance_ = distance;
            body_ = body;
            end_ = end;
        }
    }
    // Distances are collected unsigned; the sign makes the backward limit zero or negative, as
    // ClampToRoom and FirstStop expect.
    TravelLimit Limit(double sign) const { return {sign * distance_, body_, end_}; }

  private:
    double distance_ = kNever;
    int body_ = 0;
    TravelEnd end_ = TravelEnd::FigureEdge;
};

// One direction of travel: sign +1 forwards, -1 backwards.
TravelLimit LimitTowards(const FigureLayout& layout, const FigureInput& input, double sign) {
    const bool table = input.horizontalPlaneUsed;
    const bool right = input.rightPlaneUsed;
    const bool strung = table || right;
    const BodyPlaces rest = RestingBodies(layout, input);
    // The x of the top of each inclined plane: the table's ends when there is a table, otherwise
    // the shared xc.
    const double xl = table ? layout.x0 : layout.xc;
    const double xr = table ? layout.x0 + layout.w - 1 : layout.xc;
    const bool forward = sign > 0;
    Nearest nearest;

    // Body 1 climbs towards its pulley (or its plane's top) and slides down towards the ground.
    const Point d1 = forward ? Body1Forward(input) : Reversed(Body1Forward(input));
    if (forward) {
        if (strung) {
            // With a table, body 1 runs to pulley 0 and body 3 to pulley 2; without one, both
            // share pulley 1.
            const PulleyLayout& pulley = layout.pulleys[table ? 0U : 1U];
            nearest.Offer(CircleToPulley(rest.m1, layout.r, d1, pulley), 0, TravelEnd::Pulley);
            nearest.Offer(layout.ls, 0, TravelEnd::Pulley);  // the string piece is used up
        }
        const Point top{xl - rest.m1.x, layout.h - rest.m1.y};
        // Projecting the vector to the top onto the direction gives the distance along the plane:
        // an offset of (3, 4) along (0.6, 0.8) is 5. The limit applies to the body's centre, not
        // its outline.
        nearest.Offer(std::max(0.0, Dot(top, d1)), 0, TravelEnd::PlaneTop);
    } else {
        const Reach reach = CircleToGroundOrEdge(rest.m1, layout.r, d1);
        nearest.Offer(reach.distance, 0, reach.end);
    }

    // Body 2 slides along the table towards a pulley or off one of its ends.
    if (table) {
        const double left = layout.b2Left;
        const double rightEdge = layout.b2Left + layout.b2Width;
        if (forward) {
            // Only a body 3 on the right puts a pulley at that side; without it the table's end
            // alone stops body 2. Backwards, pulley 0 is there whenever the table is.
            if (right) {
                nearest.Offer(
                    BoxToPulley(left, rightEdge, layout.h, layout.b2Top, true, layout.pulleys[2]),
                    1, TravelEnd::Pulley);
            }
            nearest.Offer(std::max(0.0, layout.x0 + layout.w - rightEdge), 1, TravelEnd::TableEnd);
        } else {
            nearest.Offer(
                BoxToPulley(left, rightEdge, layout.h, layout.b2Top, false, layout.pulleys[0]), 1,
                TravelEnd::Pulley);
            nearest.Offer(std::max(0.0, left - layout.x0), 1, TravelEnd::TableEnd);
        }
    }

    // Body 3 slides down towards the ground and climbs back towards its pulley.
    if (right) {
        const Point d3 = forward ? Body3Forward(input) : Reversed(Body3Forward(input));
        if (forward) {
            const Reach reach = CircleToGroundOrEdge(rest.m3, layout.r, d3);
            nearest.Offer(reach.distance, 2, reach.end);
        } else {
            const PulleyLayout& pulley = layout.pulleys[table ? 2U : 1U];
            nearest.Offer(CircleToPulley(rest.m3, layout.r, d3, pulley), 2, TravelEnd::Pulley);
            nearest.Offer(layout.ls, 2, TravelEnd::Pulley);
            const Point top{xr - rest.m3.x, layout.h - rest.m3.y};
            nearest.Offer(std::max(0.0, Dot(top, d3)), 2, TravelEnd::PlaneTop);
        }
    }
    return nearest.Limit(sign);
}

}  // namespace

TravelRoom RoomForTravel(const FigureLayout& layout, const FigureInput& input) {
    return {LimitTowards(layout, input, 1), LimitTowards(layout, input, -1)};
}

double ClampToRoom(const TravelRoom& room, double travel) {
    // A NaN fails every comparison and would pass through std::clamp into the drawing, so it
    // becomes the resting position. Infinite travels clamp normally.
    if (std::isnan(travel)) {
        return 0;
    }
    return std::clamp(travel, room.backward.travel, room.forward.travel);
}

BodyPlaces BodiesAtTravel(const FigureLayout& layout, const FigureInput& input, double travel) {
    BodyPlaces bodies = RestingBodies(layout, input);
    const Point d1 = Body1Forward(input);
    // Body 1 moves in every configuration, while bodies 2 and 3 depend on their planes being used.
    // All share one travel because the string keeps its length.
    bodies.m1 = {bodies.m1.x + travel * d1.x, bodies.m1.y + travel * d1.y};
    if (input.horizontalPlaneUsed) {
        bodies.m2Shift = travel;
    }
    if (input.rightPlaneUsed) {
        const Point d3 = Body3Forward(input);
        bodies.m3 = {bodies.m3.x + travel * d3.x, bodies.m3.y + travel * d3.y};
    }
    return bodies;
}

void RedrawFigureAtTravel(Canvas& canvas, const FigureLayout& layout, const FigureInput& input,
                          double travel) {
    const double clamped = ClampToRoom(RoomForTravel(layout, input), travel);
    DrawFigure(canvas, layout, input, BodiesAtTravel(layout, input, clamped));
}

std::optional<double> TimeToTravel(double vo, double accel, double travel, double horizonS) {
    // This also covers an infinite limit, which no motion reaches.
    if (!std::isfinite(vo) || !std::isfinite(accel) || !std::isfinite(travel)) {
        return std::nullopt;
    }
    std::optional<double> first;
    // Keeps the earliest root after the start. Excluding t = 0 means that travel 0 yields the time
    // of return: vo 4 and accel -2 give 4.
    const auto consider = [&](double t) {
        if (t > 0 && t <= horizonS && (!first || t < *first)) {
            first = t;
        }
    };
    // Without acceleration the equation is linear, and the division by accel / 2 below would fail.
    // A travel opposite to vo gives a negative time, which consider drops.
    if (accel == 0) {
        if (vo != 0) {
            consider(travel / vo);
        }
        return first;
    }
    // accel/2 t² + vo t - travel = 0, its roots taken without cancellation.
    const double discriminant = vo * vo + 2 * accel * travel;
    // The motion turns back before it gets as far as travel.
    if (discriminant < 0) {
        return std::nullopt;
    }
    const double root = std::sqrt(discriminant);
    // Giving root the sign of vo makes the two terms add rather than cancel. For vo 3, accel 2 and
    // travel 4, root is 5 and q is -4; the roots are -4, which is dropped, and 1.
    const double q = -(vo + (vo >= 0 ? root : -root)) / 2;
    // q is 0 when both vo and root are 0, as for travel 0 from rest; the sole root is then the
    // start itself.
    if (q != 0) {
        consider(q / (accel / 2));
        consider(-travel / q);
    }
    return first;
}

std::optional<MotionStop> FirstStop(const TravelRoom& room, double vo, double accel,
                                    double horizonS) {
    const double heading = vo != 0 ? vo : accel;
    // A body already against its limit must be caught here, since TimeToTravel ignores t = 0. With
    // no room forwards, vo 2 and accel -1 would otherwise report the return at t = 4.
    if (heading > 0 && room.forward.travel <= 0) {
        return MotionStop{0, room.forward};
    }
    if (heading < 0 && room.backward.travel >= 0) {
        return MotionStop{0, room.backward};
    }
    std::optional<MotionStop> stop;
    // Both limits are tried because the motion may reverse. With vo 4, accel -2 and limits 10 and
    // -5, it turns at 4, never reaches 10 and arrives at -5 at t = 5.
    for (const TravelLimit& limit : {room.forward, room.backward}) {
        const std::optional<double> t = TimeToTravel(vo, accel, limit.travel, horizonS);
        if (t && (!stop || *t < stop->timeS)) {
            stop = MotionStop{*t, limit};
        }
    }
    return stop;
}

std::optional<FrictionMotionEnd> EndOfMotionWithFriction(const TravelRoom& room,
                                                         const engine::FrictionMotion& motion,
                                                         double horizonS) {
    // Requires at least one phase, as front() and back() are undefined on an empty container.
    const engine::MotionPhase& first = motion.phases.front();
    const engine::FrictionSolution& start = first.solution;
    if (start.state == engine::FrictionState::AtRest && first.startVelocity == 0 &&
        start.maxStaticFriction > 0) {
        return FrictionMotionEnd{0, std::nullopt};
    }
    // The first acceleration holds only until the bodies stop, so a crossing its formula predicts
    // after that must not count.
    const double firstEnd = motion.stopTime ? std::min(*motion.stopTime, horizonS) : horizonS;
    if (const auto stop = FirstStop(room, first.startVelocity, start.accel, firstEnd)) {
        return FrictionMotionEnd{stop->timeS, stop->limit};
    }
    if (!motion.stopTime || *motion.stopTime > horizonS) {
        return std::nullopt;
    }
    const double stopTime = *motion.stopTime;
    const engine::MotionPhase& after = motion.phases.back();
    if (after.solution.state == engine::FrictionState::AtRest) {
        return FrictionMotionEnd{stopTime, std::nullopt};
    }
    // From the stop the bodies slide back from where they are: the room is what is left.
    TravelRoom left = room;
    // Limits are re-measured from the stopping place: after a displacement of 4, limits 10 and -5
    // become 6 and -9.
    left.forward.travel -= after.startDisplacement;
    left.backward.travel -= after.startDisplacement;
    // This time counts from the stop, so the horizon is shortened by stopTime, which is added back
    // to the result. The limit returned comes from room, whose travels still count from the
    // resting places.
    const auto stop = FirstStop(left, 0, after.solution.accel, horizonS - stopTime);
    if (!stop) {
        return std::nullopt;
    }
    // Sliding from rest it runs one way only, the way of its acceleration.
    return FrictionMotionEnd{stopTime + stop->timeS,
                             after.solution.accel > 0 ? room.forward : room.backward};
}

}  // namespace kavo::figure
