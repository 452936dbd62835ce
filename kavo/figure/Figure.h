// The figure of the arrangement: ground, table, inclined planes, strings, pulleys, masses
// and force arrows, drawn in the drawing units of the figure box against a Canvas.
//
// Drawing units: x grows to the right from the client area's left edge, one unit being
// 19.9 twips; y grows upwards from the ground line, the top edge being y = 126 and one unit
// 19.875 twips. A design position (x, y) in twips is the point (x / 19.9, 126 - y / 19.875).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "kavo/figure/Canvas.h"

namespace kavo::figure {

// Client area of the figure box: 4530 x 2865 twips, 302 x 191 logical pixels.
inline constexpr int kFigureWidthPx = 302;
inline constexpr int kFigureHeightPx = 191;
inline constexpr double kTwipsPerUnitX = 19.9;
inline constexpr double kTwipsPerUnitY = 19.875;
inline constexpr double kFigureTopY = 126;
inline constexpr UserScale kFigureScale{0, kFigureTopY, 4530 / kTwipsPerUnitX,
                                        -2865 / kTwipsPerUnitY};

inline constexpr Rgb kFigureBackground{192, 255, 255};
inline constexpr Rgb kFigureTextColour{0, 0, 0};
inline constexpr Rgb kGroundColour{192, 192, 192};
inline constexpr Rgb kTableColour{192, 192, 0};
inline constexpr Rgb kLeftPlaneColour{0, 255, 0};
inline constexpr Rgb kRightPlaneColour{253, 170, 140};
inline constexpr Rgb kStringColour{128, 128, 0};
inline constexpr Rgb kTensionColour{200, 0, 0};
inline constexpr Rgb kSlopeComponentColour{128, 0, 0};
inline constexpr Rgb kWeightColour{0, 0, 128};
// Also the box's own fill colour, which the circular masses take.
inline constexpr Rgb kMassColour{120, 168, 209};
inline constexpr Rgb kPulleyOutline{0, 0, 0};
inline constexpr Rgb kPulleyFill{128, 128, 128};
inline constexpr Rgb kPulleySupport{0, 0, 0};
inline constexpr Rgb kGroundBandColour{128, 128, 128};
// Friction arrows: a purple kept apart from the reds and the navy of the other forces, at
// least 3:1 against the box's ground, white, the planes and the table.
inline constexpr Rgb kFrictionColour{150, 0, 150};
// The arcs that mark the planes' angles in print.
inline constexpr Rgb kAngleArcColour{64, 64, 64};

// Twips (design positions) to drawing units.
constexpr double TwipsToUnitsX(double xTwips) {
    return xTwips / kTwipsPerUnitX;
}
constexpr double TwipsToUnitsY(double yTwips) {
    return kFigureTopY - yTwips / kTwipsPerUnitY;
}

// A rectangle in drawing units; it extends from top downwards by height.
struct FigureRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// A rectangle in logical pixels of the figure box's client area.
struct PixelRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};
PixelRect FigureRectToPixels(const FigureRect& rect);

struct PulleyLayout {
    Point centre;
    double radius = 0;  // horizontal units
    Point supportFrom;
    Point supportTo;
};

// Layout values read from the design elements of the figure box (table, string pieces,
// bodies, pulleys and their supports, ground band).
struct FigureLayout {
    double x0 = 0;      // left edge of the table
    double w = 100;     // width of the table
    double h = 60;      // height of the table and of the tops of the inclined planes
    double xc = 0;      // middle of the table
    double ls = 0;      // length of the string pieces on the inclined planes
    Point a1WithTable;  // anchor of string 1
    Point a1WithoutTable;
    Point a3WithTable;  // anchor of string 3
    Point a3WithoutTable;
    Point s2From;          // horizontal string
    double s2ToRight = 0;  // its end when the right plane is used (else it ends at xc)
    double r = 0;          // radius of the circular masses
    double b2Left = 0;     // box of the horizontal mass; its bottom is y = h
    double b2Top = 0;
    double b2Width = 0;
    std::array<PulleyLayout, 3> pulleys{};  // left, top (no table), right
    // The visible floor element; the window lays it over the picture, it is not drawn.
    FigureRect groundBand;
};

// The layout as designed, with H = 60 and the ground band 20.377 units high.
FigureLayout DesignedFigureLayout();

// Screen: the figure as the window shows it. Print: for a printed sheet, where each plane's
// angle is marked with an arc and its value at the foot, no label lies on another label, a
// body or a plane edge, and a shallow plane is raised on a block so its foot stays inside.
enum class FigureStyle { Screen, Print };
// What a printed figure shows: the force arrows with their labels, or only the bodies,
// planes, strings and pulleys, so that a sheet does not give the force diagram away.
enum class FigureContent { Forces, Bodies };

struct FigureInput {
    double alphaDeg = 45;  // left plane
    double betaDeg = 45;   // right plane
    bool horizontalPlaneUsed = true;
    bool rightPlaneUsed = true;
    std::string caseCode = "11";  // agrees with the two choices above
    FigureStyle style = FigureStyle::Screen;
    FigureContent content = FigureContent::Forces;  // the screen always shows the forces
    char decimalSeparator = '.';                    // of the printed angles
    // The friction force each body (1, 2, 3) feels along its plane, in N, signed as the
    // friction solver signs it: positive where body 1 goes up its plane, body 2 to the right
    // and body 3 down its plane. None: no arrow. The arrow is scaled against the body's
    // weight, as the slope components are (30 units for the whole weight).
    std::array<std::optional<double>, 3> frictionN{};
    std::array<double, 3> weightN{0, 0, 0};
};

// Clears the canvas and draws the whole figure in the figure's user system. Leaves the line
// width at 2: the first drawing after start-up draws ground, table and planes 1 wide, every
// later one 2 wide. Angles are drawn clamped to the range 5..90 degrees.
void RedrawFigure(Canvas& canvas, const FigureLayout& layout, const FigureInput& input);

// The angle a drawing uses: clamped to 5..90 degrees, 90 for a value that is not a number.
double DrawableAngle(double angleDeg);

// Where the bodies stand in a drawing: the centres of masses 1 and 3, and how far mass 2
// has moved to the right of its designed place on the table.
struct BodyPlaces {
    Point m1;
    Point m3;
    double m2Shift = 0;
};

// The bodies as designed: masses 1 and 3 one string piece Ls from their anchors, mass 2 in
// the middle of the table. RedrawFigure draws them there.
BodyPlaces RestingBodies(const FigureLayout& layout, const FigureInput& input);

// RedrawFigure with the bodies where `bodies` puts them: the strings run from them to their
// anchors and their force arrows and labels go with them; the rest stays where it is.
void DrawFigure(Canvas& canvas, const FigureLayout& layout, const FigureInput& input,
                const BodyPlaces& bodies);

// The box a label takes in the figure's font (11 pixels, as the box on screen and in print
// has it), its top-left corner at topLeft; wide enough for any of the figure's labels.
FigureRect LabelRect(Point topLeft, std::string_view text);

// The text of a plane's angle in print: "30°", "37,5°" with decimalSeparator ','.
std::string AngleText(double angleDeg, char decimalSeparator);

// Drawing primitives, in the canvas's user units.
void DrawArrow(Canvas& canvas, double x1, double y1, double x2, double y2, Rgb colour);
void DrawArrowPolar(Canvas& canvas, double x, double y, double length, double angleDeg, Rgb colour);
void DrawVerticalArrow(Canvas& canvas, double x, double y, double length, Rgb colour);
void DrawThickVerticalArrow(Canvas& canvas, double x, double y, double length, int width,
                            Rgb colour);
// pulley 0 (left), 1 (top, used without the table) or 2 (right) with its support line.
void DrawPulley(Canvas& canvas, const FigureLayout& layout, int pulley);
void PrintAt(Canvas& canvas, double x, double y, std::string_view text);
void PrintOffset(Canvas& canvas, double dx, double dy, std::string_view text);

}  // namespace kavo::figure
