/*
 * Draws the window's small pictures with QPainter and loads the program icon from the resources.
 * Each drawing function takes its surface from Blank, which sizes the pixmap in device pixels and
 * records the ratio, so the coordinates that follow are logical pixels and need no scaling of
 * their own. Nothing is kept between calls: a picture is drawn anew for every request, at the
 * ratio the caller passes. The application object must exist before a call, because Qt needs it
 * for pixmaps.
 */
#include "kavo/shell/Images.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace kavo::shell {

namespace {

// Width and height are logical pixels. At ratio 1.5 a 15 x 16 picture gets qRound(22.5) = 23 by 24
// device pixels, so a fractional ratio rounds up here rather than cutting off the last column.
QPixmap Blank(int width, int height, qreal ratio) {
    QPixmap pixmap(qRound(width * ratio), qRound(height * ratio));
    pixmap.setDevicePixelRatio(ratio);
    // A new QPixmap holds undefined pixels; without the fill, whatever was in memory would show
    // around the drawing.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

}  // namespace

QIcon ProgramIcon() {
    // Read as the PNG it is: a QIcon made from the file name asks every image plugin whether
    // it knows the format, and loading them all costs more than the icon.
    return QIcon(QPixmap(QStringLiteral(":/kavo/kavo.png"), "PNG"));
}

QPixmap CameraImage(qreal ratio) {
    QPixmap pixmap = Blank(32, 32, ratio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
    p.setBrush(QColor(0x50, 0x50, 0x58));
    p.drawRoundedRect(QRectF(3, 10, 26, 17), 3, 3);
    p.drawRect(QRectF(11, 6, 10, 5));
    p.setBrush(QColor(0xB0, 0xC8, 0xE8));
    p.drawEllipse(QPointF(16, 18.5), 6, 6);
    p.setBrush(QColor(0x30, 0x40, 0x70));
    p.drawEllipse(QPointF(16, 18.5), 3, 3);
    p.setBrush(QColor(0xF0, 0xE0, 0x60));
    p.drawRect(QRectF(5, 12, 4, 2));
    return pixmap;
}

QPixmap DieImage(qreal ratio) {
    QPixmap pixmap = Blank(32, 32, ratio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x40, 0x00, 0x00), 1));
    p.setBrush(QColor(0xD0, 0x20, 0x20));
    p.drawRoundedRect(QRectF(4, 4, 24, 24), 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The pips lie 6 pixels either side of the centre (16, 16), which is also the middle of the
    // face drawn from 4 to 28.
    for (const QPointF& pip :
         {QPointF(10, 10), QPointF(22, 10), QPointF(16, 16), QPointF(10, 22), QPointF(22, 22)}) {
        p.drawEllipse(pip, 2.3, 2.3);
    }
    return pixmap;
}

QPixmap DisketteImage(qreal ratio) {
    QPixmap pixmap = Blank(15, 16, ratio);
    QPainter p(&pixmap);
    p.setPen(QColor(0x00, 0x00, 0x40));
    p.setBrush(QColor(0x20, 0x30, 0x90));
    // The half-pixel offsets centre the one-pixel pen on pixel rows: 0.5 + 14 = 14.5 and 0.5 + 15
    // = 15.5, so the outline just fits the 15 x 16 picture.
    p.drawRect(QRectF(0.5, 0.5, 14, 15));
    p.setBrush(QColor(0xE0, 0xE0, 0xE0));
    p.drawRect(QRectF(3.5, 0.5, 8, 5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 8.5, 10, 7));
    return pixmap;
}

QPixmap PlayImage(qreal ratio) {
    QPixmap pixmap = Blank(16, 16, ratio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x00, 0x40, 0x00), 1));
    p.setBrush(QColor(0x00, 0x90, 0x00));
    p.drawPolygon(QPolygonF() << QPointF(4, 2.5) << QPointF(13.5, 8) << QPointF(4, 13.5));
    return pixmap;
}

QPixmap PauseImage(qreal ratio) {
    QPixmap pixmap = Blank(16, 16, ratio);
    QPainter p(&pixmap);
    p.setPen(QColor(0x00, 0x00, 0x40));
    p.setBrush(QColor(0x20, 0x30, 0x90));
    p.drawRect(QRectF(3.5, 2.5, 3, 11));
    p.drawRect(QRectF(9.5, 2.5, 3, 11));
    return pixmap;
}

QPixmap PlaneImage(int plane, qreal ratio) {
    QPixmap pixmap = Blank(32, 32, ratio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    // The bar leaves before the letter is drawn, as a horizontal plane has no angle to name. A
    // number other than 0 or 1 is drawn as the right plane.
    if (plane == 1) {
        p.setPen(QColor(0x40, 0x40, 0x00));
        p.setBrush(QColor(0x80, 0x80, 0x00));
        p.drawRect(QRectF(3, 18, 26, 7));
        return pixmap;
    }
    const bool left = plane == 0;
    QPolygonF triangle;
    if (left) {
        triangle << QPointF(3, 29) << QPointF(29, 29) << QPointF(29, 10);
    } else {
        triangle << QPointF(3, 29) << QPointF(29, 29) << QPointF(3, 10);
    }
    p.setPen(left ? QColor(0x00, 0x60, 0x00) : QColor(0x80, 0x00, 0x80));
    p.setBrush(left ? QColor(0x00, 0xC0, 0x00) : QColor(0xE0, 0x40, 0xE0));
    p.drawPolygon(triangle);
    p.setPen(Qt::black);
    // The letter stands near the sharp corner on the base, where the slope's angle is: x 6 to 16
    // for the corner at 3, x 17 to 27 for the corner at 29.
    p.drawText(QRectF(left ? 6 : 17, 18, 10, 11), Qt::AlignCenter,
               left ? QStringLiteral("α") : QStringLiteral("β"));
    return pixmap;
}

}  // namespace kavo::shell
