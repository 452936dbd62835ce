/*
 * Drives the tools editor with mouse and key events and checks its fields, its list, the file
 * Tools.rel, the program's table and the message boxes. Each run gets a fresh current folder,
 * because Tools.rel and Lng.txt are found relative to it; a test that needs either file writes it
 * before calling Open. Open builds the editor over the members table_, language_ and boxes_, and
 * the other helpers look up its controls by name, so they work only after it. Edits stay inside
 * the editor until BtOk writes the file, fills the table and emits ToolsSaved, while BtEsc drops
 * them.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

#include "Recording.h"
#include "TestFolders.h"
#include "kavo/languages/LanguageSetting.h"
#include "kavo/tools/FTools.h"

using kavo::languages::Language;
using kavo::tools::FTools;
using kavo::tools::Tool;
using kavo::tools::ToolsTable;

// Lets an optional string be a column of test data, so that a cancelled choice (no value) and an
// empty path can be separate rows in browsing_data.
Q_DECLARE_METATYPE(std::optional<QString>)

class FToolsTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls init before and cleanup after each test function, and again for each row of
    // its _data function, so no row sees the files or the table of another.
    void init();
    void cleanup();

    void captionsFollowTheLanguage_data();
    void captionsFollowTheLanguage();
    void controlsSitAtTheirPlaces_data();
    void controlsSitAtTheirPlaces();
    void addingAToolWithEnterAndOkWritesTheFileAndRebuildsTheMenu();
    void storingSplitsTheFolderOffTheFile_data();
    void storingSplitsTheFolderOffTheFile();
    void changingASelectedTool();
    void removingTools();
    void browsing_data();
    void browsing();
    void escWritesNothingAndDropsTheChanges();
    void refusedStores_data();
    void refusedStores();
    void failedSaveKeepsTheEditorOpen();
    void menuEntryReusesAnOpenEditor();

  private:
    // A tool is four lines (title, file, work directory, arguments), each ended by CR LF, and one
    // more empty line closes the list. "A\r\na\r\n\r\n\r\n\r\n" is thus the tool A with file a, no
    // folder and no arguments, then the closing line.
    void WriteTools(const QByteArray& bytes) {
        QFile file("Tools.rel");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The word "<missing>" tells a file that is not there from one that is empty.
    static QByteArray ReadTools() {
        QFile file("Tools.rel");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // The tests that compare QApplication::focusWidget need an active window, so this activates
    // the editor and waits for it. A timeout only warns, since the tests that do not look at the
    // focus can still run.
    FTools* Open(const std::string& word = "esp", kavo::tools::FileChooser chooser = {}) {
        editor_ = new FTools(table_, language_, word, boxes_, nullptr, std::move(chooser));
        editor_->show();
        QApplication::setActiveWindow(editor_);
        if (!QTest::qWaitForWindowActive(editor_)) {
            qWarning("the editor did not become active");
        }
        return editor_;
    }
    // A missing control ends the whole program through qFatal, so callers use the result without a
    // null check.
    template <typename T>
    T* Control(const char* name) {
        T* found = editor_->findChild<T*>(name);
        if (found == nullptr) {
            qFatal("no control %s", name);
        }
        return found;
    }
    // The index follows the order of the lines in Tools.rel: 0 is the title, 1 the file, 2 the
    // work directory, 3 the arguments.
    QLineEdit* Ed(int i) { return Control<QLineEdit>(qPrintable(QString("Ed(%1)").arg(i))); }
    void Click(const char* button) {
        QTest::mouseClick(Control<QPushButton>(button), Qt::LeftButton);
    }
    // An item view gets its mouse events on the viewport, and visualItemRect answers in viewport
    // coordinates, so the click must go there and not to the list itself. Rows count from 0 and
    // the row must exist.
    void ClickTitle(int row) {
        auto* list = Control<QListWidget>("Lst");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }
    QStringList Titles() {
        QStringList out;
        auto* list = Control<QListWidget>("Lst");
        for (int i = 0; i < list->count(); ++i) {
            out << list->item(i)->text();
        }
        return out;
    }
    QStringList Fields() { return {Ed(0)->text(), Ed(1)->text(), Ed(2)->text(), Ed(3)->text()}; }
    // Clears the field by key before typing, so an empty text leaves it empty instead of keeping
    // the old content.
    void Type(QLineEdit* field, const QString& text) {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }
    std::unique_ptr<kavo::testing::TemporaryCurrentFolder> temp_;
    ToolsTable table_;
    Language language_ = Language::Spanish;
    kavo::testing::RecordingMessageBoxes boxes_;
    // Becomes null when the editor deletes itself on closing. The tests detect the close that way,
    // and the delete in cleanup then does nothing instead of freeing the editor twice.
    QPointer<FTools> editor_;
};

void FToolsTest::init() {
    temp_ = std::make_unique<kavo::testing::TemporaryCurrentFolder>();
    QVERIFY(temp_->Entered());
    // One test object serves all the cases and the editor holds on to these members, so what an
    // earlier case left in them has to go.
    table_ = ToolsTable{};
    language_ = Language::Spanish;
    boxes_.shown.clear();
}

void FToolsTest::cleanup() {
    // The editor goes first, while its folder is still the current one; resetting temp_ then
    // returns to the previous directory and removes the folder.
    delete editor_;
    temp_.reset();
}

void FToolsTest::captionsFollowTheLanguage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("languageFile");  // "-": no file
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("workDirLabel");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("frame");
    // The number of the Language value: 0 is English, 1 Catalan, 2 Spanish.
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("noLanguageGiven");

    QTest::newRow("argument Esp: Spanish")
        << QStringList{"Esp"} << QByteArray("-") << "Edición utilidades"
        << "Directorio de trabajo"
        << "Utilidades"
        << "Utilidad" << 2 << false;
    QTest::newRow("no argument, Lng.txt CAT: Catalan")
        << QStringList{} << QByteArray("CAT\r\n") << "Edició eines"
        << "Directori de treball"
        << "Eines"
        << "Eina" << 1 << false;
    // With neither an argument nor a file, the language set in init stays, and only this row
    // expects noLanguageGiven to be true.
    QTest::newRow("no argument, no Lng.txt: Spanish kept, no language given")
        << QStringList{} << QByteArray("-") << "Edición utilidades"
        << "Directorio de trabajo"
        << "Utilidades"
        << "Utilidad" << 2 << true;
    // The file names Spanish here, so the English result shows that an argument wins over the
    // file.
    QTest::newRow("argument engl: English")
        << QStringList{"engl"} << QByteArray("esp\r\n") << "Tools edition"
        << "Work directory"
        << "Tools"
        << "Tool" << 0 << false;
    // The blank counts as part of the word: "cat " is not Catalan, and a word that names no
    // language gives English.
    QTest::newRow("Lng.txt cat with a blank: English")
        << QStringList{} << QByteArray("cat \r\n") << "Tools edition"
        << "Work directory"
        << "Tools"
        << "Tool" << 0 << false;
    QTest::newRow("two arguments cat esp: English")
        << QStringList{"cat", "esp"} << QByteArray("-") << "Tools edition"
        << "Work directory"
        << "Tools"
        << "Tool" << 0 << false;
}

void FToolsTest::captionsFollowTheLanguage() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, languageFile);
    // Must be written before Open, because the captions are checked as soon as the editor stands.
    if (languageFile != "-") {
        QFile file("Lng.txt");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(languageFile);
    }
    std::vector<std::string> words;
    for (const QString& argument : arguments) {
        words.push_back(argument.toStdString());
    }
    Open(kavo::languages::CommandLineWord(words));

    QTEST(editor_->windowTitle(), "title");
    QTEST(Control<QLabel>("Et(2)")->text(), "workDirLabel");
    QTEST(static_cast<int>(language_), "language");
    QTEST(editor_->NoLanguageGiven(), "noLanguageGiven");
    QTEST(Control<QLabel>("EtTools")->text(), "heading");
    QTEST(Control<QGroupBox>("Ped")->title(), "frame");
    // The buttons keep the program's start language whatever the editor's language is.
    QCOMPARE(Control<QPushButton>("BtOk")->text(), QString("Ok"));
}

void FToolsTest::controlsSitAtTheirPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");  // twips / 15
    QTest::newRow("list") << "Lst" << QRect(9, 20, 143, 158);
    QTest::newRow("new button") << "BtNou" << QRect(155, 23, 23, 18);
    QTest::newRow("frame") << "Ped" << QRect(187, 17, 202, 185);
    // A geometry is relative to the parent widget: (12, 71) inside the frame at (187, 17) is (199,
    // 88) in the window.
    QTest::newRow("file field, in the frame") << "Ed(1)" << QRect(12, 71, 177, 21);
    QTest::newRow("browse button") << "BtCerc" << QRect(158, 56, 30, 13);
    QTest::newRow("store button") << "OkEd" << QRect(8, 165, 26, 17);
    QTest::newRow("Ok") << "BtOk" << QRect(80, 185, 53, 20);
    QTest::newRow("Esc") << "BtEsc" << QRect(20, 185, 53, 20);
}

void FToolsTest::controlsSitAtTheirPlaces() {
    QFETCH(QString, name);
    FTools* const editor = Open();
    QVERIFY(editor != nullptr);
    QCOMPARE(editor->size(), QSize(399, 210));
    QCOMPARE(editor->palette().color(QPalette::Window), QColor("#BED1F6"));
    QCOMPARE(Control<QPushButton>("BtBrr")->palette().color(QPalette::Button), QColor("#00FFFF"));
    QTEST(Control<QWidget>(qPrintable(name))->geometry(), "place");
}

void FToolsTest::addingAToolWithEnterAndOkWritesTheFileAndRebuildsTheMenu() {
    WriteTools("A\r\na\r\n\r\n\r\n\r\n");
    Open();
    QSignalSpy saved(editor_, &FTools::ToolsSaved);
    // Selecting A first shows that BtNou drops the selection as well as the fields; otherwise the
    // store below would change A instead of adding a second tool.
    ClickTitle(0);
    Click("BtNou");
    QCOMPARE(Fields(), QStringList({"", "", "", ""}));

    QTest::keyClicks(Ed(0), "Calculadora");
    QTest::keyClick(Ed(0), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), Ed(1));
    QTest::keyClicks(Ed(1), "/usr/bin/calc");
    QTest::keyClick(Ed(1), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), Ed(2));
    // This text is lost on storing, because the file typed above brings its own folder, /usr/bin.
    QTest::keyClicks(Ed(2), "ignored");
    QTest::keyClick(Ed(2), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), Ed(3));
    QTest::keyClicks(Ed(3), "-x");
    QTest::keyClick(Ed(3), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), Control<QPushButton>("OkEd"));
    QTest::keyClick(Control<QPushButton>("OkEd"), Qt::Key_Space);

    QCOMPARE(Titles(), QStringList({"A", "Calculadora"}));
    QCOMPARE(Fields(), QStringList({"", "", "", ""}));
    QCOMPARE(QApplication::focusWidget(), Ed(0));
    // The table is still empty although the list already showed A: the editor read Tools.rel by
    // itself, and the test never loaded the table.
    QCOMPARE(table_.Count(), 0u);  // nothing reaches the program before "Ok"

    Click("BtOk");
    QCOMPARE(ReadTools(),
             QByteArray("A\r\na\r\n\r\n\r\nCalculadora\r\ncalc\r\n/usr/bin\r\n-x\r\n\r\n"));
    QCOMPARE(saved.count(), 1);
    QCOMPARE(table_.Count(), 2u);
    // Table entries count from 1, unlike the rows of the list.
    QCOMPARE(table_.Entry(2), (Tool{"Calculadora", "calc", "/usr/bin", "-x"}));
    // The editor is deleted from the event loop some time after the click, so the test has to keep
    // processing events until the pointer is null.
    QTRY_VERIFY(editor_.isNull());
    QVERIFY(boxes_.shown.isEmpty());
}

// The first two columns are what is typed, the last two what the stored tool must hold. A folder
// in the typed file replaces the work directory field; backslash paths are split on any platform.
void FToolsTest::storingSplitsTheFolderOffTheFile_data() {
    QTest::addColumn<QString>("typedFile");
    QTest::addColumn<QString>("typedWorkDir");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("workDir");
    QTest::newRow("Windows path: its folder wins over the field") << "C:\\Progs\\edit.exe"
                                                                  << "D:\\Other"
                                                                  << "edit.exe"
                                                                  << "C:\\Progs";
    QTest::newRow("bare name keeps the work directory field") << "edit.exe"
                                                              << "D:\\Other"
                                                              << "edit.exe"
                                                              << "D:\\Other";
    QTest::newRow("Linux path") << "/usr/bin/gedit"
                                << ""
                                << "gedit"
                                << "/usr/bin";
    // Cutting at the only slash would leave an empty folder, so the root itself must be kept as
    // "/", and it still wins over /tmp.
    QTest::newRow("file in the root folder keeps the root") << "/gedit"
                                                            << "/tmp"
                                                            << "gedit"
                                                            << "/";
}

void FToolsTest::storingSplitsTheFolderOffTheFile() {
    Open();
    Type(Ed(0), "T");
    QFETCH(QString, typedFile);
    QFETCH(QString, typedWorkDir);
    Type(Ed(1), typedFile);
    Type(Ed(2), typedWorkDir);
    Click("OkEd");
    // Storing empties the fields, so the row is selected again to bring back what was really
    // stored. No Tools.rel exists here, which makes the new tool row 0.
    ClickTitle(0);
    QCOMPARE(Ed(0)->text(), QString("T"));
    QTEST(Ed(1)->text(), "file");
    QTEST(Ed(2)->text(), "workDir");
}

void FToolsTest::changingASelectedTool() {
    WriteTools("A\r\na\r\n\r\n\r\nB\r\nb\r\n/wd\r\n-p\r\n\r\n");
    Open();
    // The selection decides what OkEd does: with a row selected it replaces that tool in place,
    // and the fields left alone (b and /wd) keep their values.
    ClickTitle(1);
    QCOMPARE(Fields(), QStringList({"B", "b", "/wd", "-p"}));
    Type(Ed(0), "B2");
    Type(Ed(3), "-q");
    Click("OkEd");
    QCOMPARE(Titles(), QStringList({"A", "B2"}));
    Click("BtOk");
    QCOMPARE(ReadTools(), QByteArray("A\r\na\r\n\r\n\r\nB2\r\nb\r\n/wd\r\n-q\r\n\r\n"));
}

void FToolsTest::removingTools() {
    WriteTools("A\r\na\r\n\r\n\r\nB\r\nb\r\n\r\n\r\n\r\n");
    Open();
    Click("BtBrr");
    QCOMPARE(Titles(), QStringList({"A", "B"}));  // nothing selected: nothing removed
    // After a removal the next tool moves up to row 0 but is not selected, so a second click on
    // BtBrr cannot take it away by accident.
    ClickTitle(0);
    Click("BtBrr");
    QCOMPARE(Titles(), QStringList({"B"}));
    QCOMPARE(Fields(), QStringList({"", "", "", ""}));
    Click("BtBrr");
    QCOMPARE(Titles(), QStringList({"B"}));  // the removal cleared the selection
    ClickTitle(0);
    Click("BtBrr");
    QCOMPARE(Titles(), QStringList());
    QVERIFY(boxes_.shown.isEmpty());  // removal does not ask
    Click("BtOk");
    // An empty list is still written, as the closing empty line alone.
    QCOMPARE(ReadTools(), QByteArray("\r\n"));
}

void FToolsTest::browsing_data() {
    QTest::addColumn<std::optional<QString>>("chosen");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("workDir");
    QTest::newRow("path with a folder")
        << std::optional<QString>("/home/u/Progs/edit.sh") << "edit.sh"
        << "/home/u/Progs";
    QTest::newRow("Windows path") << std::optional<QString>("C:\\Progs\\edit.exe") << "edit.exe"
                                  << "C:\\Progs";
    // A chosen path sets both fields, so /old is emptied here, whereas a bare name typed by hand
    // keeps the work directory.
    QTest::newRow("name without folder empties the work directory")
        << std::optional<QString>("edit.sh") << "edit.sh"
        << "";
    QTest::newRow("cancelled: nothing changes") << std::optional<QString>() << "old.sh"
                                                << "/old";
    QTest::newRow("empty path: nothing changes") << std::optional<QString>("") << "old.sh"
                                                 << "/old";
}

void FToolsTest::browsing() {
    QFETCH(std::optional<QString>, chosen);
    const QString start = QDir::currentPath();
    Open("esp", [chosen](QWidget*) {
        // The editor has to return to the directory it started in, or the later save of Tools.rel
        // would land in another folder; the last comparison checks this.
        QDir::setCurrent(QDir::rootPath());  // as a dialog may do
        return chosen;
    });
    Type(Ed(1), "old.sh");
    Type(Ed(2), "/old");
    Click("BtCerc");
    QTEST(Ed(1)->text(), "file");
    QTEST(Ed(2)->text(), "workDir");
    QCOMPARE(QDir::currentPath(), start);
}

void FToolsTest::escWritesNothingAndDropsTheChanges() {
    const QByteArray before("A\r\na\r\n\r\n\r\n\r\n");
    WriteTools(before);
    // Loads the table as the program would, so the test can show that both the file and the table
    // still hold A after A was removed and B added in the editor.
    QVERIFY(kavo::tools::LoadTools(table_));
    Open();
    QSignalSpy saved(editor_, &FTools::ToolsSaved);
    ClickTitle(0);
    Click("BtBrr");
    Type(Ed(0), "B");
    Click("OkEd");
    Click("BtEsc");
    QTRY_VERIFY(editor_.isNull());
    QCOMPARE(ReadTools(), before);
    QCOMPARE(saved.count(), 0);
    QCOMPARE(table_.Count(), 1u);
    QCOMPARE(table_.Entry(1).title, std::string("A"));
}

void FToolsTest::refusedStores_data() {
    QTest::addColumn<int>("toolsInFile");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::newRow("full table refuses a new tool")
        << static_cast<int>(kavo::tools::kToolsCapacity) << "One more"
        << "La lista de utilidades está llena: no se pueden añadir más utilidades.";
    // The empty line that closes Tools.rel stands where the next title would, so a tool without a
    // title could not be told from the end of the list.
    QTest::newRow("a tool without a title is refused") << 1 << ""
                                                       << "Una utilidad necesita un título.";
}

void FToolsTest::refusedStores() {
    QFETCH(int, toolsInFile);
    QFETCH(QString, title);
    QByteArray bytes;
    // For toolsInFile = 1 this gives "T1\r\nf\r\n\r\n\r\n", and the closing line is added below.
    for (int i = 1; i <= toolsInFile; ++i) {
        bytes += "T" + QByteArray::number(i) + "\r\nf\r\n\r\n\r\n";
    }
    WriteTools(bytes + "\r\n");
    Open();
    Click("BtNou");
    Type(Ed(0), title);
    Type(Ed(1), "new.sh");
    Click("OkEd");
    QCOMPARE(Titles().size(), toolsInFile);
    QCOMPARE(Ed(1)->text(), QString("new.sh"));  // what was typed stays for another try
    QCOMPARE(boxes_.shown.size(), 1);
    QTEST(boxes_.shown[0].text, "message");
    QCOMPARE(boxes_.shown[0].title, QString("Edición utilidades"));
}

void FToolsTest::failedSaveKeepsTheEditorOpen() {
    Open();
    QSignalSpy saved(editor_, &FTools::ToolsSaved);
    Type(Ed(0), "A");
    Type(Ed(1), "a");
    Click("OkEd");
    // Made only after Open, so the editor starts with no file and it is the save that meets the
    // obstacle.
    QVERIFY(QDir().mkdir("Tools.rel"));  // a folder where the file must go
    Click("BtOk");
    QCOMPARE(boxes_.shown.size(), 1);
    // Only the start is compared, because the text after the line break gives the reason of the
    // failure.
    QVERIFY(boxes_.shown[0].text.startsWith("No se ha podido guardar la lista de utilidades:\n"));
    QVERIFY(!editor_.isNull());
    QVERIFY(editor_->isVisible());
    QCOMPARE(Titles(), QStringList({"A"}));
    QCOMPARE(saved.count(), 0);
    // The table is filled only once the file is written, so a failed save leaves the program's
    // tools as they were.
    QCOMPARE(table_.Count(), 0u);
}

void FToolsTest::menuEntryReusesAnOpenEditor() {
    QWidget mainWindow;
    QPointer<FTools> shown;
    int rebuilt = 0;
    FTools* first = kavo::tools::ShowToolsEditor(shown, table_, language_, "esp", boxes_,
                                                 &mainWindow, [&rebuilt] { ++rebuilt; });
    QVERIFY(first->isVisible());
    // While shown points to a living editor the same one comes back. The callback must not be
    // connected a second time either: a single save below has to raise rebuilt to exactly 1.
    QCOMPARE(kavo::tools::ShowToolsEditor(shown, table_, language_, "esp", boxes_, &mainWindow,
                                          [&rebuilt] { ++rebuilt; }),
             first);
    // Looked up from first, since the helpers search editor_, which this test does not set.
    QTest::mouseClick(first->findChild<QPushButton*>("BtOk"), Qt::LeftButton);
    QCOMPARE(rebuilt, 1);
    QTRY_VERIFY(shown.isNull());
    QVERIFY(QFile::exists("Tools.rel"));
}

// Supplies a main with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(FToolsTest)
#include "FToolsTest.moc"
