// The Qt message boxes as a screen reader meets them: while the box is open, it is an alert
// named by its title whose description is its text, and Enter closes it.
#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include "kavo/platform/QtMessageBoxes.h"

class MessageBoxesTest : public QObject {
    Q_OBJECT

  private slots:
    void theBoxIsAnAlertWithItsTitleAndText() {
        const QString title = QString::fromUtf8("Ángulo no permitido:   3°");
        const QString text = QString::fromUtf8("Debe estar entre   5° y   90°  ");
        QAccessible::Role role = QAccessible::NoRole;
        QString name;
        QString description;
        bool seen = false;
        // The box runs its own loop; the check runs inside it, then closes the box.
        QTimer::singleShot(0, this, [&] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box != nullptr);
            QTRY_VERIFY(box->isVisible());
            QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(box);
            QVERIFY(spoken != nullptr);
            role = spoken->role();
            name = spoken->text(QAccessible::Name);
            description = spoken->text(QAccessible::Description);
            seen = true;
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box,
                            Qt::Key_Return);
        });
        kavo::platform::QtMessageBoxes boxes;
        boxes.Inform(nullptr, text, title);
        QVERIFY(seen);
        QCOMPARE(role, QAccessible::AlertMessage);
        QCOMPARE(name, title);
        QCOMPARE(description, text);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }
};

QTEST_MAIN(MessageBoxesTest)
#include "MessageBoxesTest.moc"
