// The Canvas of a picture box on screen: draws with QPainter into a kept image that the
// window paints and the image export saves. The image is held at the screen's device pixel
// ratio, so it stays sharp on high-DPI screens; its logical size is the box's client area.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QPen>
#include <QSize>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kavo/figure/BmpWriter.h"
#include "kavo/figure/Canvas.h"

class QPainter;

namespace kavo::figure {

struct CanvasStyle {
    QSize logicalSize;  // client area in logical pixels
    UserScale scale;    // initial user system
    Rgb background;
    Rgb textColour;
    Rgb fillColour;  // initial fill colour
    QFont font;      // text font, at the size it is to be drawn
};

// The figure box: 302 x 191, background #C0FFFF, fill #78A8D1, the figure's user system.
CanvasStyle FigureBoxStyle(const QFont& font);
// Graph box 0 (velocity) or 1 (displacement): 111 x 79 in the designed graph system.
CanvasStyle GraphBoxStyle(int graph, const QFont& font);

class QPainterCanvas final : public Canvas {
  public:
    QPainterCanvas(const CanvasStyle& style, qreal devicePixelRatio = 1.0);
    ~QPainterCanvas() override;
    QPainterCanvas(const QPainterCanvas&) = delete;
    QPainterCanvas& operator=(const QPainterCanvas&) = delete;

    // The kept image at the device pixel ratio (its devicePixelRatio() is set, so
    // QPainter::drawImage(QPointF(0, 0), image) paints it at the logical size).
    const QImage& Image();
    // The kept image at its logical size and ratio 1, as the image export saves it.
    QImage LogicalImage();
    QSize LogicalSize() const { return logicalSize_; }
    qreal DevicePixelRatio() const { return dpr_; }
    // For a move to another screen: the drawing since the last Clear is drawn again at the
    // new ratio, so the kept image is as sharp as if it had been drawn there.
    void SetDevicePixelRatio(qreal devicePixelRatio);

    void SetScale(const UserScale& scale) override;
    UserScale Scale() const override { return scale_; }
    void Clear() override;
    Point CurrentPosition() const override { return current_; }
    void MoveTo(Point position) override;
    void LineTo(Point to, Rgb colour) override;
    void FilledBox(Point corner1, Point corner2, Rgb fill, Rgb outline) override;
    void FilledCircle(Point centre, double radiusX, Rgb fill, Rgb outline) override;
    bool FilledTriangle(Point a, Point b, Point c, Rgb colour) override;
    void Text(std::string_view utf8) override;
    void SetLineWidth(int pixels) override;
    int LineWidth() const override { return lineWidth_; }
    void SetFillColour(Rgb colour) override;
    Rgb FillColour() const override { return fillColour_; }

  private:
    // One call since the last Clear, kept so the drawing can be made again at another ratio.
    struct Step {
        enum class Kind { Scale, Move, Line, Box, Circle, Triangle, Text, LineWidth, Fill };
        Kind kind = Kind::Move;
        Point a{};
        Point b{};
        Point c{};
        Rgb colour1{};
        Rgb colour2{};
        UserScale scale{};
        double number = 0;
        std::string text{};
    };
    // The state every drawing since the last Clear started from.
    struct StartState {
        UserScale scale;
        Rgb fillColour;
        int lineWidth = 1;
    };
    void Record(Step step);
    void Replay();

    QPainter& Painter();
    // Draws the lines held back so far; every other drawing and every read of the image
    // comes after it, so the order of drawing stays as the calls came.
    void FlushLines();
    void EndPainting();
    QPointF ToLogical(Point p) const;
    const QPen& LinePen(Rgb colour, int width);

    QSize logicalSize_;
    qreal dpr_;
    QImage image_;
    std::unique_ptr<QPainter> painter_;
    UserScale scale_;
    Rgb background_;
    Rgb textColour_;
    Rgb fillColour_;
    QFont font_;
    Point current_;
    int lineWidth_ = 1;

    // Consecutive lines of one colour and width go to the painter in one call: the figure's
    // planes are filled by a few hundred strokes, and a pen per stroke dominated drawing.
    std::vector<QLineF> pendingLines_;
    Rgb pendingColour_;
    int pendingWidth_ = 1;
    QPen linePen_;
    Rgb linePenColour_;
    int linePenWidth_ = 0;
    QPen textPen_;
    std::optional<qreal> textAscent_;

    std::vector<Step> steps_;
    StartState start_;
    bool replaying_ = false;
};

// Saves an image as a 24-bit BMP at its pixel size (alpha dropped).
BmpResult SaveImageAsBmp(const QImage& image, const std::string& path,
                         files::SafeFileOptions options = {});

}  // namespace kavo::figure
