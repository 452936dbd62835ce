/*
 * Checks what BuildToolsMenu makes of a tools file: which entries are visible and with what text,
 * what it returns and which message it shows. Each data row runs in a temporary current folder,
 * because the test writes the file there under its bare name. The row's file is written first, if
 * it has one, then the entries are given an old state, and after the call they are compared with
 * the row's columns.
 */
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "Recording.h"
#include "TestFolders.h"
#include "kavo/tools/ToolsMenu.h"

using kavo::tools::ToolEntries;

class ToolsMenuTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void entriesFollowTheFile_data();
    void entriesFollowTheFile();

  private:
    std::unique_ptr<kavo::testing::TemporaryCurrentFolder> temp_;
};

// Qt Test calls this before each data row, so no row finds the file of another.
void ToolsMenuTest::init() {
    temp_ = std::make_unique<kavo::testing::TemporaryCurrentFolder>();
    QVERIFY(temp_->Entered());
}

void ToolsMenuTest::cleanup() {
    temp_.reset();
}

// Four lines a tool, the last two empty, then the empty line that ends the list.
static QByteArray Tools(int count) {
    QByteArray bytes;
    for (int i = 1; i <= count; ++i) {
        bytes += "T" + QByteArray::number(i) + "\r\nf\r\n\r\n\r\n";
    }
    return bytes + "\r\n";
}

void ToolsMenuTest::entriesFollowTheFile_data() {
    QTest::addColumn<QByteArray>("file");  // "-": no file
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("noForm");
    QTest::addColumn<bool>("built");

    QStringList twelve;
    for (int i = 1; i <= 12; ++i) {
        twelve << "T" + QString::number(i);
    }
    QTest::newRow("missing file leaves the entries as they were")
        << QByteArray("-") << QStringList{"old 1", "old 2"} << false << false;
    // The & comes out doubled because Qt takes a single one in an action's text as the mark of a
    // shortcut letter.
    QTest::newRow("three tools shown, the rest hidden")
        << QByteArray("Editor\r\ne\r\n\r\n\r\nTom & Jerry\r\nt\r\n\r\n\r\nC\r\nc\r\n\r\n\r\n\r\n")
        << QStringList{"Editor", "Tom && Jerry", "C"} << false << true;
    QTest::newRow("empty file hides every entry")
        << QByteArray("\r\n") << QStringList{} << false << true;
    QTest::newRow("twelve tools fill the menu") << Tools(12) << twelve << false << true;
    QTest::newRow("thirteen tools: twelve shown and No Form")
        << Tools(13) << twelve << true << false;
}

void ToolsMenuTest::entriesFollowTheFile() {
    QFETCH(QByteArray, file);
    // The file closes at the end of this block, so its bytes are written out before the menu is
    // built.
    if (file != "-") {
        QFile tools("Tools.rel");
        QVERIFY(tools.open(QIODevice::WriteOnly));
        tools.write(file);
    }
    QMenu menu;
    ToolEntries entries{};
    // Two entries start visible and the others hidden, so that entries left alone can be told from
    // entries the call has set.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i] = menu.addAction(QString("old %1").arg(i + 1));
        entries[i]->setVisible(i < 2);
    }
    kavo::tools::ToolsTable table;
    kavo::testing::RecordingMessageBoxes boxes;

    QTEST(kavo::tools::BuildToolsMenu(table, entries, boxes, &menu), "built");

    QStringList shown;
    for (QAction* entry : entries) {
        if (entry->isVisible()) {
            shown << entry->text();
        }
    }
    QTEST(shown, "shown");
    QFETCH(bool, noForm);
    QCOMPARE(boxes.shown.size(), noForm ? 1 : 0);
    if (noForm) {
        QCOMPARE(boxes.shown[0].text, QString("No Form"));
        QCOMPARE(boxes.shown[0].title, QString("Kavo"));
    }
}

QTEST_MAIN(ToolsMenuTest)
#include "ToolsMenuTest.moc"
