/*
 * Builds fonts and palette colours for widgets and adjusts labels whose text comes out too wide or
 * too tall, or runs under a box, in the font at hand. The contrast choice is one variable that
 * ShownColour and SetColour read at the moment of the call, so widgets coloured earlier do not
 * follow a later change. In high contrast SetColour also leaves the design's background colour on
 * the widget as a property, and ShownColour compares a text colour with it; a widget's background
 * therefore has to be set before its text.
 */
#include "kavo/ui/Look.h"

#include <QFontMetricsF>
#include <QString>

namespace kavo::ui {

// substitute() hands back the name it was given when nothing is registered for it, so
// InstallFontSubstitutes has to run first. kInheritedFont is not for this function: its size is 0,
// and Qt takes only sizes above 0.
QFont MakeFont(const FontStyle& style) {
    // Asked by its substitute's name: a family that is not installed sends every first use
    // of a size on a search through the system's fonts before the substitute is tried.
    QFont font(QFont::substitute(QString::fromUtf8(style.family)));
    font.setPointSizeF(style.points);
    font.setBold(style.bold);
    font.setUnderline(style.underline);
    return font;
}

void InstallFontSubstitutes() {
    for (const char* family : {kSansSerif, kTahoma, kSmallFonts}) {
        QFont::insertSubstitution(QString::fromUtf8(family), QStringLiteral("Liberation Sans"));
    }
}

namespace {

Contrast gContrast = Contrast::Design;

bool IsBackground(QPalette::ColorRole role) {
    switch (role) {
        case QPalette::Window:
        case QPalette::Base:
        case QPalette::AlternateBase:
        case QPalette::Button:
        case QPalette::ToolTipBase:
            return true;
        default:
            return false;
    }
}

// The background a text role is read on.
QPalette::ColorRole BackgroundOf(QPalette::ColorRole role) {
    switch (role) {
        case QPalette::Text:
            return QPalette::Base;
        case QPalette::ButtonText:
            return QPalette::Button;
        case QPalette::ToolTipText:
            return QPalette::ToolTipBase;
        default:
            return QPalette::Window;
    }
}

// One property for each role, told apart by the role's number: Base is 9, which gives
// "kavoDesignColour9".
QByteArray DesignProperty(QPalette::ColorRole role) {
    return "kavoDesignColour" + QByteArray::number(static_cast<int>(role));
}

}  // namespace

void UseContrast(Contrast contrast) {
    gContrast = contrast;
}

Contrast CurrentContrast() {
    return gContrast;
}

QPalette HighContrastPalette() {
    const QColor white(0xFF, 0xFF, 0xFF);
    const QColor black(0, 0, 0);
    const QColor grey(0x59, 0x59, 0x59);  // 7:1 on white, for what cannot be used now
    // The arguments are the button and the window colour, from which Qt derives other roles; the
    // loops below replace the black button too.
    QPalette palette(black, white);
    for (const QPalette::ColorRole role :
         {QPalette::Window, QPalette::Base, QPalette::AlternateBase, QPalette::Button,
          QPalette::ToolTipBase, QPalette::Light, QPalette::Midlight}) {
        palette.setColor(role, white);
    }
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText,
          QPalette::Dark, QPalette::Mid, QPalette::Shadow, QPalette::Highlight}) {
        palette.setColor(role, black);
    }
    palette.setColor(QPalette::HighlightedText, white);
    palette.setColor(QPalette::BrightText, white);
    palette.setColor(QPalette::PlaceholderText, grey);
    // setColor without a group writes all groups, so the disabled grey has to come after the
    // black.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, grey);
    }
    return palette;
}

QColor ShownColour(const QWidget* widget, QPalette::ColorRole role, const QColor& design) {
    if (gContrast == Contrast::Design) {
        return design;
    }
    const QColor white(0xFF, 0xFF, 0xFF);
    if (IsBackground(role)) {
        return white;
    }
    // Only a background that SetColour recorded on this same widget counts; with none recorded, or
    // no widget, the text is black.
    if (widget != nullptr) {
        const QVariant background = widget->property(DesignProperty(BackgroundOf(role)));
        if (background.isValid() && background.value<QColor>() == design) {
            return white;
        }
    }
    return QColor(0, 0, 0);
}

void SetColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour, bool withDisabled) {
    QColor shown = colour;
    if (gContrast == Contrast::High) {
        shown = ShownColour(widget, role, colour);
        // The property keeps the design's colour, not the white shown, because a later text colour
        // is compared in design colours.
        if (IsBackground(role)) {
            widget->setProperty(DesignProperty(role), colour);
        }
    }
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Active, role, shown);
    palette.setColor(QPalette::Inactive, role, shown);
    if (withDisabled) {
        palette.setColor(QPalette::Disabled, role, shown);
    }
    widget->setPalette(palette);
}

void FitLabelWidth(QLabel* label, int designWidth) {
    const int needed = label->sizeHint().width();
    label->resize(needed > designWidth ? needed : designWidth, label->height());
}

// Without the property toInt() gives 0, and the label takes its caption's own width.
void FitLabelWidth(QLabel* label) {
    FitLabelWidth(label, label->property("designWidth").toInt());
}

void FitWrappedLabel(QLabel* label) {
    QFont font = label->font();
    constexpr double kSmallestPoints = 6.0;
    // The label measures with its own font, so each smaller size is set before the next test. From
    // 8.25 points the steps run 8.0, 7.75 and so on to 6.0; there the loop stops even if the text
    // is still too tall.
    while (label->heightForWidth(label->width()) > label->height() &&
           font.pointSizeF() - 0.25 >= kSmallestPoints) {
        font.setPointSizeF(font.pointSizeF() - 0.25);
        label->setFont(font);
    }
}

void SpaceCaptionPastBox(QLabel* label, const QWidget* box) {
    const QString text = label->text();
    const qsizetype blanks = text.indexOf(QLatin1String("  "));
    if (blanks < 0) {
        return;
    }
    // Ends on the first character after the run: in "m1 =    kg" the blanks start at 4 and after
    // becomes 8.
    qsizetype after = blanks;
    while (after < text.size() && text[after] == QLatin1Char(' ')) {
        ++after;
    }
    const int boxRight = box->x() + box->width();
    QFont font = label->font();
    constexpr double kWidestSpacing = 1.0;
    // Compares x positions directly, so label and box need the same parent. Spacing grows from 0
    // to at most 1 pixel in four steps, and the text may still not clear the box then.
    while (label->x() + QFontMetricsF(font).horizontalAdvance(text.left(after)) < boxRight + 1 &&
           font.letterSpacing() + 0.25 <= kWidestSpacing) {
        font.setLetterSpacing(QFont::AbsoluteSpacing, font.letterSpacing() + 0.25);
    }
    label->setFont(font);
    // The wider spacing lengthens the whole caption, so the width is fitted again with the new
    // font in place.
    FitLabelWidth(label);
}

}  // namespace kavo::ui
