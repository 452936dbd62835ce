// The controls of the main window as a table: names, kinds, places in twips relative to the
// parent's client area, fonts, colours, captions and keyboard order. Nothing here is laid out
// by Qt; resizing the window only uncovers or hides part of the layout.
#include "kavo/shell/MainWindowControls.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <string_view>
#include <tuple>

#include "kavo/engine/Inputs.h"
#include "kavo/engine/MotionPanel.h"
#include "kavo/engine/Texts.h"
#include "kavo/languages/Catalogue.h"
#include "kavo/session/Session.h"
#include "kavo/shell/Images.h"
#include "kavo/shell/MainWindowLook.h"
#include "kavo/ui/ControlTable.h"
#include "kavo/ui/Controls.h"

namespace kavo::shell {

namespace {

using languages::TextId;
using ui::ControlKind;
using ui::ControlRow;
using ui::FontStyle;
using K = ui::ControlKind;

// Besides the rows that name it, this is the font the constructor sets on the window itself.
constexpr FontStyle kWindowFont{ui::kSansSerif, 8.25, true};
constexpr FontStyle kSans825{ui::kSansSerif, 8.25};
constexpr FontStyle kSans975{ui::kSansSerif, 9.75};
constexpr FontStyle kSans975Bold{ui::kSansSerif, 9.75, true};
constexpr FontStyle kSmall675{ui::kSmallFonts, 6.75};
constexpr FontStyle kGreek975{ui::kGreek, 9.75};
constexpr FontStyle kGreek825{ui::kGreek, 8.25};
constexpr FontStyle kTahoma975{ui::kTahoma, 9.75};
constexpr FontStyle kHeadingFont{ui::kSansSerif, 8.25, true, true};
constexpr FontStyle kResultsHeadingFont{ui::kSansSerif, 9.75, true, true};

// The values in the table's picture column, where -1 means no picture. The constructor's factory
// turns them into pixmaps; a new value needs its own case there, or it would fall through to the
// plane pictures.
enum Picture {
    kCamera,
    kDie,
    kDiskette,
    kPlay,
    // The last three must stay together and in this order: the factory subtracts kLeftPlanePicture
    // to get PlaneImage's plane number, so 4, 5 and 6 become 0, 1 and 2.
    kLeftPlanePicture,
    kTablePicture,
    kRightPlanePicture
};

// The rows Shape1 and Frame3 hold the same value as a literal; a change here alone reaches just
// the three force frames.
constexpr std::uint32_t kForceBack = 0xE9DBA1;
constexpr std::uint32_t kOutputBack = 0xFFFFE0;
constexpr std::uint32_t kForceLabel = 0x000080;
constexpr std::uint32_t kNote = 0x800000;
constexpr std::uint32_t kPlaneCaption = 0x000080;
// Marks a colour column that is left unset. Zero could not serve for this, as 0x000000 is black
// and is used by rows such as PF(0) and EtV0.
constexpr std::uint32_t kNone = ui::kNoColour;

// clang-format off
// name, kind, parent, {left, top, width, height}, font, colour, background, text, tab index,
// hidden, picture.
constexpr ControlRow kControls[] = {
    // The four zones behind their controls.
    {"FonsDades", K::Shape, nullptr, {5280, 720, 5295, 5535}, {}, 0x7282BA},
    {"Shape1", K::OutlinedShape, nullptr, {405, 3720, 4455, 2055}, {}, 0xE9DBA1},
    {"FMov", K::Shape, nullptr, {360, 6120, 4575, 3735}, {}, kWindowBackgroundRgb},
    {"Shape2", K::OutlinedShape, nullptr, {5400, 6480, 5055, 3255}, {}, 0xC0C0C0},

    // Top row and the figure box.
    {"ImFoto", K::PictureButton, nullptr, {4200, 0, 480, 480}, {}, kNone, kNone, {}, -1, false,
     kCamera, TextId::SpokenSaveImage, TextId::SpokenSaveImageDetail},
    {"EtFoto", K::Label, nullptr, {3015, 165, 1170, 195}, kSans825, 0x800000, kNone,
     TextId::SaveImageHint, 6, true},
    {"Label9", K::WrappedLabel, nullptr, {5280, 120, 5295, 495}, kSans825, 0x0000C0, 0xFFC0FF,
     TextId::Instructions, 65},
    {"PB", K::Custom, nullptr, {360, 480, 4560, 2895}, {}, kNone, kNone, {}, 5, false, -1,
     TextId::SpokenFigure},

    // Data zone.
    {"PPlans", K::Frame, nullptr, {5520, 840, 4815, 5175}, kHeadingFont, 0x800080, 0x7282BA,
     TextId::DataFrame, 8, false, -1, TextId::SpokenDataFrame, TextId::SpokenDataFrameDetail},
    {"BtCalc", K::Button, "PPlans", {4000, 160, 510, 280}, kSans825, kNone, kNone,
     TextId::CalcButton, 11, false, -1, TextId::SpokenCalc, TextId::SpokenCalcDetail},
    {"IdRnd", K::PictureButton, "PPlans", {2880, 60, 480, 480}, {}, kNone, kNone, {}, -1, false,
     kDie, TextId::SpokenNewMasses, TextId::SpokenNewMassesDetail},
    {"EtRnd", K::Label, "PPlans", {1640, 180, 1335, 195}, kWindowFont, 0xC000C0, 0xC0C0FF,
     TextId::GenerateMassesHint, 45, true},

    // The left plane.
    {"PPln(0)", K::Frame, "PPlans", {240, 480, 4335, 1575}, kWindowFont, kPlaneCaption,
     kSwitchedOffRgb, TextId::LeftPlaneFrame, 30, false, -1, TextId::SpokenLeftPlane},
    {"ImPl(0)", K::Picture, "PPln(0)", {200, -120, 480, 480}, {}, kNone, kNone, {}, -1, false,
     kLeftPlanePicture, TextId::SpokenLeftPlanePicture},
    {"EtG(0)", K::Label, "PPln(0)", {255, 540, 1215, 240}, kGreek975, 0xC00000, kNone,
     TextId::AlphaAngle, 44},
    {"EtM(0)", K::Label, "PPln(0)", {105, 945, 1500, 240}, kTahoma975, kForceLabel, kNone,
     TextId::Mass1, 43},
    {"LstA(0)", K::ComboBox, "PPln(0)", {585, 510, 615, 315}, kSans825, kNone, kNone, {}, 42, false,
     -1, TextId::SpokenLeftAngle, TextId::SpokenLeftAngleDetail},
    {"IdM(0)", K::CentredTextBox, "PPln(0)", {580, 915, 660, 300}, kSans825, kNone, kNone, {},
     41, false, -1, TextId::SpokenMass1, TextId::SpokenMass1Detail},
    {"PF(0)", K::Frame, "PPln(0)", {1840, 320, 2295, 1095}, kSans825, 0x000000, kForceBack,
     TextId::ForcesFrame, 31, true, -1, TextId::SpokenForces1},
    {"EtP(0)", K::Label, "PF(0)", {60, 495, 1110, 195}, kSans825, kForceLabel, kNone,
     TextId::Force1, 39},
    {"IdP(0)", K::CentredTextBox, "PF(0)", {400, 470, 520, 285}, kSans825, kNone, kOutputBack, {},
     34, false, -1, TextId::SpokenWeight1},
    {"EtPx(0)", K::Label, "PF(0)", {1125, 300, 1185, 195}, kSans825, kForceLabel, kNone,
     TextId::Force1x, 38},
    {"IdPx(0)", K::CentredTextBox, "PF(0)", {1540, 270, 520, 285}, kSans825, kNone, kOutputBack,
     {}, 33, false, -1, TextId::SpokenAlong1},
    {"EtPy(0)", K::Label, "PF(0)", {1125, 720, 1185, 195}, kSans825, kForceLabel, kNone,
     TextId::Force1y, 37},
    {"IdPy(0)", K::CentredTextBox, "PF(0)", {1540, 720, 520, 285}, kSans825, kNone, kOutputBack,
     {}, 32, false, -1, TextId::SpokenAcross1},
    {"Label1", K::Label, "PF(0)", {1540, 105, 465, 165}, kSmall675, kNote, kNone,
     TextId::Force1Sin, 35},
    {"LS", K::Label, "PF(0)", {1960, 75, 90, 195}, kGreek825, kNote, kNone, TextId::AlphaLetter,
     36},
    {"Label3", K::Label, "PF(0)", {1545, 570, 510, 165}, kSmall675, kNote, kNone,
     TextId::Force1Cos, 48},
    {"Label2", K::Label, "PF(0)", {2020, 540, 90, 195}, kGreek825, kNote, kNone,
     TextId::AlphaLetter, 47},

    // The table.
    {"PPln(1)", K::Frame, "PPlans", {240, 2160, 4335, 1095}, kWindowFont, kPlaneCaption,
     kSwitchedOffRgb, TextId::HorizontalPlaneFrame, 24, false, -1, TextId::SpokenHorizontalPlane},
    {"ImPl(1)", K::Picture, "PPln(1)", {480, -120, 480, 480}, {}, kNone, kNone, {}, -1, false,
     kTablePicture, TextId::SpokenHorizontalPlanePicture},
    {"EtM(1)", K::Label, "PPln(1)", {105, 525, 1440, 240}, kTahoma975, kForceLabel, kNone,
     TextId::Mass2, 29},
    {"IdM(1)", K::CentredTextBox, "PPln(1)", {580, 495, 660, 300}, kSans825, kNone, kNone, {},
     28, false, -1, TextId::SpokenMass2, TextId::SpokenMass2Detail},
    {"PF(1)", K::Frame, "PPln(1)", {2280, 300, 1455, 615}, kSans825, 0x000000, kForceBack,
     TextId::ForcesFrame, 25, true, -1, TextId::SpokenForces2},
    {"EtP(1)", K::Label, "PF(1)", {120, 270, 1155, 195}, kSans825, kForceLabel, kNone,
     TextId::Force2, 27},
    {"IdP(1)", K::CentredTextBox, "PF(1)", {495, 240, 520, 285}, kSans825, kNone, kOutputBack, {},
     26, false, -1, TextId::SpokenWeight2},

    // The right plane.
    {"PPln(2)", K::Frame, "PPlans", {240, 3360, 4335, 1575}, kWindowFont, kPlaneCaption,
     kSwitchedOffRgb, TextId::RightPlaneFrame, 12, false, -1, TextId::SpokenRightPlane},
    {"ImPl(2)", K::Picture, "PPln(2)", {360, -120, 480, 480}, {}, kNone, kNone, {}, -1, false,
     kRightPlanePicture, TextId::SpokenRightPlanePicture},
    {"EtG(2)", K::Label, "PPln(2)", {255, 510, 1215, 240}, kGreek975, 0xC00000, kNone,
     TextId::BetaAngle, 23},
    {"EtM(2)", K::Label, "PPln(2)", {105, 915, 1500, 240}, kTahoma975, kForceLabel, kNone,
     TextId::Mass3, 22},
    {"LstA(2)", K::ComboBox, "PPln(2)", {585, 480, 615, 315}, kSans825, kNone, kNone, {}, 21, false,
     -1, TextId::SpokenRightAngle, TextId::SpokenRightAngleDetail},
    {"IdM(2)", K::CentredTextBox, "PPln(2)", {580, 885, 660, 300}, kSans825, kNone, kNone, {},
     20, false, -1, TextId::SpokenMass3, TextId::SpokenMass3Detail},
    {"PF(2)", K::Frame, "PPln(2)", {1840, 320, 2295, 1095}, kSans825, 0x000000, kForceBack,
     TextId::ForcesFrame, 13, true, -1, TextId::SpokenForces3},
    {"EtP(2)", K::Label, "PF(2)", {60, 495, 1110, 195}, kSans825, kForceLabel, kNone,
     TextId::Force3, 19},
    {"IdP(2)", K::CentredTextBox, "PF(2)", {400, 470, 520, 285}, kSans825, kNone, kOutputBack, {},
     16, false, -1, TextId::SpokenWeight3},
    {"EtPx(2)", K::Label, "PF(2)", {1125, 300, 1185, 195}, kSans825, kForceLabel, kNone,
     TextId::Force3x, 17},
    {"IdPx(2)", K::CentredTextBox, "PF(2)", {1540, 270, 520, 285}, kSans825, kNone, kOutputBack,
     {}, 14, false, -1, TextId::SpokenAlong3},
    {"EtPy(2)", K::Label, "PF(2)", {1125, 720, 1185, 195}, kSans825, kForceLabel, kNone,
     TextId::Force3y, 18},
    {"IdPy(2)", K::CentredTextBox, "PF(2)", {1540, 720, 520, 285}, kSans825, kNone, kOutputBack,
     {}, 15, false, -1, TextId::SpokenAcross3},
    {"Label6", K::Label, "PF(2)", {1540, 105, 495, 165}, kSmall675, kNote, kNone,
     TextId::Force3Sin, 50},
    {"Label5", K::Label, "PF(2)", {2000, 75, 150, 195}, kGreek825, kNote, kNone,
     TextId::BetaLetter, 49},
    {"Label8", K::Label, "PF(2)", {1540, 570, 555, 165}, kSmall675, kNote, kNone,
     TextId::Force3Cos, 52},
    {"Label7", K::Label, "PF(2)", {2020, 540, 150, 195}, kGreek825, kNote, kNone,
     TextId::BetaLetter, 51},

    // The plane switches. The left plane always takes part: its check box exists but is never
    // shown; the other two lie over the blanks that start their plane captions.
    {"OpPla(0)", K::CheckBox, "PPln(0)", {0, 0, 200, 195}, kWindowFont, kNone, kNone,
     TextId::PlaneCheckBox, 40, true, -1, TextId::SpokenLeftPlaneInUse,
     TextId::SpokenPlaneInUseDetail},
    {"OpPla(1)", K::CheckBox, "PPlans", {405, 2200, 200, 195}, kWindowFont, kNone, kNone,
     TextId::PlaneCheckBox, 9, false, -1, TextId::SpokenHorizontalPlaneInUse,
     TextId::SpokenPlaneInUseDetail},
    {"OpPla(2)", K::CheckBox, "PPlans", {405, 3400, 200, 195}, kWindowFont, kNone, kNone,
     TextId::PlaneCheckBox, 10, false, -1, TextId::SpokenRightPlaneInUse,
     TextId::SpokenPlaneInUseDetail},

    // Friction, hidden while it is off: the check box in the strip above the left plane, and
    // each plane's coefficients under its mass box. Each shares the tab index of the control
    // it follows in the keyboard order (Calc, the mass box): a tie goes by the table's order.
    {"OpRoz", K::CheckBox, "PPlans", {240, 230, 1380, 225}, kWindowFont, kNone, kNone,
     TextId::FrictionCaption, 11, false, -1, TextId::SpokenFriction},
    {"EtMuK(0)", K::Label, "PPln(0)", {105, 1260, 270, 240}, kSans825, kForceLabel, kNone,
     TextId::MuKineticLabel, -1, true},
    {"IdMuK(0)", K::CentredTextBox, "PPln(0)", {380, 1230, 480, 285}, kSans825, kNone, kNone, {},
     41, true, -1, TextId::SpokenMuKinetic1},
    {"EtMuS(0)", K::Label, "PPln(0)", {960, 1260, 270, 240}, kSans825, kForceLabel, kNone,
     TextId::MuStaticLabel, -1, true},
    {"IdMuS(0)", K::CentredTextBox, "PPln(0)", {1235, 1230, 480, 285}, kSans825, kNone, kNone, {},
     41, true, -1, TextId::SpokenMuStatic1},
    {"EtMuK(1)", K::Label, "PPln(1)", {105, 825, 270, 240}, kSans825, kForceLabel, kNone,
     TextId::MuKineticLabel, -1, true},
    {"IdMuK(1)", K::CentredTextBox, "PPln(1)", {380, 810, 480, 270}, kSans825, kNone, kNone, {},
     28, true, -1, TextId::SpokenMuKinetic2},
    {"EtMuS(1)", K::Label, "PPln(1)", {960, 825, 270, 240}, kSans825, kForceLabel, kNone,
     TextId::MuStaticLabel, -1, true},
    {"IdMuS(1)", K::CentredTextBox, "PPln(1)", {1235, 810, 480, 270}, kSans825, kNone, kNone, {},
     28, true, -1, TextId::SpokenMuStatic2},
    {"EtMuK(2)", K::Label, "PPln(2)", {105, 1260, 270, 240}, kSans825, kForceLabel, kNone,
     TextId::MuKineticLabel, -1, true},
    {"IdMuK(2)", K::CentredTextBox, "PPln(2)", {380, 1230, 480, 285}, kSans825, kNone, kNone, {},
     20, true, -1, TextId::SpokenMuKinetic3},
    {"EtMuS(2)", K::Label, "PPln(2)", {960, 1260, 270, 240}, kSans825, kForceLabel, kNone,
     TextId::MuStaticLabel, -1, true},
    {"IdMuS(2)", K::CentredTextBox, "PPln(2)", {1235, 1230, 480, 285}, kSans825, kNone, kNone, {},
     20, true, -1, TextId::SpokenMuStatic3},

    // Equations zone; LS0 is the rule above the system's equation.
    {"Frame3", K::Frame, nullptr, {645, 3840, 3975, 1695}, kSans975Bold, 0x400000, 0xE9DBA1,
     TextId::EquationsFrame, 0, false, -1, TextId::SpokenEquations},
    {"EtEq(0)", K::Label, "Frame3", {360, 360, 1515, 240}, kSans975, 0x0000C0, kNone,
     TextId::EquationBody1, 4},
    {"EtEq(1)", K::Label, "Frame3", {360, 600, 1530, 240}, kSans975, 0x0000C0, kNone,
     TextId::EquationBody2, 3},
    {"EtEq(2)", K::Label, "Frame3", {360, 840, 1515, 240}, kSans975, 0x0000C0, kNone,
     TextId::EquationBody3, 2},
    {"EtEq(3)", K::Label, "Frame3", {240, 1215, 2505, 240}, kSans975, 0x0000C0, kNone,
     TextId::EquationSystem, 1},
    {"LS0", K::Rule, "Frame3", {240, 1125, 2760, 15}, {}, 0x000040},

    // Motion zone.
    {"PMov", K::Frame, nullptr, {600, 6240, 4095, 3375}, kSans975Bold, 0x800080,
     kWindowBackgroundRgb, TextId::MotionFrame, 53, false, -1, TextId::SpokenMotion},
    {"OpAdd", K::CheckBox, "PMov", {2700, 20, 1215, 225}, kSmall675, 0x400000,
     kWindowBackgroundRgb, TextId::AddToProblem, 72, true, -1, TextId::SpokenAddToProblem},
    {"EtV0", K::Label, "PMov", {180, 615, 1545, 240}, kSans975, 0x000000, kNone,
     TextId::InitialVelocity, 56},
    {"IdV0", K::CentredTextBox, "PMov", {645, 600, 600, 285}, kSans825, kNone, 0xFFFFFF, {}, 55,
     true, -1, TextId::SpokenInitialVelocity},
    {"EtT", K::Label, "PMov", {2040, 615, 1500, 240}, kSans975, 0x000000, kNone, TextId::Time,
     58},
    {"IdT", K::CentredTextBox, "PMov", {2880, 600, 400, 285}, kSans825, kNone, 0xFFFFFF, {}, 57,
     true, -1, TextId::SpokenTime, TextId::SpokenTimeDetail},
    {"BarrT", K::ScrollBar, "PMov", {3600, 360, 255, 1455}, {}, kNone, kNone, {}, 54, true, -1,
     TextId::SpokenTimeBar, TextId::SpokenTimeBarDetail},
    {"EtA", K::Label, "PMov", {1320, 300, 315, 240}, kSans975, 0xC00000, kNone,
     TextId::AccelEmpty, 63, true},
    {"EtV", K::Label, "PMov", {720, 1095, 2535, 240}, kSans975, 0x000000, kNone,
     TextId::Velocity, 60},
    {"IdV", K::CentredTextBox, "PMov", {2180, 1080, 600, 285}, kSans825, kNone, kOutputBack, {},
     59, true, -1, TextId::SpokenVelocity},
    {"EtDX", K::Label, "PMov", {240, 1455, 3030, 240}, kSans975, 0x000000, kNone,
     TextId::Displacement, 62},
    {"IdDX", K::CentredTextBox, "PMov", {2140, 1440, 840, 285}, kSans825, kNone, kOutputBack, {},
     61, true, -1, TextId::SpokenDisplacement},
    {"Grf(0)", K::Custom, "PMov", {240, 1920, 1695, 1215}, kSmall675, kNone, kNone, {}, 64, true,
     -1, TextId::SpokenVelocityGraph},
    {"Grf(1)", K::Custom, "PMov", {2160, 1920, 1695, 1215}, kSmall675, kNone, kNone, {}, 66,
     true, -1, TextId::SpokenDisplacementGraph},
    {"EtGr(0)", K::Label, "PMov", {120, 1920, 120, 195}, kWindowFont, 0xC0FFFF, kNone,
     TextId::GraphVelocityLetter, 69, true},
    {"EtGr(1)", K::Label, "PMov", {1800, 3120, 75, 195}, kWindowFont, 0xC0FFFF, kNone,
     TextId::GraphTimeLetter, 70, true},
    {"EtGr(2)", K::Label, "PMov", {2040, 1920, 105, 195}, kWindowFont, 0xC0FFFF, kNone,
     TextId::GraphDisplacementLetter, 68, true},
    {"EtGr(3)", K::Label, "PMov", {3720, 3120, 75, 195}, kWindowFont, 0xC0FFFF, kNone,
     TextId::GraphTimeLetter, 67, true},
    // The animation: the speed where the panel has room under its caption, play beside the
    // time bar, and the line under the figure that says where the motion stopped.
    {"LstVel", K::DropDown, "PMov", {180, 285, 690, 285}, kSmall675, kNone, kNone, {}, 73, true, -1,
     TextId::AnimationSpeed},
    {"BtAnim", K::PictureButton, "PMov", {3300, 300, 240, 240}, {}, kNone, kNone, {}, -1, true,
     kPlay},
    {"EtAnim", K::Label, nullptr, {405, 3420, 4455, 240}, kSans825, kNote, kNone, {}, -1, true},

    // Results zone.
    {"Label4", K::Label, nullptr, {5640, 6540, 1185, 240}, kResultsHeadingFont, 0x400000, kNone,
     TextId::ResultsHeading, 46},
    {"BtGrd", K::PictureButton, nullptr, {9600, 6540, 225, 240}, {}, kNone, kNone, {}, -1, true,
     kDiskette, TextId::SpokenSaveProblem},
    {"EtGrd", K::Label, nullptr, {9840, 6555, 570, 195}, kSans825, 0x800000, kNone,
     TextId::SaveResultsHint, 71, true},
    {"IdRsl", K::TextArea, nullptr, {5640, 6840, 4575, 2655}, kSans975, 0x004000, 0xFFFFF4, {}, 7,
     false, -1, TextId::SpokenResults, TextId::SpokenResultsDetail},
};
// clang-format on

QString Indexed(const char* name, int index) {
    // Indexed("PPln", 0) gives "PPln(0)", the spelling of the table's names. FindControls looks
    // controls up by it, so the two must match to the letter.
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// A switched-off plane's boxes take the frame's colour for text and background alike, so
// their values cannot be seen; switched on, they are ordinary boxes again.
void PaintSwitchedBox(QWidget* box, bool on) {
    // The ordinary background is asked of the application's palette at each call, so a box
    // switched on again follows the palette in force at that moment.
    const QColor background =
        on ? QApplication::palette().color(QPalette::Base) : kSwitchedOffColour;
    const QColor text = on ? QColor(0, 0, 0) : kSwitchedOffColour;
    SetColour(box, QPalette::Base, background, true);
    SetColour(box, QPalette::Text, text, true);
    // The button roles are set as well as Base and Text because a style may paint a combo box from
    // either pair; a role left out could let the value show.
    SetColour(box, QPalette::ButtonText, text, true);
    SetColour(box, QPalette::Button, background, true);
    if (auto* combo = qobject_cast<QComboBox*>(box)) {
        // The edit field inside a combo box draws the text itself and needs the same colours. The
        // recursion ends there, since a line edit is not a combo box. lineEdit() is null in a
        // combo box that is not editable, so one passed in here has to be editable.
        PaintSwitchedBox(combo->lineEdit(), on);
    }
}

// The catalogue's text is UTF-8, and its length is passed along since a string_view promises no
// terminator.
QString Caption(TextId id, languages::Language language) {
    const std::string_view text = languages::Text(id, language);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// Builds the window in an order that matters: the client area, the controls from the table, the
// member pointers to them, then the first states that use those pointers, and the menus. No
// signals are connected to the caller here, so setting first states cannot set off its handlers.
MainWindowControls::MainWindowControls(QMainWindow& w, languages::Language language) : window(w) {
    // Read once, and copied into the picture factory below; the pictures keep the resolution of
    // this moment.
    const qreal ratio = window.devicePixelRatioF();
    window.setObjectName(QStringLiteral("FKVO"));
    window.setWindowTitle(Caption(TextId::MainWindowCaption, language));
    window.setWindowIcon(ProgramIcon());
    window.setFont(ui::MakeFont(kWindowFont));
    window.resize(ui::PixelsFromTwips(kWindowWidthTwips), ui::PixelsFromTwips(kWindowHeightTwips));

    // Rows whose parent is nullptr are placed relative to this widget. As the central widget it
    // lies below the menu bar, so the table's coordinates need not allow for the bar's height.
    client = new QWidget(&window);
    client->setObjectName(QStringLiteral("client"));
    // A plain child widget does not paint its own Window colour unless this is set.
    client->setAutoFillBackground(true);
    SetColour(client, QPalette::Window, kWindowBackground, true);
    // Without tracking, Qt sends move events to a widget only while a mouse button is held down.
    client->setMouseTracking(true);
    window.setCentralWidget(client);
    SetColour(&window, QPalette::Window, kWindowBackground, true);

    ui::ControlFactory factory;
    factory.language = language;
    // The lambda captures the ratio by value and so does not depend on the constructor's local
    // variable.
    factory.picture = [ratio](int picture) {
        switch (picture) {
            case kCamera:
                return CameraImage(ratio);
            case kDie:
                return DieImage(ratio);
            case kDiskette:
                return DisketteImage(ratio);
            case kPlay:
                return PlayImage(ratio);
            default:
                // The three plane pictures share this branch: kTablePicture, 5, less
                // kLeftPlanePicture, 4, asks for plane 1, the bar.
                return PlaneImage(picture - kLeftPlanePicture, ratio);
        }
    };
    factory.custom = [](const ControlRow& row, QWidget* parent) -> QWidget* {
        const QString name = QString::fromUtf8(row.name);
        if (name == QLatin1String("PB")) {
            // The row of PB names no font, so the figure's font is given here; the graphs below
            // use the one from their rows.
            return new ui::PictureBox(figure::FigureBoxStyle(ui::MakeFont(kSans825)), parent);
        }
        // The table has three Custom rows: PB, Grf(0) and Grf(1). Whatever is neither of the first
        // two becomes graph 1, so another Custom row would need a branch of its own before this
        // line.
        const int graph = name == QLatin1String("Grf(0)") ? 0 : 1;
        return new ui::PictureBox(figure::GraphBoxStyle(graph, ui::MakeFont(row.font)), parent);
    };
    // Has to run before FindControls, which searches the client for the widgets made here.
    ui::BuildControls(client, kControls, factory);
    FindControls();

    // What a table row does not say: first states and the fitting that needs two controls.
    for (int i = 0; i < 3; ++i) {
        const auto u = static_cast<std::size_t>(i);
        // The plane captions start with blanks that leave room for the picture and the check box
        // lying over the title line. The cast is unchecked and relies on the PPln rows being of
        // kind Frame.
        static_cast<ui::FrameBox*>(PPln[u])->SetLeadingBlankWidth(ui::kPictureBlankPixels);
        // The label runs on behind its box: EtM(0) spans 105 to 1605 twips and IdM(0) 580 to 1240.
        // The caption is therefore spaced so that the words after the box clear it.
        ui::SpaceCaptionPastBox(EtM[u], IdM[u]);
        OpPla[u]->setChecked(true);
        if (i > 0) {
            // These two are siblings of the plane frames they overlap, so they must be on top to
            // be seen and clicked. OpPla(0) is a child of its own frame and stays hidden.
            OpPla[u]->raise();
        }
    }
    // Needs the finished check box, with its caption and font, because it measures the text.
    FitMotionCheckBox();
    // Matches the table, which hides the panel's boxes, bar and graphs at first;
    // ShowMotionPanel(true, ...) brings both back.
    PMov->setEnabled(false);
    BarrT->setRange(0, engine::kTimeBarMax);
    BarrT->setSingleStep(50);  // the arrow buttons
    BarrT->setPageStep(1);     // a click in the track
    // A Qt scroll bar takes no keyboard focus by default; this makes it reachable by Tab, where
    // the table gives it a place, and by a click.
    BarrT->setFocusPolicy(Qt::StrongFocus);
    for (int speed = 0; speed < session::kAnimationSpeedCount; ++speed) {
        // Items are added in the order of the speed numbers, so an item's index is its speed.
        // Choosing kRealTimeSpeed by index below depends on that.
        LstVel->addItem(Caption(session::AnimationSpeedCaption(speed), language));
    }
    LstVel->setCurrentIndex(session::kRealTimeSpeed);
    // The frame takes its colour from the shape behind it, so the data zone shows as one surface.
    SetColour(PPlans, QPalette::Window, FonsDades->Fill(), true);
    // Only the two slopes have an angle list; the horizontal plane's entry in LstA has no control.
    for (const int i : {engine::kLeftPlane, engine::kRightPlane}) {
        QComboBox* box = LstA[static_cast<std::size_t>(i)];
        // Nine items, 10 to 90 in steps of 10, so the item for an angle is at index angle / 10 -
        // 1: 30 is at index 2.
        for (int angle = 10; angle <= 90; angle += 10) {
            box->addItem(QString::fromStdString(engine::AngleItemText(angle)));
        }
        // Adding the first item to an empty combo box selects it, which would show 10 as though it
        // had been chosen.
        box->setCurrentIndex(-1);  // the session's start-up angle goes in instead
    }

    BuildMenus(language);
}

// Fills the member pointers from the widgets under the client. A control that is renamed in the
// table must be renamed here too, and any use of a member has to come after this call.
void MainWindowControls::FindControls() {
    // W is deduced from the member passed in, so findChild matches both the object name and the
    // widget class. Changing a row's kind can therefore make the search fail although the name is
    // still right.
    auto find = [this]<typename W>(W*& control, const QString& name) {
        control = client->findChild<W*>(name);
        // The check is present only in builds with Qt's assertions on. In others a failed search
        // leaves a null pointer that shows at its first use.
        Q_ASSERT_X(control != nullptr, "MainWindowControls::FindControls", qPrintable(name));
    };
    find(FonsDades, QStringLiteral("FonsDades"));
    find(ImFoto, QStringLiteral("ImFoto"));
    find(EtFoto, QStringLiteral("EtFoto"));
    find(PB, QStringLiteral("PB"));
    find(PPlans, QStringLiteral("PPlans"));
    find(BtCalc, QStringLiteral("BtCalc"));
    find(IdRnd, QStringLiteral("IdRnd"));
    find(EtRnd, QStringLiteral("EtRnd"));
    find(EtGrd, QStringLiteral("EtGrd"));
    find(OpRoz, QStringLiteral("OpRoz"));
    for (int i = 0; i < 3; ++i) {
        const auto u = static_cast<std::size_t>(i);
        find(OpPla[u], Indexed("OpPla", i));
        find(PPln[u], Indexed("PPln", i));
        find(EtM[u], Indexed("EtM", i));
        find(IdM[u], Indexed("IdM", i));
        find(EtMuK[u], Indexed("EtMuK", i));
        find(IdMuK[u], Indexed("IdMuK", i));
        find(EtMuS[u], Indexed("EtMuS", i));
        find(IdMuS[u], Indexed("IdMuS", i));
        find(PF[u], Indexed("PF", i));
        find(IdP[u], Indexed("IdP", i));
        // The horizontal plane has no angle and no force components, so the table has no such rows
        // for index 1. LstA[1] must stay null: ShowPlaneSwitched tests it to tell whether a plane
        // has an angle.
        if (i != 1) {
            find(EtG[u], Indexed("EtG", i));
            find(LstA[u], Indexed("LstA", i));
            find(IdPx[u], Indexed("IdPx", i));
            find(IdPy[u], Indexed("IdPy", i));
        }
    }
    // The equations and the letters beside the graphs share a loop because there happen to be four
    // of each.
    for (int k = 0; k < 4; ++k) {
        find(EtEq[static_cast<std::size_t>(k)], Indexed("EtEq", k));
        find(EtGr[static_cast<std::size_t>(k)], Indexed("EtGr", k));
    }
    find(PMov, QStringLiteral("PMov"));
    find(FMov, QStringLiteral("FMov"));
    find(OpAdd, QStringLiteral("OpAdd"));
    find(EtV0, QStringLiteral("EtV0"));
    find(IdV0, QStringLiteral("IdV0"));
    find(EtT, QStringLiteral("EtT"));
    find(IdT, QStringLiteral("IdT"));
    find(BarrT, QStringLiteral("BarrT"));
    find(EtA, QStringLiteral("EtA"));
    find(EtV, QStringLiteral("EtV"));
    find(IdV, QStringLiteral("IdV"));
    find(EtDX, QStringLiteral("EtDX"));
    find(IdDX, QStringLiteral("IdDX"));
    find(Grf[0], QStringLiteral("Grf(0)"));
    find(Grf[1], QStringLiteral("Grf(1)"));
    find(BtGrd, QStringLiteral("BtGrd"));
    find(IdRsl, QStringLiteral("IdRsl"));
    find(BtAnim, QStringLiteral("BtAnim"));
    find(LstVel, QStringLiteral("LstVel"));
    find(EtAnim, QStringLiteral("EtAnim"));
}

// Builds the three top menus and the language submenu. Entries made through the two helpers are
// noted in menuCaptions_ together with their text id, which is how ApplyCaptions can reword them
// later; separators and the tool slots are added directly and stay out of that list.
void MainWindowControls::BuildMenus(languages::Language language) {
    QMenuBar* bar = window.menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));
    auto entry = [this, language](QMenu* menu, const char* name, TextId caption) {
        return AddMenuEntry(menu, name, caption, language);
    };
    auto addMenu = [this, bar, language](QMenu* parent, const char* name, TextId caption) {
        // Without a parent the menu goes on the bar; with one it becomes a submenu, as OpIdioma
        // does under Info.
        QMenu* menu = parent ? parent->addMenu(Caption(caption, language))
                             : bar->addMenu(Caption(caption, language));
        menu->setObjectName(QString::fromUtf8(name));
        // A menu's title is the text of its menuAction(). Storing that action lets menus and plain
        // entries share one list and one way of changing the caption.
        menuCaptions_.emplace_back(menu->menuAction(), caption);
        return menu;
    };
    OpFtx = addMenu(nullptr, "OpFtx", TextId::FileMenu);
    OpGrd = entry(OpFtx, "OpGrd", TextId::SaveProblemEntry);
    OpGrd->setEnabled(false);
    OpObr = entry(OpFtx, "OpObr", TextId::OpenEntry);
    OpHoja = entry(OpFtx, "OpHoja", TextId::WorksheetEntry);
    OpFtx->addSeparator()->setObjectName(QStringLiteral("sp"));
    OpSurt = entry(OpFtx, "OpSurt", TextId::ExitEntry);

    QMenu* tools = addMenu(nullptr, "Tools", TextId::ToolsMenu);
    // The separator under the editor's entry stays even when no tool follows it.
    tools->setSeparatorsCollapsible(false);
    OpEdTools = entry(tools, "OpEdTools", TextId::EditToolsEntry);
    tools->addSeparator()->setObjectName(QStringLiteral("sept"));
    // The twelve slots exist from the start, hidden and without text, so their place after the
    // separator is fixed. Names count from 1 and the array from 0: ITool[0] is called ITool(1).
    for (int k = 0; k < 12; ++k) {
        QAction* tool = tools->addAction(QString());
        tool->setObjectName(Indexed("ITool", k + 1));
        tool->setVisible(false);
        ITool[static_cast<std::size_t>(k)] = tool;
    }

    QMenu* info = addMenu(nullptr, "opInf", TextId::InfoMenu);
    OpAbout = entry(info, "OpAbout", TextId::AboutEntry);
    // The interface language, after "Sobre...  " so the Info menu's first entry stays.
    OpIdioma = addMenu(info, "OpIdioma", TextId::InterfaceLanguageMenu);
    // An action group is exclusive by default: ticking one language unticks the one before. The
    // submenu owns the group.
    auto* group = new QActionGroup(OpIdioma);
    // This order is the order in the menu. It is independent of the enum, whose values number the
    // object names and the OpIdm slots below.
    constexpr std::array<std::pair<languages::Language, TextId>, 3> kChoices = {{
        {languages::Language::Spanish, TextId::SpanishEntry},
        {languages::Language::Catalan, TextId::CatalanEntry},
        {languages::Language::English, TextId::EnglishEntry},
    }};
    for (const auto& [choice, caption] : kChoices) {
        // The name is left empty here because it needs the language's number and is set on the
        // next line.
        QAction* item = entry(OpIdioma, "", caption);
        item->setObjectName(Indexed("OpIdm", static_cast<int>(choice)));
        item->setCheckable(true);
        // Puts the tick on the language the window was built with, before the item joins the
        // group.
        item->setChecked(choice == language);
        group->addAction(item);
        // The enum value is used directly as an index, so a new Language needs a slot in OpIdm as
        // well as a row in kChoices.
        OpIdm[static_cast<std::size_t>(choice)] = item;
    }
}

// The menu owns the action, and the returned pointer is for the caller's use. Going through here
// rather than through addAction directly is what keeps the caption in step with a language switch.
QAction* MainWindowControls::AddMenuEntry(QMenu* menu, const char* name, TextId caption,
                                          languages::Language language) {
    QAction* action = menu->addAction(Caption(caption, language));
    action->setObjectName(QString::fromUtf8(name));
    menuCaptions_.emplace_back(action, caption);
    return action;
}

// "Include in problem" is longer than the design's "Añadir al probl.": the check box grows
// to the frame's inner edge, then to the left over the empty end of the frame's title line;
// a caption that fits keeps the design's place.
void MainWindowControls::FitMotionCheckBox() {
    // The current geometry is just a fallback. The place is taken from the table on every call,
    // because after a longer caption the box may have been widened, and starting from that would
    // keep it wide for a short one.
    QRect design = OpAdd->geometry();
    for (const ui::ControlRow& row : kControls) {
        // Wrapped in a string_view so that the characters are compared, not the two pointers.
        if (std::string_view(row.name) == "OpAdd") {
            design = ui::RectFromTwips(row.place);
        }
    }
    const QStyle* style = OpAdd->style();
    // The width the style needs: the tick box, the gap beside it and the caption without its outer
    // blanks.
    const int needed = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, OpAdd) +
                       style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, OpAdd) +
                       OpAdd->fontMetrics().horizontalAdvance(OpAdd->text().trimmed());
    QRect place = design;
    if (needed > design.width()) {
        // std::max keeps the right edge from moving inwards when the frame is narrow; the 4 pixels
        // leave the frame's border free.
        place.setRight(std::max(design.right(), PMov->width() - 4));
        // QRect::right() is the last column inside, hence the + 1. With a design from 180 to 260,
        // a frame 273 wide and 95 needed, the right edge goes to 269 and the left to min(180, 175)
        // = 175, which is 95 columns. With 85 needed the left edge stays at 180.
        place.setLeft(std::min(design.left(), place.right() + 1 - needed));
    }
    OpAdd->setGeometry(place);
}

// Shows a plane as in use or not without reporting it: this displays a state decided elsewhere. It
// changes the looks of the mass and angle boxes but leaves their contents alone, so the values are
// there again when the plane comes back.
void MainWindowControls::ShowPlaneSwitched(std::size_t plane, bool on) {
    // setChecked emits toggled when the state changes; blocked, it cannot be taken for a switch
    // made by the user. The block lasts until the method returns.
    const QSignalBlocker quiet(OpPla[plane]);
    OpPla[plane]->setChecked(on);
    // Disabling a frame disables what is inside it. OpPla(1) and OpPla(2) are children of PPlans,
    // not of these frames, and so can still be clicked to switch their plane on again.
    PPln[plane]->setEnabled(on);
    EtM[plane]->setEnabled(on);
    PaintSwitchedBox(IdM[plane], on);
    // Null for the horizontal plane, which has neither an angle list nor an angle label.
    if (LstA[plane]) {
        EtG[plane]->setEnabled(on);
        PaintSwitchedBox(LstA[plane], on);
    }
}

// Brings the friction controls in line with the session's view. It may be called after each
// change, even one typed into these very boxes, because it touches a control's state or text only
// where that differs.
void MainWindowControls::ShowFriction(const session::SessionView& view) {
    const session::FrictionView& friction = view.friction;
    if (OpRoz->isChecked() != friction.on) {
        const QSignalBlocker quiet(OpRoz);
        OpRoz->setChecked(friction.on);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        // A plane's coefficients show when friction is on and the plane takes part. With friction
        // on and plane 1 off, its two labels and boxes are hidden, yet their texts are still
        // brought up to date below.
        const bool shown = friction.on && view.planes[i].on;
        // Handles the kinetic and the static pair of a plane alike. The tuples hold pointers, so
        // neither text is copied.
        for (auto [label, box, text] : {std::tuple{EtMuK[i], IdMuK[i], &friction.kineticText[i]},
                                        std::tuple{EtMuS[i], IdMuS[i], &friction.staticText[i]}}) {
            // setText moves the cursor to the end and clears the undo history even when the text
            // is the same, which would disturb someone typing in the middle of a number.
            if (box->text().toStdString() != *text) {
                // textChanged is emitted for setText too; unblocked, the new text would go to the
                // handler from WireFriction as if it had been typed.
                const QSignalBlocker quiet(box);
                box->setText(QString::fromStdString(*text));
            }
            label->setVisible(shown);
            box->setVisible(shown);
        }
    }
}

// Connects the friction controls to the caller's two handlers. The arguments of typed are the
// plane from 0 to 2, whether the box is the static coefficient, and the text as it stands, checked
// by nobody here. Call it once, as a second call would deliver each change twice.
void MainWindowControls::WireFriction(QObject* receiver, const std::function<void(bool)>& switched,
                                      const std::function<void(int, bool, const QString&)>& typed) {
    // clicked comes from the user's action and not from setChecked. The receiver is the context
    // object: the connections end when it is destroyed.
    QObject::connect(OpRoz, &QCheckBox::clicked, receiver, switched);
    for (int i = 0; i < 3; ++i) {
        const auto u = static_cast<std::size_t>(i);
        // typed is captured by value, since the reference parameter is gone by the time the signal
        // arrives.
        QObject::connect(IdMuK[u], &QLineEdit::textChanged, receiver,
                         [typed, i](const QString& text) { typed(i, false, text); });
        QObject::connect(IdMuS[u], &QLineEdit::textChanged, receiver,
                         [typed, i](const QString& text) { typed(i, true, text); });
    }
}

// Switches the motion panel between its empty and its working form. OpAdd gets the colour here but
// its visibility is not touched, and EtAnim, which lies outside the panel, is not handled at all;
// both have to be shown and hidden by the caller.
void MainWindowControls::ShowMotionPanel(bool on, const QColor& colour) {
    SetColour(PMov, QPalette::Window, colour, true);
    // The shape behind the panel and the check box on its title line have backgrounds of their
    // own; left out, they would stand out in the former colour.
    FMov->SetFill(colour);
    SetColour(OpAdd, QPalette::Window, colour, true);
    PMov->setEnabled(on);
    // These four captions stay visible and are merely greyed, so the empty panel still tells what
    // it will hold.
    for (QWidget* caption : {static_cast<QWidget*>(EtV0), static_cast<QWidget*>(EtT),
                             static_cast<QWidget*>(EtV), static_cast<QWidget*>(EtDX)}) {
        caption->setEnabled(on);
    }
    // The same controls that the table hides at the start. One added to the panel as hidden has to
    // be added here too, or it never appears with the others.
    for (QWidget* part :
         std::initializer_list<QWidget*>{IdV0, IdT, IdV, IdDX, EtA, BarrT, Grf[0], Grf[1], EtGr[0],
                                         EtGr[1], EtGr[2], EtGr[3], BtAnim, LstVel}) {
        part->setVisible(on);
    }
}

// Rewords the existing window in place, without rebuilding it. The table's captions come first,
// because the spacing and the fitting after them work on the new texts.
void MainWindowControls::ApplyCaptions(languages::Language language) {
    window.setWindowTitle(Caption(TextId::MainWindowCaption, language));
    ui::ApplyCaptions(client, kControls, language);
    for (std::size_t i = 0; i < EtM.size(); ++i) {
        // The words were just replaced, and with them the gap that cleared the mass box, so the
        // gap has to be made again.
        ui::SpaceCaptionPastBox(EtM[i], IdM[i]);
    }
    // The new caption may be longer or shorter than the last, so the check box grows or returns to
    // the table's place.
    FitMotionCheckBox();
    // Menus and entries are treated alike, since menuCaptions_ holds an action for both.
    for (const auto& [action, caption] : menuCaptions_) {
        action->setText(Caption(caption, language));
    }
}

}  // namespace kavo::shell
