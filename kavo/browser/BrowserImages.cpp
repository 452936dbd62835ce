/*
 * Draws the browser's arrows, folder and page as pixmaps and paints such a picture as a button.
 * The drawing functions start from a transparent pixmap of the asked size and fit their shape to
 * it, so whatever lies behind shows around the shape. ImageButton keeps its pixmap and draws it
 * unscaled from the top left corner, so the picture has to be made in the button's size.
 */
#include "kavo/browser/BrowserImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QStyleOption>

namespace kavo::browser {

namespace {

const QColor kActiveArrow(0x00, 0x00, 0x80);
const QColor kInactiveArrow(0xA0, 0xA0, 0xA0);
const QColor kFolderFill(0xF0, 0xC8, 0x40);
const QColor kOutline(0x40, 0x40, 0x40);

QPixmap Transparent(QSize size) {
    QPixmap image(size);
    image.fill(Qt::transparent);
    return image;
}

}  // namespace

QPixmap ArrowImage(Arrow direction, bool active, QSize size) {
    QPixmap image = Transparent(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();
    // For 18 x 9 the back arrow has its tip at (0, 4.5), its head ends at x = 9 and its shaft
    // fills y 2.7 to 6.3 as far as x = 18. The image must be wider than high, or no shaft is left.
    const qreal head = h;  // the head is as long as the image is high
    QPolygonF arrow;
    if (direction == Arrow::Back) {
        arrow << QPointF(0, h / 2) << QPointF(head, 0) << QPointF(head, h * 0.3)
              << QPointF(w, h * 0.3) << QPointF(w, h * 0.7) << QPointF(head, h * 0.7)
              << QPointF(head, h);
    } else {
        arrow << QPointF(w, h / 2) << QPointF(w - head, 0) << QPointF(w - head, h * 0.3)
              << QPointF(0, h * 0.3) << QPointF(0, h * 0.7) << QPointF(w - head, h * 0.7)
              << QPointF(w - head, h);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(active ? kActiveArrow : kInactiveArrow);
    painter.drawPolygon(arrow);
    return image;
}

QPixmap FolderImage(QSize size) {
    QPixmap image = Transparent(size);
    QPainter painter(&image);
    // A one-pixel outline reaches one pixel past the given width and height, hence the minus one.
    // In 24 x 16, h / 4 is 3: the body covers rows 3 to 15 and the tab rows 1 to 3, sharing row 3.
    const int w = size.width() - 1;
    const int h = size.height() - 1;
    painter.setPen(kOutline);
    painter.setBrush(kFolderFill);
    painter.drawRect(0, h / 4, w, h - h / 4);
    painter.drawRect(0, 1, w / 3, h / 4 - 1);
    return image;
}

QPixmap PageImage(QSize size) {
    QPixmap image = Transparent(size);
    QPainter painter(&image);
    const int w = size.width() - 1;
    const int h = size.height() - 1;
    painter.setPen(kOutline);
    painter.setBrush(Qt::white);
    painter.drawRect(2, 0, w - 4, h);
    // With a height of 16, h is 15 and the lines fall on rows 3, 6, 9 and 12.
    for (int y = 3; y < h - 1; y += 3) {
        painter.drawLine(4, y, w - 4, y);
    }
    return image;
}

ImageButton::ImageButton(const QPixmap& image, QWidget* parent)
    : QAbstractButton(parent), image_(image) {
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
}

void ImageButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (isEnabled()) {
        painter.drawPixmap(0, 0, image_);
    } else {
        QStyleOption option;
        option.initFrom(this);
        painter.drawPixmap(0, 0, style()->generatedIconPixmap(QIcon::Disabled, image_, &option));
    }
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

}  // namespace kavo::browser
