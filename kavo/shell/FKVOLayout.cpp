// The controls of the main window at their design places, with their captions, colours,
// fonts, first states and keyboard order. Nothing here is laid out by Qt: positions are the
// design's twips at 15 twips a pixel, relative to the container's client area.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "kavo/engine/MotionPanel.h"
#include "kavo/shell/Controls.h"
#include "kavo/shell/FKVO.h"
#include "kavo/shell/Images.h"
#include "kavo/shell/MainWindowLook.h"

namespace kavo::shell {

namespace {

// Names a member of a control array as the array's name and its index, so Indexed("EtGr", 2) gives
// "EtGr(2)". The name is read as Latin-1, so keep it to plain letters.
QString Indexed(const char* name, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// Sets what every control shares and hands back the same pointer with its own type, so a control
// can be created, placed and stored in one expression. The geometry is relative to the widget's
// parent, and the font set here overrides the one inherited from the window.
template <typename W>
W* Place(W* widget, const QString& name, const QRect& geometry, const QFont& font) {
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    widget->setFont(font);
    return widget;
}

// A caption is drawn exactly as written, because plain text format keeps Qt from reading it as
// markup. FitLabelWidth gets the design's width to work from.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QRect& geometry,
                  const QString& caption, const QFont& font, const QColor& text) {
    auto* label = Place(new QLabel(caption, parent), name, geometry, font);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetColour(label, QPalette::WindowText, text, false);
    FitLabelWidth(label, geometry.width());
    // Kept on the label because its geometry may no longer tell the design's width once the label
    // has been fitted to its text.
    label->setProperty("designWidth", geometry.width());
    return label;
}

// The frame, font and colours are set here; whether the box holds an entry or a result shows only
// in the background that the caller passes.
QLineEdit* MakeTextBox(QWidget* parent, const QString& name, const QRect& geometry,
                       const QFont& font, const QColor& background, bool centred) {
    auto* box = Place(new QLineEdit(parent), name, geometry, font);
    if (centred) {
        box->setAlignment(Qt::AlignCenter);
    }
    SetColour(box, QPalette::Base, background, true);
    SetColour(box, QPalette::Text, QColor(0, 0, 0), true);
    // QLineEdit pads its text by 2 pixels inside the frame. The boxes are sized for their
    // numbers without that padding (a weight of "490. 5" in a 34-pixel box), so the text may
    // use it and the numbers show whole.
    box->setTextMargins(-2, 0, -2, 0);
    return box;
}

// Does not go through Place, since the font belongs to the caption alone. Controls inside the
// frame get their own fonts when they are made.
FrameBox* MakeFrame(QWidget* parent, const QString& name, const QRect& geometry,
                    const QString& caption, const QFont& captionFont, const QColor& captionColour,
                    const QColor& background) {
    auto* frame = new FrameBox(caption, parent);
    frame->setObjectName(name);
    frame->setGeometry(geometry);
    frame->setCaptionStyle(captionFont, captionColour);
    SetColour(frame, QPalette::Window, background, true);
    return frame;
}

// A flat button that shows only its picture. It never takes the focus, so it gets no tab index,
// and the keyboard reaches such a button only through a shortcut, as SetUpKeyboard gives ImFoto
// and IdRnd.
QToolButton* MakePictureButton(QWidget* parent, const QString& name, const QRect& geometry,
                               const QPixmap& picture) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setAutoRaise(true);
    button->setIcon(QIcon(picture));
    // The size without the device pixel ratio: a picture of 64 pixels drawn for a ratio of 2 gives
    // an icon size of 32. With the raw pixel size the icon would be scaled wrongly on a dense
    // screen.
    button->setIconSize(picture.deviceIndependentSize().toSize());
    button->setFocusPolicy(Qt::NoFocus);
    button->setMouseTracking(true);
    return button;
}

// Keyboard order by the design's tab indexes, over the controls that take the focus.
void SetTabOrder(std::vector<std::pair<int, QWidget*>>& tabs) {
    // Sorts the caller's list in place. Controls with equal indexes would keep the order in which
    // they were added.
    std::stable_sort(tabs.begin(), tabs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QWidget* previous = nullptr;
    for (const auto& [index, widget] : tabs) {
        // Set before the focus test, so labels and frames carry their design index too although
        // they take no part in the chain.
        widget->setProperty("tabIndex", index);
        // A control that Tab cannot reach is left out, and previous stays at the last one that it
        // can. Index 16, IdP(2), is thus linked straight to 20, IdM(2), because 17 to 19 are
        // labels.
        if (!(widget->focusPolicy() & Qt::TabFocus)) {
            continue;
        }
        if (previous) {
            // Qt takes the order as pairs, so each control is tied to the one before it: a to b,
            // then b to c. The pairs must be set in rising order or a later call would undo an
            // earlier one.
            QWidget::setTabOrder(previous, widget);
        }
        previous = widget;
    }
}

}  // namespace

// Builds the controls parent first and, among siblings, from back to front: a widget made later
// lies over those made before it. Moving a block can therefore hide a control behind another. Tab
// indexes are only collected on the way and are turned into the keyboard order at the end.
void FKVO::BuildLayout() {
    const QFont windowFont = DesignFont(kSansSerif, 8.25, true);
    const QFont sans825 = DesignFont(kSansSerif, 8.25);
    const QFont sans975 = DesignFont(kSansSerif, 9.75);
    const QFont sans975Bold = DesignFont(kSansSerif, 9.75, true);
    const QFont small675 = DesignFont(kSmallFonts, 6.75);
    const QFont greek975 = DesignFont(kGreek, 9.75);
    const QFont greek825 = DesignFont(kGreek, 8.25);
    const QFont tahoma975 = DesignFont(kTahoma, 9.75);
    // Read once while building; the pictures below are drawn for this ratio.
    const qreal ratio = devicePixelRatioF();
    std::vector<std::pair<int, QWidget*>> tabs;
    // Only notes the index. Nothing is linked here, so controls can be made in the order that
    // stacking needs, whatever their place in the keyboard order.
    auto tab = [&tabs](QWidget* widget, int index) { tabs.emplace_back(index, widget); };

    setObjectName(QStringLiteral("FKVO"));
    setWindowTitle(QString::fromUtf8(kWindowCaption));
    setWindowIcon(ProgramIcon());
    setFont(windowFont);
    resize(PixelsFromTwips(kWindowWidthTwips), PixelsFromTwips(kWindowHeightTwips));

    // The controls are placed in this widget and not in the window itself, so their positions
    // count from below the menu bar whatever its height.
    client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    // A plain child widget paints no background of its own unless it is told to.
    client->setAutoFillBackground(true);
    SetColour(client, QPalette::Window, kWindowBackground, true);
    // Move events without a pressed button come only to widgets that track the mouse, and children
    // do not inherit the setting. PPlans and the plane frames therefore set it again for
    // themselves.
    client->setMouseTracking(true);
    setCentralWidget(client);
    SetColour(this, QPalette::Window, kWindowBackground, true);

    // The four zones behind their controls.
    FonsDades = new ShapeWidget(QColor(0x72, 0x82, 0xBA), false, client);
    FonsDades->setObjectName(QStringLiteral("FonsDades"));
    FonsDades->setGeometry(RectFromTwips(5280, 720, 5295, 5535));
    Shape1 = new ShapeWidget(QColor(0xE9, 0xDB, 0xA1), true, client);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(RectFromTwips(405, 3720, 4455, 2055));
    FMov = new ShapeWidget(kWindowBackground, false, client);
    FMov->setObjectName(QStringLiteral("FMov"));
    FMov->setGeometry(RectFromTwips(360, 6120, 4575, 3735));
    Shape2 = new ShapeWidget(QColor(0xC0, 0xC0, 0xC0), true, client);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setGeometry(RectFromTwips(5400, 6480, 5055, 3255));

    // Top row.
    ImFoto = MakePictureButton(client, QStringLiteral("ImFoto"), RectFromTwips(4200, 0, 480, 480),
                               CameraImage(ratio));
    // The caption ends at 3015 + 1170 = 4185 twips, just left of the camera button, which starts
    // at 4200.
    EtFoto = MakeLabel(client, QStringLiteral("EtFoto"), RectFromTwips(3015, 165, 1170, 195),
                       QStringLiteral(" Guardar imagen"), sans825, QColor(0x80, 0x00, 0x00));
    EtFoto->hide();
    tab(EtFoto, 6);
    Label9 = MakeLabel(client, QStringLiteral("Label9"), RectFromTwips(5280, 120, 5295, 495),
                       QString::fromUtf8(kInstructions), sans825, QColor(0x00, 0x00, 0xC0));
    Label9->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label9->setWordWrap(true);
    // MakeLabel fitted the label while wrapping was still off. The design's rectangle is therefore
    // set again before FitWrappedLabel works on the wrapped text.
    Label9->setGeometry(RectFromTwips(5280, 120, 5295, 495));
    FitWrappedLabel(Label9);
    Label9->setAutoFillBackground(true);
    SetColour(Label9, QPalette::Window, QColor(0xFF, 0xC0, 0xFF), true);
    tab(Label9, 65);

    // The figure box.
    PB = new PictureBox(figure::FigureBoxStyle(sans825), client);
    PB->setObjectName(QStringLiteral("PB"));
    PB->setGeometry(RectFromTwips(360, 480, 4560, 2895));
    tab(PB, 5);

    // Data zone.
    PPlans = MakeFrame(client, QStringLiteral("PPlans"), RectFromTwips(5520, 840, 4815, 5175),
                       QStringLiteral("Datos"), DesignFont(kSansSerif, 8.25, true, true),
                       QColor(0x80, 0x00, 0x80), QColor(0x72, 0x82, 0xBA));
    PPlans->setMouseTracking(true);
    tab(PPlans, 8);
    BtCalc = Place(new QPushButton(QStringLiteral("Calc  "), PPlans), QStringLiteral("BtCalc"),
                   RectFromTwips(4000, 160, 510, 280), sans825);
    tab(BtCalc, 11);
    IdRnd = MakePictureButton(PPlans, QStringLiteral("IdRnd"), RectFromTwips(2880, 60, 480, 480),
                              DieImage(ratio));
    EtRnd = MakeLabel(PPlans, QStringLiteral("EtRnd"), RectFromTwips(1640, 180, 1335, 195),
                      QStringLiteral(" Generar masas  "), windowFont, QColor(0xC0, 0x00, 0xC0));
    EtRnd->setAutoFillBackground(true);
    SetColour(EtRnd, QPalette::Window, QColor(0xC0, 0xC0, 0xFF), true);
    EtRnd->hide();
    tab(EtRnd, 45);

    const QColor planeBackground = kSwitchedOffColour;
    const QColor planeCaption(0x00, 0x00, 0x80);
    // The arrays from here to forceTabs are all read with the plane's index: 0 is the left plane,
    // 1 the horizontal one and 2 the right one. The frames are stacked with a gap of 105 twips:
    // the first ends at 480 + 1575 = 2055 and the next starts at 2160.
    const std::array<QRect, 3> planeRects{RectFromTwips(240, 480, 4335, 1575),
                                          RectFromTwips(240, 2160, 4335, 1095),
                                          RectFromTwips(240, 3360, 4335, 1575)};
    const std::array<const char*, 3> planeCaptions{"           Plano izquierdo  ",
                                                   "              Plano horizontal  ",
                                                   "             Plano derecho  "};
    // The keyboard goes through the planes from right to left: the right plane's boxes have
    // indexes from 14 to 21, the horizontal plane's 26 and 28, and the left plane's from 32 to 42.
    const std::array<int, 3> planeTabs{30, 24, 12};
    const std::array<int, 3> imageLeft{200, 480, 360};
    const std::array<int, 3> massTop{945, 525, 915};
    const std::array<int, 3> massWidth{1500, 1440, 1500};
    const std::array<const char*, 3> massCaptions{"m1 =            kg  ", "m2 =            kg  ",
                                                  "m3=             kg  "};
    const std::array<int, 3> massLabelTabs{43, 29, 22};
    const std::array<int, 3> massBoxTop{915, 495, 885};
    const std::array<int, 3> massBoxTabs{41, 28, 20};
    const std::array<QRect, 3> forceRects{RectFromTwips(1840, 320, 2295, 1095),
                                          RectFromTwips(2280, 300, 1455, 615),
                                          RectFromTwips(1840, 320, 2295, 1095)};
    const std::array<int, 3> forceTabs{31, 25, 13};
    const QColor forceBackground(0xE9, 0xDB, 0xA1);
    // Marks the boxes that show results: the forces here, and IdV and IdDX in the motion zone.
    // IdV0 and IdT, where the user types, are white instead.
    const QColor outputBackground(0xFF, 0xFF, 0xE0);
    const QColor forceLabel(0x00, 0x00, 0x80);
    const QColor noteColour(0x80, 0x00, 0x00);

    for (int i = 0; i < 3; ++i) {
        const auto u = static_cast<std::size_t>(i);
        FrameBox* planeFrame = MakeFrame(PPlans, Indexed("PPln", i), planeRects[u],
                                         QString::fromUtf8(planeCaptions[u]), windowFont,
                                         planeCaption, planeBackground);
        // Set through the FrameBox pointer, because the plane is used as a plain QGroupBox from
        // here on. The blanks that start the caption leave room for the picture, and their width
        // must not depend on the font.
        planeFrame->setLeadingBlankWidth(kDesignBlankPixels);
        PPln[u] = planeFrame;
        PPln[u]->setMouseTracking(true);
        tab(PPln[u], planeTabs[u]);
        QGroupBox* plane = PPln[u];

        ImPl[u] = new QLabel(plane);
        ImPl[u]->setObjectName(Indexed("ImPl", i));
        // The label starts 120 twips above the frame. A child is clipped to its parent, so the top
        // 8 of its 32 pixels do not show.
        ImPl[u]->setGeometry(RectFromTwips(imageLeft[u], -120, 480, 480));
        ImPl[u]->setPixmap(PlaneImage(i, ratio));

        // A horizontal plane has no angle, so EtG and LstA get no control at index 1. Code that
        // goes through these arrays must skip that index.
        if (i != 1) {
            const int top = i == 0 ? 540 : 510;
            // The blanks in the caption are the gap for the angle's list: the label runs from 255
            // to 1470 twips, and LstA covers 585 to 1200 of it, between the equals sign and the
            // degree sign.
            EtG[u] = MakeLabel(
                plane, Indexed("EtG", i), RectFromTwips(255, top, 1215, 240),
                QString::fromUtf8(i == 0 ? "α =                °  " : "β =                °  "),
                greek975, QColor(0xC0, 0x00, 0x00));
            tab(EtG[u], i == 0 ? 44 : 23);
        }
        EtM[u] =
            MakeLabel(plane, Indexed("EtM", i), RectFromTwips(105, massTop[u], massWidth[u], 240),
                      QString::fromUtf8(massCaptions[u]), tahoma975, forceLabel);
        tab(EtM[u], massLabelTabs[u]);
        // A second test rather than one block with the caption above, so that both captions exist
        // before the first box and the boxes are stacked over them.
        if (i != 1) {
            const int top = i == 0 ? 510 : 480;
            LstA[u] = Place(new QComboBox(plane), Indexed("LstA", i),
                            RectFromTwips(585, top, 615, 315), sans825);
            // The user can type an angle that the list does not offer.
            LstA[u]->setEditable(true);
            // An angle confirmed with Enter stays in the edit field and is not added to the list.
            LstA[u]->setInsertPolicy(QComboBox::NoInsert);
            // Without this, Qt would complete the typed text from the list: a typed 3 could turn
            // into 30 if the list held that entry.
            LstA[u]->setCompleter(nullptr);
            LstA[u]->setMaxVisibleItems(9);
            tab(LstA[u], i == 0 ? 42 : 21);
        }
        IdM[u] = MakeTextBox(plane, Indexed("IdM", i), RectFromTwips(580, massBoxTop[u], 660, 300),
                             sans825, QApplication::palette().color(QPalette::Base), true);
        // Works from the places of both the caption and the box, so it has to come after IdM has
        // been made.
        SpaceCaptionPastBox(EtM[u], IdM[u]);
        tab(IdM[u], massBoxTabs[u]);

        PF[u] = MakeFrame(plane, Indexed("PF", i), forceRects[u], QStringLiteral("Fuerzas  "),
                          sans825, QColor(0, 0, 0), forceBackground);
        // Hiding the frame hides all the force boxes and captions inside it, so they need no calls
        // of their own.
        PF[u]->hide();
        tab(PF[u], forceTabs[u]);
        QGroupBox* forces = PF[u];
        // The captions count the bodies from 1 while the arrays count from 0: plane 0 shows F1 and
        // plane 2 shows F3.
        const QString n = QString::number(i + 1);
        // On the horizontal plane the force is not split into components. Only EtP and IdP are
        // made, and the loop goes on before the x and y controls, so EtPx, IdPx, EtPy and IdPy
        // have no control at index 1.
        if (i == 1) {
            EtP[u] = MakeLabel(forces, Indexed("EtP", i), RectFromTwips(120, 270, 1155, 195),
                               QStringLiteral("F2 =              N  "), sans825, forceLabel);
            IdP[u] = MakeTextBox(forces, Indexed("IdP", i), RectFromTwips(495, 240, 520, 285),
                                 sans825, outputBackground, true);
            tab(EtP[u], 27);
            tab(IdP[u], 26);
            continue;
        }
        const bool left = i == 0;
        EtP[u] = MakeLabel(forces, Indexed("EtP", i), RectFromTwips(60, 495, 1110, 195),
                           QStringLiteral("F%1 =             N  ").arg(n), sans825, forceLabel);
        IdP[u] = MakeTextBox(forces, Indexed("IdP", i), RectFromTwips(400, 470, 520, 285), sans825,
                             outputBackground, true);
        EtPx[u] = MakeLabel(forces, Indexed("EtPx", i), RectFromTwips(1125, 300, 1185, 195),
                            QStringLiteral("F%1x =             N  ").arg(n), sans825, forceLabel);
        IdPx[u] = MakeTextBox(forces, Indexed("IdPx", i), RectFromTwips(1540, 270, 520, 285),
                              sans825, outputBackground, true);
        EtPy[u] = MakeLabel(forces, Indexed("EtPy", i), RectFromTwips(1125, 720, 1185, 195),
                            QStringLiteral("F%1y =             N  ").arg(n), sans825, forceLabel);
        IdPy[u] = MakeTextBox(forces, Indexed("IdPy", i), RectFromTwips(1540, 720, 520, 285),
                              sans825, outputBackground, true);
        QLabel* sinNote = MakeLabel(
            forces, QString::fromUtf8(left ? "Label1" : "Label6"),
            left ? RectFromTwips(1540, 105, 465, 165) : RectFromTwips(1540, 105, 495, 165),
            QString::fromUtf8(left ? "F1 · sin  " : "F3 · sin  "), small675, noteColour);
        // The angle's letter is a label of its own because it needs the Greek font, while the note
        // before it uses the small one.
        QLabel* sinLetter =
            MakeLabel(forces, QString::fromUtf8(left ? "LS" : "Label5"),
                      left ? RectFromTwips(1960, 75, 90, 195) : RectFromTwips(2000, 75, 150, 195),
                      QString::fromUtf8(left ? "α" : "β  "), greek825, noteColour);
        QLabel* cosNote = MakeLabel(
            forces, QString::fromUtf8(left ? "Label3" : "Label8"),
            left ? RectFromTwips(1545, 570, 510, 165) : RectFromTwips(1540, 570, 555, 165),
            QString::fromUtf8(left ? "F1 · cos  " : "F3 · cos  "), small675, noteColour);
        QLabel* cosLetter =
            MakeLabel(forces, QString::fromUtf8(left ? "Label2" : "Label7"),
                      left ? RectFromTwips(2020, 540, 90, 195) : RectFromTwips(2020, 540, 150, 195),
                      QString::fromUtf8(left ? "α" : "β  "), greek825, noteColour);
        // The notes are separate members and not an array, so the pointers made in common above
        // are handed to the set that belongs to this side.
        if (left) {
            Label1 = sinNote;
            LS = sinLetter;
            Label3 = cosNote;
            Label2 = cosLetter;
        } else {
            Label6 = sinNote;
            Label5 = sinLetter;
            Label8 = cosNote;
            Label7 = cosLetter;
        }
        tab(EtP[u], left ? 39 : 19);
        tab(IdP[u], left ? 34 : 16);
        tab(EtPx[u], left ? 38 : 17);
        tab(IdPx[u], left ? 33 : 14);
        tab(EtPy[u], left ? 37 : 18);
        tab(IdPy[u], left ? 32 : 15);
        tab(sinNote, left ? 35 : 50);
        tab(sinLetter, left ? 36 : 49);
        tab(cosNote, left ? 48 : 52);
        tab(cosLetter, left ? 47 : 51);
    }

    // The left plane always takes part: its check box exists but is never shown.
    OpPla[0] = Place(new QCheckBox(QStringLiteral("Check1  "), PPln[0]), QStringLiteral("OpPla(0)"),
                     RectFromTwips(0, 0, 200, 195), windowFont);
    // Code that asks all three check boxes gets "on" for the left plane without a special case.
    OpPla[0]->setChecked(true);
    OpPla[0]->hide();
    tab(OpPla[0], 40);
    // The visible check boxes lie over the blanks that start the plane captions.
    OpPla[1] = Place(new QCheckBox(QStringLiteral("Check1  "), PPlans), QStringLiteral("OpPla(1)"),
                     RectFromTwips(405, 2200, 200, 195), windowFont);
    // Placed in PPlans and not in the plane, so the position is the plane's own plus an offset:
    // 405 = 240 + 165 across and 3400 = 3360 + 40 down. If a plane frame moves, its check box must
    // be moved with it.
    OpPla[2] = Place(new QCheckBox(QStringLiteral("Check1  "), PPlans), QStringLiteral("OpPla(2)"),
                     RectFromTwips(405, 3400, 200, 195), windowFont);
    for (int i = 1; i < 3; ++i) {
        OpPla[static_cast<std::size_t>(i)]->setChecked(true);
        // The check boxes are siblings of the plane frames. Below them in the stack they would be
        // covered, and the frames would get the clicks.
        OpPla[static_cast<std::size_t>(i)]->raise();
    }
    tab(OpPla[1], 9);
    tab(OpPla[2], 10);

    // Equations zone.
    Frame3 = MakeFrame(client, QStringLiteral("Frame3"), RectFromTwips(645, 3840, 3975, 1695),
                       QStringLiteral("Ecuaciones  "), sans975Bold, QColor(0x40, 0x00, 0x00),
                       QColor(0xE9, 0xDB, 0xA1));
    tab(Frame3, 0);
    const std::array<QRect, 4> equationRects{
        RectFromTwips(360, 360, 1515, 240), RectFromTwips(360, 600, 1530, 240),
        RectFromTwips(360, 840, 1515, 240), RectFromTwips(240, 1215, 2505, 240)};
    // The first three rows are the equation of one body each and the last is their sum. T1 and T2
    // cancel out when the three are added, which leaves F3x - F1x = (m1+m2+m3) · a.
    const std::array<const char*, 4> equationCaptions{
        "T1 -  F1x  = m1 · a  ", "T2  -  T1   = m2 · a  ", "F3x  - T2  = m3 · a  ",
        "F3x  -  F1x  = (m1+m2+m3) · a  "};
    const std::array<int, 4> equationTabs{4, 3, 2, 1};
    for (int k = 0; k < 4; ++k) {
        const auto u = static_cast<std::size_t>(k);
        EtEq[u] =
            MakeLabel(Frame3, Indexed("EtEq", k), equationRects[u],
                      QString::fromUtf8(equationCaptions[u]), sans975, QColor(0x00, 0x00, 0xC0));
        tab(EtEq[u], equationTabs[u]);
    }
    auto* rule = new ShapeWidget(QColor(0x00, 0x00, 0x40), false, Frame3);
    rule->setObjectName(QStringLiteral("LS0"));
    // A line one pixel high, so the height is given in pixels and not in twips. It starts at pixel
    // 16, is 2760 / 15 = 184 pixels wide and separates the three equations from their sum.
    rule->setGeometry(PixelsFromTwips(240), PixelsFromTwips(1125), PixelsFromTwips(3000 - 240), 1);
    LS0 = rule;

    // Motion zone.
    PMov = MakeFrame(client, QStringLiteral("PMov"), RectFromTwips(600, 6240, 4095, 3375),
                     QString::fromUtf8("Cálculos del movimiento  "), sans975Bold,
                     QColor(0x80, 0x00, 0x80), kWindowBackground);
    // Disabling the frame disables every control in it. PlayOrPause tests the same state, so the
    // animation cannot start until the frame is enabled.
    PMov->setEnabled(false);
    tab(PMov, 53);
    OpAdd = Place(new QCheckBox(QString::fromUtf8("Añadir al probl."), PMov),
                  QStringLiteral("OpAdd"), RectFromTwips(2700, 20, 1215, 225), small675);
    // Checked while still hidden, so its state already reads as on before the user gets to see it.
    OpAdd->setChecked(true);
    OpAdd->setAutoFillBackground(true);
    SetColour(OpAdd, QPalette::Window, kWindowBackground, true);
    SetColour(OpAdd, QPalette::WindowText, QColor(0x40, 0x00, 0x00), false);
    OpAdd->hide();
    tab(OpAdd, 72);
    const QColor black(0, 0, 0);
    const QColor white(0xFF, 0xFF, 0xFF);
    EtV0 = MakeLabel(PMov, QStringLiteral("EtV0"), RectFromTwips(180, 615, 1545, 240),
                     QStringLiteral("Vo =                m/s  "), sans975, black);
    IdV0 = MakeTextBox(PMov, QStringLiteral("IdV0"), RectFromTwips(645, 600, 600, 285), sans825,
                       white, true);
    IdV0->setText(QStringLiteral("0  "));
    EtT = MakeLabel(PMov, QStringLiteral("EtT"), RectFromTwips(2040, 615, 1500, 240),
                    QStringLiteral("tiempo =            s  "), sans975, black);
    // Left without a text here. PlayAnimation takes an empty time box as a start at 0.
    IdT = MakeTextBox(PMov, QStringLiteral("IdT"), RectFromTwips(2880, 600, 400, 285), sans825,
                      white, true);
    BarrT = new QScrollBar(Qt::Vertical, PMov);
    BarrT->setObjectName(QStringLiteral("BarrT"));
    BarrT->setGeometry(RectFromTwips(3600, 360, 255, 1455));
    // The bar counts tenths of a second: PlayAnimation divides a position by 10, so position 25
    // stands for 2.5 s.
    BarrT->setRange(0, engine::kTimeBarMax);
    // An arrow button moves the time by 50 tenths, or 5 s, and a click in the track by only 0.1 s,
    // the reverse of the usual sizes. The steps that SetUpKeyboard gives the keys follow these
    // two, so change them together.
    BarrT->setSingleStep(50);  // the arrow buttons
    BarrT->setPageStep(1);     // a click in the track
    // A scroll bar takes no focus by default. Without this, SetTabOrder would leave it out and its
    // keys would not work.
    BarrT->setFocusPolicy(Qt::StrongFocus);
    EtA = MakeLabel(PMov, QStringLiteral("EtA"), RectFromTwips(1320, 300, 315, 240),
                    QStringLiteral("a =   "), sans975, QColor(0xC0, 0x00, 0x00));
    EtV = MakeLabel(PMov, QStringLiteral("EtV"), RectFromTwips(720, 1095, 2535, 240),
                    QStringLiteral("Velocidad    V =                m/s  "), sans975, black);
    IdV = MakeTextBox(PMov, QStringLiteral("IdV"), RectFromTwips(2180, 1080, 600, 285), sans825,
                      outputBackground, true);
    EtDX = MakeLabel(PMov, QStringLiteral("EtDX"), RectFromTwips(240, 1455, 3030, 240),
                     QStringLiteral("Desplazamiento   X =                    m  "), sans975, black);
    IdDX = MakeTextBox(PMov, QStringLiteral("IdDX"), RectFromTwips(2140, 1440, 840, 285), sans825,
                       outputBackground, true);
    for (int k = 0; k < 2; ++k) {
        const auto u = static_cast<std::size_t>(k);
        Grf[u] = new PictureBox(figure::GraphBoxStyle(k, small675), PMov);
        Grf[u]->setObjectName(Indexed("Grf", k));
        Grf[u]->setGeometry(k == 0 ? RectFromTwips(240, 1920, 1695, 1215)
                                   : RectFromTwips(2160, 1920, 1695, 1215));
    }
    // Two letters for each graph, the vertical axis first: 0 and 1 belong to Grf(0), which has v
    // over t, and 2 and 3 to Grf(1), which has x over t.
    const std::array<QRect, 4> letterRects{
        RectFromTwips(120, 1920, 120, 195), RectFromTwips(1800, 3120, 75, 195),
        RectFromTwips(2040, 1920, 105, 195), RectFromTwips(3720, 3120, 75, 195)};
    const std::array<const char*, 4> letters{"v", "t", "x  ", "t"};
    const std::array<int, 4> letterTabs{69, 70, 68, 67};
    for (int k = 0; k < 4; ++k) {
        const auto u = static_cast<std::size_t>(k);
        EtGr[u] = MakeLabel(PMov, Indexed("EtGr", k), letterRects[u], QString::fromUtf8(letters[u]),
                            windowFont, QColor(0xC0, 0xFF, 0xFF));
        tab(EtGr[u], letterTabs[u]);
    }
    // The list names its type because the members have different widget types. Hiding each one
    // explicitly matters: showing the window or PMov then does not bring it up. The captions EtV0,
    // EtT, EtV and EtDX are left out and stay visible.
    for (QWidget* hidden :
         std::initializer_list<QWidget*>{IdV0, IdT, BarrT, EtA, IdV, IdDX, Grf[0], Grf[1], EtGr[0],
                                         EtGr[1], EtGr[2], EtGr[3]}) {
        hidden->hide();
    }
    tab(EtV0, 56);
    tab(IdV0, 55);
    tab(EtT, 58);
    tab(IdT, 57);
    tab(BarrT, 54);
    tab(EtA, 63);
    tab(EtV, 60);
    tab(IdV, 59);
    tab(EtDX, 62);
    tab(IdDX, 61);
    tab(Grf[0], 64);
    tab(Grf[1], 66);

    // Results zone.
    Label4 = MakeLabel(client, QStringLiteral("Label4"), RectFromTwips(5640, 6540, 1185, 240),
                       QString::fromUtf8("Resolución:  "), DesignFont(kSansSerif, 9.75, true, true),
                       QColor(0x40, 0x00, 0x00));
    tab(Label4, 46);
    // Button and caption form a pair and both start hidden. The button ends at 9600 + 225 = 9825
    // twips and the caption starts at 9840.
    BtGrd = MakePictureButton(client, QStringLiteral("BtGrd"), RectFromTwips(9600, 6540, 225, 240),
                              DisketteImage(ratio));
    BtGrd->hide();
    EtGrd = MakeLabel(client, QStringLiteral("EtGrd"), RectFromTwips(9840, 6555, 570, 195),
                      QStringLiteral("Guardar"), sans825, QColor(0x80, 0x00, 0x00));
    EtGrd->hide();
    tab(EtGrd, 71);
    IdRsl = Place(new QPlainTextEdit(client), QStringLiteral("IdRsl"),
                  RectFromTwips(5640, 6840, 4575, 2655), sans975);
    SetColour(IdRsl, QPalette::Base, QColor(0xFF, 0xFF, 0xF4), true);
    SetColour(IdRsl, QPalette::Text, QColor(0x00, 0x40, 0x00), true);
    // Tab leaves the box for the next control. By default it would type a tab character, and the
    // keyboard could not get out of the box by Tab.
    IdRsl->setTabChangesFocus(true);
    tab(IdRsl, 7);

    BuildMenus();
    // Has to come last: it links the controls by their focus policies, so every control must be in
    // the list and have its final policy by now.
    SetTabOrder(tabs);
}

// Fills the menu bar. SetUpKeyboard goes through the bar's menus to make their keys, so it has to
// run after this.
void FKVO::BuildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));
    // The menu owns the action it creates; the members only point to it. The object name gives
    // each entry a fixed identity apart from its caption.
    auto entry = [](QMenu* menu, const char* name, const QString& caption) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromUtf8(name));
        return action;
    };
    OpFtx = bar->addMenu(QStringLiteral("Archivo  "));
    OpFtx->setObjectName(QStringLiteral("OpFtx"));
    OpGrd = entry(OpFtx, "OpGrd", QStringLiteral("Guardar problema  "));
    // While this entry is off, opening the menu by its key chooses OpObr, since SetUpKeyboard
    // picks the first entry that is visible and enabled.
    OpGrd->setEnabled(false);
    OpObr = entry(OpFtx, "OpObr", QStringLiteral("Abrir  "));
    sp = OpFtx->addSeparator();
    sp->setObjectName(QStringLiteral("sp"));
    OpSurt = entry(OpFtx, "OpSurt", QStringLiteral("Salir  "));

    // The "&" gives this menu its access key, and MenuKey returns an empty key for such a caption.
    // Without the mark the menu would get its key from MenuKey instead.
    Tools = bar->addMenu(QStringLiteral("&Utilidades  "));
    Tools->setObjectName(QStringLiteral("Tools"));
    // The separator under the editor's entry stays even when no tool follows it.
    Tools->setSeparatorsCollapsible(false);
    OpEdTools = entry(Tools, "OpEdTools", QString::fromUtf8("Edición utilidades  "));
    sept = Tools->addSeparator();
    sept->setObjectName(QStringLiteral("sept"));
    // Twelve places for tools are made in advance, hidden and without a caption. The object names
    // count from 1 and the array from 0, so ITool[0] is named "ITool(1)" and ITool[11]
    // "ITool(12)".
    for (int k = 0; k < 12; ++k) {
        QAction* tool = Tools->addAction(QString());
        tool->setObjectName(Indexed("ITool", k + 1));
        tool->setVisible(false);
        ITool[static_cast<std::size_t>(k)] = tool;
    }

    opInf = bar->addMenu(QStringLiteral("Info  "));
    opInf->setObjectName(QStringLiteral("opInf"));
    OpAbout = entry(opInf, "OpAbout", QStringLiteral("Sobre...  "));
}

}  // namespace kavo::shell
