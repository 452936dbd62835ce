// Windows are laid out in twips: 15 twips make one device-independent pixel, and Qt scales
// pixels for high-DPI screens. Every window converts with the same rule (whole pixels,
// rounded towards zero), so a place given in twips lands on the same pixel everywhere.
#pragma once

#include <QRect>
#include <QSize>

namespace kavo::ui {

inline constexpr int kTwipsPerPixel = 15;

constexpr int PixelsFromTwips(int twips) {
    return twips / kTwipsPerPixel;
}

// left, top, width, height in twips.
struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

constexpr QRect RectFromTwips(int left, int top, int width, int height) {
    return {PixelsFromTwips(left), PixelsFromTwips(top), PixelsFromTwips(width),
            PixelsFromTwips(height)};
}

constexpr QRect RectFromTwips(const TwipsRect& r) {
    return RectFromTwips(r.left, r.top, r.width, r.height);
}

constexpr QSize SizeFromTwips(int width, int height) {
    return {PixelsFromTwips(width), PixelsFromTwips(height)};
}

}  // namespace kavo::ui
