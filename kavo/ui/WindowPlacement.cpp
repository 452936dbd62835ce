/*
 * Centres a window, frame included, on its screen, or on the primary screen if it has none;
 * without any screen the window stays put.
 */
#include "kavo/ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace kavo::ui {

void CentreWindow(QWidget& window) {
    const QScreen* screen = window.screen();
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->geometry();
    const QSize size = window.frameGeometry().size();
    // The area's own left and top matter where a screen does not start at 0, 0.
    window.move(area.left() + (area.width() - size.width()) / 2,
                area.top() + (area.height() - size.height()) / 2);
}

}  // namespace kavo::ui
