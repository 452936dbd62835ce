// A Canvas that writes the drawing as an SVG document: a figure a web page shows sharp at any
// size, with no pixels to encode or compress. It measures no fonts, so a text's top-left
// corner is placed by the usual ascent of the sans-serif faces it names.
#pragma once

#include <string>
#include <string_view>

#include "kavo/figure/Canvas.h"

namespace kavo::figure {

struct SvgStyle {
    double widthPx = 302;  // the box's client area in logical pixels, the image's size
    double heightPx = 191;
    UserScale scale;  // initial user system
    Rgb background;
    Rgb textColour;
    Rgb fillColour;  // initial fill colour
    std::string fontFamily;
    double fontSizePx = 11;
};

// The figure box as on screen: 302 x 191, background #C0FFFF, fill #78A8D1, the figure's
// user system, the 8.25 pt sans-serif labels.
SvgStyle FigureBoxSvgStyle();

// Text as XML character data or an attribute value: markup characters as entities, bytes
// that are not well-formed UTF-8 and characters XML does not allow as U+FFFD.
std::string XmlEscaped(std::string_view utf8);

class SvgCanvas final : public Canvas {
  public:
    explicit SvgCanvas(const SvgStyle& style);

    // The whole document, with what was drawn since the last Clear.
    std::string Document();

    void SetScale(const UserScale& scale) override;
    UserScale Scale() const override { return scale_; }
    void Clear() override;
    Point CurrentPosition() const override { return current_; }
    void MoveTo(Point position) override { current_ = position; }
    void LineTo(Point to, Rgb colour) override;
    void FilledBox(Point corner1, Point corner2, Rgb fill, Rgb outline) override;
    void FilledCircle(Point centre, double radiusX, Rgb fill, Rgb outline) override;
    bool FilledTriangle(Point a, Point b, Point c, Rgb colour) override;
    void Text(std::string_view utf8) override;
    void SetLineWidth(int pixels) override { lineWidth_ = pixels < 1 ? 1 : pixels; }
    int LineWidth() const override { return lineWidth_; }
    void SetFillColour(Rgb colour) override { fillColour_ = colour; }
    Rgb FillColour() const override { return fillColour_; }

  private:
    struct Pixel {
        double x = 0;
        double y = 0;
    };
    Pixel ToPixels(Point p) const;
    // Writes the lines held back as one path; every other element comes after it, so the
    // order of drawing stays as the calls came.
    void FlushLines();

    SvgStyle style_;
    UserScale scale_;
    Rgb fillColour_;
    Point current_;
    int lineWidth_ = 1;
    std::string body_;
    // Consecutive lines of one colour and width go into one path element: the figure's
    // arrows are three strokes each.
    std::string pendingPath_;
    Rgb pendingColour_;
    int pendingWidth_ = 1;
    Pixel pendingEnd_;
};

}  // namespace kavo::figure
