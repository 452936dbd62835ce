// "Dirs & Files" driven on a temporary folder tree with real mouse and key events:
//   root/ one.txt two.bmp Three.BMP noext
//   root/A/ B/C/  D/
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "Recording.h"
#include "kavo/browser/FCerc.h"
#include "kavo/browser/FileBrowser.h"
#include "kavo/browser/FolderHistory.h"
#include "kavo/platform/Companions.h"

using kavo::browser::BrowserResults;
using kavo::browser::BrowserStart;
using kavo::browser::FCerc;
using kavo::browser::FileBrowser;
using kavo::browser::FolderHistory;
using kavo::testing::RecordingDesktop;
using kavo::testing::RecordingMessageBoxes;

namespace {

// Finds a child by both type and object name. The result is null if either differs, and most
// callers use it unchecked, so a renamed control shows up as a crash rather than a failed
// comparison.
template <typename T>
T* Control(QWidget& window, const char* name) {
    return window.findChild<T*>(QString::fromLatin1(name));
}

// Looks an entry up by the path kept in its UserRole data and not by its visible text. The
// comparison is exact, so the path needs the cleaned form that Path returns; null means that the
// folder is not listed.
QListWidgetItem* FolderItem(QListWidget* list, const QString& path) {
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->data(Qt::UserRole).toString() == path) {
            return list->item(i);
        }
    }
    return nullptr;
}

// Sends a click and then a double click, as a real mouse would. Scrolling comes first because an
// item outside the visible part has a rectangle that the viewport cannot receive events in.
void DoubleClick(QListWidget* list, QListWidgetItem* item) {
    list->scrollToItem(item);
    const QPoint at = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

void Click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

QStringList Texts(QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) {
        texts << list->item(i)->text();
    }
    return texts;
}

}  // namespace

// Qt Test calls init and cleanup around each test function and each data row, while the object and
// its temporary tree live for the whole run. Tests may therefore damage the tree only in ways that
// init puts right, and the recorders must be emptied each time.
class FCercTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void historyDropsForwardEntriesAndTheArrowsFollow();
    void historyAtCapacityDropsTheOldestEntry();
    void driveListFollowsBackWithoutANewEntry();
    void driveThatCannotBeListedGivesEmptyDevice();
    void filterTypedTwiceIsAddedOnce();
    void filterCaptionStandsClearOfItsBox();
    void closingOtherThanByOkGivesNoFolder_data();
    void closingOtherThanByOkGivesNoFolder();
    void okGivesTheFolderAndTheName_data();
    void okGivesTheFolderAndTheName();
    void folderButtonStartsTheOpenerWithTheFolder();
    void textButtonEditsFolderPlusFileName();
    void failedStartsAreReported();
    void unreadableFolderGivesAMessage_data();
    void unreadableFolderGivesAMessage();

  private:
    QString Path(const QString& relative = {}) const;
    std::unique_ptr<FCerc> Open(const QString& relative, const QStringList& volumes = {});
    void Enter(FCerc& window, const QString& relative);
    // Runs ChooseFile with the current directory at the root; act drives the modal window.
    bool Choose(const std::function<void(FCerc&)>& act, QString& folder, QString& file);

    QTemporaryDir temp_;
    QString savedCurrent_;
    RecordingDesktop desktop_;
    RecordingMessageBoxes boxes_;
    // Handed to each window that Open makes; tests read the chosen folder from it while the window
    // is still open, and one presets the file name in it.
    BrowserResults results_;
};

void FCercTest::init() {
    QVERIFY(temp_.isValid());
    // mkpath also succeeds for folders that exist, so this repeats safely and brings back A/B
    // after the test that removes it.
    for (const char* folder : {"A/B/C", "A/D"}) {
        QVERIFY(QDir(temp_.path()).mkpath(QString::fromLatin1(folder)));
    }
    for (const char* file : {"one.txt", "two.bmp", "Three.BMP", "noext"}) {
        // Opening for writing creates the file empty, and the destructor closes it at the end of
        // each pass.
        QFile f(Path(QString::fromLatin1(file)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    desktop_.calls.clear();
    desktop_.succeed = true;
    boxes_.shown.clear();
    results_ = {};
    savedCurrent_ = QDir::currentPath();
}

// Only Choose changes the current directory, but restoring it here also covers a test that stops
// early.
void FCercTest::cleanup() {
    QDir::setCurrent(savedCurrent_);
}

// Gives an absolute path without a trailing slash, the form that Folder() returns. History entries
// and the chosen folder do end in a slash, so tests add one for those.
QString FCercTest::Path(const QString& relative) const {
    return relative.isEmpty() ? QDir::cleanPath(temp_.path())
                              : QDir::cleanPath(temp_.path() + QLatin1Char('/') + relative);
}

// The window is shown at once, since isVisible is false for the children of a hidden window
// whatever their own state.
std::unique_ptr<FCerc> FCercTest::Open(const QString& relative, const QStringList& volumes) {
    auto window =
        std::make_unique<FCerc>(results_, desktop_, boxes_, BrowserStart{Path(relative), volumes});
    window->show();
    return window;
}

// Opens a folder through the list, so it must be listed at that moment. A failed check returns
// from this helper only: the test is marked as failed, but its caller carries on.
void FCercTest::Enter(FCerc& window, const QString& relative) {
    auto* dirs = Control<QListWidget>(window, "LstDirs");
    QListWidgetItem* item = FolderItem(dirs, Path(relative));
    QVERIFY2(item != nullptr, qPrintable(relative));
    DoubleClick(dirs, item);
    QCOMPARE(window.Folder(), Path(relative));
}

bool FCercTest::Choose(const std::function<void(FCerc&)>& act, QString& folder, QString& file) {
    // ChooseFile gets no start folder, so the current directory is what ties it to the temporary
    // tree.
    QDir::setCurrent(Path());
    FileBrowser browser(desktop_, boxes_);
    bool acted = false;
    // ChooseFile blocks in the modal window's own event loop. The timer is queued beforehand and
    // fires inside that loop, where the window is already the active modal one.
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<FCerc*>(QApplication::activeModalWidget());
        if (window == nullptr) {
            return;
        }
        acted = true;
        act(*window);
        if (window->isVisible()) {  // a failed step must not leave the test waiting
            window->reject();
            // Clearing the flag makes the check after ChooseFile fail, so a window that act left
            // open is not taken for a normal cancel.
            acted = false;
        }
    });
    const bool chosen = browser.ChooseFile(folder, file);
    // QVERIFY and QCOMPARE leave with a plain return, which a function returning bool does not
    // allow; the void lambdas absorb it. The failure is still recorded.
    [&] { QVERIFY(acted); }();
    // Browsing never moves the program's current directory.
    [&] { QCOMPARE(QDir::currentPath(), Path()); }();
    return chosen;
}

// Walks A, A/B, A/B/C, goes back twice, forward once and back once, and then enters A/D from A.
// That new step must discard both A/B and A/B/C.
void FCercTest::historyDropsForwardEntriesAndTheArrowsFollow() {
    auto window = Open(QStringLiteral("A"));
    auto* rtr = Control<QWidget>(*window, "Rtr");
    auto* av = Control<QWidget>(*window, "Av");
    auto* rtr0 = Control<QLabel>(*window, "Rtr0");
    auto* av0 = Control<QLabel>(*window, "Av0");
    // With a single entry neither direction is possible, so both clickable arrows are hidden and
    // the "0" labels show in their place.
    QVERIFY(!rtr->isVisible() && rtr0->isVisible());
    QVERIFY(!av->isVisible() && av0->isVisible());

    Enter(*window, QStringLiteral("A/B"));
    Enter(*window, QStringLiteral("A/B/C"));
    QVERIFY(rtr->isVisible() && !rtr0->isVisible());
    Click(rtr);
    Click(rtr);
    QCOMPARE(window->Folder(), Path(QStringLiteral("A")));
    QVERIFY(!rtr->isVisible() && av->isVisible());
    Click(av);
    QCOMPARE(window->Folder(), Path(QStringLiteral("A/B")));
    Click(rtr);
    Enter(*window, QStringLiteral("A/D"));

    const QString a = Path(QStringLiteral("A")) + QLatin1Char('/');
    QCOMPARE(window->History().Entries(), (QStringList{a, a + QStringLiteral("D/")}));
    QVERIFY(!av->isVisible() && av0->isVisible());
    QVERIFY(rtr->isVisible());
    // The result follows each folder entered and does not wait for OK.
    QCOMPARE(results_.chosenFolder, a + QStringLiteral("D/"));
}

// Checks the history class alone first, with a small capacity, and then through a window.
void FCercTest::historyAtCapacityDropsTheOldestEntry() {
    FolderHistory history(3);
    history.Reset(QStringLiteral("/0/"));
    for (int i = 1; i <= 5; ++i) {
        history.Record(QStringLiteral("/%1/").arg(i));
    }
    // With room for three, recording /1/ to /5/ after /0/ pushes out /0/, /1/ and /2/. Position
    // counts from zero, so 2 is the newest entry.
    QCOMPARE(history.Entries(), (QStringList{"/3/", "/4/", "/5/"}));
    QCOMPARE(history.Position(), 2);
    history.StepBack();
    history.StepBack();
    QVERIFY(!history.CanGoBack());
    history.StepBack();  // ignored at the oldest entry
    QCOMPARE(history.Position(), 0);
    // Recording from position 0 drops /4/ and /5/ as forward entries, which leaves two.
    history.Record(QStringLiteral("/6/"));
    QCOMPARE(history.Entries(), (QStringList{"/3/", "/6/"}));
    QVERIFY(!history.CanGoForward());

    // The window keeps browsing past its history's capacity.
    auto window = Open({});
    // Alternates between A on even steps and the root on odd ones, so each step changes the
    // folder. The loop makes one step more than the capacity, on top of the start entry.
    for (int i = 0; i <= FCerc::kHistoryCapacity; ++i) {
        window->EnterFolder(Path(i % 2 == 0 ? QStringLiteral("A") : QString()));
    }
    QCOMPARE(window->History().Entries().size(), FCerc::kHistoryCapacity);
    // The last step has i equal to the capacity, so this expectation holds only while
    // kHistoryCapacity is even.
    QCOMPARE(window->Folder(), Path(QStringLiteral("A")));
}

// Going back has to move the drive box too, and that change must not be taken for a choice by the
// user, which would record a folder and spoil the forward entries.
void FCercTest::driveListFollowsBackWithoutANewEntry() {
    const QStringList volumes{Path(), Path(QStringLiteral("A"))};
    auto window = Open({}, volumes);
    auto* discs = Control<QComboBox>(*window, "LstDiscs");
    QCOMPARE(discs->currentIndex(), 0);
    discs->setFocus();
    QTest::keyClick(discs, Qt::Key_Down);
    QCOMPARE(window->Folder(), Path(QStringLiteral("A")));
    Enter(*window, QStringLiteral("A/D"));
    // The root and A both contain A/D; the deeper volume, at index 1, has to win.
    QCOMPARE(discs->currentIndex(), 1);

    Click(Control<QWidget>(*window, "Rtr"));
    Click(Control<QWidget>(*window, "Rtr"));
    QCOMPARE(window->Folder(), Path());
    QCOMPARE(discs->currentIndex(), 0);
    // The three entries are the root, A and A/D. Two steps back reach position 0 without adding or
    // removing any.
    QCOMPARE(window->History().Entries().size(), 3);
    QCOMPARE(window->History().Position(), 0);
    QVERIFY(boxes_.shown.isEmpty());
}

void FCercTest::driveThatCannotBeListedGivesEmptyDevice() {
    // This folder is never created, which stands in for a drive with no disk in it.
    const QString missing = Path(QStringLiteral("no-disk"));
    auto window = Open(QStringLiteral("A"), {Path(), missing});
    auto* discs = Control<QComboBox>(*window, "LstDiscs");
    discs->setFocus();
    QTest::keyClick(discs, Qt::Key_Down);

    QCOMPARE(boxes_.shown.size(), 1);
    QCOMPARE(boxes_.shown.first().title, QStringLiteral("Empty device"));
    QCOMPARE(boxes_.shown.first().text, QDir::toNativeSeparators(missing));
    // The selection returns to the first volume, the one that contains the folder still shown.
    QCOMPARE(discs->currentIndex(), 0);
    QCOMPARE(window->Folder(), Path(QStringLiteral("A")));
    // The failed attempt leaves no trace in the history.
    QCOMPARE(window->History().Entries().size(), 1);
}

void FCercTest::filterTypedTwiceIsAddedOnce() {
    auto window = Open({});
    auto* filters = Control<QComboBox>(*window, "LstXts");
    auto* files = Control<QListWidget>(*window, "LstFtxs");
    QCOMPARE(filters->count(), 1);
    QCOMPARE(filters->currentText(), QStringLiteral("*.*"));
    // The order ignores case, or Three.BMP would come first. "*.*" also takes in noext, which has
    // no dot.
    QCOMPARE(Texts(files), (QStringList{"noext", "one.txt", "Three.BMP", "two.bmp"}));

    // The second round types the same filter again and must find the same two entries, with the
    // existing one selected.
    for (int round = 0; round < 2; ++round) {
        // With the old text selected, typing replaces it instead of adding to it.
        filters->lineEdit()->selectAll();
        QTest::keyClicks(filters->lineEdit(), QStringLiteral("*.bmp"));
        QTest::keyClick(filters->lineEdit(), Qt::Key_Return);
        QCOMPARE(filters->count(), 2);
        QCOMPARE(filters->currentIndex(), 1);
        // The pattern is in lower case but matches Three.BMP as well.
        QCOMPARE(Texts(files), (QStringList{"Three.BMP", "two.bmp"}));
    }
    QVERIFY(window->isVisible());  // Enter in the filter box does not close the window

    // Choosing an earlier filter with the arrow key has to refresh the file list just as typing
    // one does.
    QTest::keyClick(filters, Qt::Key_Up);
    QCOMPARE(filters->currentText(), QStringLiteral("*.*"));
    QCOMPARE(files->count(), 4);
}

void FCercTest::filterCaptionStandsClearOfItsBox() {
    auto window = Open({});
    auto* caption = Control<QLabel>(*window, "EtFilter");
    auto* filters = Control<QComboBox>(*window, "LstXts");
    // Measured with the caption's own font, so the check holds for whatever font the test machine
    // supplies.
    const int textWidth = caption->fontMetrics().horizontalAdvance(caption->text());
    QVERIFY2(textWidth <= caption->contentsRect().width(), "the caption is clipped");
    // Where the text ends: right-aligned text ends at the label's right edge.
    const int textRight = caption->alignment() & Qt::AlignRight
                              ? caption->geometry().right()
                              : caption->geometry().left() + textWidth;
    // Demands a gap of at least three pixels: a text that ends at 50 needs a box that starts at 53
    // or later.
    QVERIFY2(textRight + 3 <= filters->geometry().left(),
             qPrintable(QStringLiteral("text ends at %1, the box starts at %2")
                            .arg(textRight)
                            .arg(filters->geometry().left())));
}

void FCercTest::closingOtherThanByOkGivesNoFolder_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel button") << QStringLiteral("cancel");
    QTest::newRow("close box") << QStringLiteral("close");
    QTest::newRow("Escape key") << QStringLiteral("escape");
}

void FCercTest::closingOtherThanByOkGivesNoFolder() {
    QFETCH(QString, how);
    // Starts non-empty, so the later comparison proves that ChooseFile clears the folder and does
    // not merely leave it alone.
    QString folder = QStringLiteral("unchanged");
    QString file;
    const bool chosen = Choose(
        [&](FCerc& window) {
            // A click in the file list sets the name even when the window is cancelled.
            auto* files = Control<QListWidget>(window, "LstFtxs");
            // Item 1 is one.txt, as noext sorts before it.
            QTest::mouseClick(files->viewport(), Qt::LeftButton, {},
                              files->visualItemRect(files->item(1)).center());
            if (how == QLatin1String("cancel")) {
                Click(Control<QPushButton>(window, "BtCancel"));
            } else if (how == QLatin1String("close")) {
                window.close();
            } else {
                // The key goes to the name box, so this also shows that the box does not keep
                // Escape to itself.
                QTest::keyClick(Control<QLineEdit>(window, "IdFtx"), Qt::Key_Escape);
            }
        },
        folder, file);
    QVERIFY(!chosen);
    QCOMPARE(folder, QString());
    // A cancelled window still hands back the clicked name, so callers have to go by the return
    // value or the empty folder.
    QCOMPARE(file, QStringLiteral("one.txt"));
}

void FCercTest::okGivesTheFolderAndTheName_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byEnter");
    QTest::newRow("OK with an empty name gives the folder alone") << QString() << false;
    QTest::newRow("Enter in the name box confirms the typed name")
        << QStringLiteral("caso1") << true;
}

void FCercTest::okGivesTheFolderAndTheName() {
    QFETCH(QString, typed);
    QFETCH(bool, byEnter);
    QString folder;
    // A different starting name shows that an empty answer really replaces it.
    QString file = QStringLiteral("before");
    const bool chosen = Choose(
        [&](FCerc& window) {
            // Moves the window away from the current directory; Choose then checks that the
            // process itself stayed at the root.
            window.EnterFolder(Path(QStringLiteral("A")));
            auto* name = Control<QLineEdit>(window, "IdFtx");
            // The first row types nothing and leaves the box empty.
            QTest::keyClicks(name, typed);
            if (byEnter) {
                QTest::keyClick(name, Qt::Key_Return);
            } else {
                Click(Control<QPushButton>(window, "BtOk"));
            }
        },
        folder, file);
    QVERIFY(chosen);
    QCOMPARE(folder, Path(QStringLiteral("A")) + QLatin1Char('/'));
    QCOMPARE(file, typed);
}

void FCercTest::folderButtonStartsTheOpenerWithTheFolder() {
    auto window = Open(QStringLiteral("A"));
    Enter(*window, QStringLiteral("A/B"));
    Click(Control<QWidget>(*window, "BtObr"));
    QCOMPARE(desktop_.calls.size(), 1);
    const kavo::testing::DesktopCall& call = desktop_.calls.first();
    QCOMPARE(call.kind, QStringLiteral("start"));
    // Checked first, because the comparison below would also hold if the companion were not found
    // and both paths were empty.
    QVERIFY(!call.target.isEmpty());
    QCOMPARE(call.target, kavo::platform::FindCompanion(QStringLiteral("folopen")));
    // The folder is passed as one argument with its trailing slash.
    QCOMPARE(call.arguments, QStringList{Path(QStringLiteral("A/B")) + QLatin1Char('/')});
    QVERIFY(boxes_.shown.isEmpty());
}

void FCercTest::textButtonEditsFolderPlusFileName() {
    // Set before the window opens, so the first edit has a name to use without any click in the
    // list. No such file is in the tree, yet the edit is still requested.
    results_.chosenFileName = QStringLiteral("left-from-before.txt");
    auto window = Open({});
    auto* txt = Control<QWidget>(*window, "BtTxt");
    QVERIFY(txt->isEnabled());
    Click(txt);

    auto* files = Control<QListWidget>(*window, "LstFtxs");
    // Item 3 is two.bmp, the last of the four in the sorted list.
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {},
                      files->visualItemRect(files->item(3)).center());
    QCOMPARE(Control<QLineEdit>(*window, "IdFtx")->text(), QStringLiteral("two.bmp"));
    Click(txt);

    QCOMPARE(desktop_.calls.size(), 2);
    QCOMPARE(desktop_.calls.at(0).kind, QStringLiteral("edit"));
    QCOMPARE(desktop_.calls.at(0).target, Path() + QStringLiteral("/left-from-before.txt"));
    QCOMPARE(desktop_.calls.at(1).target, Path() + QStringLiteral("/two.bmp"));

    Enter(*window, QStringLiteral("A"));
    // A holds only folders, so there is no file to edit there.
    QVERIFY(!txt->isEnabled());
    Click(txt);  // a disabled button does nothing
    QCOMPARE(desktop_.calls.size(), 2);
}

void FCercTest::failedStartsAreReported() {
    // Makes the recording desktop report failure for what it is asked to start.
    desktop_.succeed = false;
    auto window = Open({});
    Click(Control<QWidget>(*window, "BtObr"));
    Click(Control<QWidget>(*window, "BtTxt"));
    QCOMPARE(boxes_.shown.size(), 2);
    QCOMPARE(boxes_.shown.at(0).title, QStringLiteral("Cannot start"));
    QCOMPARE(boxes_.shown.at(0).text, QStringLiteral("folopen"));
    // No file name is set in this test, so the text names just the folder with its slash.
    QCOMPARE(boxes_.shown.at(1).text, Path() + QLatin1Char('/'));
    QVERIFY(window->isVisible());
}

// Both rows list the folder first and fail on entering it, once for lack of rights and once
// because it has gone.
void FCercTest::unreadableFolderGivesAMessage_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("folder without permissions") << QStringLiteral("chmod");
    QTest::newRow("folder removed after it was listed") << QStringLiteral("removed");
}

void FCercTest::unreadableFolderGivesAMessage() {
    QFETCH(QString, how);
    const QString locked = Path(QStringLiteral("A/B"));
    if (how == QLatin1String("chmod")) {
        // Takes the rights from A/B only; its parent A stays readable, so the folder is still
        // listed.
        QVERIFY(QFile::setPermissions(locked, {}));
        if (QFileInfo(locked).isReadable() || geteuid() == 0) {
            // QSKIP returns at once, so the rights have to be restored before it.
            QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("running as root: a folder without permissions is still readable");
        }
    }
    auto window = Open(QStringLiteral("A"));
    auto* dirs = Control<QListWidget>(*window, "LstDirs");
    QListWidgetItem* item = FolderItem(dirs, locked);
    QVERIFY(item != nullptr);
    // Removed only after the window has listed it, which leaves an entry that points nowhere.
    if (how == QLatin1String("removed")) {
        QVERIFY(QDir(locked).removeRecursively());
    }
    DoubleClick(dirs, item);
    // Comes before the checks because a failed QCOMPARE returns at once and would leave a locked
    // folder behind. In the removed row there is nothing to change and the result is ignored.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QCOMPARE(boxes_.shown.size(), 1);
    QCOMPARE(boxes_.shown.first().title, QStringLiteral("Cannot read folder"));
    QCOMPARE(boxes_.shown.first().text, locked);
    QCOMPARE(window->Folder(), Path(QStringLiteral("A")));
    // Only the start folder is recorded; the failed one must not become a step that Back could
    // return to.
    QCOMPARE(window->History().Entries().size(), 1);
    Enter(*window, QStringLiteral("A/D"));  // the window goes on working
}

// The macro supplies main() with the application object that widgets need before any test runs.
QTEST_MAIN(FCercTest)
#include "FCercTest.moc"
