// The animation of the motion driven as a user drives it: the play button, Space, the speed
// choice, the time bar. The window runs on a clock the test sets, so each frame shows a time
// the test chose; the figure is compared with the figure drawn at the DX box's displacement.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>
#include <optional>

#include "MainWindowControls.h"
#include "Recording.h"
#include "kavo/engine/Motion.h"
#include "kavo/engine/MotionPanel.h"
#include "kavo/figure/FigureMotion.h"
#include "kavo/figure/MotionGraphs.h"
#include "kavo/figure/QPainterCanvas.h"
#include "kavo/numbers/Numbers.h"
#include "kavo/shell/FKVO.h"
#include "kavo/shell/MainWindowLook.h"
#include "kavo/ui/Look.h"

using namespace kavo::testing;

using kavo::shell::FKVO;

namespace {

QToolButton* BtAnim(const QObject& w) {
    return Control<QToolButton>(w, QStringLiteral("BtAnim"));
}
QComboBox* LstVel(const QObject& w) {
    return Control<QComboBox>(w, QStringLiteral("LstVel"));
}
QLabel* EtAnim(const QObject& w) {
    return Control<QLabel>(w, QStringLiteral("EtAnim"));
}

kavo::figure::FigureInput InputOf(const kavo::engine::Problem& p) {
    kavo::figure::FigureInput in;
    in.alphaDeg = p.Angle[0];
    in.betaDeg = p.Angle[2];
    in.horizontalPlaneUsed = p.OpPla[1];
    in.rightPlaneUsed = p.OpPla[2];
    in.caseCode = p.CaseCode;
    return in;
}

double Number(const QString& text) {
    double value = 0;
    kavo::numbers::ParseTypedNumber(text.toStdString(), value);
    return value;
}

}  // namespace

class AnimationTest : public QObject {
    Q_OBJECT

  private:
    double clockS_ = 1000;
    std::unique_ptr<RecordingMessageBoxes> boxes_;
    std::unique_ptr<FKVO> w_;

    void TypeInto(QLineEdit* box, const QString& text, bool enter = true) {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        if (enter) {
            QTest::keyClick(box, Qt::Key_Return);
        }
    }
    void TypeAngle(int plane, const QString& text) { TypeInto(LstA(*w_, plane)->lineEdit(), text); }
    void Solve(const QStringList& masses, const QString& left, const QString& right) {
        for (int i = 0; i < 3; ++i) {
            TypeInto(IdM(*w_, i), masses[i], false);
        }
        TypeAngle(0, left);
        TypeAngle(2, right);
        QTest::mouseClick(BtCalc(*w_), Qt::LeftButton);
        QVERIFY(PMov(*w_)->isEnabled());
    }
    void SolveWorkedExample() { Solve({"10", "20", "30"}, "30", "60"); }
    void ClickPlay() { QTest::mouseClick(BtAnim(*w_), Qt::LeftButton); }
    // The clock moves on; the next frames show the time it gives.
    void Advance(double seconds) {
        clockS_ += seconds;
        QTest::qWait(60);
    }
    bool Playing() const {
        return w_->findChild<QTimer*>(QStringLiteral("animationTimer"))->isActive();
    }

    // The figure as the window draws it after start-up and a "Calc", then at the travel
    // (at rest when there is none).
    QImage Figure(std::optional<double> travel) {
        const kavo::figure::FigureInput in = InputOf(w_->Problem());
        const kavo::figure::FigureLayout layout = kavo::figure::DesignedFigureLayout();
        kavo::figure::QPainterCanvas canvas(
            kavo::figure::FigureBoxStyle(kavo::ui::MakeFont({kavo::ui::kSansSerif, 8.25})),
            PB(*w_)->Canvas().DevicePixelRatio());
        kavo::figure::RedrawFigure(canvas, layout, in);
        if (travel) {
            kavo::figure::RedrawFigureAtTravel(canvas, layout, in, *travel);
        } else {
            kavo::figure::RedrawFigure(canvas, layout, in);
        }
        return canvas.Image();
    }
    // The displacement that the panel shows, from its own Vo and t.
    double PanelDisplacement() {
        return kavo::engine::Displacement(Number(IdV0(*w_)->text()), w_->Problem().Accel,
                                          Number(IdT(*w_)->text()));
    }

  private slots:
    void initTestCase() {
        kavo::shell::InstallFontSubstitutes();
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void init() {
        boxes_ = std::make_unique<RecordingMessageBoxes>();
        kavo::shell::WindowOptions options;
        options.animationClock = [this] { return clockS_; };
        w_ = std::make_unique<FKVO>(*boxes_, std::move(options));
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
        QApplication::setActiveWindow(w_.get());
        QVERIFY(QTest::qWaitForWindowActive(w_.get()));
    }
    void cleanup() { w_.reset(); }

    // The controls come and go with the panel, inside the motion frame and over nothing.
    void controlsComeWithThePanelAndCoverNothing() {
        QVERIFY(BtAnim(*w_)->isHidden());
        QVERIFY(LstVel(*w_)->isHidden());
        QVERIFY(EtAnim(*w_)->isHidden());
        SolveWorkedExample();
        QVERIFY(BtAnim(*w_)->isVisible());
        QVERIFY(LstVel(*w_)->isVisible());
        QCOMPARE(LstVel(*w_)->currentText(), QString::fromUtf8("×1"));
        for (QWidget* added :
             {static_cast<QWidget*>(BtAnim(*w_)), static_cast<QWidget*>(LstVel(*w_))}) {
            QCOMPARE(added->parentWidget(), static_cast<QWidget*>(PMov(*w_)));
            QVERIFY(PMov(*w_)->contentsRect().contains(added->geometry()));
            for (QWidget* other : PMov(*w_)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (other != added && other->isVisible()) {
                    QVERIFY2(!other->geometry().intersects(added->geometry()),
                             qPrintable(added->objectName() + " covers " + other->objectName()));
                }
            }
        }
        // The stop line lies under the figure, clear of every other control of the window.
        QWidget* line = EtAnim(*w_);
        for (QWidget* other :
             line->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other != line) {
                QVERIFY2(!other->geometry().intersects(line->geometry()),
                         qPrintable("EtAnim covers " + other->objectName()));
            }
        }
        TypeInto(IdM(*w_, 0), QStringLiteral("11"), false);
        QVERIFY(BtAnim(*w_)->isHidden());
        QVERIFY(LstVel(*w_)->isHidden());
    }

    void framesShowTheDisplacementOfTheDxBox_data() {
        QTest::addColumn<QString>("vo");
        QTest::addColumn<int>("speed");            // index in the speed choice
        QTest::addColumn<QList<double>>("steps");  // clock seconds between the frames looked at
        QTest::addColumn<QStringList>("times");    // what IdT shows at each
        QTest::newRow("from rest, real time") << "0" << 1 << QList<double>{0.5, 0.75, 0.75, 1.33}
                                              << QStringList{"0.5", "1.3", "2", "3.3"};
        QTest::newRow("thrown back, twice as fast")
            << "-4" << 2 << QList<double>{0.25, 0.5, 1.0} << QStringList{"0.5", "1.5", "3.5"};
        QTest::newRow("thrown forward, half speed")
            << "3" << 0 << QList<double>{1.0, 1.6, 2.4} << QStringList{"0.5", "1.3", "2.5"};
        QTest::newRow("five times as fast")
            << "0" << 3 << QList<double>{0.1, 0.2, 0.3} << QStringList{"0.5", "1.5", "3"};
    }
    void framesShowTheDisplacementOfTheDxBox() {
        QFETCH(QString, vo);
        QFETCH(int, speed);
        QFETCH(QList<double>, steps);
        QFETCH(QStringList, times);
        SolveWorkedExample();
        TypeInto(IdV0(*w_), vo);
        LstVel(*w_)->setCurrentIndex(speed);
        const QImage still = w_->FigureImage();
        QCOMPARE(still, Figure(std::nullopt));
        ClickPlay();
        QVERIFY(Playing());
        QImage previousGraph = w_->GraphImage(1);
        for (qsizetype k = 0; k < steps.size(); ++k) {
            Advance(steps[k]);
            QTRY_COMPARE(IdT(*w_)->text(), times[k]);
            const double dx = PanelDisplacement();
            QCOMPARE(IdDX(*w_)->text(),
                     QString::fromStdString(kavo::numbers::FormatPattern(dx, "##0.#")));
            QCOMPARE(BarrT(*w_)->value(), qRound(Number(times[k]) * 10));
            // The figure at exactly that displacement, and visibly not at rest.
            const QImage frame = w_->FigureImage();
            QCOMPARE(frame, Figure(dx));
            QVERIFY(frame != still);
            QVERIFY(frame != Figure(dx + 0.5));
            // The graphs grow with the time.
            QVERIFY(w_->GraphImage(1) != previousGraph);
            previousGraph = w_->GraphImage(1);
        }
        QVERIFY(Playing());
    }

    void stopsWhereTheFigureEnds_data() {
        QTest::addColumn<QStringList>("masses");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("vo");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("message");
        const QStringList worked{"10", "20", "30"};
        // a = 3.43035: m1 meets its pulley after 22.901 m.
        QTest::newRow("pulled to the pulley") << worked << "30"
                                              << "0"
                                              << "3.65"
                                              << "m1 llega a la polea a t = 3.65 s";
        // -12 t + 1.71518 t² = -17.921 at t = 2.1607: m1 at the figure's left edge.
        QTest::newRow("thrown back to the edge of the figure")
            << worked << "30"
            << "-12"
            << "2.16"
            << "m1 llega al borde de la figura a t = 2.16 s";
        // Thrown back too slowly to reach the edge, it turns and reaches the pulley.
        QTest::newRow("thrown back, turns, reaches the pulley")
            << worked << "30"
            << "-5"
            << "5.39"
            << "m1 llega a la polea a t = 5.39 s";
        // Equal pulls both ways: a = 0, and nothing moves until the bar ends.
        QTest::newRow("balanced, to the end of the time bar")
            << QStringList{"10", "20", "10"} << "60"
            << "0"
            << "100"
            << "El movimiento se muestra hasta t = 100 s";
    }
    void stopsWhereTheFigureEnds() {
        QFETCH(QStringList, masses);
        QFETCH(QString, left);
        QFETCH(QString, vo);
        QFETCH(QString, time);
        QFETCH(QString, message);
        Solve(masses, left, "60");
        TypeInto(IdV0(*w_), vo);
        ClickPlay();
        Advance(200);
        QTRY_VERIFY(!Playing());
        QCOMPARE(IdT(*w_)->text(), time);
        QVERIFY(EtAnim(*w_)->isVisible());
        QCOMPARE(EtAnim(*w_)->text(), message);
        QCOMPARE(BtAnim(*w_)->accessibleName(), QStringLiteral("Reproducir el movimiento"));
        // The last frame is the DX box's displacement too, held inside the room.
        const double dx = PanelDisplacement();
        QCOMPARE(IdDX(*w_)->text(),
                 QString::fromStdString(kavo::numbers::FormatPattern(dx, "##0.#")));
        QCOMPARE(w_->FigureImage(), Figure(dx));
        Advance(5);
        QCOMPARE(IdT(*w_)->text(), time);

        // The message follows the interface language.
        w_->SetInterfaceLanguage(kavo::languages::Language::English);
        QVERIFY(EtAnim(*w_)->text() != message);
        QVERIFY(EtAnim(*w_)->text().endsWith(QStringLiteral("t = ") + time + " s"));
        // Play again: from the start, the message gone.
        ClickPlay();
        QVERIFY(Playing());
        QVERIFY(EtAnim(*w_)->isHidden());
        QCOMPARE(IdT(*w_)->text(), QStringLiteral("0"));
    }

    void anyChangeStopsItAndPutsTheFigureBack_data() {
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("panelStays");
        QTest::newRow("a mass typed") << 0 << false;
        QTest::newRow("an angle chosen") << 1 << false;
        QTest::newRow("a plane switched off") << 2 << false;
        QTest::newRow("masses generated") << 3 << false;
        QTest::newRow("Vo typed") << 4 << true;
        QTest::newRow("Calc again") << 5 << true;
    }
    void anyChangeStopsItAndPutsTheFigureBack() {
        QFETCH(int, change);
        QFETCH(bool, panelStays);
        SolveWorkedExample();
        ClickPlay();
        Advance(2);
        QTRY_COMPARE(IdT(*w_)->text(), QStringLiteral("2"));
        QVERIFY(w_->FigureImage() != Figure(std::nullopt));
        switch (change) {
            case 0:
                TypeInto(IdM(*w_, 1), QStringLiteral("25"), false);
                break;
            case 1:
                TypeAngle(0, QStringLiteral("40"));
                break;
            case 2:
                QTest::mouseClick(OpPla(*w_, 1), Qt::LeftButton, {}, QPoint(6, 6));
                break;
            case 3:
                QTest::mouseClick(IdRnd(*w_), Qt::LeftButton);
                break;
            case 4:
                QTest::keyClicks(IdV0(*w_), QStringLiteral("1"));
                break;
            case 5:
                QTest::mouseClick(BtCalc(*w_), Qt::LeftButton);
                break;
        }
        QVERIFY(!Playing());
        QCOMPARE(PMov(*w_)->isEnabled(), panelStays);
        QCOMPARE(w_->FigureImage(), Figure(std::nullopt));
        const QString shown = IdT(*w_)->text();
        Advance(3);
        QCOMPARE(IdT(*w_)->text(), shown);
        QCOMPARE(w_->FigureImage(), Figure(std::nullopt));
    }

    // The button and Space pause and go on from where the motion stood; Space in a text box
    // types a blank; a move of the bar pauses and the figure follows the bar.
    void pauseSpaceAndTheBar() {
        SolveWorkedExample();
        ClickPlay();
        QCOMPARE(BtAnim(*w_)->accessibleName(), QStringLiteral("Pausar el movimiento"));
        Advance(1);
        QTRY_COMPARE(IdT(*w_)->text(), QStringLiteral("1"));
        ClickPlay();
        QVERIFY(!Playing());
        Advance(4);
        QCOMPARE(IdT(*w_)->text(), QStringLiteral("1"));

        BarrT(*w_)->setFocus();
        QTest::keyClick(BarrT(*w_), Qt::Key_Space);
        QVERIFY(Playing());
        Advance(0.5);
        QTRY_COMPARE(IdT(*w_)->text(), QStringLiteral("1.5"));
        LstVel(*w_)->setFocus();
        QTest::keyClick(LstVel(*w_), Qt::Key_Space);
        QVERIFY(!Playing());
        BarrT(*w_)->setFocus();
        QTest::keyClick(BarrT(*w_), Qt::Key_Space);
        QVERIFY(Playing());

        IdV0(*w_)->setFocus();
        QTest::keyClick(IdV0(*w_), Qt::Key_End);
        QTest::keyClick(IdV0(*w_), Qt::Key_Space);
        QVERIFY(IdV0(*w_)->text().endsWith(QLatin1Char(' ')));
        QVERIFY(!Playing());  // a changed Vo ends the animation, as typing any other key does

        QTest::keyClick(IdV0(*w_), Qt::Key_Backspace);
        QTest::keyClick(IdV0(*w_), Qt::Key_Return);
        ClickPlay();
        Advance(1);
        QTRY_COMPARE(IdT(*w_)->text(), QStringLiteral("2.5"));
        BarrT(*w_)->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // +5 s
        QVERIFY(!Playing());
        QCOMPARE(IdT(*w_)->text(), QStringLiteral("7.5"));
        QCOMPARE(w_->FigureImage(), Figure(PanelDisplacement()));
        Advance(1);
        QCOMPARE(IdT(*w_)->text(), QStringLiteral("7.5"));
    }

    // A new speed goes on from the time reached.
    void speedChangedWhilePlaying() {
        SolveWorkedExample();
        ClickPlay();
        Advance(1);
        QTRY_COMPARE(IdT(*w_)->text(), QStringLiteral("1"));
        LstVel(*w_)->setCurrentIndex(0);  // ×0.5
        Advance(1);
        QTRY_COMPARE(IdT(*w_)->text(), QStringLiteral("1.5"));
        LstVel(*w_)->setCurrentIndex(2);  // ×2
        Advance(0.5);
        QTRY_COMPARE(IdT(*w_)->text(), QStringLiteral("2.5"));
    }

    // The export takes the frame on show when the camera is pressed, however long the user
    // then takes to choose the file.
    void exportSavesTheFrameOnShow() {
        SolveWorkedExample();
        const QImage still = w_->FigureLogicalImage();
        ClickPlay();
        Advance(2);
        QTRY_COMPARE(IdT(*w_)->text(), QStringLiteral("2"));
        const QImage frame = w_->FigureLogicalImage();
        QImage saved;
        connect(w_.get(), &FKVO::ExportImageRequested, this, [&] {
            Advance(1.5);  // the file dialog is open meanwhile
            saved = w_->FigureLogicalImage();
        });
        QTest::mouseClick(ImFoto(*w_), Qt::LeftButton);
        QCOMPARE(saved, frame);
        QVERIFY(saved != still);
        QVERIFY(!Playing());
        QCOMPARE(IdT(*w_)->text(), QStringLiteral("2"));
    }
};

QTEST_MAIN(AnimationTest)
#include "AnimationTest.moc"
