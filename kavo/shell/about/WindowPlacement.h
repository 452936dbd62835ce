// Window geometry shared by the program's small windows: their layouts are given in twips,
// and they open in the middle of the screen.
#pragma once

#include <QRect>

class QWidget;

namespace kavo::shell {

// 15 twips make one device-independent pixel; Qt scales for high-DPI screens.
constexpr int PixelsFromTwips(int twips) {
    return twips / 15;
}

// left, top, width, height in twips.
constexpr QRect RectFromTwips(int left, int top, int width, int height) {
    return {PixelsFromTwips(left), PixelsFromTwips(top), PixelsFromTwips(width),
            PixelsFromTwips(height)};
}

// Places the window in the middle of its screen: left = (screen width - window width) / 2,
// top = (screen height - window height) / 2, without clamping.
void CentreWindow(QWidget& window);

}  // namespace kavo::shell
