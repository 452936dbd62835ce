// A Canvas that paints with a QPainter straight onto a paint device, into a rectangle of
// it: vector paths on a PDF page, pixels on an image. Nothing is kept; the box's logical
// pixels (line widths, the font) are scaled to the rectangle, so the figure looks as on
// screen at any size. A style may give each of the figure's colours another look, so a
// print in grey keeps the planes, the bodies and the arrows apart.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <optional>
#include <vector>

#include "kavo/figure/Canvas.h"

class QPainter;

namespace kavo::figure {

// How a colour of the figure is painted. Where the figure gives it as a line or outline,
// the stroke is used; where it fills, the fill (and the hatch over it).
struct ColourLook {
    // Hatches are the paint device's own patterns: a PDF keeps each as one small vector
    // pattern, however large the area.
    enum class Hatch { None, Rising, Crossed };
    Rgb colour;  // the figure's colour this look stands for
    QColor stroke;
    Qt::PenStyle strokeStyle = Qt::SolidLine;
    double widthFactor = 1;  // times the figure's line width
    QColor fill;
    Hatch hatch = Hatch::None;
    QColor hatchColour;
};

struct DeviceCanvasStyle {
    QSizeF logicalSize;  // the box in logical pixels, as on screen
    UserScale scale;     // initial user system
    Rgb background;
    Rgb textColour;
    Rgb fillColour;  // initial fill colour
    // The font as the box on screen has it; its size is scaled with the box.
    QFont font;
    // Colours without a look here are painted as they are, solid.
    std::vector<ColourLook> looks;
    // A thin frame around the box, drawn by Clear.
    std::optional<QColor> frame;
    // Painted under each text, just its glyphs' extent, so a label stays readable over a
    // hatch or a line it could not keep clear of.
    std::optional<QColor> textBackground;
};

// The figure box as a print in grey: white ground, the planes hatched differently, bodies
// light with a black outline, tensions solid, slope components dashed, weights dark grey,
// friction bold black; labels on white.
DeviceCanvasStyle PrintFigureStyle(const QFont& font);

class DeviceCanvas final : public Canvas {
  public:
    // Paints into target (painter coordinates), the box scaled to fit it with its aspect
    // kept and centred. The painter's state is restored when the canvas goes.
    DeviceCanvas(QPainter& painter, const QRectF& target, const DeviceCanvasStyle& style);
    ~DeviceCanvas() override;
    DeviceCanvas(const DeviceCanvas&) = delete;
    DeviceCanvas& operator=(const DeviceCanvas&) = delete;

    // The rectangle the box takes on the device.
    QRectF BoxRect() const { return box_; }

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
    const ColourLook& Look(Rgb colour);
    QPointF ToDevice(Point p) const;
    QPen StrokePen(const ColourLook& look, Qt::PenCapStyle cap) const;
    // Strokes the lines held back so far; every other drawing comes after it, so the order
    // of drawing stays as the calls came.
    void FlushLines();

    QPainter& painter_;
    QRectF box_;
    double pxToDevice_ = 1;  // device units per logical pixel
    DeviceCanvasStyle style_;
    UserScale scale_;
    Rgb fillColour_;
    Point current_;
    int lineWidth_ = 1;
    ColourLook plain_;  // the look of a colour the style does not name
    std::optional<QFontMetricsF> metrics_;
    // Consecutive lines of one colour and width are stroked as one path: an arrow is three
    // lines, and every stroke of its own would repeat the pen on the page.
    QPainterPath pendingLines_;
    Rgb pendingColour_;
    int pendingWidth_ = 1;
};

}  // namespace kavo::figure
