// What keyboard and screen-reader users need beyond Qt's own: spoken names, a focus ring for
// the controls that Qt's style draws no focus for, buttons that press on Enter, and the time
// bar's keyboard steps.
#pragma once

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QString>
#include <QWidget>

namespace kavo::ui {

// Sets what a screen reader says for the widget: its name and its description (empty: none).
// A plain combo box also gets a hidden label that names it, which is how Linux screen readers
// learn the name of a combo box that Qt names by its entry; a SettingBox says its name itself.
void SetSpoken(QWidget* widget, const QString& name, const QString& description = {});

// Shows a ring around the control while it has the keyboard focus, unless the focus came by
// the mouse (a click shows where it went already). The ring lies just outside the control.
void AddFocusRing(QWidget* control);

// The ring shown for a control that has one, or null; for tests.
QWidget* FocusRingOf(const QWidget* control);

// Enter and the keypad's Enter press the button, as Space does. Buttons of plain windows
// (not dialogs) otherwise ignore Enter.
void PressOnEnter(QAbstractButton* button);

// Keyboard steps of a slider or scroll bar, apart from what its mouse steps are: Up and Down
// move by upDown, Left and Right by leftRight, Page Up and Page Down by page, Down, Right and
// Page Down towards the larger values (as in a vertical scroll bar, whose top is its least);
// Home and End go to either end, as Qt does. The mouse's single and page steps stay.
struct KeySteps {
    int upDown = 1;
    int leftRight = 1;
    int page = 10;
};
void SetKeySteps(QAbstractSlider* slider, KeySteps steps);

// Qt's accessibility factory for kavo's own controls and windows (the picture boxes read as
// pictures, the setting boxes by their names, windows made from plain widgets as windows);
// installed once, by the control table and the picture boxes.
void InstallAccessibleFactory();

}  // namespace kavo::ui
