// Archivo > "Hoja de problemas...": the entry stands after "Abrir..." and before the
// separator, leaves the other entries as they were, follows the interface language, and
// opens one worksheet dialog.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <memory>

#include "Recording.h"
#include "TestFolders.h"
#include "kavo/shell/FKVO.h"
#include "kavo/shell/Program.h"
#include "kavo/worksheet/dialog/WorksheetDialog.h"

using kavo::shell::FKVO;
using kavo::shell::Program;

class WorksheetMenuTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<kavo::testing::TemporaryCurrentFolder> folder_;
    kavo::testing::RecordingMessageBoxes boxes_;
    kavo::testing::RecordingDesktop desktop_;
    std::unique_ptr<Program> program_;

    QMenu* FileMenu() { return program_->window().findChild<QMenu*>(QStringLiteral("OpFtx")); }
    QAction* Entry() { return program_->window().findChild<QAction*>(QStringLiteral("OpHoja")); }

  private slots:
    void init() {
        folder_ = std::make_unique<kavo::testing::TemporaryCurrentFolder>();
        QVERIFY(folder_->entered());
        program_ = std::make_unique<Program>(boxes_, desktop_);
        program_->show();
        QVERIFY(QTest::qWaitForWindowExposed(&program_->window()));
    }
    void cleanup() {
        program_.reset();
        folder_.reset();
    }

    void standsAfterOpenAndLeavesTheOtherEntries() {
        QStringList names;
        QStringList captions;
        for (const QAction* action : FileMenu()->actions()) {
            names.push_back(action->objectName());
            captions.push_back(action->text());
        }
        QCOMPARE(names, (QStringList{"OpGrd", "OpObr", "OpHoja", "sp", "OpSurt"}));
        QCOMPARE(captions, (QStringList{"Guardar problema", "Abrir...", "Hoja de problemas...",
                                        QString(), "Salir"}));
        program_->window().setInterfaceLanguage(kavo::languages::Language::English);
        QCOMPARE(Entry()->text(), QStringLiteral("Worksheet..."));
    }

    void opensOneDialogBesideTheWindow() {
        QMenuBar* bar = program_->window().menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(FileMenu()->menuAction()).center());
        QTRY_VERIFY(FileMenu()->isVisible());
        QTest::mouseClick(FileMenu(), Qt::LeftButton, {},
                          FileMenu()->actionGeometry(Entry()).center());
        QTRY_VERIFY(program_->worksheetDialog() && program_->worksheetDialog()->isVisible());
        kavo::worksheet::WorksheetDialog* dialog = program_->worksheetDialog();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Hoja de problemas"));
        Entry()->trigger();
        QCOMPARE(program_->worksheetDialog(), dialog);
        dialog->close();
        QTRY_VERIFY(program_->worksheetDialog() == nullptr);
    }
};

QTEST_MAIN(WorksheetMenuTest)
#include "WorksheetMenuTest.moc"
