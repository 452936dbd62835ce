/*
 * Draws the velocity and displacement graphs of a motion without friction on a recording canvas,
 * then reads back the lines, labels and scale they leave. A graph call takes start speed,
 * acceleration and time, fits the caller's GraphScale to the motion, gives the canvas the same
 * scale and draws grid, axes, curve and labels. Curve lines are found by colour; the first is a
 * line of zero length at t = 0, so n whole seconds give n + 1 lines, up to 2000 s. Further tests
 * use zero, negative, huge and non-finite inputs, and the last two draw the grid on its own.
 */
#include "kavo/figure/MotionGraphs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "kavo/figure/RecordingCanvas.h"

namespace kavo::figure {
namespace {

using Kind = DrawCall::Kind;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A graph box as the window keeps it: its canvas and its own system.
struct GraphBox {
    RecordingCanvas canvas{kDesignedGraphScale};
    // Starts equal to the canvas's own scale. The graph functions rewrite it in place, so after a
    // call it holds the fitted system.
    GraphScale scale = kDesignedGraphScale;

    // Takes the end point of each line, not its start. As the first line is a single point at t =
    // 0, entry i is the curve's point at second i.
    std::vector<double> CurveXs(Rgb colour) const {
        std::vector<double> xs;
        for (const DrawCall& l : canvas.LinesIn(colour)) {
            xs.push_back(l.b.x);
        }
        return xs;
    }
};

TEST(MotionGraphs, HalfSecondsAreNotPlottedAndTheTimeLabelRounds) {
    for (bool velocity : {true, false}) {
        SCOPED_TRACE(velocity ? "velocity" : "displacement");
        GraphBox box;
        if (velocity) {
            VelocityGraph(box.canvas, box.scale, 1, 2, 12.5);
        } else {
            DisplacementGraph(box.canvas, box.scale, 1, 2, 12.5);
        }
        const std::vector<double> xs =
            box.CurveXs(velocity ? kVelocityCurveColour : kDisplacementCurveColour);
        // Whole seconds 0 to 12 make 13 points; the curve stops at 12 although the motion lasts
        // 12.5 s.
        ASSERT_EQ(xs.size(), 13u);
        for (std::size_t i = 0; i < xs.size(); ++i) {
            EXPECT_EQ(xs[i], static_cast<double>(i));
        }
        // The label rounds 12.5 up to 13 but stands at 0.95 * 12.5 = 11.875, placed by the
        // unrounded time. The width is 1.2 * 12.5 = 15, with a part of it left of zero.
        const auto label = box.canvas.FindText("13");
        ASSERT_TRUE(label);
        EXPECT_DOUBLE_EQ(label->a.x, 11.875);
        EXPECT_EQ(label->a.y, 0);
        EXPECT_DOUBLE_EQ(box.scale.width, 15);
        EXPECT_DOUBLE_EQ(box.scale.left, -15.0 / 11);
    }
}

TEST(MotionGraphs, VelocityGraphFitsTheLargestSpeed) {
    GraphBox box;
    VelocityGraph(box.canvas, box.scale, 10, -2, 8);
    // vmax = |-16| + 10 = 26: the axis reaches 10 % beyond it each way.
    EXPECT_DOUBLE_EQ(box.scale.top, 26 * 1.1);
    // The height is negative because y grows upwards from the bottom edge: the box runs from +28.6
    // down to -28.6.
    EXPECT_DOUBLE_EQ(box.scale.height, -2 * 26 * 1.1);
    // Canvas and caller must agree on the scale, or later drawing into the same box would land in
    // another system.
    EXPECT_EQ(box.canvas.Scale(), box.scale);
    const std::vector<DrawCall> curve = box.canvas.LinesIn(kVelocityCurveColour);
    ASSERT_EQ(curve.size(), 9u);
    EXPECT_EQ(curve.front().a, (Point{0, 10}));
    EXPECT_EQ(curve.back().b, (Point{8, -6}));
    // The value label of a negative end value moves up by a fifth of vmax.
    const auto label = box.canvas.FindText("-6");
    ASSERT_TRUE(label);
    // -6 + 5.2 puts the label at -0.8, just under the time axis.
    EXPECT_DOUBLE_EQ(label->a.y, -6 + 26.0 / 5);
}

TEST(MotionGraphs, DisplacementGraphMakesRoomForTheTurningPoint) {
    GraphBox box;
    DisplacementGraph(box.canvas, box.scale, 10, -2, 8);
    // The body turns at t = 5 after 25 m, more than the 16 m where it ends.
    EXPECT_DOUBLE_EQ(box.scale.top, 27.5);
    EXPECT_DOUBLE_EQ(box.scale.height, -55);
    EXPECT_TRUE(box.canvas.FindText("16"));
    // 10 * 8 - 2 * 64 / 2 = 16 m at the end. The turning point sets only the range; the curve
    // still ends at 16.
    EXPECT_EQ(box.canvas.LinesIn(kDisplacementCurveColour).back().b, (Point{8, 16}));
}

TEST(MotionGraphs, NoMotionKeepsTheVelocityRangeAndPutsTheTimeAxisOnTop) {
    GraphBox velocity;
    GraphBox displacement;
    VelocityGraph(velocity.canvas, velocity.scale, 0, 0, 5);
    DisplacementGraph(displacement.canvas, displacement.scale, 0, 0, 5);
    for (const GraphBox* box : {&velocity, &displacement}) {
        EXPECT_DOUBLE_EQ(box->scale.width, 6);
        EXPECT_DOUBLE_EQ(box->scale.left, -6.0 / 11);
        EXPECT_EQ(box->scale.height, -80);
    }
    // With nothing to fit, both graphs keep the height of -80. Velocity also keeps its top of 40,
    // while displacement sets its top to 1.1 * 0 = 0, so its box runs from 0 down to -80.
    EXPECT_EQ(velocity.scale.top, 40);
    EXPECT_EQ(displacement.scale.top, 0);
    EXPECT_EQ(velocity.canvas.nonFiniteCalls, 0);
    EXPECT_EQ(displacement.canvas.nonFiniteCalls, 0);
}

TEST(MotionGraphs, TimeZeroKeepsTheSystemAndDrawsOnePoint) {
    GraphBox box;
    // A scale unlike the designed one, so the check below can tell a kept system from one reset to
    // the default.
    box.scale = {-2, 30, 22, -60};
    VelocityGraph(box.canvas, box.scale, 4, 3, 0);
    EXPECT_EQ(box.scale, (GraphScale{-2, 30, 22, -60}));
    const std::vector<DrawCall> curve = box.canvas.LinesIn(kVelocityCurveColour);
    ASSERT_EQ(curve.size(), 1u);
    EXPECT_EQ(curve[0].a, (Point{0, 4}));
    EXPECT_EQ(curve[0].b, (Point{0, 4}));
    ASSERT_TRUE(box.canvas.FindText("0"));
    // This is the time label, at 0.95 * 0. The value label 4 is not negative, so it stays at its
    // own height.
    EXPECT_EQ(box.canvas.FindText("0")->a, (Point{0, 0}));
    EXPECT_EQ(box.canvas.FindText("4")->a, (Point{0, 4}));
    // Grid and axes come first, on a cleared box.
    EXPECT_EQ(box.canvas.calls.front().kind, Kind::Clear);
    EXPECT_FALSE(box.canvas.LinesIn(kAxisColour).empty());
}

TEST(MotionGraphs, NegativeTimeDrawsNoCurveButTheLabels) {
    GraphBox velocity;
    GraphBox displacement;
    VelocityGraph(velocity.canvas, velocity.scale, 2, 1, -3);
    DisplacementGraph(displacement.canvas, displacement.scale, 2, 1, -3);
    // No whole second lies between 0 and -3, so there is no point to plot, and the value label
    // shows 0 instead of 2 - 3 = -1.
    EXPECT_TRUE(velocity.canvas.LinesIn(kVelocityCurveColour).empty());
    EXPECT_TRUE(displacement.canvas.LinesIn(kDisplacementCurveColour).empty());
    EXPECT_EQ(velocity.scale, kDesignedGraphScale);
    EXPECT_EQ(displacement.scale, kDesignedGraphScale);
    // Time label at 0.95 t, value label 0 lifted by vmax / 5 (vmax = |-3| + 2).
    ASSERT_TRUE(velocity.canvas.FindText("-3"));
    EXPECT_DOUBLE_EQ(velocity.canvas.FindText("-3")->a.x, 0.95 * -3);
    ASSERT_TRUE(velocity.canvas.FindText("0"));
    EXPECT_DOUBLE_EQ(velocity.canvas.FindText("0")->a.y, 1);
    EXPECT_TRUE(displacement.canvas.FindText("0"));
}

TEST(MotionGraphs, HugeTimesPlotABoundedCurveEndingAtTheLastWholeSecond) {
    for (double t : {2000.0, 2000.5, 2001.0, 123456.7, 1e9, 1e15, 1e300}) {
        SCOPED_TRACE(t);
        GraphBox velocity;
        GraphBox displacement;
        VelocityGraph(velocity.canvas, velocity.scale, 1, 0.5, t);
        DisplacementGraph(displacement.canvas, displacement.scale, 1, 0.5, t);
        const std::vector<DrawCall> v = velocity.canvas.LinesIn(kVelocityCurveColour);
        ASSERT_FALSE(v.empty());
        // The number of segments is capped however long the motion is; the 2 extra lines leave
        // room for the zero-length first line.
        EXPECT_LE(v.size(), static_cast<std::size_t>(kMaxCurveSegments) + 2);
        EXPECT_EQ(v.back().b.x, std::floor(t));
        for (std::size_t i = 1; i < v.size(); ++i) {
            EXPECT_GT(v[i].b.x, v[i].a.x);
            EXPECT_EQ(v[i].b.x, std::floor(v[i].b.x));
        }
        EXPECT_LE(displacement.canvas.LinesIn(kDisplacementCurveColour).size(),
                  static_cast<std::size_t>(kMaxCurveSegments) + 2);
        for (const GraphBox* box : {&velocity, &displacement}) {
            EXPECT_LT(box->canvas.LinesIn(kGridColour).size(),
                      static_cast<std::size_t>(4 * kMaxGridLines));
            EXPECT_EQ(box->canvas.nonFiniteCalls, 0);
        }
    }
    // Up to 2000 s every whole second is plotted.
    GraphBox box;
    VelocityGraph(box.canvas, box.scale, 1, 1, 2000.5);
    // Seconds 0 to 2000 give 2001 lines, so thinning out may not begin before this length.
    EXPECT_EQ(box.canvas.LinesIn(kVelocityCurveColour).size(), 2001u);
}

TEST(MotionGraphs, NonFiniteInputsNeverReachTheCanvas) {
    // Each row is start speed, acceleration, time. The last two rows are finite themselves but
    // overflow when multiplied: 1e300 * 1e10 is beyond the range of double.
    const double values[][3] = {{kNaN, 1, 5},          {1, kNaN, 5},         {1, 1, kNaN},
                                {kInf, 1, 5},          {1, -kInf, 5},        {1, 1, kInf},
                                {1e308, 1e308, 1e308}, {-1e300, 1e300, 1e10}};
    for (const auto& v : values) {
        SCOPED_TRACE(testing::Message() << v[0] << " " << v[1] << " " << v[2]);
        GraphBox velocity;
        GraphBox displacement;
        VelocityGraph(velocity.canvas, velocity.scale, v[0], v[1], v[2]);
        DisplacementGraph(displacement.canvas, displacement.scale, v[0], v[1], v[2]);
        for (const GraphBox* box : {&velocity, &displacement}) {
            EXPECT_EQ(box->canvas.nonFiniteCalls, 0);
            EXPECT_TRUE(std::isfinite(box->scale.top) && std::isfinite(box->scale.height) &&
                        std::isfinite(box->scale.width) && std::isfinite(box->scale.left));
            // Mapping y to pixels divides by the height, so a zero here would turn later drawing
            // non-finite.
            EXPECT_NE(box->scale.height, 0);
        }
    }
}

TEST(GraphGrid, StepIsThePowerOfTenAboveATenthOfTheRange) {
    struct Row {
        const char* name;
        double height;
        std::vector<double> rows;  // the y of each horizontal line pair
    };
    // The range is half the height. A tenth of 22 is 2.2, so the step is 10; a tenth of 3.3 is
    // 0.33, so the step is 1; a tenth of 40 is 4, so the step is 10 and the line at 40 lies on the
    // top edge.
    for (const Row& row :
         {Row{"range 22: step 10", -44, {0, 10, 20}}, Row{"range 3.3: step 1", -6.6, {0, 1, 2, 3}},
          Row{"designed range 40: step 10", -80, {0, 10, 20, 30, 40}}}) {
        SCOPED_TRACE(row.name);
        RecordingCanvas c;
        DrawGraphGrid(c, {-1, -row.height / 2, 11, row.height});
        std::vector<double> ys;
        for (const DrawCall& l : c.LinesIn(kGridColour)) {
            // Keeps horizontal lines from zero upwards. Negative zero also passes >= 0, which is
            // why 0 turns up twice.
            if (l.a.y == l.b.y && l.a.y >= 0) {
                ys.push_back(l.a.y);
                EXPECT_EQ(l.a.x, -1);
                // The lines end at x = 11, the width counted from 0, which takes them past the
                // right edge at -1 + 11 = 10.
                EXPECT_EQ(l.b.x, 11);
            }
        }
        ys.erase(ys.begin());  // 0 is drawn twice, as +0 and -0
        EXPECT_EQ(ys, row.rows);
        // Vertical lines at 0 and 10, spanning the box.
        EXPECT_EQ(c.LinesIn(kGridColour).size(), 2 * row.rows.size() + 2);
        const std::vector<DrawCall> axes = c.LinesIn(kAxisColour);
        ASSERT_EQ(axes.size(), 2u);
        EXPECT_EQ(axes[0].a, (Point{-1, 0}));
        EXPECT_EQ(axes[0].b, (Point{11, 0}));
        EXPECT_EQ(axes[1].a, (Point{0, row.height / 2}));
        EXPECT_EQ(axes[1].b, (Point{0, -row.height / 2}));
    }
}

TEST(GraphGrid, FlatOrHugeSystemsStayBounded) {
    RecordingCanvas flat;
    // A height of 0 gives no range to take a step from, so horizontal lines are left out.
    DrawGraphGrid(flat, {-1, 0, 11, 0});
    for (const DrawCall& l : flat.LinesIn(kGridColour)) {
        EXPECT_EQ(l.a.x, l.b.x);  // vertical lines only
    }
    EXPECT_EQ(flat.nonFiniteCalls, 0);

    RecordingCanvas wide;
    // Extreme in both directions, a width of 1.1e13 against a range of 1e-300. The count of lines
    // has to stay under the cap and the coordinates finite.
    DrawGraphGrid(wide, {-1e12, 1e-300, 1.1e13, -2e-300});
    EXPECT_LE(wide.LinesIn(kGridColour).size(), static_cast<std::size_t>(4 * kMaxGridLines));
    EXPECT_EQ(wide.nonFiniteCalls, 0);
}

}  // namespace
}  // namespace kavo::figure
