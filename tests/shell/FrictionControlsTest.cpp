// The main window's friction controls: the check box, each plane's coefficient boxes shown only
// while friction is on and the plane takes part, where they cover no other control, typed and
// refused as the mass boxes are, with messages and names in the interface language.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyleFactory>
#include <QTest>
#include <memory>

#include "MainWindowControls.h"
#include "Recording.h"
#include "kavo/shell/FKVO.h"
#include "kavo/shell/MainWindowLook.h"

using namespace kavo::testing;

using kavo::languages::Language;
using kavo::shell::FKVO;

namespace {

// The coefficient boxes and their captions of a plane.
QList<QWidget*> FrictionControls(const QObject& w, int plane) {
    QList<QWidget*> controls;
    for (const char* name : {"EtMuK", "IdMuK", "EtMuS", "IdMuS"}) {
        controls << Control<QWidget>(w, Indexed(name, plane));
    }
    return controls;
}

void TypeInto(QLineEdit* box, const QString& text) {
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

}  // namespace

class FrictionControlsTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<RecordingMessageBoxes> boxes_;
    std::unique_ptr<FKVO> w_;

    void Open(Language language) {
        kavo::shell::WindowOptions options;
        options.interfaceLanguage = language;
        w_ = std::make_unique<FKVO>(*boxes_, std::move(options));
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
    }

    void Solve() {
        for (int i = 0; i < 3; ++i) {
            TypeInto(IdM(*w_, i), QStringLiteral("50"));
        }
        QTest::mouseClick(BtCalc(*w_), Qt::LeftButton);
    }

    static void AddLanguages() {
        QTest::addColumn<Language>("language");
        QTest::addRow("es") << Language::Spanish;
        QTest::addRow("ca") << Language::Catalan;
        QTest::addRow("en") << Language::English;
    }

  private slots:
    void initTestCase() {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        kavo::shell::InstallFontSubstitutes();
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void init() { boxes_ = std::make_unique<RecordingMessageBoxes>(); }
    void cleanup() { w_.reset(); }

    // Off, the window shows only the check box; on, each plane that takes part its boxes.
    void boxesShowWhileOnForThePlanesThatTakePart() {
        Open(Language::Spanish);
        QVERIFY(OpRoz(*w_)->isVisible());
        QVERIFY(!OpRoz(*w_)->isChecked());
        for (int i = 0; i < 3; ++i) {
            for (QWidget* control : FrictionControls(*w_, i)) {
                QVERIFY2(!control->isVisible(), qPrintable(control->objectName()));
            }
        }
        QTest::mouseClick(OpRoz(*w_), Qt::LeftButton);
        for (int i = 0; i < 3; ++i) {
            for (QWidget* control : FrictionControls(*w_, i)) {
                QVERIFY2(control->isVisible(), qPrintable(control->objectName()));
            }
        }
        QCOMPARE(IdMuK(*w_, 0)->text(), QStringLiteral("0.2"));
        QCOMPARE(IdMuS(*w_, 0)->text(), QStringLiteral("0.3"));
        QTest::mouseClick(OpPla(*w_, 1), Qt::LeftButton);  // the table out
        QVERIFY(!IdMuK(*w_, 1)->isVisible());
        QVERIFY(IdMuK(*w_, 2)->isVisible());
        QTest::mouseClick(OpRoz(*w_), Qt::LeftButton);
        QVERIFY(!IdMuK(*w_, 0)->isVisible());
        QVERIFY(!IdMuS(*w_, 2)->isVisible());
    }

    void coverNothing_data() { AddLanguages(); }
    // Solved, with every forces frame on show: no friction control overlaps another control
    // of its frame, and each lies wholly inside it (the 2x run checks the same when scaled).
    void coverNothing() {
        QFETCH(Language, language);
        Open(language);
        QTest::mouseClick(OpRoz(*w_), Qt::LeftButton);
        Solve();
        QVERIFY(IdV0(*w_)->isVisible());
        QStringList faults;
        QList<QWidget*> placed{OpRoz(*w_)};
        for (int i = 0; i < 3; ++i) {
            placed += FrictionControls(*w_, i);
        }
        for (QWidget* control : placed) {
            QWidget* parent = control->parentWidget();
            if (!parent->rect().contains(control->geometry())) {
                faults << control->objectName() + QStringLiteral(" leaves its frame");
            }
            for (QObject* child : parent->children()) {
                auto* other = qobject_cast<QWidget*>(child);
                if (other && other != control && other->isVisible() &&
                    other->geometry().intersects(control->geometry())) {
                    faults << control->objectName() + QStringLiteral(" covers ") +
                                  other->objectName();
                }
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void refusedAndAcceptedInTheLanguage_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("heading");
        QTest::newRow("es") << Language::Spanish
                            << QStringLiteral(
                                   "El coeficiente estático, 0,1, no puede ser menor "
                                   "que el cinético, 0.2")
                            << QStringLiteral("Coeficientes de rozamiento no permitidos")
                            << QStringLiteral("\nRozamiento:\n");
        QTest::newRow("ca") << Language::Catalan
                            << QStringLiteral(
                                   "El coeficient estàtic, 0,1, no pot ser menor que el "
                                   "cinètic, 0.2")
                            << QStringLiteral("Coeficients de fregament no permesos")
                            << QStringLiteral("\nFregament:\n");
        QTest::newRow("en") << Language::English
                            << QStringLiteral(
                                   "The static coefficient, 0,1, cannot be less than the "
                                   "kinetic one, 0.2")
                            << QStringLiteral("Coefficients of friction not allowed")
                            << QStringLiteral("\nFriction:\n");
    }
    // A coefficient is typed as a mass is ("," for the point); "Calc" refuses µs below µk with
    // a message in the interface language, and once it is put right solves with friction.
    void refusedAndAcceptedInTheLanguage() {
        QFETCH(Language, language);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(QString, heading);
        Open(language);
        QTest::mouseClick(OpRoz(*w_), Qt::LeftButton);
        TypeInto(IdMuS(*w_, 2), QStringLiteral("0,1"));
        Solve();
        QCOMPARE(boxes_->shown.size(), 1);
        QCOMPARE(boxes_->shown[0].text, text);
        QCOMPARE(boxes_->shown[0].title, title);
        QVERIFY(IdRsl(*w_)->toPlainText().isEmpty());
        QVERIFY(!IdV0(*w_)->isVisible());

        TypeInto(IdMuS(*w_, 2), QStringLiteral("0,25"));
        QTest::mouseClick(BtCalc(*w_), Qt::LeftButton);
        QCOMPARE(boxes_->shown.size(), 1);
        QVERIFY2(IdRsl(*w_)->toPlainText().contains(heading),
                 qPrintable(IdRsl(*w_)->toPlainText()));
        QVERIFY(IdV0(*w_)->isVisible());
        // Typing a coefficient withdraws the results, as a mass does.
        TypeInto(IdMuK(*w_, 1), QStringLiteral("0.15"));
        QVERIFY(IdRsl(*w_)->toPlainText().isEmpty());
    }
};

QTEST_MAIN(FrictionControlsTest)
#include "FrictionControlsTest.moc"
