// The main window's controls as a user or a screen reader finds them: by their names, through
// Qt's lookup. The window keeps its controls to itself; tests reach them only this way.
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QString>
#include <QToolButton>
#include <array>

#include "kavo/ui/Controls.h"

namespace kavo::testing {

// The control named name under root; a missing control ends the test run with its name.
template <typename T>
T* Control(const QObject& root, const QString& name) {
    T* found = root.findChild<T*>(name);
    if (found == nullptr) {
        qFatal("no control named %s", qPrintable(name));
    }
    return found;
}

// "IdM(0)": element 0 of the control array IdM.
inline QString Indexed(const char* name, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// Single controls by name.
#define KAVO_CONTROL(Name, Type)                             \
    inline Type* Name(const QObject& window) {               \
        return Control<Type>(window, QStringLiteral(#Name)); \
    }
// Elements of control arrays by index (ITool counts from 1, the others from 0).
#define KAVO_CONTROL_ARRAY(Name, Type)                       \
    inline Type* Name(const QObject& window, int index) {    \
        return Control<Type>(window, Indexed(#Name, index)); \
    }

KAVO_CONTROL(BarrT, QScrollBar)
KAVO_CONTROL(BtCalc, QPushButton)
KAVO_CONTROL(BtGrd, QToolButton)
KAVO_CONTROL(EtA, QLabel)
KAVO_CONTROL(EtFoto, QLabel)
KAVO_CONTROL(EtRnd, QLabel)
KAVO_CONTROL(IdDX, QLineEdit)
KAVO_CONTROL(IdRnd, QToolButton)
KAVO_CONTROL(IdRsl, QPlainTextEdit)
KAVO_CONTROL(IdT, QLineEdit)
KAVO_CONTROL(IdV, QLineEdit)
KAVO_CONTROL(IdV0, QLineEdit)
KAVO_CONTROL(OpRoz, QCheckBox)
KAVO_CONTROL(ImFoto, QToolButton)
KAVO_CONTROL(OpAbout, QAction)
KAVO_CONTROL(OpAdd, QCheckBox)
KAVO_CONTROL(OpEdTools, QAction)
KAVO_CONTROL(OpFtx, QMenu)
KAVO_CONTROL(OpGrd, QAction)
KAVO_CONTROL(OpObr, QAction)
KAVO_CONTROL(OpSurt, QAction)
KAVO_CONTROL(PB, kavo::ui::PictureBox)
KAVO_CONTROL(PMov, QGroupBox)
KAVO_CONTROL(PPlans, QGroupBox)
KAVO_CONTROL(Tools, QMenu)
KAVO_CONTROL_ARRAY(EtEq, QLabel)
KAVO_CONTROL_ARRAY(Grf, kavo::ui::PictureBox)
KAVO_CONTROL_ARRAY(ITool, QAction)
KAVO_CONTROL_ARRAY(IdM, QLineEdit)
KAVO_CONTROL_ARRAY(IdMuK, QLineEdit)
KAVO_CONTROL_ARRAY(IdMuS, QLineEdit)
KAVO_CONTROL_ARRAY(IdP, QLineEdit)
KAVO_CONTROL_ARRAY(IdPx, QLineEdit)
KAVO_CONTROL_ARRAY(ImPl, QLabel)
KAVO_CONTROL_ARRAY(LstA, QComboBox)
KAVO_CONTROL_ARRAY(OpPla, QCheckBox)
KAVO_CONTROL_ARRAY(PF, QGroupBox)
KAVO_CONTROL_ARRAY(PPln, QGroupBox)

#undef KAVO_CONTROL
#undef KAVO_CONTROL_ARRAY

// The twelve tool entries ITool(1..12), in order.
inline std::array<QAction*, 12> ToolEntries(const QObject& window) {
    std::array<QAction*, 12> entries{};
    for (int k = 0; k < 12; ++k) {
        entries[static_cast<std::size_t>(k)] = ITool(window, k + 1);
    }
    return entries;
}

}  // namespace kavo::testing
