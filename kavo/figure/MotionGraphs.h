// The two graphs of the motion panel: velocity and displacement against time, each in its
// own graph box with a user system that follows the values shown.
#pragma once

#include "kavo/engine/Friction.h"
#include "kavo/figure/Canvas.h"

namespace kavo::figure {

// Client area of a graph box: 1665 x 1185 twips, 111 x 79 logical pixels.
inline constexpr int kGraphWidthPx = 111;
inline constexpr int kGraphHeightPx = 79;

// The system a graph box has before its first graph: x from -10 to 100, y from 40 to -40.
inline constexpr UserScale kDesignedGraphScale{-10, 40, 110, -80};

inline constexpr Rgb kVelocityGraphBackground{0xED, 0xFF, 0xCB};
inline constexpr Rgb kDisplacementGraphBackground{0xFF, 0xF6, 0xCF};
inline constexpr Rgb kDisplacementGraphFill{0xFF, 0xF4, 0xC4};
inline constexpr Rgb kGraphTextColour{0x40, 0x40, 0x40};
inline constexpr Rgb kGridColour{0xE0, 0xE0, 0xE0};
inline constexpr Rgb kAxisColour{0x80, 0x80, 0x80};
inline constexpr Rgb kVelocityCurveColour{0x00, 0x00, 0xAE};
inline constexpr Rgb kDisplacementCurveColour{0x8A, 0x28, 0x00};

// The caller keeps one per graph box (it persists between graphs, like the box's own
// system) and passes it to every call; the graphs update it and apply it to the canvas.
using GraphScale = UserScale;

// At most this many curve segments, whatever the time: above it the curve samples evenly
// spaced whole seconds, always ending at the last whole second <= t.
inline constexpr int kMaxCurveSegments = 2000;
// At most this many grid lines in each direction; a finer grid widens its step tenfold.
inline constexpr int kMaxGridLines = 2000;

// Velocity against time in the box of graph 0 (clears it first).
void VelocityGraph(Canvas& canvas, GraphScale& scale, double vo, double accel, double t);
// Displacement against time in the box of graph 1 (clears it first).
void DisplacementGraph(Canvas& canvas, GraphScale& scale, double vo, double accel, double t);
// The same graphs for the motion with friction (fault None), which may stop at v = 0 and then
// stay or turn: the curve has a corner at the stop and follows the phase after it. Without
// any friction they draw exactly what the graphs above draw for its vo and acceleration.
void VelocityGraphWithFriction(Canvas& canvas, GraphScale& scale,
                               const engine::FrictionMotion& motion, double t);
void DisplacementGraphWithFriction(Canvas& canvas, GraphScale& scale,
                                   const engine::FrictionMotion& motion, double t);
// Graph 0 (velocity) or 1 (displacement) of the motion from vo with accel, or of the motion
// with friction when one is given.
void MotionGraph(Canvas& canvas, GraphScale& scale, int graph, double vo, double accel, double t,
                 const engine::FrictionMotion* friction = nullptr);
// Grid and axes in the given system, which it applies to the canvas; does not clear.
void DrawGraphGrid(Canvas& canvas, const GraphScale& scale);

}  // namespace kavo::figure
