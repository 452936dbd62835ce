#include "kavo/ui/ControlTable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>
#include <utility>
#include <vector>

#include "kavo/ui/Controls.h"

namespace kavo::ui {

namespace {

bool Has(std::uint32_t colour) {
    return colour != kNoColour;
}

QLabel* MakeLabel(const ControlSpec& spec, const QString& caption, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(MakeFont(spec.font));
    if (Has(spec.colour)) {
        SetColour(label, QPalette::WindowText, ColourFromRgb(spec.colour), false);
    }
    return label;
}

QLineEdit* MakeTextBox(const ControlSpec& spec, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setFont(MakeFont(spec.font));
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
        case ControlKind::Button: {
            auto* button = new QPushButton(caption, parent);
            button->setFont(MakeFont(spec.font));
            return button;
        }
        case ControlKind::CheckBox: {
            auto* box = new QCheckBox(caption, parent);
            box->setFont(MakeFont(spec.font));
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
            box->setFont(MakeFont(spec.font));
            box->setEditable(true);
            box->setInsertPolicy(QComboBox::NoInsert);
            box->setCompleter(nullptr);
            box->setMaxVisibleItems(9);
            return box;
        }
        case ControlKind::ScrollBar:
            return new QScrollBar(Qt::Vertical, parent);
        case ControlKind::TextArea: {
            auto* area = new QPlainTextEdit(parent);
            area->setFont(MakeFont(spec.font));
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
    }
    return new QWidget(parent);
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
    }
    if (label != nullptr && spec.kind != ControlKind::Picture && Has(spec.background)) {
        label->setAutoFillBackground(true);
        SetColour(label, QPalette::Window, ColourFromRgb(spec.background), true);
    }
    if (spec.hidden) {
        widget->hide();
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
        switch (spec.kind) {
            case ControlKind::Label:
            case ControlKind::WrappedLabel: {
                auto* label = static_cast<QLabel*>(widget);
                label->setFont(MakeFont(spec.font));
                label->setText(caption);
                if (spec.kind == ControlKind::Label) {
                    FitLabelWidth(label);
                } else {
                    FitWrappedLabel(label);
                }
                break;
            }
            case ControlKind::Frame:
                static_cast<QGroupBox*>(widget)->setTitle(caption);
                break;
            case ControlKind::Button:
            case ControlKind::CheckBox:
                static_cast<QAbstractButton*>(widget)->setText(caption);
                break;
            default:
                break;
        }
    }
}

QString Caption(const ControlSpec& spec, languages::Language language) {
    if (!spec.text) {
        return {};
    }
    const std::string_view text = languages::Text(*spec.text, language);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void BuildControls(QWidget* root, std::span<const ControlSpec> table,
                   const ControlFactory& factory) {
    QHash<QString, QWidget*> made;
    std::vector<std::pair<int, QWidget*>> tabs;
    for (const ControlSpec& spec : table) {
        QWidget* parent = spec.parent ? made.value(QString::fromUtf8(spec.parent), root) : root;
        QWidget* widget = Make(spec, Caption(spec, factory.language), parent, factory);
        const QString name = QString::fromUtf8(spec.name);
        widget->setObjectName(name);
        widget->setGeometry(RectFromTwips(spec.place));
        Finish(spec, widget);
        made.insert(name, widget);
        if (spec.tabIndex >= 0) {
            tabs.emplace_back(spec.tabIndex, widget);
        }
    }
    SetTabOrder(tabs);
}

}  // namespace kavo::ui
