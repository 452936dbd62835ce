// Canvas backends draw nothing far outside their box: a raster engine misbehaves there, and a
// vector document would only grow with the digits. Segments are clipped to a guard square of
// this many pixels around the box first.
#pragma once

#include <algorithm>

namespace kavo::figure {

inline constexpr double kGuardPx = 1.0e5;

// Liang-Barsky clipping of the segment a-b to the guard square; false when nothing is left.
inline bool ClipToGuard(double& ax, double& ay, double& bx, double& by) {
    const double dx = bx - ax;
    const double dy = by - ay;
    double t0 = 0;
    double t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax + kGuardPx, kGuardPx - ax, ay + kGuardPx, kGuardPx - ay};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) {
                return false;
            }
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0) {
            t0 = std::max(t0, r);
        } else {
            t1 = std::min(t1, r);
        }
        if (t0 > t1) {
            return false;
        }
    }
    const double sx = ax;
    const double sy = ay;
    ax = sx + t0 * dx;
    ay = sy + t0 * dy;
    bx = sx + t1 * dx;
    by = sy + t1 * dy;
    return true;
}

}  // namespace kavo::figure
