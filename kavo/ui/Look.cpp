#include "kavo/ui/Look.h"

#include <QFontMetricsF>
#include <QString>

namespace kavo::ui {

QFont MakeFont(const FontSpec& spec) {
    QFont font(QString::fromUtf8(spec.family));
    font.setPointSizeF(spec.points);
    font.setBold(spec.bold);
    font.setUnderline(spec.underline);
    return font;
}

void InstallFontSubstitutes() {
    for (const char* family : {kSansSerif, kTahoma, kSmallFonts}) {
        QFont::insertSubstitution(QString::fromUtf8(family), QStringLiteral("Liberation Sans"));
    }
}

void SetColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour, bool withDisabled) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Active, role, colour);
    palette.setColor(QPalette::Inactive, role, colour);
    if (withDisabled) {
        palette.setColor(QPalette::Disabled, role, colour);
    }
    widget->setPalette(palette);
}

void FitLabelWidth(QLabel* label, int designWidth) {
    const int needed = label->sizeHint().width();
    label->resize(needed > designWidth ? needed : designWidth, label->height());
}

void FitLabelWidth(QLabel* label) {
    FitLabelWidth(label, label->property("designWidth").toInt());
}

void FitWrappedLabel(QLabel* label) {
    QFont font = label->font();
    constexpr double kSmallestPoints = 6.0;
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
    FitLabelWidth(label);
}

}  // namespace kavo::ui
