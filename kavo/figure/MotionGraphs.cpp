#include "kavo/figure/MotionGraphs.h"

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include "kavo/engine/Motion.h"
#include "kavo/figure/Figure.h"
#include "kavo/numbers/Numbers.h"

namespace kavo::figure {

using engine::Displacement;
using engine::Velocity;
using numbers::FormatPattern;

namespace {

// A new system is taken only when it is usable; otherwise the box keeps its old one, as it
// does for t <= 0.
void TakeScale(GraphScale& scale, const GraphScale& proposed) {
    if (UsableScale(proposed)) {
        scale = proposed;
    }
}

// Lines at 0, step, 2 step, ... up to limit: count() says how many, at(k) where line k is.
// The step grows tenfold until at most kMaxGridLines remain, so a huge range stays quick.
struct GridRun {
    double step = 0;
    long count = 0;  // lines 0..count-1
};

GridRun PlanGrid(double step, double limit) {
    GridRun run;
    if (!std::isfinite(step) || !std::isfinite(limit) || step <= 0 || limit < 0) {
        return run;
    }
    while (limit / step >= kMaxGridLines) {
        step *= 10;
    }
    run.step = step;
    run.count = static_cast<long>(std::floor(limit / step)) + 1;
    return run;
}

// The curve through whole seconds from 0 to t: every second while there are at most
// kMaxCurveSegments of them, else evenly spaced whole seconds, ending at floor(t).
// Returns the last value plotted: 0 when nothing is plotted (t < 0), NaN when the values
// overflow on the way.
// A knot (the time the bodies stop) inside the plotted stretch is drawn as a point of its own,
// so the corner of the curve shows.
double PlotCurve(Canvas& canvas, Point start, double t, Rgb colour,
                 const std::function<double(double)>& value,
                 std::optional<double> knot = std::nullopt) {
    if (!(t >= 0) || !std::isfinite(t)) {
        return 0;
    }
    canvas.MoveTo(start);
    const double last = std::floor(t);
    const double step =
        last <= kMaxCurveSegments ? 1 : std::ceil(last / static_cast<double>(kMaxCurveSegments));
    const auto steps = static_cast<long>(std::floor(last / step));
    double y = 0;
    double previous = 0;
    for (long k = 0; k <= steps + 1; ++k) {
        const double x = k <= steps ? std::fmin(static_cast<double>(k) * step, last) : last;
        if (k > steps && static_cast<double>(steps) * step >= last) {
            break;  // the regular samples already ended at floor(t)
        }
        if (knot && *knot > previous && *knot < x) {
            const double yKnot = value(*knot);
            if (std::isfinite(yKnot)) {
                canvas.LineTo({*knot, yKnot}, colour);
            }
        }
        previous = x;
        y = value(x);
        if (!std::isfinite(y)) {
            // The values left the double range: the curve and its value label stop here.
            return std::numeric_limits<double>::quiet_NaN();
        }
        canvas.LineTo({x, y}, colour);
    }
    return y;
}

void PrintLabels(Canvas& canvas, double t, double y, double offset) {
    if (std::isfinite(t)) {
        PrintAt(canvas, 0.95 * t, 0, FormatPattern(t, "#0"));
    }
    if (std::isfinite(y) && std::isfinite(offset)) {
        PrintAt(canvas, 0, y + offset, FormatPattern(y, "##0.#"));
    }
}

}  // namespace

void DrawGraphGrid(Canvas& canvas, const GraphScale& scale) {
    canvas.SetScale(scale);
    const double left = scale.left;
    const double width = scale.width;
    const double y1 = scale.height / 2;
    const double y2 = -y1;

    // PowerOfTenAbove(0) has no value: a flat box has no horizontal grid lines.
    if (y2 != 0 && std::isfinite(y2)) {
        const GridRun rows = PlanGrid(numbers::PowerOfTenAbove(y2 / 10), y2);
        for (long k = 0; k < rows.count; ++k) {
            const double y = static_cast<double>(k) * rows.step;
            canvas.Line({left, y}, {width, y}, kGridColour);
            canvas.Line({left, -y}, {width, -y}, kGridColour);
        }
    }
    const GridRun columns = PlanGrid(10, width);
    for (long k = 0; k < columns.count; ++k) {
        const double x = static_cast<double>(k) * columns.step;
        canvas.Line({x, y1}, {x, y2}, kGridColour);
    }

    canvas.Line({left, 0}, {width, 0}, kAxisColour);
    canvas.Line({0, y1}, {0, y2}, kAxisColour);
}

namespace {

// One motion as the graphs see it: its velocity and displacement at a time, and where it
// turns or stops.
struct GraphedMotion {
    double vo = 0;
    bool finite = true;  // vo and the accelerations are finite
    std::function<double(double)> velocity;
    std::function<double(double)> displacement;
    double turnDisplacement = 0;     // |x| where v reaches 0, or 0 when it never does
    std::optional<double> stopTime;  // a corner of the curves
};

GraphedMotion Uniform(double vo, double accel) {
    GraphedMotion m;
    m.vo = vo;
    m.finite = std::isfinite(vo) && std::isfinite(accel);
    m.velocity = [vo, accel](double x) { return Velocity(vo, accel, x); };
    m.displacement = [vo, accel](double x) { return Displacement(vo, accel, x); };
    m.turnDisplacement = accel * vo < 0 ? std::fabs(Displacement(vo, accel, -vo / accel)) : 0.0;
    return m;
}

GraphedMotion Piecewise(const engine::FrictionMotion& motion) {
    if (!motion.stopTime) {
        // One phase: the motion is the uniform one of its acceleration.
        return Uniform(motion.phases.front().startVelocity, motion.InitialAccel());
    }
    GraphedMotion m;
    m.vo = motion.phases.front().startVelocity;
    m.finite = std::isfinite(m.vo);
    for (const engine::MotionPhase& phase : motion.phases) {
        m.finite = m.finite && std::isfinite(phase.solution.accel);
    }
    m.velocity = [&motion](double x) { return motion.VelocityAt(x); };
    m.displacement = [&motion](double x) { return motion.DisplacementAt(x); };
    m.turnDisplacement = std::fabs(motion.DisplacementAt(*motion.stopTime));
    m.stopTime = motion.stopTime;
    return m;
}

void DrawVelocityGraph(Canvas& canvas, GraphScale& scale, const GraphedMotion& m, double t) {
    const double vo = m.vo;
    const double vmax = std::fabs(m.velocity(t) - vo) + std::fabs(vo);
    if (t > 0) {
        GraphScale proposed = scale;
        proposed.width = 1.2 * t;
        proposed.left = -proposed.width / 11;
        if (vmax > 0) {
            proposed.height = (-2 * vmax) * 1.1;
            proposed.top = vmax * 1.1;
        }
        TakeScale(scale, proposed);
    }

    canvas.Clear();
    DrawGraphGrid(canvas, scale);
    if (!m.finite) {
        return;
    }
    const double y = PlotCurve(canvas, {0, vo}, t, kVelocityCurveColour, m.velocity, m.stopTime);
    const double offset = y > 0 ? 0 : vmax / 5;
    PrintLabels(canvas, t, y, offset);
}

void DrawDisplacementGraph(Canvas& canvas, GraphScale& scale, const GraphedMotion& m, double t) {
    canvas.Clear();
    const double xturn = m.turnDisplacement;
    double xmax = 0;
    if (t > 0) {
        const double xend = std::fabs(m.displacement(t));
        xmax = 1.1 * (xend > xturn ? xend : xturn);
        GraphScale proposed = scale;
        proposed.width = 1.2 * t;
        proposed.left = -proposed.width / 11;
        if (xmax > 0) {
            proposed.height = -2 * xmax;
        }
        proposed.top = xmax;
        TakeScale(scale, proposed);
    }

    DrawGraphGrid(canvas, scale);
    if (!m.finite) {
        return;
    }
    const double y =
        PlotCurve(canvas, {0, 0}, t, kDisplacementCurveColour, m.displacement, m.stopTime);
    const double offset = y > 0 ? 0 : xmax / 5;
    PrintLabels(canvas, t, y, offset);
}

}  // namespace

void VelocityGraph(Canvas& canvas, GraphScale& scale, double vo, double accel, double t) {
    DrawVelocityGraph(canvas, scale, Uniform(vo, accel), t);
}

void DisplacementGraph(Canvas& canvas, GraphScale& scale, double vo, double accel, double t) {
    DrawDisplacementGraph(canvas, scale, Uniform(vo, accel), t);
}

void VelocityGraphWithFriction(Canvas& canvas, GraphScale& scale,
                               const engine::FrictionMotion& motion, double t) {
    DrawVelocityGraph(canvas, scale, Piecewise(motion), t);
}

void DisplacementGraphWithFriction(Canvas& canvas, GraphScale& scale,
                                   const engine::FrictionMotion& motion, double t) {
    DrawDisplacementGraph(canvas, scale, Piecewise(motion), t);
}

void MotionGraph(Canvas& canvas, GraphScale& scale, int graph, double vo, double accel, double t,
                 const engine::FrictionMotion* friction) {
    const GraphedMotion m = friction ? Piecewise(*friction) : Uniform(vo, accel);
    if (graph == 0) {
        DrawVelocityGraph(canvas, scale, m, t);
    } else {
        DrawDisplacementGraph(canvas, scale, m, t);
    }
}

}  // namespace kavo::figure
