// The look every window shares: the fonts the windows ask for and their substitute, palette
// colours, and the fitting of captions into their places when the font at hand is wider.
#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QWidget>
#include <cstdint>

namespace kavo::ui {

// The font names the windows ask for; Liberation Sans stands in for them
// (see InstallFontSubstitutes).
inline constexpr const char* kSansSerif = "MS Sans Serif";
inline constexpr const char* kTahoma = "Tahoma";
inline constexpr const char* kSmallFonts = "Small Fonts";
// The captions that name α and β hold the Greek letters themselves, so the font only needs
// Greek letters.
inline constexpr const char* kGreek = "Liberation Sans";

struct FontStyle {
    const char* family = kSansSerif;
    double points = 8.25;
    bool bold = false;
    bool underline = false;
};

// For a control table's row: the control keeps the font it inherits from its window.
inline constexpr FontStyle kInheritedFont{nullptr, 0.0};

QFont MakeFont(const FontStyle& style);
inline QFont MakeFont(const char* family, double points, bool bold = false,
                      bool underline = false) {
    return MakeFont(FontStyle{family, points, bold, underline});
}

// Registers Liberation Sans for the fonts the windows ask for; call once before the first
// window is built.
void InstallFontSubstitutes();

// A colour written #RRGGBB as the number 0xRRGGBB.
inline QColor ColourFromRgb(std::uint32_t rgb) {
    return QColor::fromRgb(static_cast<int>((rgb >> 16) & 0xFF),
                           static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>(rgb & 0xFF));
}

// The windows' colours: the design's, or a high-contrast look when the desktop asks for it
// (black text and lines on white, a black highlight). main.cpp chooses once, before the first
// window is built; the design's is the default.
enum class Contrast { Design, High };
void UseContrast(Contrast contrast);
Contrast CurrentContrast();
// The application palette of the high-contrast look.
QPalette HighContrastPalette();

// The colour a design colour shows in the current look, for a role of a widget's palette:
// itself in the design's look; in high contrast white for backgrounds and black for text and
// lines, except a text that the design gives its own background's colour (so it cannot be
// seen), which stays the colour of that background.
QColor ShownColour(const QWidget* widget, QPalette::ColorRole role, const QColor& design);

// Sets a colour of the widget's palette in the active and inactive groups, and in the
// disabled group too when withDisabled (boxes keep their colours inside a disabled frame),
// as the current look shows it.
void SetColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour, bool withDisabled);

// A one-line label that cannot hold its caption in the font at hand grows to the right
// instead of cutting it; it never shrinks below its laid-out width (kept in the label's
// "designWidth" property by the control table).
void FitLabelWidth(QLabel* label, int designWidth);
void FitLabelWidth(QLabel* label);

// A wrapped label whose text needs more lines in the substitute font than its laid-out
// height holds takes the largest point size, in quarter points, at which it fits that height.
void FitWrappedLabel(QLabel* label);

// A caption whose run of blanks leaves room for a box beside it ("m1 =            kg  "):
// the substitute font's blanks are narrower, so the text after them would run under the box.
// The caption's letter spacing widens, in quarter pixels, until that text starts right of it.
void SpaceCaptionPastBox(QLabel* label, const QWidget* box);

// The leading blanks of captions that make room for a picture do so when a blank is 4 pixels
// wide; a blank of Liberation Sans is 3, so each takes at least 4.
inline constexpr int kPictureBlankPixels = 4;

}  // namespace kavo::ui
