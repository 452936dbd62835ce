// The main window's controls: built from its control table and its menus, each found by the
// name a user or a screen reader knows it by (the objectName, "IdM(0)" for element 0 of the
// array IdM). Controls sit at fixed positions given in twips: resizing the window only
// uncovers or hides part of the layout. Nothing here reacts to the user; the window does.
#pragma once

#include <QColor>
#include <QString>
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "kavo/languages/Language.h"
#include "kavo/languages/TextId.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QObject;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QToolButton;
class QWidget;

namespace kavo::ui {
class PictureBox;
class ShapeWidget;
}  // namespace kavo::ui

namespace kavo::session {
struct SessionView;
}  // namespace kavo::session

namespace kavo::shell {

struct MainWindowControls {
    // Builds the client area as the window's central widget, the window's look and the menu
    // bar, with every caption in the language.
    MainWindowControls(QMainWindow& window, languages::Language language);

    // Every caption of the table and the menus in the language, fitted again from their
    // design widths; the texts the window writes over them are its own to write again.
    void ApplyCaptions(languages::Language language);
    // Plane i's controls usable (on) or greyed with their values hidden, its box ticked or not.
    void ShowPlaneSwitched(std::size_t plane, bool on);
    // The friction check box as the view has it, and each plane's coefficient boxes with their
    // texts, shown while friction is on and the plane takes part.
    void ShowFriction(const session::SessionView& view);
    // The friction check box clicked, and a coefficient box's new text (plane, μs box or μk).
    void WireFriction(QObject* receiver, const std::function<void(bool)>& switched,
                      const std::function<void(int, bool, const QString&)>& typed);
    // The motion panel's controls shown and usable on the panel's colour, or hidden.
    void ShowMotionPanel(bool on, const QColor& colour);

    QMainWindow& window;
    QWidget* client = nullptr;  // the window's client area below the menu bar
    ui::ShapeWidget* FonsDades = nullptr;
    ui::ShapeWidget* FMov = nullptr;
    QToolButton* ImFoto = nullptr;
    QLabel* EtFoto = nullptr;
    ui::PictureBox* PB = nullptr;
    QGroupBox* PPlans = nullptr;
    QPushButton* BtCalc = nullptr;
    QToolButton* IdRnd = nullptr;
    QLabel* EtRnd = nullptr;
    std::array<QCheckBox*, 3> OpPla{};
    std::array<QGroupBox*, 3> PPln{};
    std::array<QLabel*, 3> EtG{};      // [1] is null: the table has no angle
    std::array<QComboBox*, 3> LstA{};  // [1] is null
    std::array<QLabel*, 3> EtM{};
    std::array<QLineEdit*, 3> IdM{};
    QCheckBox* OpRoz = nullptr;  // friction on the planes
    std::array<QLabel*, 3> EtMuK{};
    std::array<QLineEdit*, 3> IdMuK{};  // μk of the plane
    std::array<QLabel*, 3> EtMuS{};
    std::array<QLineEdit*, 3> IdMuS{};  // μs of the plane
    std::array<QGroupBox*, 3> PF{};
    std::array<QLineEdit*, 3> IdP{};
    std::array<QLineEdit*, 3> IdPx{};  // [1] is null
    std::array<QLineEdit*, 3> IdPy{};  // [1] is null
    std::array<QLabel*, 4> EtEq{};
    QGroupBox* PMov = nullptr;
    QCheckBox* OpAdd = nullptr;
    QLabel* EtV0 = nullptr;
    QLineEdit* IdV0 = nullptr;
    QLabel* EtT = nullptr;
    QLineEdit* IdT = nullptr;
    QScrollBar* BarrT = nullptr;
    QLabel* EtA = nullptr;
    QLabel* EtV = nullptr;
    QLineEdit* IdV = nullptr;
    QLabel* EtDX = nullptr;
    QLineEdit* IdDX = nullptr;
    std::array<ui::PictureBox*, 2> Grf{};
    std::array<QLabel*, 4> EtGr{};
    QToolButton* BtGrd = nullptr;
    QLabel* EtGrd = nullptr;
    QPlainTextEdit* IdRsl = nullptr;
    QToolButton* BtAnim = nullptr;  // play and pause
    QComboBox* LstVel = nullptr;    // the animation's speed
    QLabel* EtAnim = nullptr;       // where the animation stopped by itself
    QMenu* OpFtx = nullptr;
    QAction* OpGrd = nullptr;
    QAction* OpObr = nullptr;
    QAction* OpHoja = nullptr;
    QAction* OpSurt = nullptr;
    QAction* OpEdTools = nullptr;
    std::array<QAction*, 12> ITool{};  // ITool[k] is the entry ITool(k + 1)
    QAction* OpAbout = nullptr;
    QMenu* OpIdioma = nullptr;
    std::array<QAction*, 3> OpIdm{};  // OpIdm[n]: the entry of the Language numbered n

  private:
    void FindControls();
    void BuildMenus(languages::Language language);
    QAction* AddMenuEntry(QMenu* menu, const char* name, languages::TextId caption,
                          languages::Language language);
    void FitMotionCheckBox();

    // Every menu and entry with a catalogue caption, so a change of language reaches them.
    std::vector<std::pair<QAction*, languages::TextId>> menuCaptions_;
};

}  // namespace kavo::shell
