#include "kavo/figure/Figure.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "kavo/numbers/Numbers.h"

namespace kavo::figure {

using numbers::CosDeg;
using numbers::kPi;
using numbers::SinDeg;
using numbers::TanDeg;

namespace {

constexpr double kMinAngleDeg = 5;
constexpr double kMaxAngleDeg = 90;
constexpr double kHatchStep = 0.5;

// Pulley design element: left, top and width in twips; the centre is (left + r, top - r)
// in drawing units, r being half the width in horizontal units.
PulleyLayout PulleyFromDesign(double leftTwips, double topTwips, double widthTwips,
                              Point supportFromTwips, Point supportToTwips) {
    PulleyLayout p;
    p.radius = TwipsToUnitsX(widthTwips / 2);
    p.centre = {TwipsToUnitsX(leftTwips) + p.radius, TwipsToUnitsY(topTwips) - p.radius};
    p.supportFrom = {TwipsToUnitsX(supportFromTwips.x), TwipsToUnitsY(supportFromTwips.y)};
    p.supportTo = {TwipsToUnitsX(supportToTwips.x), TwipsToUnitsY(supportToTwips.y)};
    return p;
}

}  // namespace

// Out-of-range angles never reach the solver, but a figure must still be drawable (and
// a tiny angle would otherwise mean an endless hatch).
double DrawableAngle(double angleDeg) {
    if (!std::isfinite(angleDeg)) {
        return kMaxAngleDeg;
    }
    return std::clamp(angleDeg, kMinAngleDeg, kMaxAngleDeg);
}

PixelRect FigureRectToPixels(const FigureRect& rect) {
    const double pxPerUnitX = kFigureWidthPx / kFigureScale.width;
    const double pxPerUnitY = kFigureHeightPx / -kFigureScale.height;
    return {(rect.left - kFigureScale.left) * pxPerUnitX,
            (kFigureScale.top - rect.top) * pxPerUnitY, rect.width * pxPerUnitX,
            rect.height * pxPerUnitY};
}

FigureLayout DesignedFigureLayout() {
    FigureLayout l;
    // Meseta: left 1275, width 1995.
    l.x0 = TwipsToUnitsX(1275);
    l.w = 100;
    l.h = 60;
    l.xc = TwipsToUnitsX(1275 + 1995.0 / 2);
    // L(0): (1125, 1140)-(1125, 1865); L(1): (1275, 1155)-(3265, 1155); L(2) at x 3405.
    l.ls = (1865 - 1140) / kTwipsPerUnitY;
    const double anchorY = TwipsToUnitsY(1140);
    l.a1WithTable = {TwipsToUnitsX(1125), anchorY};
    l.a1WithoutTable = {TwipsToUnitsX(1125) + l.w / 2, anchorY};
    l.a3WithTable = {TwipsToUnitsX(3405), anchorY};
    l.a3WithoutTable = {TwipsToUnitsX(3405) - l.w / 2, anchorY};
    l.s2From = {TwipsToUnitsX(1275), TwipsToUnitsY(1155)};
    l.s2ToRight = TwipsToUnitsX(3265);
    // FM(0) width 375; FM(1): left 2085, top 990, width 405.
    l.r = TwipsToUnitsX(375.0 / 2);
    l.b2Left = TwipsToUnitsX(2085);
    l.b2Top = TwipsToUnitsY(990);
    l.b2Width = TwipsToUnitsX(405);
    l.pulleys[0] = PulleyFromDesign(1065, 1065, 240, {1270, 1304}, {1170, 1185});
    l.pulleys[1] = PulleyFromDesign(2145, 960, 285, {2273, 1133}, {2273, 1312});
    l.pulleys[2] = PulleyFromDesign(3225, 1065, 240, {3255, 1304}, {3355, 1185});
    // Terra: left -15, top 2505, width 4575; its height is set at start-up.
    l.groundBand = {TwipsToUnitsX(-15), TwipsToUnitsY(2505), TwipsToUnitsX(4575), 20.377};
    return l;
}

void DrawArrow(Canvas& canvas, double x1, double y1, double x2, double y2, Rgb colour) {
    const double length = std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
    const double head = length / 5;
    canvas.Line({x1, y1}, {x2, y2}, colour);
    double theta = 0;
    if (x2 != x1) {
        theta = std::atan((y2 - y1) / (x2 - x1));
    } else {
        theta = y2 > y1 ? kPi / 2 : -kPi / 2;
    }
    if (x2 < x1) {
        theta += kPi;
    }
    const double back = theta - kPi;
    canvas.Line({x2, y2}, {x2 + head * std::cos(back + 0.4), y2 + head * std::sin(back + 0.4)},
                colour);
    canvas.Line({x2, y2}, {x2 + head * std::cos(back - 0.4), y2 + head * std::sin(back - 0.4)},
                colour);
}

void DrawArrowPolar(Canvas& canvas, double x, double y, double length, double angleDeg,
                    Rgb colour) {
    DrawArrow(canvas, x, y, x + length * CosDeg(angleDeg), y + length * SinDeg(angleDeg), colour);
}

void DrawVerticalArrow(Canvas& canvas, double x, double y, double length, Rgb colour) {
    // The head is drawn in pixels' proportions, so it looks the same in any user system.
    const double ratio = canvas.ScaleWidth() / canvas.ScaleHeight();
    const double head = length / 10;
    const double hx = head * std::sin(0.35) * ratio;
    const double hy = head * std::cos(0.35);
    const double ye = y + length;
    canvas.Line({x, y}, {x, ye}, colour);
    canvas.Line({x, ye}, {x + hx, ye - hy}, colour);
    canvas.Line({x, ye}, {x - hx, ye - hy}, colour);
}

void DrawThickVerticalArrow(Canvas& canvas, double x, double y, double length, int width,
                            Rgb colour) {
    const int kept = canvas.LineWidth();
    canvas.SetLineWidth(width);
    DrawVerticalArrow(canvas, x, y, length, colour);
    canvas.SetLineWidth(kept);
}

void DrawPulley(Canvas& canvas, const FigureLayout& layout, int pulley) {
    if (pulley < 0 || pulley > 2) {
        return;
    }
    const PulleyLayout& p = layout.pulleys[static_cast<std::size_t>(pulley)];
    const Rgb keptFill = canvas.FillColour();
    const int keptWidth = canvas.LineWidth();
    canvas.SetFillColour(kPulleyFill);
    canvas.SetLineWidth(1);
    canvas.FilledCircle(p.centre, p.radius, canvas.FillColour(), kPulleyOutline);
    canvas.SetFillColour(keptFill);
    canvas.SetLineWidth(keptWidth);
    canvas.Line(p.supportFrom, p.supportTo, kPulleySupport);
}

void PrintAt(Canvas& canvas, double x, double y, std::string_view text) {
    canvas.TextAt({x, y}, text);
}

void PrintOffset(Canvas& canvas, double dx, double dy, std::string_view text) {
    const Point at = canvas.CurrentPosition();
    canvas.TextAt({at.x + dx, at.y + dy}, text);
}

BodyPlaces RestingBodies(const FigureLayout& layout, const FigureInput& input) {
    const double alpha = DrawableAngle(input.alphaDeg);
    const double beta = DrawableAngle(input.betaDeg);
    const Point a1 = input.horizontalPlaneUsed ? layout.a1WithTable : layout.a1WithoutTable;
    const Point a3 = input.horizontalPlaneUsed ? layout.a3WithTable : layout.a3WithoutTable;
    BodyPlaces bodies;
    bodies.m1 = {a1.x - layout.ls * CosDeg(alpha), a1.y - layout.ls * SinDeg(alpha)};
    bodies.m3 = {a3.x + layout.ls * CosDeg(beta), a3.y - layout.ls * SinDeg(beta)};
    return bodies;
}

void RedrawFigure(Canvas& canvas, const FigureLayout& layout, const FigureInput& input) {
    DrawFigure(canvas, layout, input, RestingBodies(layout, input));
}

void DrawFigure(Canvas& canvas, const FigureLayout& layout, const FigureInput& input,
                const BodyPlaces& bodies) {
    const double alpha = DrawableAngle(input.alphaDeg);
    const double beta = DrawableAngle(input.betaDeg);
    const bool table = input.horizontalPlaneUsed;
    const bool right = input.rightPlaneUsed;
    const double h = layout.h;

    canvas.SetScale(kFigureScale);
    canvas.Clear();

    canvas.FilledBox({0, -1.1}, {canvas.ScaleWidth(), -20}, kGroundColour, kGroundColour);

    double xl = layout.xc;
    double xr = layout.xc;
    if (table) {
        canvas.FilledBox({layout.x0, 0}, {layout.x0 + layout.w, h}, kTableColour, kTableColour);
        xl = layout.x0;
        xr = layout.x0 + layout.w - 1;
    }

    // The planes are filled by strokes parallel to the slope, one every half unit, unless the
    // canvas fills the triangle in one go.
    if (alpha < 90) {
        const double tanA = TanDeg(alpha);
        const double xa = xl - h / tanA;
        const auto strokes = static_cast<long>(std::floor((xl - xa) / kHatchStep));
        const auto stroke = [&](long i) {
            const double x = xa + static_cast<double>(i) * kHatchStep;
            return std::pair<Point, Point>{{x, 0}, {xl, (xl - x) * tanA}};
        };
        if (canvas.FilledTriangle({xa, 0}, {xl, 0}, {xl, h}, kLeftPlaneColour)) {
            canvas.MoveTo(stroke(strokes).second);
        } else {
            for (long i = 0; i <= strokes; ++i) {
                const auto [from, to] = stroke(i);
                canvas.Line(from, to, kLeftPlaneColour);
            }
        }
    }
    if (right && beta < 90) {
        const double tanB = TanDeg(beta);
        const double xb = xr + h / tanB;
        const auto strokes = static_cast<long>(std::floor((xb - xr) / kHatchStep));
        const auto stroke = [&](long i) {
            const double x = xb - static_cast<double>(i) * kHatchStep;
            return std::pair<Point, Point>{{x, 0}, {xr, (x - xr) * tanB}};
        };
        if (canvas.FilledTriangle({xb, 0}, {xr, 0}, {xr, h}, kRightPlaneColour)) {
            canvas.MoveTo(stroke(strokes).second);
        } else {
            for (long i = 0; i <= strokes; ++i) {
                const auto [from, to] = stroke(i);
                canvas.Line(from, to, kRightPlaneColour);
            }
        }
    }

    const Point a1 = table ? layout.a1WithTable : layout.a1WithoutTable;
    const Point a3 = table ? layout.a3WithTable : layout.a3WithoutTable;
    const Point m1 = bodies.m1;
    const Point m3 = bodies.m3;

    canvas.SetLineWidth(2);

    if (input.caseCode != "00") {
        canvas.Line(m1, a1, kStringColour);
        DrawArrowPolar(canvas, m1.x, m1.y, 25, alpha, kTensionColour);
        PrintOffset(canvas, -10, 10, "T1");
    }

    canvas.FilledCircle(m1, layout.r, canvas.FillColour(), kMassColour);
    PrintAt(canvas, m1.x - 4, m1.y + 8, "m1");
    if (alpha < 90) {
        DrawArrowPolar(canvas, m1.x, m1.y, 30 * SinDeg(alpha), alpha + 180, kSlopeComponentColour);
        PrintOffset(canvas, -14, 10, "F1x");
    }
    DrawThickVerticalArrow(canvas, m1.x, m1.y, -30, 2, kWeightColour);
    PrintOffset(canvas, 8, 10, "F1");

    if (table) {
        const double yh = layout.s2From.y;
        // Mass 2 and everything drawn on it move along the table. With the right plane the
        // string runs from pulley to pulley under the box, so only its hidden middle moves.
        const double xc = layout.xc + bodies.m2Shift;
        const double b2Left = layout.b2Left + bodies.m2Shift;
        DrawPulley(canvas, layout, 0);
        canvas.Line(layout.s2From, {right ? layout.s2ToRight : xc, yh}, kStringColour);
        DrawArrowPolar(canvas, xc, yh, 25, 180, kTensionColour);
        PrintOffset(canvas, 0, 14, "T1");
        if (right) {
            DrawArrowPolar(canvas, xc, yh, 25, 0, kTensionColour);
            PrintOffset(canvas, 0, 10, "T2");
        }
        canvas.FilledBox({b2Left, layout.b2Top}, {b2Left + layout.b2Width, h}, kMassColour,
                         kMassColour);
        PrintAt(canvas, xc - 4, yh + 8, "m2");
        DrawThickVerticalArrow(canvas, b2Left + layout.b2Width / 2, yh - 1, -30, 2, kWeightColour);
        PrintOffset(canvas, 6, 10, "F2");
    }

    if (right) {
        DrawPulley(canvas, layout, table ? 2 : 1);
        canvas.Line(m3, a3, kStringColour);
        DrawArrowPolar(canvas, m3.x, m3.y, 25, 180 - beta, kTensionColour);
        // Without the table mass 3 is tied directly to mass 1.
        PrintOffset(canvas, 4, 10, table ? "T2" : "T1");
        canvas.FilledCircle(m3, layout.r, canvas.FillColour(), kMassColour);
        PrintAt(canvas, m3.x - 4, m3.y + 8, "m3");
        if (beta < 90) {
            DrawArrowPolar(canvas, m3.x, m3.y, 30 * SinDeg(beta), -beta, kSlopeComponentColour);
            PrintOffset(canvas, 0, 10, "F3x");
        }
        DrawThickVerticalArrow(canvas, m3.x, m3.y, -30, 2, kWeightColour);
        PrintOffset(canvas, -10, 10, "F3");
    }
}

}  // namespace kavo::figure
