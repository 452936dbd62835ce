#include "kavo/ui/ControlTable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "kavo/ui/Accessibility.h"
#include "kavo/ui/Controls.h"

namespace kavo::ui {

namespace {

bool Has(std::uint32_t colour) {
    return colour != kNoColour;
}

void ApplyFont(QWidget* widget, const FontSpec& font) {
    if (font.family != nullptr) {
        widget->setFont(MakeFont(font));
    }
}

void ApplyBackground(QWidget* widget, std::initializer_list<QPalette::ColorRole> roles,
                     std::uint32_t background) {
    if (Has(background)) {
        for (const QPalette::ColorRole role : roles) {
            SetColour(widget, role, ColourFromRgb(background), true);
        }
    }
}

QLabel* MakeLabel(const ControlSpec& spec, const QString& caption, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setTextFormat(Qt::PlainText);
    ApplyFont(label, spec.font);
    if (Has(spec.colour)) {
        SetColour(label, QPalette::WindowText, ColourFromRgb(spec.colour), false);
    }
    return label;
}

QLineEdit* MakeTextBox(const ControlSpec& spec, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    ApplyFont(box, spec.font);
    if (spec.kind == ControlKind::CentredTextBox) {
        box->setAlignment(Qt::AlignCenter);
    }
    const QColor background = Has(spec.background) ? ColourFromRgb(spec.background)
                                                   : QApplication::palette().color(QPalette::Base);
    SetColour(box, QPalette::Base, background, true);
    SetColour(box, QPalette::Text, QColor(0, 0, 0), true);
    // QLineEdit pads its text by 2 pixels inside the frame. The boxes are sized for their
    // numbers without that padding (a weight of "490. 5" in a 34-pixel box), so the text may
    // use it and the numbers show whole.
    box->setTextMargins(-2, 0, -2, 0);
    return box;
}

QComboBox* MakeDropDown(const ControlSpec& spec, QWidget* parent) {
    auto* box = new QComboBox(parent);
    ApplyFont(box, spec.font);
    if (spec.kind == ControlKind::EditableDropDown) {
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setCompleter(nullptr);
    }
    ApplyBackground(box, {QPalette::Base, QPalette::Button}, spec.background);
    return box;
}

QPushButton* MakeButton(const ControlSpec& spec, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    ApplyFont(button, spec.font);
    ApplyBackground(button, {QPalette::Button}, spec.background);
    if (spec.kind == ControlKind::FilledButton) {
        button->setAutoFillBackground(true);
    }
    return button;
}

QWidget* Make(const ControlSpec& spec, const QString& caption, QWidget* parent,
              const ControlFactory& factory) {
    switch (spec.kind) {
        case ControlKind::Shape:
        case ControlKind::OutlinedShape:
            return new ShapeWidget(ColourFromRgb(spec.colour),
                                   spec.kind == ControlKind::OutlinedShape, parent);
        case ControlKind::Label:
            return MakeLabel(spec, caption, parent);
        case ControlKind::WrappedLabel: {
            QLabel* label = MakeLabel(spec, caption, parent);
            label->setWordWrap(true);
            return label;
        }
        case ControlKind::TextBox:
        case ControlKind::CentredTextBox:
            return MakeTextBox(spec, parent);
        case ControlKind::Frame: {
            auto* frame = new FrameBox(caption, parent);
            frame->setCaptionStyle(MakeFont(spec.font), ColourFromRgb(spec.colour));
            SetColour(frame, QPalette::Window, ColourFromRgb(spec.background), true);
            return frame;
        }
        case ControlKind::PictureButton: {
            auto* button = new QToolButton(parent);
            const QPixmap picture = factory.picture ? factory.picture(spec.picture) : QPixmap();
            button->setAutoRaise(true);
            button->setIcon(QIcon(picture));
            button->setIconSize(picture.deviceIndependentSize().toSize());
            button->setFocusPolicy(Qt::NoFocus);
            button->setMouseTracking(true);
            return button;
        }
        case ControlKind::Button:
        case ControlKind::FilledButton:
            return MakeButton(spec, caption, parent);
        case ControlKind::CheckBox: {
            auto* box = new QCheckBox(caption, parent);
            ApplyFont(box, spec.font);
            if (Has(spec.background)) {
                box->setAutoFillBackground(true);
                SetColour(box, QPalette::Window, ColourFromRgb(spec.background), true);
            }
            if (Has(spec.colour)) {
                SetColour(box, QPalette::WindowText, ColourFromRgb(spec.colour), false);
            }
            return box;
        }
        case ControlKind::ComboBox: {
            auto* box = new QComboBox(parent);
            ApplyFont(box, spec.font);
            box->setEditable(true);
            box->setInsertPolicy(QComboBox::NoInsert);
            box->setCompleter(nullptr);
            box->setMaxVisibleItems(9);
            return box;
        }
        case ControlKind::ScrollBar: {
            // In the keyboard order from the start, so its tab index places it.
            auto* bar = new QScrollBar(Qt::Vertical, parent);
            bar->setFocusPolicy(Qt::StrongFocus);
            return bar;
        }
        case ControlKind::TextArea: {
            auto* area = new QPlainTextEdit(parent);
            ApplyFont(area, spec.font);
            SetColour(area, QPalette::Base, ColourFromRgb(spec.background), true);
            SetColour(area, QPalette::Text, ColourFromRgb(spec.colour), true);
            area->setTabChangesFocus(true);
            return area;
        }
        case ControlKind::Picture: {
            auto* picture = new QLabel(parent);
            if (factory.picture) {
                picture->setPixmap(factory.picture(spec.picture));
            }
            return picture;
        }
        case ControlKind::Custom:
            return factory.custom ? factory.custom(spec, parent) : new QWidget(parent);
        case ControlKind::PlainLabel:
        case ControlKind::CentredLabel:
        case ControlKind::RightLabel:
            return MakeLabel(spec, caption, parent);
        case ControlKind::PlainTextBox: {
            auto* box = new QLineEdit(parent);
            ApplyFont(box, spec.font);
            return box;
        }
        case ControlKind::List: {
            auto* list = new QListWidget(parent);
            ApplyFont(list, spec.font);
            ApplyBackground(list, {QPalette::Base}, spec.background);
            return list;
        }
        case ControlKind::DropDown:
        case ControlKind::EditableDropDown:
            return MakeDropDown(spec, parent);
        case ControlKind::GroupBox: {
            auto* box = new QGroupBox(caption, parent);
            ApplyFont(box, spec.font);
            return box;
        }
        case ControlKind::SunkenPanel: {
            auto* panel = new QFrame(parent);
            panel->setFrameStyle(QFrame::Box | QFrame::Sunken);
            panel->setAutoFillBackground(true);
            ApplyBackground(panel, {QPalette::Window}, spec.background);
            return panel;
        }
    }
    return new QWidget(parent);
}

// A right label ends where its place ends and grows to the left for a longer caption.
void PlaceRightLabel(QLabel* label, const QRect& place) {
    const int width =
        std::max(place.width(), label->fontMetrics().horizontalAdvance(label->text()));
    label->setGeometry(place.right() + 1 - width, place.top(), width, place.height());
}

// What a label or a check box needs once it has its name and place.
void Finish(const ControlSpec& spec, QWidget* widget) {
    auto* label = qobject_cast<QLabel*>(widget);
    if (spec.kind == ControlKind::Label) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setProperty("designWidth", widget->width());
        FitLabelWidth(label);
    } else if (spec.kind == ControlKind::WrappedLabel) {
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setProperty("designWidth", widget->width());
        FitWrappedLabel(label);
    } else if (spec.kind == ControlKind::CentredLabel) {
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    } else if (spec.kind == ControlKind::RightLabel) {
        PlaceRightLabel(label, widget->geometry());
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (label != nullptr && spec.kind != ControlKind::Picture && Has(spec.background)) {
        label->setAutoFillBackground(true);
        SetColour(label, QPalette::Window, ColourFromRgb(spec.background), true);
    }
    if (spec.hidden) {
        widget->hide();
    }
}

// A control without a spoken description keeps the one its window gives it (a figure's
// text alternative, written as it is drawn).
void ApplySpoken(const ControlSpec& spec, QWidget* widget, languages::Language language) {
    if (spec.spokenName) {
        SetSpoken(widget, TextFor(*spec.spokenName, language), widget->accessibleDescription());
    }
    if (spec.spokenDescription) {
        SetSpoken(widget, widget->accessibleName(), TextFor(*spec.spokenDescription, language));
    }
}

// A check box whose place holds its box and no caption.
bool BoxOnly(const QWidget* box) {
    const QStyle* style = box->style();
    return box->width() < style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
                              style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
}

// What the keyboard needs of a control once it is placed: a custom control in the keyboard
// order takes the focus by Tab; the controls that Fusion draws no focus for get a ring: scroll
// bars, custom controls, lists (an empty one shows nothing), a check box whose place leaves
// out the caption its focus is drawn around, and a dialog's buttons (the one Enter would
// press looks the same with the focus as without it). Buttons press on Enter.
void FinishForKeyboard(const ControlSpec& spec, QWidget* widget, const QWidget* root) {
    if (spec.kind == ControlKind::Custom && spec.tabIndex >= 0) {
        widget->setFocusPolicy(Qt::TabFocus);
    }
    const bool focusable = (widget->focusPolicy() & Qt::TabFocus) != 0;
    const bool boxOnly = spec.kind == ControlKind::CheckBox && BoxOnly(widget);
    const bool dialogButton =
        spec.kind == ControlKind::Button && qobject_cast<const QDialog*>(root->window()) != nullptr;
    if (focusable && (spec.kind == ControlKind::ScrollBar || spec.kind == ControlKind::Custom ||
                      spec.kind == ControlKind::List || boxOnly || dialogButton)) {
        AddFocusRing(widget);
    }
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (button != nullptr && focusable && qobject_cast<QCheckBox*>(widget) == nullptr) {
        PressOnEnter(button);
    }
}

// Keyboard order by the tab indexes, over the controls that take the focus.
void SetTabOrder(std::vector<std::pair<int, QWidget*>>& tabs) {
    std::stable_sort(tabs.begin(), tabs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QWidget* previous = nullptr;
    for (const auto& [index, widget] : tabs) {
        widget->setProperty("tabIndex", index);
        if (!(widget->focusPolicy() & Qt::TabFocus)) {
            continue;
        }
        if (previous) {
            QWidget::setTabOrder(previous, widget);
        }
        previous = widget;
    }
}

}  // namespace

void ApplyCaptions(QWidget* root, std::span<const ControlSpec> table,
                   languages::Language language) {
    for (const ControlSpec& spec : table) {
        if (!spec.text) {
            continue;
        }
        auto* widget = root->findChild<QWidget*>(QString::fromUtf8(spec.name));
        if (widget == nullptr) {
            continue;
        }
        const QString caption = Caption(spec, language);
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            // The design's font again: fitting a wrapped label or a caption past a box
            // changes it.
            ApplyFont(label, spec.font);
            label->setText(caption);
            if (spec.kind == ControlKind::Label) {
                FitLabelWidth(label);
            } else if (spec.kind == ControlKind::WrappedLabel) {
                FitWrappedLabel(label);
            } else if (spec.kind == ControlKind::RightLabel) {
                PlaceRightLabel(label, RectFromTwips(spec.place));
            }
        } else if (auto* frame = qobject_cast<QGroupBox*>(widget)) {
            frame->setTitle(caption);
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            button->setText(caption);
        }
    }
    ApplySpokenTexts(root, table, language);
}

void ApplySpokenTexts(QWidget* root, std::span<const ControlSpec> table,
                      languages::Language language) {
    for (const ControlSpec& spec : table) {
        if (!spec.spokenName && !spec.spokenDescription) {
            continue;
        }
        if (auto* widget = root->findChild<QWidget*>(QString::fromUtf8(spec.name))) {
            ApplySpoken(spec, widget, language);
        }
    }
}

QString TextFor(languages::TextId id, languages::Language language) {
    return QString::fromUtf8(languages::Text(id, language));
}

QString Caption(const ControlSpec& spec, languages::Language language) {
    return spec.text ? TextFor(*spec.text, language) : QString();
}

void SetUpFixedWindow(QWidget& window, const FixedWindowSpec& spec) {
    window.setObjectName(QString::fromUtf8(spec.name));
    window.setFixedSize(SizeFromTwips(spec.widthTwips, spec.heightTwips));
    ApplyFont(&window, spec.font);
    if (Has(spec.background)) {
        SetColour(&window, QPalette::Window, ColourFromRgb(spec.background), true);
        window.setAutoFillBackground(true);
    }
}

void BuildControls(QWidget* root, std::span<const ControlSpec> table,
                   const ControlFactory& factory) {
    InstallAccessibleFactory();
    QHash<QString, QWidget*> made;
    std::vector<std::pair<int, QWidget*>> tabs;
    for (const ControlSpec& spec : table) {
        QWidget* parent = spec.parent ? made.value(QString::fromUtf8(spec.parent), root) : root;
        QWidget* widget = Make(spec, Caption(spec, factory.language), parent, factory);
        const QString name = QString::fromUtf8(spec.name);
        widget->setObjectName(name);
        widget->setGeometry(RectFromTwips(spec.place));
        Finish(spec, widget);
        FinishForKeyboard(spec, widget, root);
        ApplySpoken(spec, widget, factory.language);
        made.insert(name, widget);
        if (spec.tabIndex >= 0) {
            tabs.emplace_back(spec.tabIndex, widget);
        }
    }
    SetTabOrder(tabs);
}

}  // namespace kavo::ui
