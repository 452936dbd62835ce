// The figure while the system moves: every body shifted along its plane or the table by one
// travel along the string, the strings following over the pulleys, and how far the figure's
// geometry lets the bodies go.
//
// The travel is in drawing units, one unit a metre, and positive the way body 3 goes down its
// plane (the sense of a positive acceleration): body 1 then climbs towards its pulley and
// body 2 slides to the right.
#pragma once

#include <optional>

#include "kavo/engine/Friction.h"
#include "kavo/figure/Figure.h"

namespace kavo::figure {

// What stops a body.
enum class TravelEnd {
    Pulley,      // it reaches its pulley
    PlaneFoot,   // it reaches the ground at the foot of its plane
    PlaneTop,    // it reaches the top of its plane (body 1 alone has no pulley to stop it)
    TableEnd,    // body 2 reaches an end of the table
    FigureEdge,  // it reaches the edge of the figure, where a shallow plane runs on unseen
};

struct TravelLimit {
    double travel = 0;  // signed: >= 0 for the forward limit, <= 0 for the backward one
    int body = 0;       // 0, 1, 2: m1, m2, m3
    TravelEnd end = TravelEnd::Pulley;
};

// The first limit in each direction over the bodies that take part.
struct TravelRoom {
    TravelLimit forward;
    TravelLimit backward;
};

// Bodies are circles (masses 1 and 3) and a box (mass 2) moving against the pulleys, the
// ground, the table's ends and the figure's edges; contact is where their outlines touch,
// with the body wholly inside the figure. The x and y units differ by 0.13 %, which the
// contact geometry neglects.
TravelRoom RoomForTravel(const FigureLayout& layout, const FigureInput& input);

double ClampToRoom(const TravelRoom& room, double travel);

// The bodies moved by the travel from their resting places (not clamped): masses 1 and 3
// along their planes, mass 2 along the table; bodies whose plane is not used stay.
BodyPlaces BodiesAtTravel(const FigureLayout& layout, const FigureInput& input, double travel);

// Clears the canvas and draws the figure with the bodies at the travel, clamped to the room.
// At travel 0 it draws exactly what RedrawFigure draws.
void RedrawFigureAtTravel(Canvas& canvas, const FigureLayout& layout, const FigureInput& input,
                          double travel);

// The motion panel's longest time, in seconds (the time bar's end).
inline constexpr double kMotionHorizonS = 100;

// The first time t > 0 with vo t + accel t² / 2 = travel, or nullopt when the motion never
// gets there within horizonS.
std::optional<double> TimeToTravel(double vo, double accel, double travel,
                                   double horizonS = kMotionHorizonS);

struct MotionStop {
    double timeS = 0;
    TravelLimit limit;  // the limit reached
};

// When the motion that starts at travel 0 with vo and accel first reaches an end of the
// room, or nullopt when it stays inside it until horizonS. A room of 0 in the direction the
// motion starts in stops it at time 0.
std::optional<MotionStop> FirstStop(const TravelRoom& room, double vo, double accel,
                                    double horizonS = kMotionHorizonS);

// Where the motion with friction (fault None) ends: the first limit of the room that the
// piecewise motion reaches, or, with no limit, the time the bodies come to rest for good,
// held by static friction (0 when friction holds them from the start). nullopt when it runs
// on until horizonS. The bodies' travel at a time is motion.DisplacementAt.
struct FrictionMotionEnd {
    double timeS = 0;
    std::optional<TravelLimit> limit;
};

std::optional<FrictionMotionEnd> EndOfMotionWithFriction(const TravelRoom& room,
                                                         const engine::FrictionMotion& motion,
                                                         double horizonS = kMotionHorizonS);

}  // namespace kavo::figure
