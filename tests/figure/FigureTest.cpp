/*
 * Draws the inclined-plane figure into a canvas that records each call, then checks the recorded
 * shapes, colours, widths and labels against the designed layout. The usual path is a set of
 * angles and plane flags, one redraw on a fresh canvas, and a search of the recorded calls by kind
 * and colour. Most expected positions are fixed numbers in drawing units, so a changed layout
 * shows up here as a failed number. The last tests call the arrow and print helpers directly,
 * because labels are placed from wherever the last arrow stroke ended.
 */
#include "kavo/figure/Figure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "kavo/figure/RecordingCanvas.h"

namespace kavo::figure {
namespace {

using Kind = DrawCall::Kind;

// Absolute tolerance in drawing units. Expected values are written to two decimals, so rounding
// alone can put them off by 0.005. Checks on values computed in the test itself use 1e-9 or exact
// equality instead.
constexpr double kTol = 0.01;

// The case code is built from the same two flags, horizontal plane first, so the three fields
// cannot disagree: table without right plane gives "10".
FigureInput Input(double alpha, double beta, bool table, bool right) {
    FigureInput in;
    in.alphaDeg = alpha;
    in.betaDeg = beta;
    in.horizontalPlaneUsed = table;
    in.rightPlaneUsed = right;
    in.caseCode = std::string(table ? "1" : "0") + (right ? "1" : "0");
    return in;
}

// A canvas as the figure box starts: 1 wide, the box's fill colour, the figure's system.
RecordingCanvas FigureBox() {
    return RecordingCanvas(kFigureScale, kMassColour);
}

RecordingCanvas Drawn(const FigureInput& in) {
    RecordingCanvas canvas = FigureBox();
    RedrawFigure(canvas, DesignedFigureLayout(), in);
    return canvas;
}

// Pulleys and masses are both circles, so the fill colour tells them apart. Drawing order is kept,
// and the pulley test relies on it to pair circles with layout entries.
std::vector<DrawCall> Circles(const RecordingCanvas& c, Rgb fill) {
    std::vector<DrawCall> out;
    for (const DrawCall& call : c.Of(Kind::Circle)) {
        if (call.fill == fill) {
            out.push_back(call);
        }
    }
    return out;
}

// The circle drawn for mass 1 or 3 (left or right of the table's middle).
DrawCall MassCircle(const RecordingCanvas& c, bool left) {
    for (const DrawCall& call : Circles(c, kMassColour)) {
        if ((call.a.x < 114.2) == left) {
            return call;
        }
    }
    // The ASSERT macros need a function returning void, so this records a non-fatal failure and
    // hands back a default call; the calling test keeps running.
    ADD_FAILURE() << "no mass circle";
    return {};
}

// Looks at both ends because a stroke may run in either direction. An empty list gives infinity,
// which fails a comparison with a finite number instead of passing unnoticed.
double MinX(const std::vector<DrawCall>& lines) {
    double x = std::numeric_limits<double>::infinity();
    for (const DrawCall& l : lines) {
        x = std::min({x, l.a.x, l.b.x});
    }
    return x;
}

TEST(FigureLayout, DesignedValuesInDrawingUnits) {
    const FigureLayout l = DesignedFigureLayout();
    EXPECT_NEAR(l.x0, 64.07, kTol);
    EXPECT_NEAR(l.xc, 114.20, kTol);
    EXPECT_NEAR(l.ls, 36.48, kTol);
    EXPECT_NEAR(l.a1WithTable.x, 56.53, kTol);
    EXPECT_NEAR(l.a1WithoutTable.x, 106.53, kTol);
    EXPECT_NEAR(l.a3WithTable.x, 171.11, kTol);
    EXPECT_NEAR(l.a3WithoutTable.x, 121.11, kTol);
    EXPECT_NEAR(l.a1WithTable.y, 68.64, kTol);
    EXPECT_NEAR(l.s2From.x, 64.07, kTol);
    EXPECT_NEAR(l.s2From.y, 67.89, kTol);
    EXPECT_NEAR(l.s2ToRight, 164.07, kTol);
    EXPECT_NEAR(l.r, 9.42, kTol);
    EXPECT_NEAR(l.b2Left, 104.77, kTol);
    EXPECT_NEAR(l.b2Top, 76.19, kTol);
    EXPECT_NEAR(l.b2Width, 20.35, kTol);

    // One row per pulley from left to right. The columns are centre x and y, radius, then the
    // support line's start x and y and its end x and y.
    const double pulleys[3][7] = {{59.55, 66.39, 6.03, 63.82, 60.39, 58.79, 66.38},
                                  {114.95, 70.54, 7.16, 114.22, 68.99, 114.22, 59.99},
                                  {168.09, 66.39, 6.03, 163.57, 60.39, 168.59, 66.38}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const PulleyLayout& p = l.pulleys[static_cast<std::size_t>(i)];
        EXPECT_NEAR(p.centre.x, pulleys[i][0], kTol);
        EXPECT_NEAR(p.centre.y, pulleys[i][1], kTol);
        EXPECT_NEAR(p.radius, pulleys[i][2], kTol);
        EXPECT_NEAR(p.supportFrom.x, pulleys[i][3], kTol);
        EXPECT_NEAR(p.supportFrom.y, pulleys[i][4], kTol);
        EXPECT_NEAR(p.supportTo.x, pulleys[i][5], kTol);
        EXPECT_NEAR(p.supportTo.y, pulleys[i][6], kTol);
    }

    EXPECT_NEAR(kFigureScale.width, 227.64, kTol);
    // The height is negative because y grows upwards in drawing units, while pixel rows count
    // downwards.
    EXPECT_NEAR(kFigureScale.height, -144.15, kTol);
}

TEST(FigureLayout, GroundBandLiesOverTheBottomOfTheBox) {
    const FigureLayout l = DesignedFigureLayout();
    EXPECT_NEAR(l.groundBand.left, -0.75, kTol);
    EXPECT_NEAR(l.groundBand.top, -0.04, kTol);
    // 27 pixels of the 191-pixel height are 27 * 144.15 / 191 = 20.377 units.
    EXPECT_NEAR(l.groundBand.height, 20.377, 1e-9);
    // In pixels of the 302 x 191 client area: the design's -15, 2505, 4575 twips.
    const PixelRect px = FigureRectToPixels(l.groundBand);
    // At 15 twips to the pixel, -15, 2505 and 4575 twips give -1, 167 and 305. The band
    // deliberately overlaps the box: it runs from -1 to 304 across 302 pixels, and down to 194 of
    // 191.
    EXPECT_NEAR(px.left, -1, 1e-9);
    EXPECT_NEAR(px.top, 167, 1e-9);
    EXPECT_NEAR(px.width, 305, 1e-9);
    EXPECT_NEAR(px.height, 27.0, 0.01);
}

struct CaseRow {
    const char* name;
    bool table;
    bool right;
    // Indexes into the layout's pulleys: 0 left, 1 middle, 2 right.
    std::vector<int> pulleys;        // drawn, in order
    // Whole vectors are compared, so a label drawn twice must be listed twice. The order is that
    // of std::string, with capitals before small letters, and "F1" before "F1x".
    std::vector<std::string> texts;  // all labels, sorted
};

// GoogleTest finds this through the argument's namespace and prints the row's name in failure
// messages instead of its raw bytes.
void PrintTo(const CaseRow& row, std::ostream* os) {
    *os << row.name;
}

class FigureCases : public ::testing::TestWithParam<CaseRow> {};

TEST_P(FigureCases, DrawsItsPulleysAndLabels) {
    const CaseRow& row = GetParam();
    const RecordingCanvas c = Drawn(Input(45, 45, row.table, row.right));
    const FigureLayout l = DesignedFigureLayout();

    const std::vector<DrawCall> pulleys = Circles(c, kPulleyFill);
    // Must stop the test on a mismatch, since the loop below uses the same index for both lists.
    ASSERT_EQ(pulleys.size(), row.pulleys.size());
    for (std::size_t i = 0; i < pulleys.size(); ++i) {
        const PulleyLayout& p = l.pulleys[static_cast<std::size_t>(row.pulleys[i])];
        // Exact equality is intended: the layout's values should reach the canvas without any
        // arithmetic on them.
        EXPECT_EQ(pulleys[i].a, p.centre);
        EXPECT_EQ(pulleys[i].radius, p.radius);
        EXPECT_EQ(pulleys[i].colour, kPulleyOutline);
        EXPECT_EQ(pulleys[i].width, 1);
    }
    EXPECT_EQ(c.LinesIn(kPulleySupport).size(), row.pulleys.size());

    std::vector<std::string> texts = c.Texts();
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, row.texts);

    // The table counts as drawn whether it appears as lines or as a filled box, so the check does
    // not depend on which shape is used.
    const bool tableDrawn = !c.LinesIn(kTableColour).empty() ||
                            std::any_of(c.calls.begin(), c.calls.end(), [](const DrawCall& d) {
                                return d.kind == Kind::Box && d.fill == kTableColour;
                            });
    EXPECT_EQ(tableDrawn, row.table);
    EXPECT_EQ(c.LinesIn(kRightPlaneColour).empty(), !row.right);
    EXPECT_EQ(c.nonFiniteCalls, 0);
}

// The four rows are all combinations of the two flags. Each row's name becomes part of the test
// name, so it must be unique and hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    AllPlaneChoices, FigureCases,
    ::testing::Values(CaseRow{"all_three_planes",
                              true,
                              true,
                              {0, 2},
                              {"F1", "F1x", "F2", "F3", "F3x", "T1", "T1", "T2", "T2", "m1", "m2",
                               "m3"}},
                      CaseRow{"left_and_horizontal_planes",
                              true,
                              false,
                              {0},
                              {"F1", "F1x", "F2", "T1", "T1", "m1", "m2"}},
                      CaseRow{"left_and_right_planes_mass_3_tied_to_mass_1",
                              false,
                              true,
                              {1},
                              {"F1", "F1x", "F3", "F3x", "T1", "T1", "m1", "m3"}},
                      CaseRow{"left_plane_only_no_string", false, false, {}, {"F1", "F1x", "m1"}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Figure, BothAnglesAt45PlaceMassOneAndTheRightPlane) {
    const RecordingCanvas c = Drawn(Input(45, 45, true, true));
    const DrawCall m1 = MassCircle(c, true);
    // The mass hangs 36.48 along the slope from its string's upper end at (56.53, 68.64). At 45
    // degrees that is 25.79 each way, giving 30.74 and 42.85. Mass 3 mirrors this, adding 25.79 to
    // x.
    EXPECT_NEAR(m1.a.x, 30.74, kTol);
    EXPECT_NEAR(m1.a.y, 42.85, kTol);
    EXPECT_NEAR(m1.radius, 9.42, kTol);
    EXPECT_EQ(m1.colour, kMassColour);
    EXPECT_EQ(m1.fill, kMassColour);

    const DrawCall m3 = MassCircle(c, false);
    EXPECT_NEAR(m3.a.x, 171.11 + 25.79, kTol);
    EXPECT_NEAR(m3.a.y, 42.85, kTol);

    EXPECT_NEAR(MinX(c.LinesIn(kRightPlaneColour)), 163.07, kTol);
    // The foot of the left plane lies 60 / tan(45) = 60 units left of its upright edge at 64.07,
    // hence 4.07.
    EXPECT_NEAR(MinX(c.LinesIn(kLeftPlaneColour)), 4.07, kTol);
    // The label of mass 1 sits above and left of its centre.
    const auto label = c.FindText("m1");
    ASSERT_TRUE(label);
    EXPECT_NEAR(label->a.x, m1.a.x - 4, 1e-9);
    EXPECT_NEAR(label->a.y, m1.a.y + 8, 1e-9);
}

// A recording canvas that also takes the triangle fast path and keeps its corners.
class TriangleCanvas final : public Canvas {
  public:
    struct Triangle {
        Point a, b, c;
        Rgb colour;
    };
    // Starts with the same scale and fill colour as FigureBox, so both kinds of canvas enter the
    // redraw in the same state.
    RecordingCanvas rec{kFigureScale, kMassColour};
    std::vector<Triangle> triangles;

    void SetScale(const UserScale& scale) override { rec.SetScale(scale); }
    UserScale Scale() const override { return rec.Scale(); }
    // Dropping the triangles together with the recorded calls leaves just those of the latest
    // drawing, which matches what SinceClear gives for the rest.
    void Clear() override {
        triangles.clear();
        rec.Clear();
    }
    Point CurrentPosition() const override { return rec.CurrentPosition(); }
    void MoveTo(Point position) override { rec.MoveTo(position); }
    void LineTo(Point to, Rgb colour) override { rec.LineTo(to, colour); }
    void FilledBox(Point a, Point b, Rgb fill, Rgb outline) override {
        rec.FilledBox(a, b, fill, outline);
    }
    void FilledCircle(Point c, double r, Rgb fill, Rgb outline) override {
        rec.FilledCircle(c, r, fill, outline);
    }
    // Returning true reports the plane as filled, so no hatch should follow. The call is kept out
    // of rec, which lets rec's calls be compared one to one with a hatched drawing.
    bool FilledTriangle(Point a, Point b, Point c, Rgb colour) override {
        triangles.push_back({a, b, c, colour});
        return true;
    }
    void Text(std::string_view utf8) override { rec.Text(utf8); }
    void SetLineWidth(int pixels) override { rec.SetLineWidth(pixels); }
    int LineWidth() const override { return rec.LineWidth(); }
    void SetFillColour(Rgb colour) override { rec.SetFillColour(colour); }
    Rgb FillColour() const override { return rec.FillColour(); }
};

void ExpectPoint(Point actual, Point expected) {
    EXPECT_NEAR(actual.x, expected.x, kTol);
    EXPECT_NEAR(actual.y, expected.y, kTol);
}

TEST(Figure, ACanvasThatFillsTrianglesGetsThePlanesAndTheSameRest) {
    for (const FigureInput& in : {Input(45, 45, true, true), Input(30, 60, false, true)}) {
        TriangleCanvas fast;
        RedrawFigure(fast, DesignedFigureLayout(), in);
        const RecordingCanvas hatched = Drawn(in);
        ASSERT_EQ(fast.triangles.size(), 2u);
        // With the table the upright edges stand at its two sides; without it both stand over its
        // middle.
        const double xl = in.horizontalPlaneUsed ? 64.07 : 114.20;
        const double xr = in.horizontalPlaneUsed ? 163.07 : 114.20;
        const auto& left = fast.triangles[0];
        // Corners come as foot, base of the upright edge, then its top at height 60. For 30
        // degrees without the table the foot is at 114.20 - 103.92 = 10.28.
        ExpectPoint(left.a, {xl - 60 / std::tan(in.alphaDeg * 3.14159265358979 / 180), 0});
        ExpectPoint(left.b, {xl, 0});
        ExpectPoint(left.c, {xl, 60});
        EXPECT_EQ(left.colour, kLeftPlaneColour);
        const auto& right = fast.triangles[1];
        ExpectPoint(right.a, {xr + 60 / std::tan(in.betaDeg * 3.14159265358979 / 180), 0});
        ExpectPoint(right.b, {xr, 0});
        ExpectPoint(right.c, {xr, 60});
        EXPECT_EQ(right.colour, kRightPlaneColour);

        // No hatch, and every other call exactly as on a canvas without the fast path.
        std::vector<DrawCall> rest;
        for (const DrawCall& call : hatched.SinceClear()) {
            const bool plane = call.kind == Kind::Line && (call.colour == kLeftPlaneColour ||
                                                           call.colour == kRightPlaneColour);
            if (!plane) {
                rest.push_back(call);
            }
        }
        const std::vector<DrawCall> fastCalls = fast.rec.SinceClear();
        ASSERT_EQ(fastCalls.size(), rest.size());
        for (std::size_t i = 0; i < rest.size(); ++i) {
            EXPECT_EQ(fastCalls[i].kind, rest[i].kind) << i;
            EXPECT_EQ(fastCalls[i].a, rest[i].a) << i;
            EXPECT_EQ(fastCalls[i].b, rest[i].b) << i;
            EXPECT_EQ(fastCalls[i].width, rest[i].width) << i;
            EXPECT_EQ(fastCalls[i].text, rest[i].text) << i;
        }
    }
}

TEST(Figure, WithoutTheTableBothPlanesMeetOverItsMiddle) {
    const RecordingCanvas c = Drawn(Input(45, 45, false, true));
    const FigureLayout l = DesignedFigureLayout();
    for (Rgb plane : {kLeftPlaneColour, kRightPlaneColour}) {
        for (const DrawCall& stroke : c.LinesIn(plane)) {
            // Hatch strokes finish on the upright edge, so their second point has the edge's x and
            // a height of at most 60.
            EXPECT_NEAR(stroke.b.x, l.xc, 1e-9);
            EXPECT_LE(stroke.b.y, 60 + 1e-9);
        }
    }
    std::vector<DrawCall> strings = c.LinesIn(kStringColour);
    ASSERT_EQ(strings.size(), 2u);
    // Without the table the strings' upper ends move 50 units inwards: 56.53 becomes 106.53, and
    // 171.11 becomes 121.11.
    EXPECT_NEAR(strings[0].b.x, 106.53, kTol);
    EXPECT_NEAR(strings[0].b.y, 68.64, kTol);
    EXPECT_NEAR(strings[1].b.x, 121.11, kTol);
    EXPECT_NEAR(strings[1].b.y, 68.64, kTol);
}

TEST(Figure, HorizontalStringEndsAtTheMiddleWithoutTheRightPlane) {
    const RecordingCanvas c = Drawn(Input(45, 45, true, false));
    const std::vector<DrawCall> strings = c.LinesIn(kStringColour);
    ASSERT_EQ(strings.size(), 2u);  // string 1, then S2
    EXPECT_NEAR(strings[1].a.x, 64.07, kTol);
    EXPECT_NEAR(strings[1].a.y, 67.89, kTol);
    // With no right plane there is no right pulley to reach, so S2 stops at the table's middle
    // instead of running on to 164.07.
    EXPECT_NEAR(strings[1].b.x, 114.20, kTol);
    EXPECT_NEAR(strings[1].b.y, 67.89, kTol);
}

TEST(Figure, LeftPlaneAt90HasNoFillNoSlopeArrowAndHangs) {
    const RecordingCanvas c = Drawn(Input(90, 45, true, true));
    EXPECT_TRUE(c.LinesIn(kLeftPlaneColour).empty());
    EXPECT_FALSE(c.FindText("F1x"));
    EXPECT_TRUE(c.FindText("F3x"));
    const DrawCall m1 = MassCircle(c, true);
    EXPECT_NEAR(m1.a.x, 56.53, kTol);
    // At 90 degrees the string has no sideways part, so the mass is straight below the string's
    // end by the full 36.48.
    EXPECT_NEAR(m1.a.y, 68.64 - 36.48, kTol);
}

TEST(Figure, RightPlaneAt90HangsAndTheHorizontalStringStillReachesItsPulley) {
    const RecordingCanvas c = Drawn(Input(45, 90, true, true));
    EXPECT_TRUE(c.LinesIn(kRightPlaneColour).empty());
    EXPECT_FALSE(c.FindText("F3x"));
    // An arrow is three lines, a shaft and two head strokes, so three lines mean one arrow.
    EXPECT_EQ(c.LinesIn(kSlopeComponentColour).size(), 3u);  // F1x only
    const DrawCall m3 = MassCircle(c, false);
    EXPECT_NEAR(m3.a.x, 171.11, kTol);
    EXPECT_NEAR(m3.a.y, 68.64 - 36.48, kTol);
    const std::vector<DrawCall> strings = c.LinesIn(kStringColour);
    ASSERT_EQ(strings.size(), 3u);
    // Strings are drawn in the order left, horizontal, right, so index 1 is S2.
    EXPECT_NEAR(strings[1].b.x, 164.07, kTol);
}

TEST(Figure, FirstDrawingFillsOneWideAndLaterOnesTwoWide) {
    // Both drawings must share this canvas: the first one leaves the line width at 2, and the
    // second starts from that.
    RecordingCanvas c = FigureBox();
    const FigureLayout l = DesignedFigureLayout();
    // Reads the canvas by reference, so it has to be called after each redraw. The second check
    // also needs LinesIn to leave out strokes from before the clear, or the first drawing's 1-wide
    // lines would fail it.
    auto widthsOfStepsTwoToFive = [&] {
        std::vector<int> widths;
        for (const DrawCall& d : c.SinceClear()) {
            if (d.kind == Kind::Box && d.fill == kGroundColour) {
                widths.push_back(d.width);
            }
        }
        for (const DrawCall& d : c.LinesIn(kLeftPlaneColour)) {
            widths.push_back(d.width);
        }
        for (const DrawCall& d : c.LinesIn(kRightPlaneColour)) {
            widths.push_back(d.width);
        }
        return widths;
    };

    RedrawFigure(c, l, Input(45, 45, true, true));
    std::vector<int> first = widthsOfStepsTwoToFive();
    // all_of is true for an empty list, so this makes sure there are strokes to judge.
    ASSERT_GT(first.size(), 100u);
    EXPECT_TRUE(std::all_of(first.begin(), first.end(), [](int w) { return w == 1; }));
    EXPECT_EQ(c.LineWidth(), 2);
    EXPECT_EQ(c.FillColour(), kMassColour);  // the pulleys' grey was only borrowed

    RedrawFigure(c, l, Input(30, 60, true, true));
    std::vector<int> second = widthsOfStepsTwoToFive();
    EXPECT_TRUE(std::all_of(second.begin(), second.end(), [](int w) { return w == 2; }));
    for (const DrawCall& d : c.LinesIn(kWeightColour)) {
        EXPECT_EQ(d.width, 2);
    }
    for (const DrawCall& d : c.LinesIn(kStringColour)) {
        EXPECT_EQ(d.width, 2);
    }
}

TEST(Figure, AnglesOutsideTheRangeStayDrawable) {
    // Zero makes 60 / tan(angle) infinite, and 1e-300 makes it finite but enormous. The limit on
    // calls catches a hatch loop that would step across such a width.
    for (double angle : {0.0, -30.0, 1e-300, 400.0, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(angle);
        const RecordingCanvas c = Drawn(Input(angle, angle, true, true));
        EXPECT_EQ(c.nonFiniteCalls, 0);
        EXPECT_LT(c.calls.size(), 5000u);
    }
}

TEST(DrawingPrimitives, ArrowHeadIsAFifthOfTheArrowAndEndsTheCurrentPosition) {
    struct Row {
        const char* name;
        Point from, to;
    };
    // The vertical rows have a zero x difference, where a plain dy / dx slope would divide by
    // zero.
    for (const Row& row :
         {Row{"rightwards", {0, 0}, {10, 0}}, Row{"leftwards", {10, 5}, {0, 5}},
          Row{"straight up", {3, 0}, {3, 20}}, Row{"straight down", {3, 20}, {3, 0}},
          Row{"diagonal", {1, 1}, {4, 5}}}) {
        SCOPED_TRACE(row.name);
        RecordingCanvas c;
        DrawArrow(c, row.from.x, row.from.y, row.to.x, row.to.y, kTensionColour);
        const std::vector<DrawCall> lines = c.Of(Kind::Line);
        ASSERT_EQ(lines.size(), 3u);
        const double length = std::hypot(row.to.x - row.from.x, row.to.y - row.from.y);
        const double ux = (row.to.x - row.from.x) / length;
        const double uy = (row.to.y - row.from.y) / length;
        for (int i = 1; i <= 2; ++i) {
            const DrawCall& stroke = lines[static_cast<std::size_t>(i)];
            EXPECT_EQ(stroke.a, row.to);
            const double hx = stroke.b.x - stroke.a.x;
            const double hy = stroke.b.y - stroke.a.y;
            // For the diagonal row, (1, 1) to (4, 5), the arrow is 5 long and each head stroke 1.
            EXPECT_NEAR(std::hypot(hx, hy), length / 5, 1e-9);
            // Each stroke points back along the arrow, 0.4 rad off its line.
            EXPECT_NEAR((hx * -ux + hy * -uy) / (length / 5), std::cos(0.4), 1e-9);
        }
        EXPECT_EQ(c.CurrentPosition(), lines[2].b);
    }
}

TEST(DrawingPrimitives, VerticalArrowHeadPointsBackForEitherSign) {
    for (double length : {-30.0, 30.0}) {
        SCOPED_TRACE(length);
        RecordingCanvas c(kFigureScale);
        DrawThickVerticalArrow(c, 50, 40, length, 2, kWeightColour);
        const std::vector<DrawCall> lines = c.Of(Kind::Line);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0].b, (Point{50, 40 + length}));
        for (const DrawCall& l : lines) {
            EXPECT_EQ(l.width, 2);
        }
        // Carries the sign of the length. For -30 the tip is at 10 and hy is about -2.82, so the
        // head ends at 12.82, back towards the start; for 30 it ends at 67.18.
        const double hy = length / 10 * std::cos(0.35);
        EXPECT_NEAR(lines[1].b.y, 40 + length - hy, 1e-9);
        // Drawing units are wider than high: the head's x spread is scaled by the ratio.
        EXPECT_NEAR(std::fabs(lines[1].b.x - 50), std::fabs(length / 10 * std::sin(0.35)) * 1.579,
                    0.001);
        EXPECT_NEAR(lines[1].b.x - 50, -(lines[2].b.x - 50), 1e-12);
        // The arrow was drawn 2 wide, and the canvas must get its earlier width back.
        EXPECT_EQ(c.LineWidth(), 1);
        EXPECT_EQ(c.CurrentPosition(), lines[2].b);
    }
}

TEST(DrawingPrimitives, PrintOffsetStartsFromTheEndOfTheLastStroke) {
    RecordingCanvas c(kFigureScale);
    DrawArrowPolar(c, 10, 10, 25, 0, kTensionColour);
    // Read before printing, so the expected place holds even if printing moves the current
    // position. In drawing code the label must directly follow its arrow, as another stroke in
    // between would shift it.
    const Point end = c.CurrentPosition();
    PrintOffset(c, -10, 10, "T1");
    const auto text = c.FindText("T1");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->a, (Point{end.x - 10, end.y + 10}));
    PrintAt(c, 3, 4, "m1");
    EXPECT_EQ(c.FindText("m1")->a, (Point{3, 4}));
}

}  // namespace
}  // namespace kavo::figure
