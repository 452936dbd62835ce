// The main window driven like a user drives it: keys typed into the real boxes, clicks on
// the real buttons, message boxes answered by the recording fake.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <memory>

#include "MainWindowControls.h"
#include "Recording.h"
#include "kavo/figure/Figure.h"
#include "kavo/figure/MotionGraphs.h"
#include "kavo/shell/FKVO.h"
#include "kavo/shell/MainWindowLook.h"
#include "kavo/ui/Controls.h"

using namespace kavo::testing;

using kavo::shell::FKVO;

namespace {

const QString kWorkedExample = QString::fromUtf8(
    "Sistema:\r\n"
    "T1 - 10 · g · sin(30) = 10 · a\r\n"
    "T2 - T1 = 20 · a\r\n"
    "30 · g · sin(60) - T2 = 30 · a\r\n"
    "-------------------------------------------\r\n"
    "30 · g · sin(60) - 10 · g · sin(30) = 60 · a\r\n"
    "\r\n"
    "a = 205.8 / 60 = 3.43 m/s²\r\n"
    "T1 = 83.4 N\r\n"
    "T2 = 152 N");

// Looks for one pixel of exactly this colour, so a blended edge pixel does not count. An image
// without pixels gives false, which means a test for absence says more when the same colour was
// found earlier or in another row.
bool HasColour(const QImage& image, QRgb colour) {
    // The conversion fixes the layout at one 32-bit word a pixel. Without it the cast of a scan
    // line to QRgb below would misread images kept in other formats.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            // The top byte is masked off on both sides, so that alpha or padding cannot make equal
            // colours differ.
            if ((line[x] & 0xFFFFFF) == (colour & 0xFFFFFF)) {
                return true;
            }
        }
    }
    return false;
}

// Bridges the figure's own colour type to QRgb, so the tests compare with the very constants named
// in the figure code instead of copied numbers.
QRgb Colour(kavo::figure::Rgb c) {
    return qRgb(c.r, c.g, c.b);
}

}  // namespace

// Each test gets a fresh window from init and drives it through the accessors IdM, LstA, OpPla and
// the like, which take the window and often a plane number: 0 is the left plane, 1 the table, 2
// the right plane. Input goes in through the typing and clicking helpers, and results are read
// back from the controls, from Problem() and from the colours in the drawn images. A slot whose
// name ends in _data fills the rows for the slot of the same name without it.
class MainWindowTest : public QObject {
    Q_OBJECT

  private:
    // Declared before the window because the window is built on a reference to it: members are
    // destroyed in reverse order, so the window goes first.
    std::unique_ptr<kavo::testing::RecordingMessageBoxes> boxes_;
    std::unique_ptr<FKVO> w_;

    // Replaces the whole text key by key and sends no Enter. An empty text sends no further keys
    // and so leaves the box empty.
    void TypeMass(int plane, const QString& text) {
        QLineEdit* box = IdM(*w_, plane);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    // Types into the line edit inside the combo box. The closing Enter is what makes the window
    // take or refuse the angle, so this can raise a message.
    void TypeAngle(int plane, const QString& text) {
        QLineEdit* edit = LstA(*w_, plane)->lineEdit();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // For the Vo and time boxes, where Enter starts the calculation; merely changing Vo withdraws
    // the motion results.
    void TypeInto(QLineEdit* box, const QString& text) {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // Enters a whole problem and presses the calculate button. The list must hold three masses,
    // and the table gets no angle because it is level. Nothing is checked here: the caller looks
    // at the results or the message.
    void Solve(const QStringList& masses, const QString& left, const QString& right) {
        for (int i = 0; i < 3; ++i) {
            TypeMass(i, masses[i]);
        }
        TypeAngle(0, left);
        TypeAngle(2, right);
        QTest::mouseClick(BtCalc(*w_), Qt::LeftButton);
    }
    // The pointer moves as the window system reports it, to the widget under it.
    void MoveOver(QWidget* widget, QPoint pos) {
        // The event goes to the native window, not to the widget, so Qt itself works out which
        // widget the pointer enters or leaves. The position is therefore carried from widget to
        // screen to window coordinates. The native window exists because init has shown the main
        // window.
        QWindow* window = w_->windowHandle();
        QTest::mouseMove(window, window->mapFromGlobal(widget->mapToGlobal(pos)));
    }
    // Toggles the plane, so a second click brings it back. The point (6, 6) aims at the box's tick
    // mark; the default, the widget's centre, can fall outside the part that reacts when the
    // widget is wider than its caption.
    void ClickPlane(int plane) {
        QCheckBox* box = OpPla(*w_, plane);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, 6));
    }

  private slots:
    // Runs once, before the first window exists. Quitting on the last closed window is turned off
    // because each test destroys its window and the application has to live on for the next one.
    void initTestCase() {
        kavo::shell::InstallFontSubstitutes();
        QApplication::setQuitOnLastWindowClosed(false);
    }
    // Waits until the window is both on screen and active, since the focus tests and the hover
    // tests depend on it. If a check fails here, Qt Test does not run the test itself.
    void init() {
        boxes_ = std::make_unique<kavo::testing::RecordingMessageBoxes>();
        w_ = std::make_unique<FKVO>(*boxes_);
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
        QApplication::setActiveWindow(w_.get());
        QVERIFY(QTest::qWaitForWindowActive(w_.get()));
    }
    // Destroys the window now, before the next init replaces the message boxes it refers to.
    void cleanup() { w_.reset(); }

    void startsWithTheDesignedState() {
        QCOMPARE(w_->windowTitle(),
                 QString::fromUtf8("Kavo: Dinámica de masas conectadas  sobre diferentes planos"));
        QCOMPARE(LstA(*w_, 0)->currentText(), QStringLiteral(" 45"));
        QCOMPARE(LstA(*w_, 0)->count(), 9);
        QCOMPARE(LstA(*w_, 2)->itemText(0), QStringLiteral(" 10"));
        QCOMPARE(LstA(*w_, 2)->itemText(8), QStringLiteral(" 90"));
        QCOMPARE(OpFtx(*w_)->title(), QStringLiteral("Archivo"));
        QCOMPARE(OpGrd(*w_)->text(), QStringLiteral("Guardar problema"));
        QCOMPARE(OpObr(*w_)->text(), QStringLiteral("Abrir..."));
        QCOMPARE(OpSurt(*w_)->text(), QStringLiteral("Salir"));
        QCOMPARE(Tools(*w_)->title(), QStringLiteral("&Utilidades  "));
        QVERIFY(!OpGrd(*w_)->isEnabled());
        // isHidden asks for the widget's own state, while isVisible is also false when just a
        // parent is hidden. Hidden controls are therefore checked with isHidden here.
        QVERIFY(BtGrd(*w_)->isHidden());
        QVERIFY(!PMov(*w_)->isEnabled());
        // The casts give the list one element type; the accessors return pointers to different
        // widget classes.
        for (QWidget* hidden :
             {static_cast<QWidget*>(PF(*w_, 0)), static_cast<QWidget*>(IdT(*w_)),
              static_cast<QWidget*>(BarrT(*w_)), static_cast<QWidget*>(OpAdd(*w_)),
              static_cast<QWidget*>(EtRnd(*w_))}) {
            QVERIFY2(hidden->isHidden(), qPrintable(hidden->objectName()));
        }
        // This window was given no tools, so none of the tool entries may show.
        for (QAction* tool : ToolEntries(*w_)) {
            QVERIFY(!tool->isVisible());
        }
        // Names as the program knows them, places in twips at 15 a pixel.
        QCOMPARE(w_->findChild<QLineEdit*>(QStringLiteral("IdM(2)")), IdM(*w_, 2));
        QCOMPARE(w_->findChild<QAction*>(QStringLiteral("ITool(12)")), ITool(*w_, 12));
        QCOMPARE(PPlans(*w_)->geometry(), QRect(368, 56, 321, 345));
        QCOMPARE(IdM(*w_, 0)->geometry(), QRect(38, 61, 44, 20));
        // The bar counts tenths of a second, so 1000 is the longest time, 100 s.
        QCOMPARE(BarrT(*w_)->maximum(), 1000);
        // The first activation puts the focus in the left mass box.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(IdM(*w_, 0)));
        // Tab must go from the mass to the angle of the same plane. The focus widget is the combo
        // box and not its inner line edit, because an editable combo box acts as the focus proxy
        // of its line edit.
        QTest::keyClick(IdM(*w_, 0), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(LstA(*w_, 0)));
    }

    // Follows one solved problem from the calculate button to the results, the panels it opens and
    // the menu entries it enables, then checks that a single key in a mass box takes all of that
    // back.
    void workedExampleFillsTheResults() {
        Solve({"10", "20", "30"}, "30", "60");
        QVERIFY(boxes_->shown.isEmpty());
        // What the engine wrote is kept as written; the box shows the same lines.
        QCOMPARE(w_->CalculatedResults(), kWorkedExample);
        QString shown = kWorkedExample;
        // The text box keeps its lines with a bare line feed, so the carriage returns are taken
        // out before comparing. ResultsText below has to give them back.
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QCOMPARE(IdRsl(*w_)->toPlainText(), shown);
        QCOMPARE(w_->ResultsText(), kWorkedExample);
        QVERIFY(PMov(*w_)->isEnabled());
        QVERIFY(IdT(*w_)->isVisible());
        QVERIFY(Grf(*w_, 1)->isVisible());
        QVERIFY(OpGrd(*w_)->isEnabled());
        QVERIFY(BtGrd(*w_)->isVisible());
        QCOMPARE(EtA(*w_)->text(), QString::fromUtf8("a = 3.43 m/s²"));
        // The right plane's pull, 30 · 9.81 · sin 60 = 254.87, rounded to one decimal. The blank
        // after the point comes from the pattern and belongs to the expected text.
        QCOMPARE(IdPx(*w_, 2)->text(), QStringLiteral("254. 9"));  // pattern "##0. #"
        QCOMPARE(PMov(*w_)->palette().color(QPalette::Window), QColor(0x7A, 0x8B, 0xC9));
        // Any change of the data withdraws the results.
        QTest::keyClicks(IdM(*w_, 1), QStringLiteral("5"));
        // The shown text and the stored results must go together; otherwise an old solution could
        // still be saved beside new data.
        QVERIFY(IdRsl(*w_)->toPlainText().isEmpty());
        QVERIFY(w_->CalculatedResults().isEmpty());
        QVERIFY(!PMov(*w_)->isEnabled());
        QVERIFY(BtGrd(*w_)->isHidden());
        QVERIFY(!OpGrd(*w_)->isEnabled());
    }

    // The clicks are plane numbers in the order they are clicked. In the case code the first digit
    // stands for the table and the second for the right plane, 1 meaning on. The uneven blanks in
    // the equations are part of the expected captions.
    void switchingPlanes_data() {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QString>("caseCode");
        QTest::addColumn<QString>("firstEquation");
        QTest::addColumn<QString>("systemEquation");
        QTest::addColumn<bool>("tableDrawn");
        QTest::addColumn<bool>("rightPlaneDrawn");
        QTest::newRow("right plane off: case 10") << QList<int>{2} << "10"
                                                  << "T1 - F1x  = m1 · a"
                                                  << "- F1x  = (m1+m2) · a" << true << false;
        QTest::newRow("table off: case 01") << QList<int>{1} << "01"
                                            << "T1 - F1x  = m1 · a"
                                            << "F3x - F1x  = (m1+m3) · a" << false << true;
        QTest::newRow("both off: case 00") << QList<int>{2, 1} << "00"
                                           << "- F1x  = m1 · a"
                                           << " a = - F1x / m1" << false << false;
        QTest::newRow("both off and on again: case 11")
            << QList<int>{2, 1, 1, 2} << "11"
            << "T1 - F1x  = m1 · a"
            << "F3x  - F1x  = (m1+m2+m3) · a" << true << true;
    }
    // Checks that one click on a plane reaches the case code, the equations, the figure and the
    // colours of the boxes without any calculation.
    void switchingPlanes() {
        QFETCH(QList<int>, clicks);
        QFETCH(QString, caseCode);
        QFETCH(QString, firstEquation);
        QFETCH(QString, systemEquation);
        QFETCH(bool, tableDrawn);
        QFETCH(bool, rightPlaneDrawn);
        // Just the right plane gets a mass, so that its force has something to show when the plane
        // is on.
        TypeMass(2, QStringLiteral("40"));
        // Makes sure the table is drawn at the start; only then does its missing colour after the
        // clicks prove that the click removed it.
        QVERIFY(HasColour(w_->FigureImage(), Colour(kavo::figure::kTableColour)));
        for (int plane : clicks) {
            ClickPlane(plane);
        }
        QCOMPARE(QString::fromStdString(w_->Problem().CaseCode), caseCode);
        QCOMPARE(EtEq(*w_, 0)->text(), firstEquation);
        QCOMPARE(EtEq(*w_, 3)->text(), systemEquation);
        // The second and third equations belong to the table and the right plane and go with them.
        // The first and the last stay, with changed text.
        QCOMPARE(EtEq(*w_, 1)->isVisible(), caseCode[0] == QLatin1Char('1'));
        QCOMPARE(EtEq(*w_, 2)->isVisible(), caseCode[1] == QLatin1Char('1'));
        // The figure follows at once.
        QCOMPARE(HasColour(w_->FigureImage(), Colour(kavo::figure::kTableColour)), tableDrawn);
        QCOMPARE(HasColour(w_->FigureImage(), Colour(kavo::figure::kRightPlaneColour)),
                 rightPlaneDrawn);
        // A switched-off plane hides its values in the frame's colour.
        const QColor off(0xC0, 0xC5, 0xE2);
        // The left plane cannot be switched off here, so the loop starts at 1, and plane 1 reads
        // digit 0 of the case code.
        for (int plane = 1; plane < 3; ++plane) {
            const bool on = caseCode[plane - 1] == QLatin1Char('1');
            QCOMPARE(PPln(*w_, plane)->isEnabled(), on);
            const QPalette colours = IdM(*w_, plane)->palette();
            // Comparing two truth values tests both directions: the frame's colour when the plane
            // is off, and some other colour when it is on.
            QCOMPARE(colours.color(QPalette::Disabled, QPalette::Base) == off, !on);
            QCOMPARE(colours.color(QPalette::Active, QPalette::Text) == off, !on);
        }
        QCOMPARE(LstA(*w_, 2)->lineEdit()->palette().color(QPalette::Text) == off,
                 caseCode[1] == QLatin1Char('0'));
        // The right plane's forces show again only when it is on (its mass is 40).
        QCOMPARE(PF(*w_, 2)->isVisible(), caseCode[1] == QLatin1Char('1'));
    }

    // The three outcomes of typing an angle: 75 is taken, 91 is refused with a message and the 75
    // kept, and letters are refused without a message and the starting 45 kept.
    void anglesTypedOrChosen() {
        TypeAngle(2, QStringLiteral("75"));
        QCOMPARE(w_->Problem().Angle[2], 75.0);
        QVERIFY(boxes_->shown.isEmpty());
        TypeAngle(2, QStringLiteral("91"));
        QCOMPARE(w_->Problem().Angle[2], 75.0);
        QCOMPARE(boxes_->shown.size(), 1);  // Enter is one reaction, not two
        QCOMPARE(boxes_->shown[0].title, QString::fromUtf8("Ángulo no permitido:   91°"));
        TypeAngle(0, QStringLiteral("abc"));
        QCOMPARE(w_->Problem().Angle[0], 45.0);
        // Still the one message from the 91: text that is no number adds none.
        QCOMPARE(boxes_->shown.size(), 1);
        // Choosing from the list.
        LstA(*w_, 0)->setCurrentIndex(2);
        // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user, so
        // the test emits it itself.
        emit LstA(*w_, 0)->activated(2);
        QCOMPARE(w_->Problem().Angle[0], 30.0);
    }

    // Texts for the left mass that the calculate button must refuse or take. 1e999 and the ten
    // thousand nines are well-formed numbers, but both lie above the largest double, about
    // 1.8e308.
    void refusedDataShowTheMessage_data() {
        QTest::addColumn<QString>("mass");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("letters") << "abc" << false;
        QTest::newRow("beyond the double range") << "1e999" << false;
        QTest::newRow("minus zero") << "-0" << false;
        QTest::newRow("ten thousand digits") << QString(10000, QLatin1Char('9')) << false;
        QTest::newRow("comma and point mixed") << "1,2.5" << true;
        QTest::newRow("comma as the point") << "2,5" << true;
    }
    // The other two masses are good, so the answer depends on the left mass alone.
    void refusedDataShowTheMessage() {
        QFETCH(QString, mass);
        QFETCH(bool, accepted);
        TypeMass(1, QStringLiteral("20"));
        TypeMass(2, QStringLiteral("30"));
        // setText puts the text in at one stroke, which matters for the row with ten thousand
        // digits.
        IdM(*w_, 0)->setText(mass);
        QTest::mouseClick(BtCalc(*w_), Qt::LeftButton);
        if (accepted) {
            QVERIFY(boxes_->shown.isEmpty());
            QVERIFY(IdRsl(*w_)->toPlainText().startsWith(QStringLiteral("Sistema:")));
            QVERIFY(PMov(*w_)->isEnabled());
            return;
        }
        // One message for the whole attempt. A refusal must also leave the results empty, the
        // motion panel disabled and the left plane's force hidden.
        QCOMPARE(boxes_->shown.size(), 1);
        QCOMPARE(boxes_->shown[0].text, QStringLiteral("Errores y/o faltas"));
        QCOMPARE(boxes_->shown[0].title, QStringLiteral("Fallos en los datos"));
        QVERIFY(IdRsl(*w_)->toPlainText().isEmpty());
        QVERIFY(!PMov(*w_)->isEnabled());
        QVERIFY(PF(*w_, 0)->isHidden());
    }

    // Each row gives what is typed for Vo and time, then where the bar, the time box, V and DX
    // must end up. They follow V = Vo + a · t and DX = Vo · t + a · t² / 2, with a = 3.4304 m/s²
    // for the worked masses.
    void motionPanel_data() {
        QTest::addColumn<QStringList>("masses");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("vo");
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("bar");
        QTest::addColumn<QString>("shownTime");
        QTest::addColumn<QString>("velocity");
        QTest::addColumn<QString>("displacement");
        QTest::addColumn<bool>("addVisible");
        QTest::addColumn<bool>("curveColourShown");
        const QStringList worked{"10", "20", "30"};
        // The results must use the snapped time: 3.4304 · 2.4 = 8.23 and 3.4304 · 5.76 / 2 = 9.88.
        // The typed 2.37 would have given 8.1 and 9.6.
        QTest::newRow("2.37 snaps to 2.4, bar 24") << worked << "30"
                                                   << "60"
                                                   << "0"
                                                   << "2.37" << 24 << "2.4"
                                                   << "8.2"
                                                   << "9.9" << true << true;
        // Times above the bar's end are cut to 100 s: V = 343.04, written without decimals as 343,
        // and DX = 3.430355 · 5000 = 17151.8.
        QTest::newRow("150 becomes 100, bar at the end") << worked << "30"
                                                         << "60"
                                                         << "0"
                                                         << "150" << 1000 << "100"
                                                         << "343"
                                                         << "17151.8" << true << true;
        QTest::newRow("1e9 becomes 100 without a freeze") << worked << "30"
                                                          << "60"
                                                          << "0"
                                                          << "1e9" << 1000 << "100"
                                                          << "343"
                                                          << "17151.8" << true << true;
        QTest::newRow("t = 0: V = Vo, no motion question, a point at 0") << worked << "30"
                                                                         << "60"
                                                                         << "0"
                                                                         << "0" << 0 << "0"
                                                                         << "0"
                                                                         << "0" << false << true;
        // A negative time is calculated but not cut to 0: V = -10.29 and DX = 3.4304 · 9 / 2 =
        // 15.44. The bar cannot follow below 0 and stays there.
        QTest::newRow("negative time: bar stays, results shown, no curve")
            << worked << "30"
            << "60"
            << "0"
            << "-3" << 0 << "-3"
            << "-10.3"
            << "15.4" << false << false;
        // With the heavy mass on the left a = (84.96 - 147.15) / 60 = -1.0366, so the system stops
        // after 10 / 1.0366 = 9.6 s and is moving back at 12 s: V = 10 - 12.44 = -2.44 and DX =
        // 120 - 74.63 = 45.37.
        QTest::newRow("moving back after turning: Vo 10, a < 0, t 12")
            << QStringList{"30", "20", "10"} << "30"
            << "60"
            << "10"
            << "12" << 120 << "12"
            << "-2.4"
            << "45.4" << true << true;
    }
    void motionPanel() {
        QFETCH(QStringList, masses);
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QString, vo);
        QFETCH(QString, time);
        QFETCH(int, bar);
        QFETCH(QString, shownTime);
        QFETCH(QString, velocity);
        QFETCH(QString, displacement);
        QFETCH(bool, addVisible);
        QFETCH(bool, curveColourShown);
        Solve(masses, left, right);
        QVERIFY(PMov(*w_)->isEnabled());
        // Vo goes in before the time, because changing it withdraws the motion results. The Enter
        // in the time box then calculates with both values.
        TypeInto(IdV0(*w_), vo);
        TypeInto(IdT(*w_), time);
        QCOMPARE(BarrT(*w_)->value(), bar);
        QCOMPARE(IdT(*w_)->text(), shownTime);
        QCOMPARE(IdV(*w_)->text(), velocity);
        QCOMPARE(IdDX(*w_)->text(), displacement);
        QCOMPARE(OpAdd(*w_)->isVisible(), addVisible);
        QCOMPARE(HasColour(w_->GraphImage(0), Colour(kavo::figure::kVelocityCurveColour)),
                 curveColourShown);
        QCOMPARE(HasColour(w_->GraphImage(1), Colour(kavo::figure::kDisplacementCurveColour)),
                 curveColourShown);
    }

    // A time whose results are not finite empties V, DX and the graphs; a text that is not a
    // number leaves what is shown.
    void nonFiniteResultsEmptyTheBoxes() {
        Solve({"10", "20", "30"}, "30", "60");
        TypeInto(IdT(*w_), QStringLiteral("5"));
        QCOMPARE(IdV(*w_)->text(), QStringLiteral("17.2"));
        TypeInto(IdT(*w_), QStringLiteral("abc"));
        QCOMPARE(IdV(*w_)->text(), QStringLiteral("17.2"));
        // The number itself still fits a double, but 3.43 times it does not, so V overflows to
        // minus infinity.
        TypeInto(IdT(*w_), QStringLiteral("-1e308"));
        QCOMPARE(IdV(*w_)->text(), QString());
        QCOMPARE(IdDX(*w_)->text(), QString());
        QVERIFY(!HasColour(w_->GraphImage(0), Colour(kavo::figure::kVelocityCurveColour)));
        QVERIFY(!HasColour(w_->GraphImage(1), Colour(kavo::figure::kDisplacementCurveColour)));
    }

    // The bar and the time box are two views of one time: here the bar is moved, and the box and
    // the results must follow.
    void timeBarDrivesTheTime() {
        Solve({"10", "20", "30"}, "30", "60");
        BarrT(*w_)->setFocus();
        QTest::keyClick(BarrT(*w_), Qt::Key_Down);  // one arrow step: 50 tenths
        QCOMPARE(BarrT(*w_)->value(), 50);
        QCOMPARE(IdT(*w_)->text(), QStringLiteral("5"));
        QCOMPARE(IdV(*w_)->text(), QStringLiteral("17.2"));
        // Changing Vo withdraws the motion results until Enter.
        QTest::keyClicks(IdV0(*w_), QStringLiteral("1"));
        QVERIFY(IdV(*w_)->text().isEmpty());
        QVERIFY(!HasColour(w_->GraphImage(0), Colour(kavo::figure::kVelocityCurveColour)));
        QTest::keyClick(IdV0(*w_), Qt::Key_Return);
        // With Vo = 1 the earlier 17.15 becomes 18.15, shown as 18.2.
        QCOMPARE(IdV(*w_)->text(), QStringLiteral("18.2"));
        TypeInto(IdV0(*w_), QStringLiteral("1e999"));
        QVERIFY(IdV(*w_)->text().isEmpty());  // refused: nothing is shown
    }

    // The button fills only the planes that are on. A word in the right box, with that plane
    // switched off, shows whether the box was touched.
    void generatedMasses() {
        TypeMass(2, QStringLiteral("kept"));
        ClickPlane(2);
        QTest::mouseClick(IdRnd(*w_), Qt::LeftButton);
        for (int plane = 0; plane < 2; ++plane) {
            bool whole = false;
            // The flag tells a text that is no whole number from a real 0.
            const int mass = IdM(*w_, plane)->text().toInt(&whole);
            QVERIFY(whole);
            QVERIFY(mass >= 10 && mass <= 50);
            QVERIFY(PF(*w_, plane)->isVisible());
        }
        QCOMPARE(IdM(*w_, 2)->text(), QStringLiteral("kept"));
        // New masses are not solved by themselves; the forces show, the results do not.
        QVERIFY(IdRsl(*w_)->toPlainText().isEmpty());
    }

    // The same seed gives the same masses; the seed is the window's, not the clock's.
    void seededMassesRepeat() {
        // Builds a window of its own for each call, so both runs with one seed start from the same
        // state. Three rounds of three planes give nine texts to compare.
        auto masses = [this](std::uint64_t seed) {
            kavo::shell::WindowOptions options;
            options.randomSeed = seed;
            FKVO window(*boxes_, options);
            QStringList texts;
            for (int round = 0; round < 3; ++round) {
                window.GenerateMasses();
                for (int plane = 0; plane < 3; ++plane) {
                    texts << IdM(window, plane)->text();
                }
            }
            return texts;
        };
        QCOMPARE(masses(42), masses(42));
        QVERIFY(masses(42) != masses(43));
    }

    // The two hints follow different rules: the one at the masses button goes when the pointer
    // leaves, the one at the picture stays until a press in the figure. The waiting checks are
    // there because moves arrive through the event loop.
    void hoverHints() {
        MoveOver(IdRnd(*w_), QPoint(10, 10));
        QTRY_VERIFY(EtRnd(*w_)->isVisible());
        MoveOver(EtRnd(*w_), QPoint(3, 3));
        QVERIFY(EtRnd(*w_)->isVisible());  // over the hint itself it stays
        MoveOver(PPlans(*w_), QPoint(5, 300));
        QTRY_VERIFY(EtRnd(*w_)->isHidden());
        MoveOver(ImFoto(*w_), QPoint(10, 10));
        QTRY_VERIFY(EtFoto(*w_)->isVisible());
        MoveOver(PB(*w_), QPoint(50, 50));
        QVERIFY(EtFoto(*w_)->isVisible());  // until a press in the figure
        QTest::mousePress(PB(*w_), Qt::LeftButton, {}, QPoint(50, 50));
        QVERIFY(EtFoto(*w_)->isHidden());
    }

    // Each of the three controls must send its signal once, and the tool signal must carry the
    // number of its entry, here 3.
    void laterFeaturesHaveTheirHooks() {
        QSignalSpy about(w_.get(), &FKVO::AboutRequested);
        QSignalSpy tool(w_.get(), &FKVO::ToolRequested);
        QSignalSpy image(w_.get(), &FKVO::ExportImageRequested);
        OpAbout(*w_)->trigger();
        ITool(*w_, 3)->trigger();
        QTest::mouseClick(ImFoto(*w_), Qt::LeftButton);
        QCOMPARE(about.count(), 1);
        QCOMPARE(tool.count(), 1);
        QCOMPARE(tool.at(0).at(0).toInt(), 3);
        QCOMPARE(image.count(), 1);
    }

    // With no tool shown, the menu still draws its first entry and the separator below it.
    void toolsMenuKeepsItsSeparatorWithoutTools() {
        QMenu* tools = w_->findChild<QMenu*>(QStringLiteral("Tools"));
        QAction* separator = w_->findChild<QAction*>(QStringLiteral("sept"));
        QVERIFY(tools && separator);
        // popup returns at once, where exec would hold the test until the menu closed.
        tools->popup(w_->mapToGlobal(QPoint(0, 0)));
        QVERIFY(QTest::qWaitForWindowExposed(tools));
        QVERIFY(!tools->actionGeometry(separator).isEmpty());
        // QRect::bottom is the last row inside the rectangle, so a separator directly below the
        // entry starts one row after it and passes.
        QVERIFY(
            tools->actionGeometry(separator).top() >=
            tools->actionGeometry(w_->findChild<QAction*>(QStringLiteral("OpEdTools"))).bottom());
        tools->hide();
    }

    // The expected place uses the full screen, not the part left free by panels. A frame wider
    // than the screen may start outside it: 1200 on 1000 pixels gives (1000 - 1200) / 2 = -100,
    // with no correction to 0.
    void centredWithoutClamping() {
        const QRect screen = w_->screen()->geometry();
        const QSize frame = w_->frameGeometry().size();
        kavo::shell::CentreWindow(*w_);
        QCOMPARE(w_->frameGeometry().topLeft(),
                 QPoint(screen.left() + (screen.width() - frame.width()) / 2,
                        screen.top() + (screen.height() - frame.height()) / 2));
    }

    void closingTheMainWindowClosesTheOthers() {
        // A window without a parent, which the main window was never told about. It must close all
        // the same.
        QWidget other;
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        w_->close();
        QVERIFY(other.isHidden());
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it, or its meta-object code would be missing at link time.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
