// A window's controls as data: one descriptor a control (its name, kind, parent, place in
// twips, font, colours, caption, place in the keyboard order and what a screen reader says
// for it), built by one function. The table's order is the order of creation, so later rows
// lie above earlier ones.
#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "kavo/languages/Catalogue.h"
#include "kavo/ui/Look.h"
#include "kavo/ui/Twips.h"

namespace kavo::ui {

enum class ControlKind {
    Shape,          // a passive filled rectangle (colour: the fill)
    OutlinedShape,  // the same, outlined by a thin black line
    Rule,           // a line (colour: its colour), drawn as text is in the high-contrast look
    Label,          // one line of plain text that grows to the right when its font is wider
    WrappedLabel,   // centred lines of text whose font shrinks until they fit the height
    TextBox,        // a single-line box (background: the application's base unless given)
    CentredTextBox,
    Frame,          // a frame with a caption in its own font and colour
    PictureButton,  // a flat button showing a picture, not in the keyboard order
    Button,         // background, when given: the colour of its face
    CheckBox,
    ComboBox,   // editable, no completion, nine entries visible
    ScrollBar,  // vertical, in the keyboard order
    TextArea,   // several lines of editable text; Tab moves on
    Picture,    // a picture, no text
    Custom,     // made by the window's own factory

    // Controls as Qt draws them, for the windows that keep Qt's own look. With the font
    // kInheritedFont a control keeps the one it inherits from its window.
    PlainLabel,        // one line of text, left and vertically centred, as laid out
    CentredLabel,      // one line of text centred at the top of its place
    RightLabel,        // one line that ends where its place ends and grows to the left
    PlainTextBox,      // a single-line box with Qt's own colours and margins
    List,              // a list of entries (background: the list's)
    DropDown,          // a list to choose from, not editable (background: box and button)
    EditableDropDown,  // the same, editable, no completion
    GroupBox,          // Qt's own frame with a caption
    SunkenPanel,       // a sunken box (background: its fill)
    FilledButton,      // a button whose whole place takes its background colour
};

inline constexpr std::uint32_t kNoColour = 0xFF000000;

struct ControlRow {
    const char* name;  // the object name, "IdM(0)" for element 0 of the array IdM
    ControlKind kind;
    const char* parent = nullptr;          // object name of the parent; null: the table's root
    TwipsRect place{};                     // relative to the parent's client area
    FontStyle font{};                      // for a frame, its caption's font
    std::uint32_t colour = kNoColour;      // text or caption colour; a shape's fill
    std::uint32_t background = kNoColour;  // background; labels and check boxes fill it
    std::optional<languages::TextId> text{};
    int tabIndex = -1;  // place in the keyboard order; -1: none
    bool hidden = false;
    int picture = -1;  // picture buttons and pictures: the window's picture number
    // What a screen reader says for the control, in the window's language: its name (none:
    // Qt's own, a label's text) and, where it helps, a description (none: what the window
    // gives it, if anything).
    std::optional<languages::TextId> spokenName{};
    std::optional<languages::TextId> spokenDescription{};
};

struct ControlFactory {
    languages::Language language = languages::kStartLanguage;
    // The picture of a picture button or picture, by the row's picture number.
    std::function<QPixmap(int picture)> picture;
    // Makes the Custom controls; the table then names and places them.
    std::function<QWidget*(const ControlRow& row, QWidget* parent)> custom;
};

// What a window of fixed size takes from its layout: its object name, its client size in
// twips, its font (kInheritedFont: Qt's) and its background.
struct FixedWindowLook {
    const char* name;
    int widthTwips = 0;
    int heightTwips = 0;
    FontStyle font{};
    std::uint32_t background = kNoColour;
};

// Names the window, fixes its client size, sets its font and fills it with its background.
void SetUpFixedWindow(QWidget& window, const FixedWindowLook& look);

// Builds every control of the table under root, then sets the keyboard order by tabIndex.
// Controls whose focus Qt's style does not show (scroll bars, custom controls in the keyboard
// order, lists, check boxes that show only their box, a dialog's buttons) get a focus ring,
// and buttons press on Enter as they do on Space.
void BuildControls(QWidget* root, std::span<const ControlRow> table, const ControlFactory& factory);

// Sets the caption of every control of the table under root that has one, in a language,
// and fits it as BuildControls does: labels start again from their design font and width,
// so a shorter caption gives back the room a longer one took. The spoken names and
// descriptions follow the language too. Nothing else changes.
void ApplyCaptions(QWidget* root, std::span<const ControlRow> table, languages::Language language);

// Sets the spoken name and description of every control of the table under root that has
// them, in a language.
void ApplySpokenTexts(QWidget* root, std::span<const ControlRow> table,
                      languages::Language language);

// A catalogue text as Qt holds it.
QString TextFor(languages::TextId id, languages::Language language);

// The caption of a row in a language; empty when it has none.
QString Caption(const ControlRow& row, languages::Language language);

// The control of a built table by its object name; it must exist and be a W.
template <typename W>
W* FindControl(const QWidget* root, const char* name) {
    W* control = root->findChild<W*>(QString::fromUtf8(name));
    Q_ASSERT_X(control != nullptr, "ui::FindControl", name);
    return control;
}

}  // namespace kavo::ui
