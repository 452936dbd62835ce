#include "kavo/figure/Figure.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <utility>
#include <vector>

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

// Print: a plane's foot keeps this far inside the figure's sides; shallower planes stand on
// a block. The arcs of the angles have this radius.
constexpr double kFootMargin = 4;
constexpr double kArcRadius = 10;
// Labels keep this far from each other, from the drawing and from the figure's edges.
constexpr double kLabelGap = 0.6;
constexpr double kFrameGap = 1.2;
constexpr double kCrossingCost = 8;
constexpr double kWishBonus = 3;

// A box in drawing units with y upwards.
struct Box {
    double x0 = 0;
    double y0 = 0;  // bottom
    double x1 = 0;
    double y1 = 0;  // top
};

Box BoxOf(const FigureRect& r) {
    return {r.left, r.top - r.height, r.left + r.width, r.top};
}

Box Grown(const Box& b, double by) {
    return {b.x0 - by, b.y0 - by, b.x1 + by, b.y1 + by};
}

bool Overlap(const Box& a, const Box& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

bool Inside(const Box& inner, const Box& outer) {
    return inner.x0 >= outer.x0 && inner.x1 <= outer.x1 && inner.y0 >= outer.y0 &&
           inner.y1 <= outer.y1;
}

// Whether the segment from a to b crosses the box or lies in it (clipped against each side).
bool SegmentMeets(Point a, Point b, const Box& box) {
    double t0 = 0;
    double t1 = 1;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - box.x0, box.x1 - a.x, a.y - box.y0, box.y1 - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) {
                return false;
            }
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1) {
            return false;
        }
    }
    return true;
}

bool CircleMeets(Point centre, double radius, const Box& box) {
    const double x = std::clamp(centre.x, box.x0, box.x1);
    const double y = std::clamp(centre.y, box.y0, box.y1);
    return (x - centre.x) * (x - centre.x) + (y - centre.y) * (y - centre.y) < radius * radius;
}

struct Segment {
    Point a;
    Point b;
};

// Where a printed figure's labels go: each at the first of its wished places, or else the
// nearest place around its anchor, that meets no other label, body or plane edge and stays
// inside the figure; among those, one that crosses no arrow or string if there is one.
class LabelPlacer {
  public:
    // lines: the arrows and strings drawn so far, read at each placing.
    LabelPlacer(const Box& bounds, const std::vector<Segment>& lines)
        : bounds_(Grown(bounds, -kFrameGap)), lines_(lines) {}

    void AddBody(Point centre, double radius) { circles_.push_back({centre, radius}); }
    void AddBody(const Box& box) { boxes_.push_back(box); }
    void AddEdge(Point a, Point b) { edges_.push_back({a, b}); }
    // A label already drawn where it is.
    void Reserve(Point topLeft, std::string_view text) { Keep(topLeft, text); }

    // The cost of a place is its distance from the anchor, plus kCrossingCost per arrow or
    // string it crosses; a wished place costs kWishBonus less.
    Point Place(std::string_view text, std::span<const Point> wished, Point anchor) {
        const FigureRect size = LabelRect({0, 0}, text);
        std::optional<Point> best;
        double bestCost = 0;
        const auto consider = [&](Point topLeft, double bonus) {
            const Box box{topLeft.x + size.left, topLeft.y + size.top - size.height,
                          topLeft.x + size.left + size.width, topLeft.y + size.top};
            const double dx = std::max({box.x0 - anchor.x, 0.0, anchor.x - box.x1});
            const double dy = std::max({box.y0 - anchor.y, 0.0, anchor.y - box.y1});
            const double distance = std::sqrt(dx * dx + dy * dy) - bonus;
            // The cheap bound first: most places lose on distance alone.
            if ((best && distance >= bestCost) || Blocked(box)) {
                return;
            }
            const double cost = distance + kCrossingCost * Crossings(box);
            if (!best || cost < bestCost) {
                best = topLeft;
                bestCost = cost;
            }
        };
        for (const Point& p : wished) {
            consider(p, kWishBonus);
        }
        // Rings around the anchor, upwards first, then the sides, then below; a ring whose
        // places all lie farther than the best so far ends the search.
        static const std::array<Point, 24> kDirections = [] {
            constexpr double kDegrees[] = {90,  60,  120, 30,  150, 0,   180, -30,
                                           210, -60, 240, -90, 75,  105, 45,  135,
                                           15,  165, -15, 195, -45, 225, -75, 255};
            std::array<Point, 24> units{};
            for (std::size_t i = 0; i < units.size(); ++i) {
                units[i] = {CosDeg(kDegrees[i]), SinDeg(kDegrees[i])};
            }
            return units;
        }();
        const double halfDiagonal = std::hypot(size.width, size.height) / 2;
        const Point centred{size.width / 2, size.height / 2};
        for (int ring = 0; ring <= 40; ++ring) {
            const double d = 2.0 * ring;
            if (best && d - halfDiagonal > bestCost + kWishBonus) {
                break;
            }
            for (const Point& unit : kDirections) {
                consider({anchor.x + d * unit.x - centred.x, anchor.y + d * unit.y + centred.y}, 0);
                if (ring == 0) {
                    break;
                }
            }
        }
        return Keep(best ? *best : (wished.empty() ? anchor : wished.front()), text);
    }

  private:
    struct Circle {
        Point centre;
        double radius = 0;
    };

    bool Blocked(const Box& box) const {
        if (!Inside(box, bounds_)) {
            return true;
        }
        const Box near = Grown(box, kLabelGap);
        for (const Box& placed : placed_) {
            if (Overlap(near, placed)) {
                return true;
            }
        }
        for (const Box& body : boxes_) {
            if (Overlap(near, body)) {
                return true;
            }
        }
        for (const Circle& c : circles_) {
            if (CircleMeets(c.centre, c.radius, near)) {
                return true;
            }
        }
        for (const Segment& e : edges_) {
            if (SegmentMeets(e.a, e.b, near)) {
                return true;
            }
        }
        return false;
    }

    int Crossings(const Box& box) const {
        int n = 0;
        for (const Segment& l : lines_) {
            n += SegmentMeets(l.a, l.b, box) ? 1 : 0;
        }
        return n;
    }

    Point Keep(Point topLeft, std::string_view text) {
        placed_.push_back(BoxOf(LabelRect(topLeft, text)));
        return topLeft;
    }

    Box bounds_;
    std::vector<Circle> circles_;
    std::vector<Box> boxes_;
    std::vector<Segment> edges_;
    const std::vector<Segment>& lines_;
    std::vector<Box> placed_;
};

// Passes every call on, and keeps the lines drawn (arrows, strings, arcs), which a printed
// figure's labels keep clear of where they can.
class LineTap final : public Canvas {
  public:
    explicit LineTap(Canvas& to) : to_(to) {}
    std::vector<Segment> lines;

    void SetScale(const UserScale& scale) override { to_.SetScale(scale); }
    UserScale Scale() const override { return to_.Scale(); }
    void Clear() override { to_.Clear(); }
    Point CurrentPosition() const override { return to_.CurrentPosition(); }
    void MoveTo(Point position) override { to_.MoveTo(position); }
    void LineTo(Point to, Rgb colour) override {
        if (!(colour == kLeftPlaneColour) && !(colour == kRightPlaneColour)) {
            lines.push_back({to_.CurrentPosition(), to});
        }
        to_.LineTo(to, colour);
    }
    void FilledBox(Point a, Point b, Rgb fill, Rgb outline) override {
        to_.FilledBox(a, b, fill, outline);
    }
    void FilledCircle(Point c, double r, Rgb fill, Rgb outline) override {
        to_.FilledCircle(c, r, fill, outline);
    }
    bool FilledTriangle(Point a, Point b, Point c, Rgb colour) override {
        return to_.FilledTriangle(a, b, c, colour);
    }
    void Text(std::string_view utf8) override { to_.Text(utf8); }
    void SetLineWidth(int pixels) override { to_.SetLineWidth(pixels); }
    int LineWidth() const override { return to_.LineWidth(); }
    void SetFillColour(Rgb colour) override { to_.SetFillColour(colour); }
    Rgb FillColour() const override { return to_.FillColour(); }

  private:
    Canvas& to_;
};

// Where a plane meets the level it stands on, and the level: the ground, or in print the top
// of the block a shallow plane stands on so its foot stays inside the figure.
struct PlaneFoot {
    Point foot;
    bool raised = false;
};

// side -1: the left plane, rising to the right up to top; +1: the right plane.
PlaneFoot FootOf(double angleDeg, Point top, int side, bool print) {
    const double run = top.y / TanDeg(angleDeg);
    const double x = top.x + side * run;
    if (!print) {
        return {{x, 0}, false};
    }
    const double limit = side < 0 ? kFootMargin : kFigureScale.width - kFootMargin;
    if (side < 0 ? x >= limit : x <= limit) {
        return {{x, 0}, false};
    }
    return {{limit, top.y - std::fabs(top.x - limit) * TanDeg(angleDeg)}, true};
}

// The plane from its foot up to top; side as for FootOf. Filled by strokes parallel to the
// slope, one every half unit, unless the canvas fills the triangle in one go.
void DrawPlane(Canvas& canvas, const PlaneFoot& plane, Point top, double angleDeg, int side,
               Rgb colour) {
    const double tanA = TanDeg(angleDeg);
    const double base = plane.foot.y;
    const double xa = plane.foot.x;
    const double xl = top.x;
    if (plane.raised) {
        canvas.FilledBox({std::min(xa, xl), 0}, {std::max(xa, xl), base}, kTableColour,
                         kTableColour);
    }
    const auto strokes = static_cast<long>(std::floor(std::fabs(xl - xa) / kHatchStep));
    const auto stroke = [&](long i) {
        const double x = xa - side * static_cast<double>(i) * kHatchStep;
        return std::pair<Point, Point>{{x, base}, {xl, base + std::fabs(xl - x) * tanA}};
    };
    if (canvas.FilledTriangle({xa, base}, {xl, base}, {xl, top.y}, colour)) {
        canvas.MoveTo(stroke(strokes).second);
    } else {
        for (long i = 0; i <= strokes; ++i) {
            const auto [from, to] = stroke(i);
            canvas.Line(from, to, colour);
        }
    }
}

// An arc about centre from angle `from` to `to` (degrees), in strokes of at most 5 degrees.
void DrawArc(Canvas& canvas, Point centre, double radius, double from, double to) {
    const int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(to - from) / 5)));
    // Round in pixels, whose sizes in x and y units differ slightly.
    const double ratio = (kFigureWidthPx / std::fabs(canvas.ScaleWidth())) /
                         (kFigureHeightPx / std::fabs(canvas.ScaleHeight()));
    canvas.MoveTo({centre.x + radius * CosDeg(from), centre.y + radius * ratio * SinDeg(from)});
    for (int i = 1; i <= steps; ++i) {
        const double a = from + (to - from) * i / steps;
        canvas.LineTo({centre.x + radius * CosDeg(a), centre.y + radius * ratio * SinDeg(a)},
                      kAngleArcColour);
    }
}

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

FigureRect LabelRect(Point topLeft, std::string_view text) {
    // Advances in pixels of the figure's 11-pixel sans serif, rounded up; the degree sign
    // takes two bytes. A pixel of room on every side.
    double px = 2;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == 'm') {
            px += 9.5;
        } else if ((c >= '0' && c <= '9') || c == 'F' || c == 'T') {
            px += 7;
        } else if (c == 'x') {
            px += 6;
        } else if (c == 'r') {
            px += 4;
        } else if (c == '.' || c == ',') {
            px += 3.5;
        } else if (static_cast<unsigned char>(c) == 0xC2 && i + 1 < text.size()) {
            px += 5;  // U+00B0
            ++i;
        } else {
            px += 9.5;
        }
    }
    const double pxPerUnitX = kFigureWidthPx / kFigureScale.width;
    const double pxPerUnitY = kFigureHeightPx / -kFigureScale.height;
    // Smoothed glyph edges reach into the pixels around the text's corner.
    return {topLeft.x - 1 / pxPerUnitX, topLeft.y + 1 / pxPerUnitY, px / pxPerUnitX,
            14.5 / pxPerUnitY};
}

std::string AngleText(double angleDeg, char decimalSeparator) {
    std::string text = numbers::FormatDecimals(angleDeg, 1);
    std::replace(text.begin(), text.end(), '.', decimalSeparator);
    return text + "\xC2\xB0";
}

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

namespace {

// A label of a printed figure waiting for its place: the places it would like, in order, and
// the point it belongs to.
struct PendingLabel {
    std::string text;
    std::vector<Point> wished;
    Point anchor;
    int order = 2;  // placed first to last: angles, bodies, forces
};

// The length of a friction arrow: against the body's weight, as the slope components are,
// kept long enough to see and short enough to stay near its body.
double FrictionArrowLength(double force, double weight) {
    const double length = weight > 0 && std::isfinite(weight) ? 30 * std::fabs(force) / weight : 20;
    return std::clamp(length, 8.0, 40.0);
}

bool ShowsFriction(const std::optional<double>& force) {
    return force && std::isfinite(*force) && *force != 0;
}

}  // namespace

void DrawFigure(Canvas& target, const FigureLayout& layout, const FigureInput& input,
                const BodyPlaces& bodies) {
    const double alpha = DrawableAngle(input.alphaDeg);
    const double beta = DrawableAngle(input.betaDeg);
    const bool table = input.horizontalPlaneUsed;
    const bool right = input.rightPlaneUsed;
    const double h = layout.h;
    const bool print = input.style == FigureStyle::Print;
    const bool forces = !print || input.content == FigureContent::Forces;

    // Every line drawn is kept, so that labels can be placed clear of them at the end: in
    // print all of them, on screen the friction labels, which the design does not place.
    LineTap tap(target);
    Canvas& canvas = tap;
    const Box bounds{0, kFigureTopY + kFigureScale.height, kFigureScale.width, kFigureTopY};
    LabelPlacer placer(bounds, tap.lines);
    std::vector<PendingLabel> labels;
    // A label: on screen at once, at dx, dy from the current position; in print it waits.
    const auto label = [&](double dx, double dy, std::string_view text) {
        const Point at = canvas.CurrentPosition();
        if (!print) {
            PrintOffset(canvas, dx, dy, text);
            placer.Reserve({at.x + dx, at.y + dy}, text);
            return;
        }
        labels.push_back({std::string(text), {{at.x + dx, at.y + dy}}, at});
    };
    // A body's name: on screen on the body; in print above it if there is room (`over` is
    // the body's top), else the nearest free place around it.
    const auto bodyLabel = [&](Point centre, double over, Point screenAt, std::string_view text) {
        if (print) {
            const FigureRect r = LabelRect({0, 0}, text);
            labels.push_back(
                {std::string(text), {{centre.x - r.width / 2, over + 1 + r.height}}, centre, 1});
        } else {
            PrintAt(canvas, screenAt.x, screenAt.y, text);
            placer.Reserve(screenAt, text);
        }
    };

    canvas.SetScale(kFigureScale);
    canvas.Clear();

    canvas.FilledBox({0, -1.1}, {canvas.ScaleWidth(), -20}, kGroundColour, kGroundColour);
    placer.AddEdge({bounds.x0, 0}, {bounds.x1, 0});

    double xl = layout.xc;
    double xr = layout.xc;
    if (table) {
        canvas.FilledBox({layout.x0, 0}, {layout.x0 + layout.w, h}, kTableColour, kTableColour);
        xl = layout.x0;
        xr = layout.x0 + layout.w - 1;
        placer.AddEdge({layout.x0, 0}, {layout.x0, h});
        placer.AddEdge({layout.x0, h}, {layout.x0 + layout.w, h});
        placer.AddEdge({layout.x0 + layout.w, h}, {layout.x0 + layout.w, 0});
    }

    // Each plane with its edges; in print also the arc of its angle and its value below or
    // beside the foot. With the table, a plane at 90° is the table's side.
    // `given` is the problem's angle, which the value tells; `angle` the one drawn.
    const auto plane = [&](double angle, double given, double x, int side, Rgb colour) {
        const Point top{x, h};
        const bool drawn = angle < 90;
        if (!drawn && !(print && table)) {
            return;
        }
        const PlaneFoot foot = drawn ? FootOf(angle, top, side, print) : PlaneFoot{{x, 0}, false};
        if (drawn) {
            DrawPlane(canvas, foot, top, angle, side, colour);
        }
        const Point f = foot.foot;
        placer.AddEdge(f, top);
        placer.AddEdge({x, 0}, top);
        placer.AddEdge(f, {x, f.y});
        placer.AddEdge({f.x, 0}, f);
        if (!print) {
            return;
        }
        const int kept = canvas.LineWidth();
        canvas.SetLineWidth(1);
        if (side < 0) {
            DrawArc(canvas, f, kArcRadius, 0, angle);
        } else {
            DrawArc(canvas, f, kArcRadius, 180 - angle, 180);
        }
        canvas.SetLineWidth(kept);
        const std::string text =
            AngleText(std::isfinite(given) ? given : angle, input.decimalSeparator);
        const FigureRect r = LabelRect({0, 0}, text);
        PendingLabel pending{text, {}, f, 0};
        // In the block under a raised foot, beside the foot, or under it in the ground.
        const double beside = side < 0 ? f.x - 1.5 - r.width : f.x + 1.5;
        const Point inGround{std::clamp(f.x - r.width / 2, bounds.x0 + 1, bounds.x1 - 1 - r.width),
                             -1.6};
        if (foot.raised) {
            pending.wished.push_back({side < 0 ? f.x + 1.5 : f.x - 1.5 - r.width, f.y - 1.5});
        } else {
            pending.wished.push_back(inGround);
        }
        pending.wished.push_back({beside, f.y + r.height / 2});
        pending.wished.push_back({beside, f.y + r.height + 1.5});
        pending.wished.push_back(inGround);
        labels.push_back(std::move(pending));
    };
    plane(alpha, input.alphaDeg, xl, -1, kLeftPlaneColour);
    if (right) {
        plane(beta, input.betaDeg, xr, +1, kRightPlaneColour);
    }

    const Point a1 = table ? layout.a1WithTable : layout.a1WithoutTable;
    const Point a3 = table ? layout.a3WithTable : layout.a3WithoutTable;
    const Point m1 = bodies.m1;
    const Point m3 = bodies.m3;

    canvas.SetLineWidth(2);

    if (input.caseCode != "00") {
        canvas.Line(m1, a1, kStringColour);
        if (forces) {
            DrawArrowPolar(canvas, m1.x, m1.y, 25, alpha, kTensionColour);
            label(-10, 10, "T1");
        }
    }

    // A body's friction arrow, just outside its plane where the body touches it, along the
    // plane; `up` is the plane's direction (degrees) for a positive force.
    const auto friction = [&](int body, Point contact, double up, double dx, double dy) {
        const std::optional<double>& f = input.frictionN[static_cast<std::size_t>(body)];
        if (!forces || !ShowsFriction(f)) {
            return;
        }
        const double length =
            FrictionArrowLength(*f, input.weightN[static_cast<std::size_t>(body)]);
        DrawArrowPolar(canvas, contact.x, contact.y, length, *f > 0 ? up : up + 180,
                       kFrictionColour);
        // Placed at the end on screen too, clear of every label the design put.
        const Point at = canvas.CurrentPosition();
        labels.push_back({"Fr" + std::to_string(body + 1), {{at.x + dx, at.y + dy}}, at});
    };
    // Where a circular body touches its plane, the line through `on` with the inward normal
    // `inward`, lifted a little off the plane.
    const auto contact = [&](Point centre, Point on, Point inward) {
        const double d = (on.x - centre.x) * inward.x + (on.y - centre.y) * inward.y;
        return Point{centre.x + (d - 1.2) * inward.x, centre.y + (d - 1.2) * inward.y};
    };

    canvas.FilledCircle(m1, layout.r, canvas.FillColour(), kMassColour);
    placer.AddBody(m1, layout.r);
    bodyLabel(m1, m1.y + layout.r, {m1.x - 4, m1.y + 8}, "m1");
    if (forces) {
        if (alpha < 90) {
            DrawArrowPolar(canvas, m1.x, m1.y, 30 * SinDeg(alpha), alpha + 180,
                           kSlopeComponentColour);
            label(-14, 10, "F1x");
        }
        DrawThickVerticalArrow(canvas, m1.x, m1.y, -30, 2, kWeightColour);
        label(8, 10, "F1");
        friction(0, contact(m1, {xl, h}, {SinDeg(alpha), -CosDeg(alpha)}), alpha, -6, -2);
    }

    if (table) {
        const double yh = layout.s2From.y;
        // Mass 2 and everything drawn on it move along the table. With the right plane the
        // string runs from pulley to pulley under the box, so only its hidden middle moves.
        const double xc = layout.xc + bodies.m2Shift;
        const double b2Left = layout.b2Left + bodies.m2Shift;
        DrawPulley(canvas, layout, 0);
        placer.AddBody(layout.pulleys[0].centre, layout.pulleys[0].radius);
        canvas.Line(layout.s2From, {right ? layout.s2ToRight : xc, yh}, kStringColour);
        if (forces) {
            DrawArrowPolar(canvas, xc, yh, 25, 180, kTensionColour);
            label(0, 14, "T1");
            if (right) {
                DrawArrowPolar(canvas, xc, yh, 25, 0, kTensionColour);
                label(0, 10, "T2");
            }
        }
        canvas.FilledBox({b2Left, layout.b2Top}, {b2Left + layout.b2Width, h}, kMassColour,
                         kMassColour);
        placer.AddBody(Box{b2Left, h, b2Left + layout.b2Width, layout.b2Top});
        bodyLabel({b2Left + layout.b2Width / 2, (h + layout.b2Top) / 2}, layout.b2Top,
                  {xc - 4, yh + 8}, "m2");
        if (forces) {
            DrawThickVerticalArrow(canvas, b2Left + layout.b2Width / 2, yh - 1, -30, 2,
                                   kWeightColour);
            label(6, 10, "F2");
            friction(1, {b2Left + layout.b2Width / 2, h - 2}, 0, -4, -3);
        }
    }

    if (right) {
        const int pulley = table ? 2 : 1;
        DrawPulley(canvas, layout, pulley);
        placer.AddBody(layout.pulleys[static_cast<std::size_t>(pulley)].centre,
                       layout.pulleys[static_cast<std::size_t>(pulley)].radius);
        canvas.Line(m3, a3, kStringColour);
        if (forces) {
            DrawArrowPolar(canvas, m3.x, m3.y, 25, 180 - beta, kTensionColour);
            // Without the table mass 3 is tied directly to mass 1.
            label(4, 10, table ? "T2" : "T1");
        }
        canvas.FilledCircle(m3, layout.r, canvas.FillColour(), kMassColour);
        placer.AddBody(m3, layout.r);
        bodyLabel(m3, m3.y + layout.r, {m3.x - 4, m3.y + 8}, "m3");
        if (forces) {
            if (beta < 90) {
                DrawArrowPolar(canvas, m3.x, m3.y, 30 * SinDeg(beta), -beta, kSlopeComponentColour);
                label(0, 10, "F3x");
            }
            DrawThickVerticalArrow(canvas, m3.x, m3.y, -30, 2, kWeightColour);
            label(-10, 10, "F3");
            friction(2, contact(m3, {xr, h}, {-SinDeg(beta), -CosDeg(beta)}), -beta, -6, -2);
        }
    }

    if (labels.empty()) {
        return;
    }
    std::stable_sort(
        labels.begin(), labels.end(),
        [](const PendingLabel& a, const PendingLabel& b) { return a.order < b.order; });
    const Point kept = target.CurrentPosition();
    for (const PendingLabel& l : labels) {
        target.TextAt(placer.Place(l.text, l.wished, l.anchor), l.text);
    }
    target.MoveTo(kept);
}

}  // namespace kavo::figure
