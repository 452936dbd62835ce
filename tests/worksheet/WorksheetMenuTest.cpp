// Archivo > "Hoja de problemas...": the entry stands after "Abrir..." and before the
// separator, leaves the other entries as they were, follows the interface language, and
// opens one worksheet dialog, which follows a switch of the interface language while open.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "Recording.h"
#include "TestFolders.h"
#include "kavo/shell/FKVO.h"
#include "kavo/shell/Program.h"
#include "kavo/worksheet/dialog/WorksheetDialog.h"

using kavo::shell::FKVO;
using kavo::shell::Program;

// Drives the real Program through its window, as a user would, and checks the menu entry and the
// dialog it opens. Qt Test calls init() before each test slot and cleanup() after it, so each slot
// gets a fresh folder and Program, while boxes_ and desktop_ stay the same objects throughout. The
// folder must be entered before the Program is built and is left after the Program is gone. The
// slots find widgets by object name, so renaming an object in the interface breaks them.
class WorksheetMenuTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<kavo::testing::TemporaryCurrentFolder> folder_;
    kavo::testing::RecordingMessageBoxes boxes_;
    kavo::testing::RecordingDesktop desktop_;
    std::unique_ptr<Program> program_;

    QMenu* FileMenu() { return program_->Window().findChild<QMenu*>(QStringLiteral("OpFtx")); }
    QAction* Entry() { return program_->Window().findChild<QAction*>(QStringLiteral("OpHoja")); }

  private slots:
    void init() {
        folder_ = std::make_unique<kavo::testing::TemporaryCurrentFolder>();
        QVERIFY(folder_->Entered());
        program_ = std::make_unique<Program>(boxes_, desktop_);
        program_->Show();
        QVERIFY(QTest::qWaitForWindowExposed(&program_->Window()));
    }
    void cleanup() {
        program_.reset();
        folder_.reset();
    }

    void standsAfterOpenAndLeavesTheOtherEntries() {
        QStringList names;
        QStringList captions;
        // actions() gives the entries in menu order, so comparing whole lists checks both position
        // and completeness. The separator is an action too: it is named "sp" and has an empty
        // caption, hence the QString() in the captions.
        for (const QAction* action : FileMenu()->actions()) {
            names.push_back(action->objectName());
            captions.push_back(action->text());
        }
        QCOMPARE(names, (QStringList{"OpGrd", "OpObr", "OpHoja", "sp", "OpSurt"}));
        QCOMPARE(captions, (QStringList{"Guardar problema", "Abrir...", "Hoja de problemas...",
                                        QString(), "Salir"}));
        program_->Window().SetInterfaceLanguage(kavo::languages::Language::English);
        QCOMPARE(Entry()->text(), QStringLiteral("Worksheet..."));
    }

    void opensOneDialogBesideTheWindow() {
        QMenuBar* bar = program_->Window().menuBar();
        // Real clicks at the centre of each entry's rectangle test the path through the menu bar.
        // The popup and the dialog appear through the event loop, so each click is followed by a
        // QTRY_ wait.
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(FileMenu()->menuAction()).center());
        QTRY_VERIFY(FileMenu()->isVisible());
        QTest::mouseClick(FileMenu(), Qt::LeftButton, {},
                          FileMenu()->actionGeometry(Entry()).center());
        QTRY_VERIFY(program_->WorksheetDialog() && program_->WorksheetDialog()->isVisible());
        kavo::worksheet::WorksheetDialog* dialog = program_->WorksheetDialog();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Hoja de problemas"));
        // A second trigger while the dialog is open must leave the same object in place, which
        // comparing the pointers shows.
        Entry()->trigger();
        QCOMPARE(program_->WorksheetDialog(), dialog);
        dialog->close();
        // The Program must forget the dialog once it is closed; this may take a turn of the event
        // loop. From here on the local pointer must not be used.
        QTRY_VERIFY(program_->WorksheetDialog() == nullptr);
    }

    // Info > Idioma > English with the dialog open and a field refused: its title, captions,
    // spoken names and the refusal are English at once; the sheet keeps its own language.
    void theDialogFollowsASwitchWhileOpen() {
        Entry()->trigger();
        kavo::worksheet::WorksheetDialog* dialog = program_->WorksheetDialog();
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        auto* masses = dialog->findChild<QLineEdit*>(QStringLiteral("masses"));
        auto* status = dialog->findChild<QLabel*>(QStringLiteral("status"));
        // The minimum, 50, is above the maximum, 10, so the field is refused and the status line
        // carries a message that the language switch has to translate.
        masses->setText(QStringLiteral("50:10"));
        QTRY_VERIFY2(status->text().startsWith(QStringLiteral("Masas (kg): escriba MIN:MAX")),
                     qPrintable(status->text()));

        program_->Window().findChild<QAction*>(QStringLiteral("OpIdm(0)"))->trigger();
        QCOMPARE(program_->InterfaceLanguage(), kavo::languages::Language::English);
        QCOMPARE(program_->WorksheetDialog(), dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Worksheet"));
        QCOMPARE(dialog->findChild<QPushButton*>(QStringLiteral("make"))->text(),
                 QStringLiteral("Make"));
        QCOMPARE(dialog->findChild<QPushButton*>(QStringLiteral("sheetFileBrowse"))
                     ->accessibleDescription(),
                 QStringLiteral("Sheet (PDF)"));
        QStringList titles;
        // findChildren() follows the order of the object tree, so the expected list also fixes the
        // order in which the group boxes are added.
        for (const QGroupBox* box : dialog->findChildren<QGroupBox*>()) {
            titles.push_back(box->title());
        }
        QCOMPARE(titles, (QStringList{"Problems", "Sheet", "Files", "First page"}));
        QVERIFY2(status->text().startsWith(QStringLiteral("Masses (kg): give MIN:MAX")),
                 qPrintable(status->text()));
        QCOMPARE(masses->accessibleDescription(), status->text());
        QCOMPARE(dialog->findChild<QComboBox*>(QStringLiteral("language"))->currentData(),
                 QVariant(QStringLiteral("es")));
    }
};

// QTEST_MAIN supplies a main() with the QApplication that widgets need. The class has Q_OBJECT in
// a .cpp file, so its moc output is included after it.
QTEST_MAIN(WorksheetMenuTest)
#include "WorksheetMenuTest.moc"
