// The printed figure's layout rules and the friction arrows, checked on the drawing calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "kavo/engine/Friction.h"
#include "kavo/figure/Figure.h"
#include "kavo/figure/FigureMotion.h"
#include "kavo/figure/RecordingCanvas.h"

namespace kavo::figure {
namespace {

using Kind = DrawCall::Kind;

constexpr double kG = 9.81;
constexpr double kPi = 3.14159265358979323846;
// Within and PointWithin use this as the lower bound with y upwards, so it relies on
// kFigureScale.height being negative.
constexpr double kBottom = kFigureTopY + kFigureScale.height;

// Expects x0 <= x1 and y0 <= y1; the checks below give wrong answers for swapped corners, so
// whoever builds one from a drawn box sorts them first.
struct Rect {
    double x0, y0, x1, y1;  // y upwards
};

// LabelRect gives the top edge and a height measured downwards: top 50 and height 8 become y0 = 42
// and y1 = 50.
Rect RectOf(const DrawCall& text) {
    const FigureRect r = LabelRect(text.a, text.text);
    return {r.left, r.top - r.height, r.left + r.width, r.top};
}

// Strict comparisons: rectangles that merely share an edge, such as x from 0 to 10 and from 10 to
// 20, do not overlap.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// A label keeps a unit (a pixel and a third) from the figure's frame.
bool Within(const Rect& r) {
    return r.x0 >= 1 && r.x1 <= kFigureScale.width - 1 && r.y0 >= kBottom + 1 &&
           r.y1 <= kFigureTopY - 1;
}

// Unlike a label, a plane's corner may lie exactly on the frame, so there is no margin here.
bool PointWithin(Point p) {
    return p.x >= 0 && p.x <= kFigureScale.width && p.y >= kBottom && p.y <= kFigureTopY;
}

// Sampled densely: a segment meets the rectangle if any of its points lies in it.
bool SegmentMeets(Point a, Point b, const Rect& r) {
    // 401 points, both ends included; on an edge 200 units long they lie half a unit apart.
    // Touching the rectangle's border counts as meeting it.
    for (int i = 0; i <= 400; ++i) {
        const double t = i / 400.0;
        const double x = a.x + (b.x - a.x) * t;
        const double y = a.y + (b.y - a.y) * t;
        if (x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1) {
            return true;
        }
    }
    return false;
}

// On each axis the largest of the three values is how far the point lies outside, or 0 between the
// sides. For a rectangle from (0, 0) to (10, 10), the point (13, 14) gives 3 and 4, so 5; a point
// inside gives 0.
double DistanceToRect(Point p, const Rect& r) {
    const double dx = std::max({r.x0 - p.x, 0.0, p.x - r.x1});
    const double dy = std::max({r.y0 - p.y, 0.0, p.y - r.y1});
    return std::hypot(dx, dy);
}

struct Segment {
    Point a, b;
};

// The outline edges of the planes: the filled triangles' sides and the boxes of the table
// and of any block a plane stands on.
std::vector<Segment> PlaneEdges(const RecordingCanvas& c) {
    // Needs a canvas with fillsTriangles set, as Draw makes it: the sloping sides are taken from
    // the recorded triangles and not from lines.
    std::vector<Segment> edges;
    for (const auto& t : c.triangles) {
        for (int i = 0; i < 3; ++i) {
            // The remainder closes the outline: 0 to 1, 1 to 2, 2 back to 0.
            edges.push_back({t.corners[i], t.corners[(i + 1) % 3]});
        }
    }
    for (const DrawCall& box : c.Of(Kind::Box)) {
        // Bodies and the ground can be boxes as well; the fill colour picks out the table and the
        // blocks, which share it.
        if (box.fill == kTableColour) {
            // A box is recorded by two opposite corners. p and q are the other two, so the four
            // edges run a, p, b, q and back to a.
            const Point p{box.a.x, box.b.y};
            const Point q{box.b.x, box.a.y};
            edges.push_back({box.a, p});
            edges.push_back({p, box.b});
            edges.push_back({box.b, q});
            edges.push_back({q, box.a});
        }
    }
    return edges;
}

// The case code needs at least two characters: the first stands for the table, the second for the
// right plane, so "10" is the left plane with the table. The left plane has no flag because it
// takes part in each case. Tests of the screen's figure call this too and then overwrite the
// style.
FigureInput Printed(double alpha, double beta, const std::string& caseCode, FigureContent content) {
    FigureInput in;
    in.alphaDeg = alpha;
    in.betaDeg = beta;
    in.horizontalPlaneUsed = caseCode[0] == '1';
    in.rightPlaneUsed = caseCode[1] == '1';
    in.caseCode = caseCode;
    in.style = FigureStyle::Print;
    in.content = content;
    return in;
}

RecordingCanvas Draw(const FigureInput& in) {
    // A new canvas for each drawing, so the recorded calls belong to that one figure and the tests
    // can count them.
    RecordingCanvas c(kFigureScale, kMassColour);
    c.fillsTriangles = true;  // as the print's canvas does
    RedrawFigure(c, DesignedFigureLayout(), in);
    return c;
}

// The name becomes part of the test's name, so it must be unique and consist of letters, digits
// and underscores.
struct PrintRow {
    std::string name;
    FigureInput input;
};

// GoogleTest finds this by argument-dependent lookup and prints the name where it would otherwise
// dump the row's bytes.
void PrintTo(const PrintRow& row, std::ostream* os) {
    *os << row.name;
}

// The friction each body would feel, solved for masses and coefficients; weights to match.
void AddFriction(FigureInput& in, std::array<double, 3> masses, double mu, double velocity) {
    engine::FrictionSystem system;
    system.massKg = masses;
    // The middle plane is the table, hence the angle 0.
    system.angleDeg = {in.alphaDeg, 0, in.betaDeg};
    system.planeTakesPart = {true, in.horizontalPlaneUsed, in.rightPlaneUsed};
    system.mu = {engine::FrictionCoefficients::Same(mu), engine::FrictionCoefficients::Same(mu),
                 engine::FrictionCoefficients::Same(mu)};
    const engine::FrictionSolution s = engine::SolveFriction(system, velocity);
    EXPECT_EQ(s.fault, engine::FrictionFault::None);
    for (std::size_t i = 0; i < 3; ++i) {
        // A body that takes no part keeps its default friction and weight, whatever mass was
        // passed for it.
        if (system.planeTakesPart[i]) {
            in.frictionN[i] = s.friction[i];
            // The arrow's length is the friction divided by this weight, so a friction is set
            // together with its weight.
            in.weightN[i] = masses[i] * kG;
        }
    }
}

std::vector<PrintRow> PrintRows() {
    // At 90 degrees a body hangs and its plane is not drawn; 5 and 10 give the long shallow
    // planes, and 37.5 a value with a decimal. Twelve pairs, four cases and three contents make
    // 144 rows.
    const double angles[][2] = {{5, 5},   {10, 10}, {10, 80}, {20, 45}, {30, 60}, {40, 40},
                                {45, 45}, {60, 15}, {75, 5},  {90, 90}, {90, 10}, {37.5, 52}};
    const char* cases[] = {"11", "10", "01", "00"};
    std::vector<PrintRow> rows;
    int n = 0;
    for (const char* code : cases) {
        for (const auto& a : angles) {
            // A dot is not allowed in a test's name, so 37.5 is cut to 37. Two pairs that differ
            // merely in their decimals would get the same name.
            const std::string angleName = std::to_string(static_cast<int>(a[0])) + "_" +
                                          std::to_string(static_cast<int>(a[1]));
            rows.push_back({std::string("case") + code + "_" + angleName + "_bodies",
                            Printed(a[0], a[1], code, FigureContent::Bodies)});
            // Forces with friction, the masses small or large, moving or at rest.
            FigureInput forces = Printed(a[0], a[1], code, FigureContent::Forces);
            // Alternates from one angle pair to the next. As there are twelve pairs to a case, an
            // even number, a pair gets the same choice in each of the four cases: 5 and 5 has
            // small masses throughout.
            const bool small = n++ % 2 == 0;
            AddFriction(
                forces,
                small ? std::array<double, 3>{0.2, 0.1, 0.3} : std::array<double, 3>{80, 45, 120},
                small ? 0.3 : 1.2, small ? 1.0 : 0.0);
            rows.push_back({std::string("case") + code + "_" + angleName + "_forces_" +
                                (small ? "small_masses_moving" : "large_masses_from_rest"),
                            forces});
            // AddFriction is left out here, so the other force arrows are also laid out without
            // friction arrows taking up room.
            rows.push_back({std::string("case") + code + "_" + angleName + "_forces_no_friction",
                            Printed(a[0], a[1], code, FigureContent::Forces)});
        }
    }
    return rows;
}

class PrintedFigure : public ::testing::TestWithParam<PrintRow> {};

// What breaks the printed figure's rules: a label leaving the figure or lying on another
// label, a body or a plane edge, a plane's corner outside the figure. One line each.
std::vector<std::string> LayoutFaults(const RecordingCanvas& c) {
    std::vector<std::string> faults;
    const std::vector<DrawCall> texts = c.Of(Kind::Text);
    const std::vector<Segment> edges = PlaneEdges(c);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const Rect r = RectOf(texts[i]);
        const std::string& name = texts[i].text;
        if (!Within(r)) {
            faults.push_back(name + " touches the frame");
        }
        // Starting after i reports a pair of labels once and never compares a label with itself.
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            if (Overlap(r, RectOf(texts[j]))) {
                faults.push_back(name + " overlaps " + texts[j].text);
            }
        }
        for (const DrawCall& body : c.Of(Kind::Circle)) {
            // Pulleys are circles too, but have another fill, so a label over a pulley is no fault
            // here. A label that just touches a body's rim is one.
            if (body.fill == kMassColour && DistanceToRect(body.a, r) <= body.radius) {
                faults.push_back(name + " lies on a body");
            }
        }
        for (const DrawCall& box : c.Of(Kind::Box)) {
            // The two recorded corners can come in any order, while Overlap needs them sorted.
            const Rect b{std::min(box.a.x, box.b.x), std::min(box.a.y, box.b.y),
                         std::max(box.a.x, box.b.x), std::max(box.a.y, box.b.y)};
            if (box.fill == kMassColour && Overlap(r, b)) {
                faults.push_back(name + " lies on a body");
            }
        }
        for (const Segment& e : edges) {
            if (SegmentMeets(e.a, e.b, r)) {
                faults.push_back(name + " meets a plane edge");
                // One line per label is enough, even where it crosses several edges.
                break;
            }
        }
    }
    for (const auto& t : c.triangles) {
        for (const Point& p : t.corners) {
            if (!PointWithin(p)) {
                faults.push_back(std::string(t.colour == kLeftPlaneColour ? "left" : "right") +
                                 " plane leaves the figure");
                // Likewise one line per plane, though two of its corners may be outside.
                break;
            }
        }
    }
    return faults;
}

TEST_P(PrintedFigure, LabelsKeepClearAndEveryPlaneEndsInside) {
    const FigureInput& in = GetParam().input;
    const RecordingCanvas c = Draw(in);
    ASSERT_EQ(c.nonFiniteCalls, 0);
    const std::vector<DrawCall> texts = c.Of(Kind::Text);
    // Comparing with an empty list, and not just testing for emptiness, makes a failure print each
    // broken rule.
    EXPECT_EQ(LayoutFaults(c), std::vector<std::string>{});

    // Every plane drawn ends inside, its angle's arc at its foot and the value beside it.
    const std::size_t planes =
        (in.alphaDeg < 90 ? 1u : 0u) + (in.rightPlaneUsed && in.betaDeg < 90 ? 1u : 0u);
    // A plane at 90 degrees has no triangle: case 11 with 90 and 10 expects one, with 90 and 90
    // none.
    ASSERT_EQ(c.triangles.size(), planes);
    for (const auto& t : c.triangles) {
        const bool left = t.colour == kLeftPlaneColour;
        // Relies on the order in which the drawing passes the corners: the foot comes first.
        const Point foot = t.corners[0];
        const std::string value = AngleText(left ? in.alphaDeg : in.betaDeg, '.');
        // The nearest label with its value: both planes may have the same angle.
        double nearest = 1e9;
        // If no label has the value, nearest stays at 1e9 and the check below fails.
        for (const DrawCall& text : texts) {
            if (text.text == value) {
                nearest = std::min(nearest, DistanceToRect(foot, RectOf(text)));
            }
        }
        EXPECT_LT(nearest, 12) << value << " far from its foot";
        // The arcs of both planes share one colour, so an arc belongs to this plane if one of its
        // lines starts within 11 units of the foot.
        const std::vector<DrawCall> arc = c.LinesIn(kAngleArcColour);
        EXPECT_TRUE(std::any_of(
            arc.begin(), arc.end(),
            [&](const DrawCall& l) { return std::hypot(l.a.x - foot.x, l.a.y - foot.y) < 11; }))
            << "no arc at the foot of the plane at " << value;
    }

    // The string's colour is left out on purpose: strings belong to the bodies-only figure as
    // well.
    const bool anyArrow = !c.LinesIn(kTensionColour).empty() ||
                          !c.LinesIn(kSlopeComponentColour).empty() ||
                          !c.LinesIn(kWeightColour).empty() || !c.LinesIn(kFrictionColour).empty();
    EXPECT_EQ(anyArrow, in.content == FigureContent::Forces);
    if (in.content == FigureContent::Bodies) {
        // In a bodies-only print a label is either a mass, starting with m, or an angle. The two
        // bytes are the degree sign in UTF-8.
        for (const DrawCall& t : texts) {
            EXPECT_TRUE(t.text[0] == 'm' || t.text.find("\xC2\xB0") != std::string::npos)
                << t.text << " tells a force";
        }
        // Fails when no string is drawn, except in case 00, where body 1 is alone and has none.
        EXPECT_FALSE(c.LinesIn(kStringColour).empty() && in.caseCode != "00");
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCaseAndAngle, PrintedFigure, ::testing::ValuesIn(PrintRows()),
                         [](const auto& row) { return row.param.name; });

TEST(PrintedFigure, AngleValuesUseTheSheetsDecimalSeparator) {
    FigureInput in = Printed(37.5, 45, "11", FigureContent::Bodies);
    in.decimalSeparator = ',';
    const RecordingCanvas c = Draw(in);
    // The separator shows up in a fraction alone; a whole angle is written without decimals.
    EXPECT_TRUE(c.FindText("37,5\xC2\xB0"));
    EXPECT_TRUE(c.FindText("45\xC2\xB0"));
    EXPECT_EQ(AngleText(10, '.'), "10\xC2\xB0");
}

TEST(PrintedFigure, AShallowPlaneStandsOnABlockWithTheSameSlopeUpToTheTable) {
    // A slope of 10 degrees runs 1 / tan 10° = 5.67 times as far as it rises. The plane therefore
    // cannot go from the table's height down to the ground inside the figure, and starts on a
    // block.
    const RecordingCanvas c = Draw(Printed(10, 10, "11", FigureContent::Bodies));
    const FigureLayout l = DesignedFigureLayout();
    ASSERT_EQ(c.triangles.size(), 2u);
    for (const auto& t : c.triangles) {
        // Corner 0 is the foot and corner 2 the top at the table.
        const Point foot = t.corners[0];
        const Point top = t.corners[2];
        EXPECT_NEAR(top.y, l.h, 1e-9);
        EXPECT_GT(foot.y, 0);  // raised
        // The absolute run lets one formula serve both planes, which rise in opposite directions.
        // The angle must still be the true 10 degrees: raising the foot must not flatten or
        // steepen the slope.
        EXPECT_NEAR(std::atan2(top.y - foot.y, std::fabs(top.x - foot.x)) * 180 / kPi, 10, 1e-9);
        // The block reaches the ground under the foot.
        const auto blocks = c.Of(Kind::Box);
        // The block stands on y = 0, is as high as the foot, and has one of its upright sides
        // exactly below it. That side may be at either recorded corner, depending on the plane.
        EXPECT_TRUE(std::any_of(blocks.begin(), blocks.end(), [&](const DrawCall& b) {
            return b.fill == kTableColour && std::min(b.a.y, b.b.y) == 0 &&
                   std::fabs(std::max(b.a.y, b.b.y) - foot.y) < 1e-9 &&
                   (std::fabs(b.a.x - foot.x) < 1e-9 || std::fabs(b.b.x - foot.x) < 1e-9);
        }));
    }
}

// The same rules, run on the screen's figure, find the faults a print must not have.
TEST(PrintedFigure, TheScreenFigureKeepsItsOwnLayout) {
    // Shows that LayoutFaults does find faults; if it returned an empty list whatever it was
    // given, the print tests would pass without checking anything.
    FigureInput in = Printed(20, 10, "11", FigureContent::Forces);
    in.style = FigureStyle::Screen;
    const std::vector<std::string> faults = LayoutFaults(Draw(in));
    for (const char* fault :
         {"left plane leaves the figure", "right plane leaves the figure", "m1 lies on a body",
          "m3 lies on a body", "F3x lies on a body", "F1x touches the frame"}) {
        // The list may hold further faults; just these have to be among them.
        EXPECT_NE(std::find(faults.begin(), faults.end(), fault), faults.end()) << fault;
    }
    EXPECT_TRUE(Draw(in).LinesIn(kAngleArcColour).empty());
}

// --- Friction arrows -----------------------------------------------------------------

struct FrictionRow {
    const char* name;
    std::string caseCode;
    double alpha, beta;
    // Bodies that take no part in the case are given mass 0 in the rows below.
    std::array<double, 3> masses;
    double muK, muS;
    double velocity;
    // What the solver must report for the row. The test asserts it before drawing, so a row cannot
    // quietly turn into a test of another state.
    engine::FrictionState state;
    FigureStyle style;
};

void PrintTo(const FrictionRow& row, std::ostream* os) {
    *os << row.name;
}

class FrictionArrows : public ::testing::TestWithParam<FrictionRow> {};

// The direction (degrees) along its plane in which a positive friction force on body i
// points: body 1 up its plane, body 2 to the right, body 3 down its plane.
double PositiveDirection(std::size_t body, double alpha, double beta) {
    // Angles are measured anticlockwise with y upwards, so -beta points right and down: for beta =
    // 60 the direction is (0.5, -0.87).
    return body == 0 ? alpha : body == 1 ? 0 : -beta;
}

TEST_P(FrictionArrows, PointAlongThePlaneAtTheContactWithTheForceLabelledAndColoured) {
    const FrictionRow& row = GetParam();
    engine::FrictionSystem system;
    system.massKg = row.masses;
    system.angleDeg = {row.alpha, 0, row.beta};
    system.planeTakesPart = {true, row.caseCode[0] == '1', row.caseCode[1] == '1'};
    for (auto& mu : system.mu) {
        mu = {row.muK, row.muS};
    }
    const engine::FrictionSolution s = engine::SolveFriction(system, row.velocity);
    ASSERT_EQ(s.state, row.state);

    FigureInput in = Printed(row.alpha, row.beta, row.caseCode, FigureContent::Forces);
    in.style = row.style;
    for (std::size_t i = 0; i < 3; ++i) {
        if (system.planeTakesPart[i]) {
            // The figure gets the solver's signed forces unchanged; the sign alone decides which
            // way an arrow points.
            in.frictionN[i] = s.friction[i];
            in.weightN[i] = row.masses[i] * kG;
        }
    }
    const RecordingCanvas c = Draw(in);
    // Friction has a colour of its own, so these lines hold no strokes of the weight, tension or
    // slope arrows.
    const std::vector<DrawCall> lines = c.LinesIn(kFrictionColour);
    // Counts the arrows found so far, since a body without friction has no lines. In case 01 body
    // 3's arrow is the second one and its shaft is lines[3], not lines[6].
    std::size_t shown = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        const std::string name = "Fr" + std::to_string(i + 1);
        // A body outside the case, or with a friction of exactly 0, must not get a label either.
        if (!system.planeTakesPart[i] || s.friction[i] == 0) {
            EXPECT_FALSE(c.FindText(name));
            continue;
        }
        // Each arrow is a shaft and a two-stroke head; shafts are every third line.
        ASSERT_GE(lines.size(), 3 * (shown + 1));
        const DrawCall& shaft = lines[3 * shown];
        ++shown;
        const double dx = shaft.b.x - shaft.a.x;
        const double dy = shaft.b.y - shaft.a.y;
        // The expected length is 30 times friction over weight, kept between 8 and 40. Half the
        // weight gives 15; a tenth would give 3 and is drawn as 8.
        const double length = std::hypot(dx, dy);
        const double along = PositiveDirection(i, row.alpha, row.beta) * kPi / 180;
        // Along the plane, the way the force acts.
        EXPECT_NEAR((dx * std::cos(along) + dy * std::sin(along)) / length,
                    s.friction[i] > 0 ? 1 : -1, 1e-9);
        // As long against the weight as a slope component is, within the visible range.
        EXPECT_NEAR(length, std::clamp(30 * std::fabs(s.friction[i]) / in.weightN[i], 8.0, 40.0),
                    1e-9);
        EXPECT_EQ(shaft.colour, kFrictionColour);
        const auto label = c.FindText(name);
        ASSERT_TRUE(label);
        // Near its arrow: a crowded corner (a shallow plane's block under the body, its angle,
        // the body's other labels) can push it a body's width or two away.
        EXPECT_LT(DistanceToRect(shaft.b, RectOf(*label)), 30);
    }
    // No friction-coloured line may be left over beyond the arrows accounted for.
    EXPECT_EQ(lines.size(), 3 * shown);
    // Without this a row whose frictions were all 0 would pass with no arrow examined.
    EXPECT_GT(shown, 0u);
}

// Where a body of mass m on a plane at angle a needs friction m·g·sin a to stay, the arrow is
// 30·sin a long: the needed static force, not the largest.
INSTANTIATE_TEST_SUITE_P(MovingAtRestAndAtTheLimit, FrictionArrows,
                         ::testing::Values(FrictionRow{"all_three_moving_right",
                                                       "11",
                                                       30,
                                                       60,
                                                       {2, 3, 5},
                                                       0.2,
                                                       0.3,
                                                       1,
                                                       engine::FrictionState::Moving,
                                                       FigureStyle::Screen},
                                           FrictionRow{"all_three_moving_left_printed",
                                                       "11",
                                                       60,
                                                       20,
                                                       {6, 1, 2},
                                                       0.1,
                                                       0.1,
                                                       -1,
                                                       engine::FrictionState::Moving,
                                                       FigureStyle::Print},
                                           FrictionRow{"all_three_start_moving_from_rest",
                                                       "11",
                                                       30,
                                                       60,
                                                       {2, 3, 5},
                                                       0.2,
                                                       0.3,
                                                       0,
                                                       engine::FrictionState::StartsMoving,
                                                       FigureStyle::Screen},
                                           FrictionRow{"all_three_at_rest_static_needed",
                                                       "11",
                                                       30,
                                                       60,
                                                       {2, 3, 5},
                                                       0.5,
                                                       0.9,
                                                       0,
                                                       engine::FrictionState::AtRest,
                                                       FigureStyle::Screen},
                                           FrictionRow{"table_and_left_at_rest_printed",
                                                       "10",
                                                       20,
                                                       45,
                                                       {1, 4, 0},
                                                       0.3,
                                                       0.4,
                                                       0,
                                                       engine::FrictionState::AtRest,
                                                       FigureStyle::Print},
                                           FrictionRow{"alone_at_the_static_limit",
                                                       "00",
                                                       15,
                                                       45,
                                                       {2, 0, 0},
                                                       0.2,
                                                       0.2679491924311227,
                                                       0,
                                                       engine::FrictionState::AtRest,
                                                       FigureStyle::Screen},
                                           FrictionRow{"two_planes_heavy_small_force_at_rest",
                                                       "01",
                                                       45,
                                                       45,
                                                       {100, 0, 101},
                                                       0.1,
                                                       0.1,
                                                       0,
                                                       engine::FrictionState::AtRest,
                                                       FigureStyle::Print}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(FrictionArrows, AtTheLimitTheArrowIsTheWholeStaticFriction) {
    // μs = tan 20°: the body needs all of μs·N = m·g·sin 20°, drawn 30·sin 20° long.
    FigureInput in = Printed(20, 45, "00", FigureContent::Forces);
    in.style = FigureStyle::Screen;
    // A mass of 2 kg, set by hand without the solver. Friction over weight is sin 20° = 0.342, so
    // the arrow is 10.26 long, inside the range from 8 to 40 and therefore not clamped.
    in.frictionN[0] = 2 * kG * std::sin(20 * kPi / 180);
    in.weightN[0] = 2 * kG;
    const RecordingCanvas c = Draw(in);
    const std::vector<DrawCall> lines = c.LinesIn(kFrictionColour);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NEAR(std::hypot(lines[0].b.x - lines[0].a.x, lines[0].b.y - lines[0].a.y),
                30 * std::sin(20 * kPi / 180), 1e-9);
    // It starts where body 1 touches its plane, just above the slope.
    const DrawCall m1 = c.Of(Kind::Circle).front();
    const FigureLayout l = DesignedFigureLayout();
    const double up = 20 * kPi / 180;
    // The signed distance from the plane's line, taken through its top at (xc, h) with the normal
    // (-sin, cos). Positive means above the slope.
    const double fromSlope =
        (lines[0].a.x - l.xc) * -std::sin(up) + (lines[0].a.y - l.h) * std::cos(up);
    EXPECT_NEAR(fromSlope, 1.2, 1e-9);
    // The contact point lies one radius from the body's centre, so a start further away than that
    // plus a small margin would be elsewhere on the slope.
    EXPECT_LT(std::hypot(lines[0].a.x - m1.a.x, lines[0].a.y - m1.a.y), m1.radius + 1.5);
}

TEST(FrictionArrows, WithoutFrictionTheFigureIsDrawnCallForCallAsBefore) {
    for (const FigureStyle style : {FigureStyle::Screen, FigureStyle::Print}) {
        for (const char* code : {"11", "10", "01", "00"}) {
            SCOPED_TRACE(code);
            FigureInput plain = Printed(30, 60, code, FigureContent::Forces);
            plain.style = style;
            // Friction with every μ = 0: a force of 0 on each body draws nothing.
            FigureInput zero = plain;
            // This sets the weights as well, so the comparison also shows that a weight without
            // friction changes nothing in the drawing.
            AddFriction(zero, {2, 3, 5}, 0, 0);
            // Both canvases are new, as a second drawing on the same canvas can differ from the
            // first in its line width.
            RecordingCanvas a(kFigureScale, kMassColour);
            RecordingCanvas b(kFigureScale, kMassColour);
            RedrawFigure(a, DesignedFigureLayout(), plain);
            RedrawFigure(b, DesignedFigureLayout(), zero);
            // Has to stop the test on a mismatch, because the loop indexes both lists by the size
            // of the first.
            ASSERT_EQ(a.calls.size(), b.calls.size());
            for (std::size_t i = 0; i < a.calls.size(); ++i) {
                EXPECT_EQ(a.calls[i].kind, b.calls[i].kind) << i;
                EXPECT_EQ(a.calls[i].a, b.calls[i].a) << i;
                EXPECT_EQ(a.calls[i].b, b.calls[i].b) << i;
                EXPECT_EQ(a.calls[i].colour, b.calls[i].colour) << i;
                EXPECT_EQ(a.calls[i].text, b.calls[i].text) << i;
            }
        }
    }
}

TEST(FrictionArrows, MoveWithTheBodiesAndAreLeftOutOfTheBodiesOnlyPrint) {
    FigureInput in = Printed(30, 60, "11", FigureContent::Forces);
    in.style = FigureStyle::Screen;
    // Nonzero for each body, so that three arrows are drawn; body 2's negative sign turns its
    // arrow to the left.
    in.frictionN = {1.0, -1.0, 2.0};
    in.weightN = {10, 10, 10};
    const FigureLayout l = DesignedFigureLayout();
    RecordingCanvas rest(kFigureScale, kMassColour);
    RecordingCanvas moved(kFigureScale, kMassColour);
    RedrawFigure(rest, l, in);
    // The travel of 5 must lie inside the room this arrangement has, since bodies stop at the ends
    // of their room and the shift would come out smaller.
    RedrawFigureAtTravel(moved, l, in, 5);
    const std::vector<DrawCall> before = rest.LinesIn(kFrictionColour);
    const std::vector<DrawCall> after = moved.LinesIn(kFrictionColour);
    // Three arrows of three lines each: a shaft and two head strokes.
    ASSERT_EQ(before.size(), 9u);
    ASSERT_EQ(after.size(), 9u);
    // Body 2's arrow slides 5 to the right with it.
    EXPECT_NEAR(after[3].a.x - before[3].a.x, 5, 1e-9);
    // The table is level, so the height stays. Index 3 is body 2's shaft, after the three lines of
    // body 1.
    EXPECT_NEAR(after[3].a.y, before[3].a.y, 1e-9);

    // The frictions are still set here; it is the content that keeps their arrows out.
    in.style = FigureStyle::Print;
    in.content = FigureContent::Bodies;
    EXPECT_TRUE(Draw(in).LinesIn(kFrictionColour).empty());
}

// WCAG contrast ratio of two sRGB colours.
double Contrast(Rgb a, Rgb b) {
    // Relative luminance: each channel is first turned from its sRGB value into linear light, then
    // weighted by how bright the eye sees it.
    const auto lum = [](Rgb c) {
        const auto lin = [](std::uint8_t v) {
            const double s = v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
    };
    const double la = lum(a);
    const double lb = lum(b);
    // Taking the larger luminance on top makes the order of the colours irrelevant. Equal colours
    // give 1, black on white 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(FrictionArrows, ColourStandsOutOnEveryGroundItIsDrawnOver) {
    // The box's own ground, white (the high-contrast look's and the print's), the planes,
    // the table and the bodies.
    for (const Rgb under : {kFigureBackground, Rgb{255, 255, 255}, kLeftPlaneColour,
                            kRightPlaneColour, kTableColour, kGroundColour}) {
        // WCAG asks for at least 3 to 1 for graphical objects.
        EXPECT_GE(Contrast(kFrictionColour, under), 3.0)
            << int(under.r) << "," << int(under.g) << "," << int(under.b);
    }
    // The tests pick arrows out by colour through LinesIn, so a shared colour would mix friction
    // with other arrows or with the string.
    for (const Rgb other : {kTensionColour, kSlopeComponentColour, kWeightColour, kStringColour}) {
        EXPECT_FALSE(other == kFrictionColour);
    }
}

}  // namespace
}  // namespace kavo::figure
