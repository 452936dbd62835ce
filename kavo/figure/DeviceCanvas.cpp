/*
 * Paints figure drawings, given in user units, through a QPainter into a box fitted inside a
 * target rectangle. Coordinates pass through ToDevice, and colours other than the text's through
 * Look, which may swap them for a print style's greys and hatches. Lines are held back and joined
 * into one path; the other drawing calls flush that path first, except Clear, which drops it. The
 * painter is saved on construction and restored on destruction, after a last flush, so it must
 * outlive the canvas.
 */
#include "kavo/figure/DeviceCanvas.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "kavo/figure/Figure.h"

namespace kavo::figure {

namespace {

// Far beyond any page; a coordinate past it is not drawn.
constexpr double kGuard = 1.0e6;

// On screen the box's fonts are laid out at 96 dots per inch.
constexpr double kScreenDpi = 96;

QColor ToQColor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

bool Drawable(QPointF p) {
    return std::isfinite(p.x()) && std::isfinite(p.y()) && std::fabs(p.x()) < kGuard &&
           std::fabs(p.y()) < kGuard;
}

// Scales by the smaller ratio so that both sides fit: a 50 x 50 size in a 200 x 100 target gets k
// = 2 and becomes 100 x 100, with 50 free on either side. The negated tests also catch NaN.
QRectF FitCentred(const QRectF& target, QSizeF size) {
    if (!(size.width() > 0) || !(size.height() > 0)) {
        return target;
    }
    const double k = std::min(target.width() / size.width(), target.height() / size.height());
    const QSizeF fitted(size.width() * k, size.height() * k);
    return QRectF(target.center().x() - fitted.width() / 2,
                  target.center().y() - fitted.height() / 2, fitted.width(), fitted.height());
}

ColourLook Grey(Rgb colour, int stroke, int fill) {
    ColourLook look;
    look.colour = colour;
    look.stroke = QColor(stroke, stroke, stroke);
    look.fill = QColor(fill, fill, fill);
    return look;
}

}  // namespace

DeviceCanvasStyle PrintFigureStyle(const QFont& font) {
    DeviceCanvasStyle style;
    style.logicalSize = QSizeF(kFigureWidthPx, kFigureHeightPx);
    style.scale = kFigureScale;
    style.background = {255, 255, 255};
    style.textColour = {0, 0, 0};
    // Stays the figure's own colour, not a grey, because Look finds the print look by comparing
    // with it.
    style.fillColour = kMassColour;
    style.font = font;
    style.frame = QColor(150, 150, 150);

    ColourLook left = Grey(kLeftPlaneColour, 0, 255);
    left.hatch = ColourLook::Hatch::Rising;
    left.hatchColour = QColor(100, 100, 100);
    ColourLook right = Grey(kRightPlaneColour, 0, 255);
    right.hatch = ColourLook::Hatch::Crossed;
    right.hatchColour = QColor(140, 140, 140);
    ColourLook string = Grey(kStringColour, 0, 0);
    string.widthFactor = 0.5;
    ColourLook component = Grey(kSlopeComponentColour, 0, 0);
    component.strokeStyle = Qt::DashLine;
    component.widthFactor = 0.75;
    ColourLook weight = Grey(kWeightColour, 90, 90);
    weight.widthFactor = 1.25;
    ColourLook friction = Grey(kFrictionColour, 0, 0);
    friction.widthFactor = 1.75;
    // Look takes the first entry whose colour matches. Several strokes here are equally black, so
    // width and dashes are what tell those lines apart.
    style.looks = {Grey(kGroundColour, 215, 228),
                   Grey(kTableColour, 80, 175),
                   left,
                   right,
                   string,
                   Grey(kTensionColour, 0, 0),
                   component,
                   weight,
                   Grey(kMassColour, 0, 238),
                   Grey(kPulleyFill, 60, 150),
                   friction};
    style.textBackground = QColor(255, 255, 255);
    return style;
}

DeviceCanvas::DeviceCanvas(QPainter& painter, const QRectF& target, const DeviceCanvasStyle& style)
    : painter_(painter),
      box_(FitCentred(target, style.logicalSize)),
      style_(style),
      scale_(UsableScale(style.scale) ? style.scale : UserScale{}),
      fillColour_(style.fillColour) {
    if (style.logicalSize.width() > 0) {
        pxToDevice_ = box_.width() / style.logicalSize.width();
    }
    // The font's screen size in logical pixels, scaled with the box, as a point size on
    // this device.
    const double screenPx = style_.font.pixelSize() > 0
                                ? style_.font.pixelSize()
                                : style_.font.pointSizeF() * kScreenDpi / 72;
    const int dpi = painter_.device() ? painter_.device()->logicalDpiY() : 72;
    style_.font.setPointSizeF(std::max(0.5, screenPx * pxToDevice_ * 72 / (dpi > 0 ? dpi : 72)));
    painter_.save();
    painter_.setClipRect(box_, Qt::IntersectClip);
    painter_.setFont(style_.font);
}

DeviceCanvas::~DeviceCanvas() {
    FlushLines();
    painter_.restore();
}

void DeviceCanvas::FlushLines() {
    if (pendingLines_.isEmpty()) {
        return;
    }
    // StrokePen reads lineWidth_, which may have changed since the lines were collected, so their
    // own width is put in place for the call.
    const int width = lineWidth_;
    lineWidth_ = pendingWidth_;
    painter_.setPen(
        StrokePen(Look(pendingColour_), pendingWidth_ <= 1 ? Qt::SquareCap : Qt::RoundCap));
    lineWidth_ = width;
    painter_.setBrush(Qt::NoBrush);
    painter_.drawPath(pendingLines_);
    pendingLines_.clear();
}

const ColourLook& DeviceCanvas::Look(Rgb colour) {
    for (const ColourLook& look : style_.looks) {
        if (look.colour == colour) {
            return look;
        }
    }
    // The reference returned points at the shared plain_, so the next lookup of an unlisted colour
    // overwrites it. Callers must finish with one look before asking for another.
    plain_ = ColourLook{};
    plain_.colour = colour;
    plain_.stroke = ToQColor(colour);
    plain_.fill = ToQColor(colour);
    return plain_;
}

// With left 0, top 10, width 20 and height -10 on a 200 x 100 box at the origin, the point (5, 2)
// lands at (50, 80). Both extents are nonzero because scale_ only takes usable systems.
QPointF DeviceCanvas::ToDevice(Point p) const {
    return QPointF(box_.left() + (p.x - scale_.left) * box_.width() / scale_.width,
                   box_.top() + (p.y - scale_.top) * box_.height() / scale_.height);
}

QPen DeviceCanvas::StrokePen(const ColourLook& look, Qt::PenCapStyle cap) const {
    // Dashed pens get flat caps, since square or round ones would lengthen each dash and eat into
    // the gaps.
    QPen pen(look.stroke, lineWidth_ * look.widthFactor * pxToDevice_, look.strokeStyle,
             look.strokeStyle == Qt::SolidLine ? cap : Qt::FlatCap, Qt::RoundJoin);
    return pen;
}

void DeviceCanvas::SetScale(const UserScale& scale) {
    // An unusable system is ignored and the previous one stays. Held lines need no flush here, as
    // they are already in device coordinates.
    if (UsableScale(scale)) {
        scale_ = scale;
    }
}

void DeviceCanvas::Clear() {
    pendingLines_.clear();  // the background would cover them
    current_ = {0, 0};
    painter_.fillRect(box_, ToQColor(style_.background));
    if (style_.frame) {
        painter_.setPen(QPen(*style_.frame, 0.5 * pxToDevice_));
        painter_.setBrush(Qt::NoBrush);
        // Half the frame's pen width, so the whole stroke falls inside the clipped box.
        const double inset = 0.25 * pxToDevice_;
        painter_.drawRect(box_.adjusted(inset, inset, -inset, -inset));
    }
}

void DeviceCanvas::LineTo(Point to, Rgb colour) {
    const QPointF a = ToDevice(current_);
    const QPointF b = ToDevice(to);
    // Moves on even when the segment is skipped below, so the next line starts where the caller
    // expects.
    current_ = to;
    if (!Drawable(a) || !Drawable(b)) {
        return;
    }
    if (!pendingLines_.isEmpty() && (pendingWidth_ != lineWidth_ || !(pendingColour_ == colour))) {
        FlushLines();
    }
    pendingColour_ = colour;
    pendingWidth_ = lineWidth_;
    // A line that continues from the last end extends the same subpath and gets a proper join at
    // the corner; otherwise a new subpath begins.
    if (pendingLines_.isEmpty() || pendingLines_.currentPosition() != a) {
        pendingLines_.moveTo(a);
    }
    pendingLines_.lineTo(b);
}

void DeviceCanvas::FilledBox(Point corner1, Point corner2, Rgb fill, Rgb outline) {
    const QPointF a = ToDevice(corner1);
    const QPointF b = ToDevice(corner2);
    current_ = corner2;
    if (!Drawable(a) || !Drawable(b)) {
        return;
    }
    FlushLines();
    QPen pen = StrokePen(Look(outline), Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter_.setPen(pen);
    painter_.setBrush(Look(fill).fill);
    // The corners may come in either order and the y axis may be flipped, so the rectangle can
    // have negative sides until normalized.
    painter_.drawRect(QRectF(a, b).normalized());
}

void DeviceCanvas::FilledCircle(Point centre, double radiusX, Rgb fill, Rgb outline) {
    const QPointF c = ToDevice(centre);
    // The horizontal scale serves both axes, so the circle stays round even when x and y units
    // differ in size; fabs covers a negative width.
    const double r = std::fabs(radiusX * box_.width() / scale_.width);
    current_ = centre;
    if (!Drawable(c) || !std::isfinite(r) || r > kGuard) {
        return;
    }
    FlushLines();
    painter_.setPen(StrokePen(Look(outline), Qt::RoundCap));
    painter_.setBrush(Look(fill).fill);
    painter_.drawEllipse(c, r, r);
}

bool DeviceCanvas::FilledTriangle(Point a, Point b, Point c, Rgb colour) {
    const QPolygonF corners{ToDevice(a), ToDevice(b), ToDevice(c)};
    for (const QPointF& p : corners) {
        if (!Drawable(p)) {
            // Refused before anything is flushed or painted, so the caller can still fill the
            // triangle by strokes.
            return false;
        }
    }
    FlushLines();
    // Looked up after FlushLines, whose own lookup could otherwise rewrite plain_ under this
    // reference.
    const ColourLook& look = Look(colour);
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(look.fill);
    painter_.drawPolygon(corners);
    if (look.hatch != ColourLook::Hatch::None) {
        painter_.setBrush(QBrush(look.hatchColour, look.hatch == ColourLook::Hatch::Rising
                                                       ? Qt::BDiagPattern
                                                       : Qt::DiagCrossPattern));
        painter_.drawPolygon(corners);
    }
    // The outline comes last so that it covers the edges of the fill and the hatch.
    painter_.setPen(StrokePen(look, Qt::SquareCap));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawPolygon(corners);
    return true;
}

void DeviceCanvas::Text(std::string_view utf8) {
    const QPointF at = ToDevice(current_);
    if (!Drawable(at) || utf8.empty()) {
        return;
    }
    FlushLines();
    // Built once and kept, since the font is not changed after construction.
    if (!metrics_) {
        metrics_.emplace(style_.font, painter_.device());
    }
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    // The current position is the text's top, while drawText wants the baseline: a top at 100 with
    // ascent 12 gives 112.
    const QPointF baseline(at.x(), at.y() + metrics_->ascent());
    if (style_.textBackground) {
        // This rectangle is relative to the text's origin on the baseline, hence the translation
        // before it is filled.
        const QRectF glyphs = metrics_->tightBoundingRect(text);
        const double pad = 0.75 * pxToDevice_;
        painter_.fillRect(glyphs.translated(baseline).adjusted(-pad, -pad, pad, pad),
                          *style_.textBackground);
    }
    painter_.setPen(ToQColor(style_.textColour));
    painter_.drawText(baseline, text);
}

}  // namespace kavo::figure
