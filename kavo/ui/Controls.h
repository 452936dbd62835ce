// The few controls of the main window that Qt has no widget for: a picture box with a kept
// image, the passive shapes and lines that take no events, and the lists a screen reader names
// for what they set.
#pragma once

#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QRectF>
#include <QWidget>
#include <memory>
#include <optional>

#include "kavo/figure/QPainterCanvas.h"

namespace kavo::ui {

// A picture box: a one-pixel border around a client area that shows the canvas's kept image.
// The image is kept at the screen's device pixel ratio and follows the box to other screens.
class PictureBox : public QWidget {
    Q_OBJECT

  public:
    PictureBox(const figure::CanvasStyle& style, QWidget* parent);

    figure::QPainterCanvas& Canvas() { return *canvas_; }
    const QImage& KeptImage() const { return canvas_->Image(); }
    QImage LogicalImage() const { return canvas_->LogicalImage(); }

    // A filled rectangle laid over the picture on screen only (client pixels).
    void SetOverlay(const QRectF& rect, const QColor& colour);

  signals:
    void MousePressed();
    // The screen's pixel ratio changed: the owner redraws for full sharpness.
    void RatioChanged();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    std::unique_ptr<figure::QPainterCanvas> canvas_;
    std::optional<QRectF> overlay_;
    QColor overlayColour_;
};

// A frame with a caption: the line runs round the client area from the middle of the caption,
// and the caption has its own font and colour, so the controls inside keep theirs.
class FrameBox : public QGroupBox {
  public:
    // Where the caption starts, from the frame's left edge.
    static constexpr int kCaptionLeft = 6;

    FrameBox(const QString& caption, QWidget* parent);
    void SetCaptionStyle(const QFont& font, const QColor& colour);
    const QFont& CaptionFont() const { return captionFont_; }
    // Each leading blank of the caption takes at least this many pixels, so blanks that make
    // room for a picture beside the caption still make enough room in a narrower font.
    void SetLeadingBlankWidth(int pixels);
    // Where the caption's first visible character starts, from the frame's left edge.
    int CaptionTextLeft() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QFont captionFont_;
    QColor captionColour_;
    int leadingBlankWidth_ = 0;
};

// A filled rectangle behind other controls, optionally outlined by a thin black line, or a
// line. In the high-contrast look a filled shape is a background (white) and a line is drawn
// as text is (black), so it stays in sight.
enum class ShapeStyle { Filled, Outlined, Line };
class ShapeWidget : public QWidget {
  public:
    ShapeWidget(const QColor& fill, ShapeStyle style, QWidget* parent);
    void SetFill(const QColor& fill);
    QColor Fill() const { return fill_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor fill_;
    ShapeStyle style_;
};

// A list to choose or type a value in, which a screen reader names by what it sets ("Ángulo
// del plano izquierdo") and reads its entry as its value; Qt on Linux would name it by its
// entry ("45"). The accessibility factory gives it its interface.
class SettingBox : public QComboBox {
    Q_OBJECT

  public:
    using QComboBox::QComboBox;
};

}  // namespace kavo::ui
