// The drawing seam of the figure and the motion graphs: a picture box with a user
// coordinate system, a current drawing position and a kept image. Everything here is in
// the box's own user units, so a recording implementation can check geometry directly.
#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>

namespace kavo::figure {

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The user coordinate system of a box: the user coordinates of the client area's left and
// top edges and its extent in user units. A negative height makes y grow upwards.
struct UserScale {
    double left = 0;
    double top = 0;
    double width = 1;
    double height = 1;
    friend bool operator==(const UserScale&, const UserScale&) = default;
};

// A system that maps user units onto the box: finite, and neither extent zero.
inline bool UsableScale(const UserScale& s) {
    return std::isfinite(s.left) && std::isfinite(s.top) && std::isfinite(s.width) &&
           std::isfinite(s.height) && s.width != 0 && s.height != 0;
}

class Canvas {
  public:
    virtual ~Canvas() = default;

    virtual void SetScale(const UserScale& scale) = 0;
    virtual UserScale Scale() const = 0;
    double ScaleWidth() const { return Scale().width; }
    double ScaleHeight() const { return Scale().height; }

    // Fills the whole box with its background colour; the current position becomes (0, 0).
    virtual void Clear() = 0;

    virtual Point CurrentPosition() const = 0;
    virtual void MoveTo(Point position) = 0;

    // A line from the current position to `to` in the current line width; the current
    // position becomes `to`.
    virtual void LineTo(Point to, Rgb colour) = 0;
    void Line(Point from, Point to, Rgb colour) {
        MoveTo(from);
        LineTo(to, colour);
    }

    // A box between two opposite corners, filled solid and outlined in the current line
    // width; the current position becomes the second corner.
    virtual void FilledBox(Point corner1, Point corner2, Rgb fill, Rgb outline) = 0;

    // A circle filled solid and outlined in the current line width; the radius is in
    // horizontal units. The current position becomes the centre.
    virtual void FilledCircle(Point centre, double radiusX, Rgb fill, Rgb outline) = 0;

    // A fast path for a triangle filled solid and outlined in the current line width, all in
    // one colour. A canvas that has none returns false and the caller fills it by strokes;
    // the current position is left to the caller.
    virtual bool FilledTriangle(Point, Point, Point, Rgb) { return false; }

    // UTF-8 text in the box's font and text colour, its top-left corner at the current
    // position; the current position stays where it was.
    virtual void Text(std::string_view utf8) = 0;
    void TextAt(Point topLeft, std::string_view utf8) {
        MoveTo(topLeft);
        Text(utf8);
    }

    // Persistent state, kept across drawings until changed.
    virtual void SetLineWidth(int pixels) = 0;
    virtual int LineWidth() const = 0;
    virtual void SetFillColour(Rgb colour) = 0;
    virtual Rgb FillColour() const = 0;
};

}  // namespace kavo::figure
