/*
 * Paints a bordered picture from a kept image, a captioned frame, and passive shapes. The setters
 * only store a value and call update(), so what shows is worked out from the stored state at the
 * next paint. The frame and the shapes pass their colours through ShownColour while painting, so
 * the colours they hold stay as given whatever the contrast. The picture box also reports to its
 * owner, when it is pressed and when a paint meets a new pixel ratio.
 */
#include "kavo/ui/Controls.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "kavo/ui/Accessibility.h"
#include "kavo/ui/Look.h"

namespace kavo::ui {

// Starts from the parent's pixel ratio, or 1 without a parent; paintEvent corrects it if the box
// is shown at another.
PictureBox::PictureBox(const figure::CanvasStyle& style, QWidget* parent)
    : QWidget(parent),
      canvas_(std::make_unique<figure::QPainterCanvas>(
          style, parent ? parent->devicePixelRatioF() : 1.0)) {
    // Qt no longer clears the box before a paint, so border and image must cover it all: a canvas
    // of 300 by 200 needs a box of 302 by 202.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A screen reader takes the box for a picture; its description tells what it shows.
    InstallAccessibleFactory();
}

void PictureBox::SetOverlay(const QRectF& rect, const QColor& colour) {
    overlay_ = rect;
    overlayColour_ = colour;
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    if (ratio != canvas_->DevicePixelRatio()) {
        // The canvas has the new ratio before the signal goes out, so an owner connected directly
        // redraws at that ratio, and this same paint already shows the result.
        canvas_->SetDevicePixelRatio(ratio);
        emit RatioChanged();
    }
    QPainter painter(this);
    // Mitred corners: at a pixel ratio of 2 a bevelled join leaves each corner's outer device
    // pixel unpainted, and the box paints opaquely, so nothing else would paint it.
    QPen border(QColor(0, 0, 0));
    border.setJoinStyle(Qt::MiterJoin);
    painter.setPen(border);
    // Half-pixel coordinates centre the one-pixel pen on the outermost pixels: in a box 100 wide
    // the line runs from 0.5 to 99.5 and fills columns 0 and 99.
    painter.drawRect(QRectF(0.5, 0.5, width() - 1.0, height() - 1.0));
    painter.translate(1, 1);
    // The origin now lies inside the border, and the clip keeps an overlay that is too large from
    // painting over it.
    painter.setClipRect(QRect(QPoint(0, 0), canvas_->LogicalSize()));
    painter.drawImage(QPointF(0, 0), canvas_->Image());
    if (overlay_) {
        painter.fillRect(*overlay_, overlayColour_);
    }
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    emit MousePressed();
    // The base class ignores the press, so it travels on to the parent after the signal.
    QWidget::mousePressEvent(event);
}

// paintEvent does not call QGroupBox's own, so the background comes from this fill alone.
FrameBox::FrameBox(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {
    setAutoFillBackground(true);
}

void FrameBox::SetCaptionStyle(const QFont& font, const QColor& colour) {
    captionFont_ = font;
    captionColour_ = colour;
    update();
}

void FrameBox::SetLeadingBlankWidth(int pixels) {
    leadingBlankWidth_ = pixels;
    update();
}

namespace {

qsizetype LeadingBlanks(const QString& text) {
    qsizetype count = 0;
    while (count < text.size() && text[count] == QLatin1Char(' ')) {
        ++count;
    }
    return count;
}

}  // namespace

// With three leading blanks, a blank 4 pixels wide in the font and a set width of 6, the text
// starts at 6 + 3 * 6 = 24; with no set width it starts at 6 + 3 * 4 = 18.
int FrameBox::CaptionTextLeft() const {
    const QFontMetrics metrics(captionFont_);
    const auto blanks = static_cast<int>(LeadingBlanks(title()));
    const int blank = std::max(leadingBlankWidth_, metrics.horizontalAdvance(QLatin1Char(' ')));
    return kCaptionLeft + blanks * blank;
}

void FrameBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics(captionFont_);
    const int lineY = metrics.height() / 2;
    const bool highContrast = CurrentContrast() == Contrast::High;
    // The etched line, grey over white; in high contrast one black line.
    painter.setPen(highContrast ? QColor(0, 0, 0) : QColor(0x80, 0x80, 0x80));
    // Stops one pixel short at the right and the bottom, which leaves the last column and row to
    // the white line, shifted by one pixel.
    painter.drawRect(QRectF(0.5, lineY + 0.5, width() - 2.0, height() - lineY - 2.0));
    if (!highContrast) {
        painter.setPen(QColor(0xFF, 0xFF, 0xFF));
        painter.drawRect(QRectF(1.5, lineY + 1.5, width() - 2.0, height() - lineY - 2.0));
    }
    if (title().isEmpty()) {
        return;
    }
    const QString text = title().mid(LeadingBlanks(title()));
    const int textLeft = CaptionTextLeft();
    const int textWidth = metrics.horizontalAdvance(text);
    // Clears the line behind the leading blanks too, not just behind the text, so a picture placed
    // there has no line running through it.
    painter.fillRect(QRect(kCaptionLeft, 0, textLeft - kCaptionLeft + textWidth, metrics.height()),
                     palette().color(QPalette::Window));
    painter.setFont(captionFont_);
    const QColor disabled = highContrast ? palette().color(QPalette::Disabled, QPalette::WindowText)
                                         : QColor(0x80, 0x80, 0x80);
    painter.setPen(isEnabled() ? ShownColour(this, QPalette::WindowText, captionColour_)
                               : disabled);
    painter.drawText(QRect(textLeft, 0, textWidth, metrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, text);
}

ShapeWidget::ShapeWidget(const QColor& fill, ShapeStyle style, QWidget* parent)
    : QWidget(parent), fill_(fill), style_(style) {
    // Shapes are passive: the pointer and the clicks go to what lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShapeWidget::SetFill(const QColor& fill) {
    fill_ = fill;
    update();
}

void ShapeWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette::ColorRole role =
        style_ == ShapeStyle::Line ? QPalette::WindowText : QPalette::Window;
    painter.fillRect(rect(), ShownColour(this, role, fill_));
    // Comes after the fill, which covers the whole rectangle and would hide it.
    if (style_ == ShapeStyle::Outlined) {
        painter.setPen(QColor(0, 0, 0));
        painter.drawRect(QRectF(0.5, 0.5, width() - 1.0, height() - 1.0));
    }
}

}  // namespace kavo::ui
