// The main window's look, shared by its layout and its reactions: sizes in twips, the colours
// that reactions paint, the fonts and the fixed captions.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QLabel>
#include <QPalette>
#include <QWidget>

#include "kavo/shell/about/WindowPlacement.h"

namespace kavo::shell {

inline constexpr int kWindowWidthTwips = 10950;
inline constexpr int kWindowHeightTwips = 10065;

inline constexpr const char* kWindowCaption =
    "Kavo: Dinámica de masas conectadas  sobre diferentes planos";
inline constexpr const char* kInstructions =
    "Entrar o generar las masas de los sólidos. Elegir los planos involucrados y sus ángulos. "
    "Pulsar el botón  \"Calc\" para  la resolución del sistema.  ";
inline constexpr const char* kProgramDescription =
    "Dinámica de masas conectadas en planos diferentes";

inline const QColor kWindowBackground{0xE3, 0xCE, 0xA1};
// The plane frames' background: a switched-off plane's boxes take it for text and background.
inline const QColor kSwitchedOffColour{0xC0, 0xC5, 0xE2};
inline const QColor kResultColourOn{0x7A, 0x8B, 0xC9};

// The font names the window asks for; Liberation Sans stands in for them
// (see InstallFontSubstitutes).
inline constexpr const char* kSansSerif = "MS Sans Serif";
inline constexpr const char* kTahoma = "Tahoma";
inline constexpr const char* kSmallFonts = "Small Fonts";
// The captions that name α and β hold the Greek letters themselves, so the font only needs
// Greek letters.
inline constexpr const char* kGreek = "Liberation Sans";

inline QFont DesignFont(const char* family, double points, bool bold = false,
                        bool underline = false) {
    QFont font(QString::fromUtf8(family));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

// Registers Liberation Sans for the fonts the window asks for; call once before the window is
// built.
inline void InstallFontSubstitutes() {
    for (const char* family : {kSansSerif, kTahoma, kSmallFonts}) {
        QFont::insertSubstitution(QString::fromUtf8(family), QStringLiteral("Liberation Sans"));
    }
}

// Sets a colour of the widget's palette in the active and inactive groups, and in the
// disabled group too when withDisabled (boxes keep their colours inside a disabled frame).
inline void SetColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour,
                      bool withDisabled) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Active, role, colour);
    palette.setColor(QPalette::Inactive, role, colour);
    if (withDisabled) {
        palette.setColor(QPalette::Disabled, role, colour);
    }
    widget->setPalette(palette);
}

// A one-line label that cannot hold its caption in the font at hand grows to the right
// instead of cutting it; it never shrinks below its laid-out width.
inline void FitLabelWidth(QLabel* label, int designWidth) {
    const int needed = label->sizeHint().width();
    label->resize(needed > designWidth ? needed : designWidth, label->height());
}

// A wrapped label whose text needs more lines in the substitute font than its designed height
// holds takes the largest point size, in quarter points, at which it fits that height.
inline void FitWrappedLabel(QLabel* label) {
    QFont font = label->font();
    constexpr double kSmallestPoints = 6.0;
    while (label->heightForWidth(label->width()) > label->height() &&
           font.pointSizeF() - 0.25 >= kSmallestPoints) {
        font.setPointSizeF(font.pointSizeF() - 0.25);
        label->setFont(font);
    }
}

// A caption whose run of blanks leaves room for a box beside it ("m1 =            kg  "):
// the substitute font's blanks are narrower, so the text after them would run under the box.
// The caption's letter spacing widens, in quarter pixels, until that text starts right of it.
inline void SpaceCaptionPastBox(QLabel* label, const QWidget* box) {
    const QString text = label->text();
    const qsizetype blanks = text.indexOf(QLatin1String("  "));
    if (blanks < 0) {
        return;
    }
    qsizetype after = blanks;
    while (after < text.size() && text[after] == QLatin1Char(' ')) {
        ++after;
    }
    const int boxRight = box->x() + box->width();
    QFont font = label->font();
    constexpr double kWidestSpacing = 1.0;
    while (label->x() + QFontMetricsF(font).horizontalAdvance(text.left(after)) < boxRight + 1 &&
           font.letterSpacing() + 0.25 <= kWidestSpacing) {
        font.setLetterSpacing(QFont::AbsoluteSpacing, font.letterSpacing() + 0.25);
    }
    label->setFont(font);
    FitLabelWidth(label, label->property("designWidth").toInt());
}

// The leading blanks of the plane captions make room for the plane pictures when a blank is
// 4 pixels wide; a blank of Liberation Sans is 3, so each takes at least 4.
inline constexpr int kDesignBlankPixels = 4;

}  // namespace kavo::shell
