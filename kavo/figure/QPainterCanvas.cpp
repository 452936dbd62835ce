/*
 * Draws canvas calls with QPainter into a kept image and can write an image out as a BMP. Each
 * drawing call is recorded as a step, converted from user units to logical pixels, checked against
 * the guard square and then painted. Lines are held back and go to the painter in batches;
 * painting another shape or reading the image flushes them first, so later calls land on top. The
 * recorded steps, with the state saved at the last Clear, let the same drawing be made again when
 * the device pixel ratio changes.
 */
#include "kavo/figure/QPainterCanvas.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "kavo/figure/Figure.h"
#include "kavo/figure/GuardClip.h"
#include "kavo/figure/MotionGraphs.h"

namespace kavo::figure {

namespace {

constexpr const char* kEmptyImage = "The image is empty";

QColor ToQColor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

bool Finite(QPointF p) {
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// QRectF::contains counts the edges as inside, so a point exactly kGuardPx from the origin is
// still drawn.
QRectF GuardRect() {
    return QRectF(-kGuardPx, -kGuardPx, 2 * kGuardPx, 2 * kGuardPx);
}

// The segment a-b clipped to the guard square; false when nothing is left.
bool ClipToGuard(QPointF& a, QPointF& b) {
    // Works on copies, so a and b keep their values when nothing is left. The figure:: below is
    // needed: the plain name would find only this two-point function.
    double ax = a.x();
    double ay = a.y();
    double bx = b.x();
    double by = b.y();
    if (!figure::ClipToGuard(ax, ay, bx, by)) {
        return false;
    }
    a = QPointF(ax, ay);
    b = QPointF(bx, by);
    return true;
}

QImage MakeImage(QSize logicalSize, qreal dpr, Rgb background) {
    // A 111 x 79 box at ratio 1.25 gives 138.75 x 98.75, rounded to 139 x 99 device pixels. The
    // lower bound of 1 keeps a very small ratio from producing a null image.
    const QSize device(std::max(1, static_cast<int>(std::lround(logicalSize.width() * dpr))),
                       std::max(1, static_cast<int>(std::lround(logicalSize.height() * dpr))));
    QImage image(device, QImage::Format_RGB32);
    // With the ratio set on the image, QPainter takes logical coordinates, which is why ToLogical
    // never multiplies by dpr_.
    image.setDevicePixelRatio(dpr);
    image.fill(ToQColor(background));
    return image;
}

}  // namespace

CanvasStyle FigureBoxStyle(const QFont& font) {
    return {QSize(kFigureWidthPx, kFigureHeightPx),
            kFigureScale,
            kFigureBackground,
            kFigureTextColour,
            kMassColour,
            font};
}

CanvasStyle GraphBoxStyle(int graph, const QFont& font) {
    // Any number other than 1 gets the velocity colours.
    const bool displacement = graph == 1;
    return {QSize(kGraphWidthPx, kGraphHeightPx),
            kDesignedGraphScale,
            displacement ? kDisplacementGraphBackground : kVelocityGraphBackground,
            kGraphTextColour,
            displacement ? kDisplacementGraphFill : Rgb{0, 0, 0},
            font};
}

// Unusable style values are replaced, not reported: an empty size becomes 1 x 1, a ratio that is
// not positive and finite becomes 1, and an unusable scale becomes the default one.
QPainterCanvas::QPainterCanvas(const CanvasStyle& style, qreal devicePixelRatio)
    : logicalSize_(style.logicalSize.isValid() && !style.logicalSize.isEmpty() ? style.logicalSize
                                                                               : QSize(1, 1)),
      dpr_(devicePixelRatio > 0 && std::isfinite(devicePixelRatio) ? devicePixelRatio : 1.0),
      scale_(UsableScale(style.scale) ? style.scale : UserScale{}),
      background_(style.background),
      textColour_(style.textColour),
      fillColour_(style.fillColour),
      font_(style.font) {
    image_ = MakeImage(logicalSize_, dpr_, background_);
    // Steps recorded before the first Clear are replayed from this state.
    start_ = {scale_, fillColour_, lineWidth_};
}

// Closes the painter while image_ still exists, because a QPainter must not stay active on a
// destroyed device.
QPainterCanvas::~QPainterCanvas() {
    EndPainting();
}

// Lines and boxes are drawn aliased: the planes are filled by close parallel strokes, and
// antialiased strokes would leave a moire of background between them.
QPainter& QPainterCanvas::Painter() {
    // The painter opens on first use and stays open between drawing calls until EndPainting closes
    // it. A new painter has default settings, so the hint and the font are set each time one is
    // made.
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(&image_);
        painter_->setRenderHint(QPainter::TextAntialiasing, true);
        painter_->setFont(font_);
    }
    return *painter_;
}

const QPen& QPainterCanvas::LinePen(Rgb colour, int width) {
    // linePenWidth_ starts at 0 while SetLineWidth never stores less than 1, so the first call
    // always builds the pen.
    if (linePenWidth_ != width || !(linePenColour_ == colour)) {
        // Square ends close the seams between the hatch strokes; wider lines look better round.
        const Qt::PenCapStyle cap = width <= 1 ? Qt::SquareCap : Qt::RoundCap;
        linePen_ = QPen(ToQColor(colour), width, Qt::SolidLine, cap, Qt::RoundJoin);
        linePenColour_ = colour;
        linePenWidth_ = width;
    }
    return linePen_;
}

void QPainterCanvas::FlushLines() {
    if (pendingLines_.empty()) {
        return;
    }
    QPainter& painter = Painter();
    // Uses the colour and width noted when the lines were queued; lineWidth_ may have changed
    // since then.
    painter.setPen(LinePen(pendingColour_, pendingWidth_));
    painter.drawLines(pendingLines_.data(), static_cast<int>(pendingLines_.size()));
    pendingLines_.clear();
}

void QPainterCanvas::EndPainting() {
    // Must come before the test below, since flushing may itself open a painter that then has to
    // be closed.
    FlushLines();
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
}

// Ending the painting first puts the held-back lines into the image and leaves no painter active
// on it. The reference is to the kept image itself, so later drawing changes what the caller sees
// through it.
const QImage& QPainterCanvas::Image() {
    EndPainting();
    return image_;
}

QImage QPainterCanvas::LogicalImage() {
    EndPainting();
    // Compares pixel counts, so at ratio 1 nothing is resampled. At ratio 2 a 302 x 191 box is
    // held as 604 x 382 pixels and is smoothed down here.
    QImage logical =
        image_.size() == logicalSize_
            ? image_.copy()
            : image_.scaled(logicalSize_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    logical.setDevicePixelRatio(1.0);
    return logical;
}

void QPainterCanvas::SetDevicePixelRatio(qreal devicePixelRatio) {
    // NaN fails every comparison, so the negated test refuses it too. An unchanged ratio keeps the
    // present image.
    if (!(devicePixelRatio > 0) || !std::isfinite(devicePixelRatio) || devicePixelRatio == dpr_) {
        return;
    }
    EndPainting();
    dpr_ = devicePixelRatio;
    image_ = MakeImage(logicalSize_, dpr_, background_);
    // The ascent was measured for the old image, so Text has to measure it again at the new ratio.
    textAscent_.reset();
    Replay();
}

void QPainterCanvas::Record(Step step) {
    // Replay goes through the public methods, which all record. Without this test they would
    // append to steps_ while Replay is iterating over it.
    if (!replaying_) {
        steps_.push_back(std::move(step));
    }
}

void QPainterCanvas::Replay() {
    const UserScale scale = scale_;
    const Point current = current_;
    const Rgb fill = fillColour_;
    const int width = lineWidth_;
    // The first steps were drawn in the state of the last Clear, or of construction, so the replay
    // has to begin there and not in the present state.
    scale_ = start_.scale;
    fillColour_ = start_.fillColour;
    lineWidth_ = start_.lineWidth;
    current_ = {0, 0};
    replaying_ = true;
    for (const Step& step : steps_) {
        switch (step.kind) {
            case Step::Kind::Scale:
                SetScale(step.scale);
                break;
            case Step::Kind::Move:
                MoveTo(step.a);
                break;
            case Step::Kind::Line:
                LineTo(step.a, step.colour1);
                break;
            case Step::Kind::Box:
                FilledBox(step.a, step.b, step.colour1, step.colour2);
                break;
            case Step::Kind::Circle:
                FilledCircle(step.a, step.number, step.colour1, step.colour2);
                break;
            case Step::Kind::Triangle:
                FilledTriangle(step.a, step.b, step.c, step.colour1);
                break;
            case Step::Kind::Text:
                Text(step.text);
                break;
            case Step::Kind::LineWidth:
                // The clamped width was stored as a double, which holds every int exactly.
                SetLineWidth(static_cast<int>(step.number));
                break;
            case Step::Kind::Fill:
                SetFillColour(step.colour1);
                break;
        }
    }
    replaying_ = false;
    // Replaying ends where the drawing had got to.
    scale_ = scale;
    current_ = current;
    fillColour_ = fill;
    lineWidth_ = width;
}

void QPainterCanvas::SetScale(const UserScale& scale) {
    // An unusable scale is neither applied nor recorded, so the previous system stays in force and
    // a replay matches.
    if (UsableScale(scale)) {
        scale_ = scale;
        Record({.kind = Step::Kind::Scale, .scale = scale});
    }
}

void QPainterCanvas::MoveTo(Point position) {
    current_ = position;
    Record({.kind = Step::Kind::Move, .a = position});
}

void QPainterCanvas::SetLineWidth(int pixels) {
    // Lines already queued keep their own width in pendingWidth_, so no flush is needed here.
    lineWidth_ = pixels < 1 ? 1 : pixels;
    Record({.kind = Step::Kind::LineWidth, .number = static_cast<double>(lineWidth_)});
}

void QPainterCanvas::SetFillColour(Rgb colour) {
    // Only kept for FillColour() to return; boxes and circles take their fill as an argument.
    fillColour_ = colour;
    Record({.kind = Step::Kind::Fill, .colour1 = colour});
}

QPointF QPainterCanvas::ToLogical(Point p) const {
    // A negative height makes y grow upwards. In the system {-10, 40, 110, -80} on a 111 x 79 box,
    // the point (0, 0) lands at x = 10 * 111 / 110, about 10.09, and y = -40 * 79 / -80 = 39.5.
    return QPointF((p.x - scale_.left) * logicalSize_.width() / scale_.width,
                   (p.y - scale_.top) * logicalSize_.height() / scale_.height);
}

void QPainterCanvas::Clear() {
    pendingLines_.clear();  // the fill would cover them
    EndPainting();
    image_.fill(ToQColor(background_));
    current_ = {0, 0};
    // Nothing drawn earlier remains visible, so a replay can begin here. Scale, fill colour and
    // line width survive the clear and become its start state.
    steps_.clear();
    start_ = {scale_, fillColour_, lineWidth_};
}

void QPainterCanvas::LineTo(Point to, Rgb colour) {
    // The step is recorded and the position moves even if the line turns out not to be drawable,
    // so the next line starts at the right point.
    Record({.kind = Step::Kind::Line, .a = to, .colour1 = colour});
    QPointF a = ToLogical(current_);
    QPointF b = ToLogical(to);
    current_ = to;
    if (!Finite(a) || !Finite(b) || !ClipToGuard(a, b)) {
        return;
    }
    if (!pendingLines_.empty() && (pendingWidth_ != lineWidth_ || !(pendingColour_ == colour))) {
        FlushLines();
    }
    // A line without length is painted as a single point. The flush is needed because queued lines
    // of the same colour and width are still waiting at this stage.
    if (a == b) {
        FlushLines();
        QPainter& painter = Painter();
        painter.setPen(LinePen(colour, lineWidth_));
        painter.drawPoint(a);
        return;
    }
    // The queue is now either empty or already of this colour and width, so one pair of fields
    // describes all its lines.
    pendingColour_ = colour;
    pendingWidth_ = lineWidth_;
    pendingLines_.emplace_back(a, b);
}

void QPainterCanvas::FilledBox(Point corner1, Point corner2, Rgb fill, Rgb outline) {
    Record(
        {.kind = Step::Kind::Box, .a = corner1, .b = corner2, .colour1 = fill, .colour2 = outline});
    QPointF a = ToLogical(corner1);
    QPointF b = ToLogical(corner2);
    current_ = corner2;
    // Clamping would pass NaN through, so corners that are not finite have to leave here.
    if (!Finite(a) || !Finite(b)) {
        return;
    }
    // Clamping the corners of an upright box is the same as clipping it.
    for (QPointF* p : {&a, &b}) {
        p->setX(std::clamp(p->x(), -kGuardPx, kGuardPx));
        p->setY(std::clamp(p->y(), -kGuardPx, kGuardPx));
    }
    // The corners may come in any order, and a negative scale height flips them; normalized()
    // gives the rectangle a width and height that are not negative.
    const QRectF box = QRectF(a, b).normalized();
    FlushLines();
    QPainter& painter = Painter();
    // Built here because the pens from LinePen have round joins, which would round the corners of
    // the box.
    painter.setPen(
        QPen(ToQColor(outline), lineWidth_, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(ToQColor(fill));
    painter.drawRect(box);
}

void QPainterCanvas::FilledCircle(Point centre, double radiusX, Rgb fill, Rgb outline) {
    Record({.kind = Step::Kind::Circle,
            .a = centre,
            .colour1 = fill,
            .colour2 = outline,
            .number = radiusX});
    const QPointF c = ToLogical(centre);
    // Only the horizontal scale counts, so the shape stays a true circle where the two axes
    // differ. A radius of 11 in a width of 110 on 111 pixels gives 11.1 pixels.
    const double r = std::fabs(radiusX * logicalSize_.width() / scale_.width);
    current_ = centre;
    // A circle is not clipped: it is left out entirely when its centre lies outside the guard
    // square or its radius exceeds kGuardPx.
    if (!Finite(c) || !std::isfinite(r) || r > kGuardPx || !GuardRect().contains(c)) {
        return;
    }
    FlushLines();
    QPainter& painter = Painter();
    painter.setPen(QPen(ToQColor(outline), lineWidth_));
    painter.setBrush(ToQColor(fill));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.drawEllipse(c, r, r);
    // The painter is shared with the aliased strokes, so the hint must be switched off again.
    painter.setRenderHint(QPainter::Antialiasing, false);
}

// One polygon instead of hundreds of close strokes: the outline in the strokes' own pen puts
// the edges where the outermost strokes lay.
bool QPainterCanvas::FilledTriangle(Point a, Point b, Point c, Rgb colour) {
    // The checks below use logical pixels, which do not depend on the ratio, so a replay accepts
    // or refuses the triangle as the first call did. Strokes a caller draws after a refusal are
    // recorded as steps of their own.
    Record({.kind = Step::Kind::Triangle, .a = a, .b = b, .c = c, .colour1 = colour});
    const QPointF corners[3] = {ToLogical(a), ToLogical(b), ToLogical(c)};
    for (const QPointF& p : corners) {
        // One corner outside is enough to refuse, and nothing has been painted by then.
        if (!Finite(p) || !GuardRect().contains(p)) {
            return false;
        }
    }
    FlushLines();
    QPainter& painter = Painter();
    painter.setPen(LinePen(colour, lineWidth_));
    painter.setBrush(ToQColor(colour));
    painter.drawPolygon(corners, 3);
    return true;
}

void QPainterCanvas::Text(std::string_view utf8) {
    Record({.kind = Step::Kind::Text, .text = std::string(utf8)});
    const QPointF at = ToLogical(current_);
    if (!Finite(at) || !GuardRect().contains(at) || utf8.empty()) {
        return;
    }
    FlushLines();
    QPainter& painter = Painter();
    // Font and text colour are fixed at construction, so both values can be reused until the ratio
    // changes.
    if (!textAscent_) {
        textAscent_ = QFontMetricsF(font_, &image_).ascent();
        textPen_ = QPen(ToQColor(textColour_));
    }
    painter.setPen(textPen_);
    // The current position is the top of the text while drawText expects the baseline, hence the
    // added ascent. The position itself does not move.
    painter.drawText(QPointF(at.x(), at.y() + *textAscent_),
                     QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

BmpResult SaveImageAsBmp(const QImage& image, const std::string& path,
                         files::SafeFileOptions options) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull()) {
        return {false, kEmptyImage};
    }
    // QImage pads its rows to four bytes: a row 111 pixels wide has 333 bytes of colour but takes
    // 336. Only the colour bytes are copied to the writer.
    const auto rowBytes = static_cast<std::size_t>(rgb.width()) * 3;
    return WriteBmp(
        path, rgb.width(), rgb.height(),
        [&](int row, std::uint8_t* out) { std::memcpy(out, rgb.constScanLine(row), rowBytes); },
        options);
}

}  // namespace kavo::figure
