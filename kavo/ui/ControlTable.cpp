/*
 * Turns a table of control rows into live widgets under a root, and captions them again when the
 * language changes. BuildControls makes each widget, then names, places, fits and readies it for
 * the keyboard and the screen reader; the later steps read the geometry, focus policy and caption
 * that the earlier ones set. A row and its widget are tied by the object name alone: parents are
 * looked up by it during the build, and ApplyCaptions and ApplySpokenTexts find the widgets by it
 * afterwards. What a later call must know about a widget is kept on the widget, as dynamic
 * properties. The keyboard order comes last, when every control exists.
 */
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

// The marker has its top byte set, so black (0x000000) still counts as a colour that was given.
bool Has(std::uint32_t colour) {
    return colour != kNoColour;
}

// A null family means the row gives no font: setFont is not called, so the widget goes on
// inheriting its parent's.
void ApplyFont(QWidget* widget, const FontStyle& font) {
    if (font.family != nullptr) {
        widget->setFont(MakeFont(font));
    }
}

// Takes several roles because a combo box paints its entry with one and its button with another. A
// row without a background leaves the palette as it was.
void ApplyBackground(QWidget* widget, std::initializer_list<QPalette::ColorRole> roles,
                     std::uint32_t background) {
    if (Has(background)) {
        for (const QPalette::ColorRole role : roles) {
            SetColour(widget, role, ColourFromRgb(background), true);
        }
    }
}

QLabel* MakeLabel(const ControlRow& row, const QString& caption, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    // Qt would otherwise guess the format, and a caption that looks like markup would be shown as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    ApplyFont(label, row.font);
    if (Has(row.colour)) {
        SetColour(label, QPalette::WindowText, ColourFromRgb(row.colour), false);
    }
    return label;
}

QLineEdit* MakeTextBox(const ControlRow& row, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    ApplyFont(box, row.font);
    if (row.kind == ControlKind::CentredTextBox) {
        box->setAlignment(Qt::AlignCenter);
    }
    // The base colour is set even when the row gives none, so that it goes together with the black
    // text set below.
    const QColor background = Has(row.background) ? ColourFromRgb(row.background)
                                                  : QApplication::palette().color(QPalette::Base);
    SetColour(box, QPalette::Base, background, true);
    SetColour(box, QPalette::Text, QColor(0, 0, 0), true);
    // QLineEdit pads its text by 2 pixels inside the frame. The boxes are sized for their
    // numbers without that padding (a weight of "490. 5" in a 34-pixel box), so the text may
    // use it and the numbers show whole.
    box->setTextMargins(-2, 0, -2, 0);
    return box;
}

// Makes a SettingBox, not a bare QComboBox, because the accessibility factory tells the two apart
// by class.
QComboBox* MakeDropDown(const ControlRow& row, QWidget* parent) {
    auto* box = new SettingBox(parent);
    ApplyFont(box, row.font);
    if (row.kind == ControlKind::EditableDropDown) {
        // The order matters: setEditable creates the line edit and a completer with it, so the
        // completer can only be taken away afterwards. NoInsert keeps Enter from adding the typed
        // text to the list.
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setCompleter(nullptr);
    }
    ApplyBackground(box, {QPalette::Base, QPalette::Button}, row.background);
    return box;
}

QPushButton* MakeButton(const ControlRow& row, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    ApplyFont(button, row.font);
    ApplyBackground(button, {QPalette::Button}, row.background);
    // The style draws the face a little inside the widget's rectangle; filling the background
    // colours the rest of the place too.
    if (row.kind == ControlKind::FilledButton) {
        button->setAutoFillBackground(true);
    }
    return button;
}

// Makes the bare widget for a row; name, place and final alignment follow in BuildControls.
// Shapes, frames and text areas use their colours without asking Has, so their rows must give
// them.
QWidget* Make(const ControlRow& row, const QString& caption, QWidget* parent,
              const ControlFactory& factory) {
    switch (row.kind) {
        case ControlKind::Shape:
            return new ShapeWidget(ColourFromRgb(row.colour), ShapeStyle::Filled, parent);
        case ControlKind::OutlinedShape:
            return new ShapeWidget(ColourFromRgb(row.colour), ShapeStyle::Outlined, parent);
        case ControlKind::Rule:
            return new ShapeWidget(ColourFromRgb(row.colour), ShapeStyle::Line, parent);
        case ControlKind::Label:
            return MakeLabel(row, caption, parent);
        case ControlKind::WrappedLabel: {
            QLabel* label = MakeLabel(row, caption, parent);
            label->setWordWrap(true);
            return label;
        }
        case ControlKind::TextBox:
        case ControlKind::CentredTextBox:
            return MakeTextBox(row, parent);
        // The caption's font and colour go to the frame's own fields, not to its widget font, so
        // the controls inside do not inherit them. The Window colour fills the frame and also
        // backs the caption where it interrupts the line.
        case ControlKind::Frame: {
            auto* frame = new FrameBox(caption, parent);
            frame->SetCaptionStyle(MakeFont(row.font), ColourFromRgb(row.colour));
            SetColour(frame, QPalette::Window, ColourFromRgb(row.background), true);
            return frame;
        }
        case ControlKind::PictureButton: {
            auto* button = new QToolButton(parent);
            // Without a picture maker the pixmap is null and the button stays blank, with an empty
            // icon size.
            const QPixmap picture = factory.picture ? factory.picture(row.picture) : QPixmap();
            button->setAutoRaise(true);
            button->setIcon(QIcon(picture));
            // The size in logical pixels: a 40 by 40 pixmap with a pixel ratio of 2 gives a 20 by
            // 20 icon, sharp and not twice too large.
            button->setIconSize(picture.deviceIndependentSize().toSize());
            // With no focus policy the button also drops out of the ring, the Enter key and the
            // tab chain, which all test for TabFocus.
            button->setFocusPolicy(Qt::NoFocus);
            button->setMouseTracking(true);
            return button;
        }
        case ControlKind::Button:
        case ControlKind::FilledButton:
            return MakeButton(row, caption, parent);
        case ControlKind::CheckBox: {
            auto* box = new QCheckBox(caption, parent);
            ApplyFont(box, row.font);
            if (Has(row.background)) {
                box->setAutoFillBackground(true);
                SetColour(box, QPalette::Window, ColourFromRgb(row.background), true);
            }
            if (Has(row.colour)) {
                SetColour(box, QPalette::WindowText, ColourFromRgb(row.colour), false);
            }
            return box;
        }
        case ControlKind::ComboBox: {
            auto* box = new SettingBox(parent);
            ApplyFont(box, row.font);
            box->setEditable(true);
            box->setInsertPolicy(QComboBox::NoInsert);
            box->setCompleter(nullptr);
            box->setMaxVisibleItems(9);
            return box;
        }
        case ControlKind::ScrollBar: {
            // In the keyboard order from the start, so its tab index places it.
            auto* bar = new QScrollBar(Qt::Vertical, parent);
            // Scroll bars take no focus by default, and without TabFocus both FinishForKeyboard
            // and SetTabOrder would pass this one over.
            bar->setFocusPolicy(Qt::StrongFocus);
            return bar;
        }
        case ControlKind::TextArea: {
            auto* area = new QPlainTextEdit(parent);
            ApplyFont(area, row.font);
            SetColour(area, QPalette::Base, ColourFromRgb(row.background), true);
            SetColour(area, QPalette::Text, ColourFromRgb(row.colour), true);
            // The area would otherwise take Tab as a character, and a keyboard user could not
            // leave it with that key.
            area->setTabChangesFocus(true);
            return area;
        }
        case ControlKind::Picture: {
            auto* picture = new QLabel(parent);
            if (factory.picture) {
                picture->setPixmap(factory.picture(row.picture));
            }
            return picture;
        }
        // The window's maker must return a widget, as BuildControls uses it at once. Without a
        // maker a plain widget holds the place, so rows that name it as their parent still find
        // it.
        case ControlKind::Custom:
            return factory.custom ? factory.custom(row, parent) : new QWidget(parent);
        // These three are made alike; only Finish tells them apart, by alignment and, for the
        // right label, by place.
        case ControlKind::PlainLabel:
        case ControlKind::CentredLabel:
        case ControlKind::RightLabel:
            return MakeLabel(row, caption, parent);
        case ControlKind::PlainTextBox: {
            auto* box = new QLineEdit(parent);
            ApplyFont(box, row.font);
            return box;
        }
        case ControlKind::List: {
            auto* list = new QListWidget(parent);
            ApplyFont(list, row.font);
            ApplyBackground(list, {QPalette::Base}, row.background);
            return list;
        }
        case ControlKind::DropDown:
        case ControlKind::EditableDropDown:
            return MakeDropDown(row, parent);
        case ControlKind::GroupBox: {
            auto* box = new QGroupBox(caption, parent);
            ApplyFont(box, row.font);
            return box;
        }
        case ControlKind::SunkenPanel: {
            auto* panel = new QFrame(parent);
            panel->setFrameStyle(QFrame::Box | QFrame::Sunken);
            panel->setAutoFillBackground(true);
            ApplyBackground(panel, {QPalette::Window}, row.background);
            return panel;
        }
    }
    // Reached only by a value outside the enumeration, since the switch has a case for each kind;
    // the caller still gets a widget it can name and place.
    return new QWidget(parent);
}

// A right label ends where its place ends and grows to the left for a longer caption.
void PlaceRightLabel(QLabel* label, const QRect& place) {
    // QRect::right() is the last column inside, hence the + 1. For a place from 100, 50 wide,
    // right() is 149: a caption of 70 pixels starts at 150 - 70 = 80 and still ends at 150, while
    // one of 30 keeps the full 50 and starts at 100.
    const int width =
        std::max(place.width(), label->fontMetrics().horizontalAdvance(label->text()));
    label->setGeometry(place.right() + 1 - width, place.top(), width, place.height());
}

// What a label or a check box needs once it has its name and place.
void Finish(const ControlRow& row, QWidget* widget) {
    // Null for anything that is not a QLabel. The label kinds below need no test, as Make gives
    // each of them a QLabel.
    auto* label = qobject_cast<QLabel*>(widget);
    if (row.kind == ControlKind::Label) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Noted before the fit, which may widen the label; afterwards width() would no longer be
        // the width from the table.
        label->setProperty("designWidth", widget->width());
        FitLabelWidth(label);
    } else if (row.kind == ControlKind::WrappedLabel) {
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setProperty("designWidth", widget->width());
        FitWrappedLabel(label);
    } else if (row.kind == ControlKind::CentredLabel) {
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    } else if (row.kind == ControlKind::RightLabel) {
        // The geometry is still the table's place here, as BuildControls has just set it. Later
        // calls must start from the row's place, because this one may have widened the label.
        PlaceRightLabel(label, widget->geometry());
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // Pictures are QLabels too, so they are left out by kind. A custom control that is a QLabel
    // does get its background here.
    if (label != nullptr && row.kind != ControlKind::Picture && Has(row.background)) {
        label->setAutoFillBackground(true);
        SetColour(label, QPalette::Window, ColourFromRgb(row.background), true);
    }
    // An explicit hide lasts: showing the window later does not bring the control up with it.
    if (row.hidden) {
        widget->hide();
    }
}

// A check box whose place holds its box and no caption.
bool BoxOnly(const QWidget* box) {
    // Needs the final width, so the place must be set first. With an indicator of 14 pixels and a
    // spacing of 4, a box 17 wide shows no caption and one 18 wide counts as having room for it.
    const QStyle* style = box->style();
    return box->width() < style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
                              style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
}

// A control without a spoken description keeps the one its window gives it (a figure's
// text alternative, written as it is drawn). A button's spoken name begins with the caption
// it shows, so a user who says what is shown ("OK") finds it; a name that says more moves
// into the description.
void ApplySpoken(const ControlRow& row, QWidget* widget, languages::Language language) {
    // A description made here from a moved name is made again in the new language.
    const char* const moved = "kavoMovedName";
    QString kept = widget->accessibleDescription();
    // A description equal to the noted one was made by an earlier call and is dropped; a different
    // one came from the window and stays. With no note both sides may be empty, and clearing
    // changes nothing.
    if (kept == widget->property(moved).toString()) {
        kept.clear();
    }
    // With no spoken name in the row, the present name is read back, so that SetSpoken below does
    // not wipe it when only a description is given.
    QString name = row.spokenName ? TextFor(*row.spokenName, language) : widget->accessibleName();
    QString description = row.spokenDescription ? TextFor(*row.spokenDescription, language) : kept;
    // An invalid QVariant removes the property. It is set again only if a name moves in this
    // language too.
    widget->setProperty(moved, QVariant());
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    // The ampersand that marks a shortcut is not spoken: "&Open" is compared as "Open".
    const QString caption =
        button != nullptr ? button->text().remove(QLatin1Char('&')).simplified() : QString();
    // A caption without a letter, such as "+", is nothing a user would say, so the row's fuller
    // name stays.
    const bool worded =
        std::any_of(caption.begin(), caption.end(), [](QChar c) { return c.isLetter(); });
    // For the caption "OK" and the name "Accept the changes", the name becomes "OK" and the
    // description "Accept the changes", followed by ". " and the row's own description if it has
    // one. A name like "OK, save" already begins with the caption and stays whole. A check box
    // that shows only its box has no visible caption to match.
    if (row.spokenName && worded && !name.startsWith(caption, Qt::CaseInsensitive) &&
        !(row.kind == ControlKind::CheckBox && BoxOnly(widget))) {
        description = row.spokenDescription ? name + QStringLiteral(". ") + description : name;
        name = caption;
        widget->setProperty(moved, description);
    }
    if (row.spokenName || row.spokenDescription) {
        SetSpoken(widget, name, description);
    }
}

// What the keyboard needs of a control once it is placed: a custom control in the keyboard
// order takes the focus by Tab; the controls that Fusion draws no focus for get a ring: scroll
// bars, custom controls, lists (an empty one shows nothing), text areas (only their caret
// would show it), a check box whose place leaves out the caption its focus is drawn around,
// and a dialog's buttons (the one Enter would press looks the same with the focus as without
// it). Buttons press on Enter.
void FinishForKeyboard(const ControlRow& row, QWidget* widget, const QWidget* root) {
    // Replaces any focus policy the maker chose: the control is reached by Tab and not by a click.
    // This must come before the focus test below.
    if (row.kind == ControlKind::Custom && row.tabIndex >= 0) {
        widget->setFocusPolicy(Qt::TabFocus);
    }
    const bool focusable = (widget->focusPolicy() & Qt::TabFocus) != 0;
    const bool boxOnly = row.kind == ControlKind::CheckBox && BoxOnly(widget);
    // Asks the window root belongs to at this moment, so root must already sit in its dialog when
    // the table is built. FilledButton does not count here.
    const bool dialogButton =
        row.kind == ControlKind::Button && qobject_cast<const QDialog*>(root->window()) != nullptr;
    if (focusable && (row.kind == ControlKind::ScrollBar || row.kind == ControlKind::Custom ||
                      row.kind == ControlKind::List || row.kind == ControlKind::TextArea ||
                      boxOnly || dialogButton)) {
        AddFocusRing(widget);
    }
    auto* button = qobject_cast<QAbstractButton*>(widget);
    // Check boxes keep to Space. A custom control that is a button gets Enter as well, since the
    // test is by class and not by kind.
    if (button != nullptr && focusable && qobject_cast<QCheckBox*>(widget) == nullptr) {
        PressOnEnter(button);
    }
}

// Keyboard order by the tab indexes, over the controls that take the focus.
void SetTabOrder(std::vector<std::pair<int, QWidget*>>& tabs) {
    // Stable, so controls that share an index keep the order of the table.
    std::stable_sort(tabs.begin(), tabs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QWidget* previous = nullptr;
    for (const auto& [index, widget] : tabs) {
        widget->setProperty("tabIndex", index);
        // Skipping leaves previous alone, so the chain closes over the gap: with indexes 0, 1 and
        // 2, where 1 takes no focus, 0 is linked straight to 2.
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

void ApplyCaptions(QWidget* root, std::span<const ControlRow> table, languages::Language language) {
    for (const ControlRow& row : table) {
        if (!row.text) {
            continue;
        }
        // Searches all levels below root, as a control may lie inside a frame. A name that is not
        // found is passed over.
        auto* widget = root->findChild<QWidget*>(QString::fromUtf8(row.name));
        if (widget == nullptr) {
            continue;
        }
        const QString caption = Caption(row, language);
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            // The design's font again: fitting a wrapped label or a caption past a box
            // changes it.
            ApplyFont(label, row.font);
            label->setText(caption);
            if (row.kind == ControlKind::Label) {
                FitLabelWidth(label);
            } else if (row.kind == ControlKind::WrappedLabel) {
                FitWrappedLabel(label);
            } else if (row.kind == ControlKind::RightLabel) {
                // Starts from the row's place and not from the present geometry, which a longer
                // caption may have widened; a shorter one so returns to its laid-out width.
                PlaceRightLabel(label, RectFromTwips(row.place));
            }
        } else if (auto* frame = qobject_cast<QGroupBox*>(widget)) {
            frame->setTitle(caption);
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            button->setText(caption);
        }
    }
    // Must follow the captions: ApplySpoken compares each spoken name with the text the button
    // shows, which before the loop was still in the former language.
    ApplySpokenTexts(root, table, language);
}

void ApplySpokenTexts(QWidget* root, std::span<const ControlRow> table,
                      languages::Language language) {
    for (const ControlRow& row : table) {
        if (!row.spokenName && !row.spokenDescription) {
            continue;
        }
        if (auto* widget = root->findChild<QWidget*>(QString::fromUtf8(row.name))) {
            ApplySpoken(row, widget, language);
        }
    }
}

QString TextFor(languages::TextId id, languages::Language language) {
    return QString::fromUtf8(languages::Text(id, language));
}

QString Caption(const ControlRow& row, languages::Language language) {
    return row.text ? TextFor(*row.text, language) : QString();
}

// The font set here reaches the controls whose rows give none, because Qt hands a window's font
// down to its children.
void SetUpFixedWindow(QWidget& window, const FixedWindowLook& look) {
    window.setObjectName(QString::fromUtf8(look.name));
    window.setFixedSize(SizeFromTwips(look.widthTwips, look.heightTwips));
    ApplyFont(&window, look.font);
    if (Has(look.background)) {
        SetColour(&window, QPalette::Window, ColourFromRgb(look.background), true);
        window.setAutoFillBackground(true);
    }
}

void BuildControls(QWidget* root, std::span<const ControlRow> table,
                   const ControlFactory& factory) {
    // Comes before the first control, so that no control's accessible interface is made without
    // the factory.
    InstallAccessibleFactory();
    QHash<QString, QWidget*> made;
    std::vector<std::pair<int, QWidget*>> tabs;
    for (const ControlRow& row : table) {
        // A parent must stand earlier in the table than its children. A name not made yet falls
        // back to root, and the place then counts from root's corner.
        QWidget* parent = row.parent ? made.value(QString::fromUtf8(row.parent), root) : root;
        QWidget* widget = Make(row, Caption(row, factory.language), parent, factory);
        const QString name = QString::fromUtf8(row.name);
        widget->setObjectName(name);
        widget->setGeometry(RectFromTwips(row.place));
        // Finish and the two calls after it need the geometry just set: the design width, the
        // right label's edge and the box-only test all read it.
        Finish(row, widget);
        FinishForKeyboard(row, widget, root);
        ApplySpoken(row, widget, factory.language);
        made.insert(name, widget);
        if (row.tabIndex >= 0) {
            tabs.emplace_back(row.tabIndex, widget);
        }
    }
    SetTabOrder(tabs);
}

}  // namespace kavo::ui
