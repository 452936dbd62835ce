// The problem list window, driven through its real controls in a temporary current folder.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "FullVolume.h"
#include "Recording.h"
#include "TestFolders.h"
#include "kavo/problems/FPrbls.h"

using kavo::languages::Language;
using kavo::problems::FPrbls;
using kavo::problems::ProblemListMode;
using kavo::problems::ProblemTexts;

// These make the two enums usable as test data columns and in QFETCH. The macro has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Language)
Q_DECLARE_METATYPE(ProblemListMode)

namespace {

using kavo::testing::ReadFileBytes;
using kavo::testing::WriteFileBytes;

// Two problems as the main window composes them (UTF-8, CR LF)...
const ProblemTexts kFirst{
    "Una masa de 10 kg  está sobre un plano de que forma un ángulo de 30° con la "
    "horizontal.\r\nCalcular su aceleración.\r\n",
    "a = -4.91m/s², T1 = 0.0 N, T2 = 0.0 N.\r\n"};
// The results begin with a line end of their own, so in the file the R: stands alone on its line
// and the equation follows below.
const ProblemTexts kSecond{
    "Las siguientes masas están conectadas por cuerdas de masas despreciables en planos "
    "consecutivos:\r\nm1 = 10.0 kg, ángulo del plano = 30°\r\nm3 = 30.0 kg, ángulo del plano = "
    "60° (sentido horario)\r\nCalcular la aceleración y tensión(es) (el rozamiento es "
    "despreciable).\r\n",
    "\r\nT1 - 10 · g · sin(30) = 10 · a\r\n\r\n"};

// ...and the bytes each must become in the file, Windows-1252.
const QByteArray kFirstBytes(
    "Una masa de 10 kg  est\xe1 sobre un plano de que forma un \xe1ngulo de 30\xb0 con la "
    "horizontal.\r\nCalcular su aceleraci\xf3n.\r\n"
    "\r\n"
    "\r\n"
    "R: a = -4.91m/s\xb2, T1 = 0.0 N, T2 = 0.0 N.\r\n"
    "\r\n");
// Spelled out here instead of being built from the program's constant, so a change to the dashes
// or line ends in the program makes the comparisons fail.
const QByteArray kSeparatorBytes(
    "\r\n---------------------------------------------------------------------------\r\n\r\n");
const QByteArray kSecondBytes(
    "Las siguientes masas est\xe1n conectadas por cuerdas de masas despreciables en planos "
    "consecutivos:\r\nm1 = 10.0 kg, \xe1ngulo del plano = 30\xb0\r\nm3 = 30.0 kg, \xe1ngulo del "
    "plano = 60\xb0 (sentido horario)\r\nCalcular la aceleraci\xf3n y tensi\xf3n(es) (el "
    "rozamiento es despreciable).\r\n"
    "\r\n"
    "\r\n"
    "R: \r\nT1 - 10 \xb7 g \xb7 sin(30) = 10 \xb7 a\r\n\r\n"
    "\r\n");

// A problem longer than the room a full volume or a file-size limit leaves.
const ProblemTexts kLong{"Calcular la aceleracion." + std::string(10000, '.') + "\r\n",
                         "a = 4.9 m/s\xc2\xb2\r\n"};
// The superscript two is two bytes in the UTF-8 source text and the single byte b2 here; the
// remaining characters are ASCII and keep their values.
const QByteArray kLongBytes = QByteArray("Calcular la aceleracion.") + QByteArray(10000, '.') +
                              "\r\n\r\n\r\nR: a = 4.9 m/s\xb2\r\n\r\n";

// Follows links, so for a link it gives the number of the target. It returns 0 if the path cannot
// be examined.
ino_t Inode(const char* path) {
    struct stat st {};
    return ::stat(path, &st) == 0 ? st.st_ino : 0;
}

// Looks at the link itself, not its target. The structure starts zeroed, so a missing path gives
// mode 0 and fails the file type checks made on it.
struct stat LinkStatus(const char* path) {
    struct stat st {};
    ::lstat(path, &st);
    return st;
}

constexpr uid_t kNobody = 65534;

bool IsRoot() {
    return ::geteuid() == 0;
}

// What a destination row keeps between making the name and checking it afterwards.
struct Destination {
    QString folder;       // the test's current folder
    int fifoReader = -1;  // a reader held open on a FIFO row
    ino_t inode = 0;      // of the file that was there
};

// One kind of thing at Prbls/lesson.txt (Prbls is made already) and what a save onto it
// must do: a failure names reason, a save appends kFirstBytes.
struct DestinationRow {
    const char* name;
    // Builds the destination; returns why the row cannot run here, or "".
    std::function<QString(Destination&)> make;
    QString reason;  // of the failure message in English; empty when the save works
    std::function<void(Destination&)> check;
    bool asNobody = false;  // as root, the save runs as nobody
};

// Must stay above kDestinationRows: the table copies this string during start-up, and objects in
// one source file are initialised in the order they are written.
const QString kNotRegular = "it is not a regular file (a device, FIFO or socket)";

// Returns an empty text for root, which the test reads as "ready to run", and otherwise a skip
// reason.
QString NeedsRoot(const char* what) {
    return IsRoot() ? QString() : QString("needs root to ") + what;
}

// A device node of the given numbers in place of the problem file.
QString DeviceNode(unsigned major, unsigned minor) {
    // Three outcomes: a failed mknod as root gives that error, a successful one gives an empty
    // text, and without root nothing is created and the skip reason comes back.
    if (IsRoot() && ::mknod("Prbls/lesson.txt", S_IFCHR | 0666, makedev(major, minor)) != 0) {
        return "mknod failed";
    }
    return NeedsRoot("make a device node");
}

// The device numbers are compared as well as the type, so a different node in its place would be
// noticed. A failed check returns from this helper alone; the calling test has to ask whether it
// failed.
void NodeStays(unsigned major, unsigned minor) {
    const struct stat st = LinkStatus("Prbls/lesson.txt");
    QVERIFY(S_ISCHR(st.st_mode));
    QCOMPARE(st.st_rdev, makedev(major, minor));
}

// The mode is set with chmod because the umask could remove bits at creation. The inode number is
// stored last, for Appended to compare with after the save.
QString OldFile(Destination& d, const char* path, mode_t mode = 0644) {
    if (!WriteFileBytes(path, "old\r\n") || ::chmod(path, mode) != 0) {
        return "cannot make the old file";
    }
    d.inode = Inode(path);
    return {};
}

// The old five bytes, one separator and the first problem must be there under the same inode
// number. A save that wrote a new file and renamed it over the old one would fail the second
// check.
void Appended(const Destination& d, const char* path) {
    QCOMPARE(ReadFileBytes(path), QByteArray("old\r\n") + kSeparatorBytes + kFirstBytes);
    QCOMPARE(Inode(path), d.inode);
}

// Each row gives a name, the function that builds the destination, the expected reason, the
// function that checks it afterwards and, where needed, the flag to save as nobody. Rows that need
// root return a skip text when run by another user.
const DestinationRow kDestinationRows[] = {
    {"a FIFO without a reader",
     [](Destination&) {
         return ::mkfifo("Prbls/lesson.txt", 0644) == 0 ? QString() : QString("mkfifo failed");
     },
     kNotRegular, [](Destination&) { QVERIFY(S_ISFIFO(LinkStatus("Prbls/lesson.txt").st_mode)); }},
    {"a FIFO with a reader",
     [](Destination& d) {
         if (::mkfifo("Prbls/lesson.txt", 0644) != 0) {
             return QString("mkfifo failed");
         }
         // Non-blocking mode lets this open return although nobody writes yet. With a reader
         // present, opening the FIFO for writing would succeed, so a failing open cannot be what
         // refuses this save.
         d.fifoReader = ::open("Prbls/lesson.txt", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
         return d.fifoReader >= 0 ? QString() : QString("cannot open a reader");
     },
     kNotRegular,
     [](Destination& d) {
         // End of file gives 0 here. One byte of the problem in the FIFO would give 1 instead, and
         // a writer still holding it open would give -1.
         char byte = 0;
         QCOMPARE(::read(d.fifoReader, &byte, 1), ssize_t(0));  // nothing reached the reader
     }},
    {"a /dev/null-like device node (root)", [](Destination&) { return DeviceNode(1, 3); },
     kNotRegular, [](Destination&) { NodeStays(1, 3); }},
    {"a /dev/full-like device node (root)", [](Destination&) { return DeviceNode(1, 7); },
     kNotRegular, [](Destination&) { NodeStays(1, 7); }},
    {"a /dev/zero-like device node (root)", [](Destination&) { return DeviceNode(1, 5); },
     kNotRegular, [](Destination&) { NodeStays(1, 5); }},
    {"a link to a file",
     [](Destination& d) {
         const QString made = OldFile(d, "real.txt");
         return made.isEmpty() && ::symlink("../real.txt", "Prbls/lesson.txt") != 0
                    ? QString("symlink failed")
                    : made;
     },
     {},
     [](Destination& d) {
         Appended(d, "real.txt");
         // The link must survive: replacing the name with a regular file would leave the right
         // text at the path but cut it off from real.txt.
         QVERIFY(S_ISLNK(LinkStatus("Prbls/lesson.txt").st_mode));
     }},
    {"a dangling link",
     [](Destination&) {
         return ::symlink("../made.txt", "Prbls/lesson.txt") == 0 ? QString()
                                                                  : QString("symlink failed");
     },
     {},
     [](Destination&) {
         // The save creates the target that the link names. As that file is new, the problem
         // stands there without a separator before it.
         QCOMPARE(ReadFileBytes("made.txt"), kFirstBytes);
         QVERIFY(S_ISLNK(LinkStatus("Prbls/lesson.txt").st_mode));
     }},
    {"a link to a folder",
     [](Destination&) {
         return QDir().mkdir("dir") && ::symlink("../dir", "Prbls/lesson.txt") == 0
                    ? QString()
                    : QString("cannot make the link");
     },
     "it is a folder (Is a directory)",
     [](Destination&) {
         // Hidden entries are included so that a temporary file with a leading dot, left in the
         // folder, would be noticed too.
         QVERIFY(QDir("dir").isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
     }},
    {"a link planted by another user in a sticky folder everyone may write (root)",
     [](Destination& d) {
         if (!IsRoot()) {
             return NeedsRoot("plant a link of another user");
         }
         const QString made = OldFile(d, "secret.txt", 0600);
         // lchown changes the owner of the link and not of secret.txt. The link's foreign owner
         // and the sticky, world-writable folder together make up the refused case; the link to
         // real.txt above has neither and is followed.
         const bool planted = ::symlink("../secret.txt", "Prbls/lesson.txt") == 0 &&
                              ::lchown("Prbls/lesson.txt", kNobody, kNobody) == 0 &&
                              ::chmod("Prbls", 01777) == 0;
         return planted ? made : QString("cannot plant the link");
     },
     "it is a symbolic link of another user in a shared folder, which is not followed",
     [](Destination& d) {
         // Content, inode number and permissions of the target are compared, so writing through
         // the link, replacing the target or changing its mode would each show.
         QCOMPARE(ReadFileBytes("secret.txt"), QByteArray("old\r\n"));
         QCOMPARE(Inode("secret.txt"), d.inode);
         QCOMPARE(LinkStatus("secret.txt").st_mode & 07777, mode_t(0600));
     }},
    {"a file with another hard link",
     [](Destination& d) {
         const QString made = OldFile(d, "Prbls/lesson.txt");
         return made.isEmpty() && ::link("Prbls/lesson.txt", "other.txt") != 0
                    ? QString("link failed")
                    : made;
     },
     {},
     [](Destination& d) {
         // Both names must show the added problem and the same inode number. Replacing lesson.txt
         // by a new file would leave the old text under other.txt.
         Appended(d, "Prbls/lesson.txt");
         Appended(d, "other.txt");
     }},
    {"an existing 0600 file",
     [](Destination& d) { return OldFile(d, "Prbls/lesson.txt", 0600); },
     {},
     [](Destination& d) {
         Appended(d, "Prbls/lesson.txt");
         // The private mode must still be there after the save; a newly created replacement could
         // have come out readable to others.
         QCOMPARE(LinkStatus("Prbls/lesson.txt").st_mode & 07777, mode_t(0600));
     }},
    {"a file of another user (root)",
     [](Destination& d) {
         const QString made = OldFile(d, "Prbls/lesson.txt");
         if (IsRoot() && ::chown("Prbls/lesson.txt", kNobody, kNobody) != 0) {
             return QString("chown failed");
         }
         // Without root the file could not be given away, so the row is skipped, unless making the
         // file already failed and that reason is returned.
         return made.isEmpty() ? NeedsRoot("give a file away") : made;
     },
     {},
     [](Destination& d) {
         Appended(d, "Prbls/lesson.txt");
         // Root may write to the file whoever owns it, so what matters here is that the save
         // leaves both owner and mode alone.
         QCOMPARE(LinkStatus("Prbls/lesson.txt").st_uid, kNobody);
         QCOMPARE(LinkStatus("Prbls/lesson.txt").st_mode & 07777, mode_t(0644));
     }},
    {"a writable file in a folder the user may not write",
     [](Destination& d) {
         // The file can be written but nothing can be created beside it, so a save that needs a
         // temporary file in Prbls would fail here. Root ignores folder permissions, which is why
         // the save then runs as nobody.
         const QString made = OldFile(d, "Prbls/lesson.txt");
         // As root the save runs as nobody, who must reach the folder but not write it.
         const bool ready = IsRoot() ? ::chown("Prbls/lesson.txt", kNobody, kNobody) == 0 &&
                                           ::chmod(QFile::encodeName(d.folder), 0755) == 0
                                     : ::chmod("Prbls", 0555) == 0;
         return ready ? made : QString("cannot take the folder's write permission");
     },
     {},
     [](Destination& d) { Appended(d, "Prbls/lesson.txt"); },
     true},
};

}  // namespace

// Qt Test runs the private slots as tests, with init and cleanup around each test and each data
// row. A slot ending in _data supplies the rows for the slot of the same name. The helpers work on
// window_, so a test calls OpenWindow before using them.
class ProblemListWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void savingTwiceToOneNameAppendsSeparatorAndSecondProblem();
    void savedFileNameFollowsTheTypedName_data();
    void savedFileNameFollowsTheTypedName();
    void savingToAnExistingEmptyFileWritesNoSeparator();
    void listShowsTxtFilesAndAClickCopiesTheName();
    void missingProblemsFolderIsCreated();
    void openModeStartsTheEditorAndWritesNothing();
    void captionFollowsLanguageAndMode_data();
    void captionFollowsLanguageAndMode();
    void openWhileOpenInSaveModeKeepsCaptionButOpens();
    void failedWriteShowsMessageAndKeepsWindowOpen_data();
    void failedWriteShowsMessageAndKeepsWindowOpen();
    void saveOntoEachKindOfDestination_data();
    void saveOntoEachKindOfDestination();
    void saveThatRunsOutOfRoomKeepsTheFileAndARetrySavesOnce_data();
    void saveThatRunsOutOfRoomKeepsTheFileAndARetrySavesOnce();
    void editorThatCannotStartAfterASaveSaysItIsSavedAndOkOnlyRetriesIt_data();
    void editorThatCannotStartAfterASaveSaysItIsSavedAndOkOnlyRetriesIt();
    void aNewSaveRequestSavesTheNewRecordAgain();
    void escClosesAndDoesNothingElse_data();
    void escClosesAndDoesNothingElse();
    void layoutAndColours();

  private:
    FPrbls* OpenWindow(ProblemListMode mode, Language language = Language::Spanish);
    // The controls are looked up by object name, so renaming one in the window makes these lookups
    // return null and the tests using them break.
    QLineEdit* NameBox() const { return window_->findChild<QLineEdit*>("IdF"); }
    QListWidget* List() const { return window_->findChild<QListWidget*>("LstPrbls"); }
    QPushButton* Button(const char* name) const { return window_->findChild<QPushButton*>(name); }
    void ClickItem(const QString& text, bool twice);
    // OK in the name box, and what it did as one text: the messages shown, the editor
    // starts, whether the window stayed open.
    std::string PressOk();
    // Lets the window that closed be deleted.
    bool WindowGone();

    std::unique_ptr<kavo::testing::TemporaryCurrentFolder> folder_;
    std::unique_ptr<kavo::testing::SmallVolume> volume_;  // mounted on Prbls by some tests
    kavo::testing::RecordingDesktop desktop_;
    kavo::testing::RecordingMessageBoxes messages_;
    // The texts the window gets when it asks for the problem. A test may change them while the
    // window is open.
    ProblemTexts record_;
    // Becomes null by itself when the window is deleted, which is what WindowGone relies on.
    QPointer<FPrbls> window_;
};

void ProblemListWindowTest::init() {
    folder_ = std::make_unique<kavo::testing::TemporaryCurrentFolder>();
    QVERIFY(folder_->Entered());
    // The recorders are members and would otherwise carry calls and messages, and a forced editor
    // failure, over into the next test.
    desktop_ = {};
    messages_ = {};
    record_ = kFirst;
}

// The order matters: the window goes first, while its folder still exists, and a volume mounted on
// Prbls must be gone before the folder around it can be removed. Deleting a null window is
// harmless when the test has already closed it.
void ProblemListWindowTest::cleanup() {
    delete window_.data();
    volume_.reset();
    folder_.reset();
}

// Removes a window left from an earlier call, so at most one is tracked. The lambda reads record_
// when it is called, not when the window is made, so a later change to record_ takes effect in an
// open window.
FPrbls* ProblemListWindowTest::OpenWindow(ProblemListMode mode, Language language) {
    delete window_.data();
    auto* const window = new FPrbls(
        language, mode, [this] { return record_; }, desktop_, messages_);
    window_ = window;
    window->show();
    return window;
}

void ProblemListWindowTest::ClickItem(const QString& text, bool twice) {
    // Exactly one match is required, as the click position is taken from the first. On failure the
    // helper returns without clicking, and the calling test goes on.
    const auto found = List()->findItems(text, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    // Item rectangles are in viewport coordinates, so the mouse events go to the viewport and not
    // to the list widget.
    const QPoint centre = List()->visualItemRect(found.front()).center();
    // A real double click: press and release, then the double-click press and its release.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, centre);
    if (twice) {
        QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseRelease(List()->viewport(), Qt::LeftButton, {}, centre);
    }
}

// Plain text is returned so that the result can be handed back from a child process. A good save
// in English gives "Prbls/lesson.txt | Saved", then "editor starts: 1, open: 0" on the next line.
// Messages and editor starts recorded before the key press are included, so a test wanting just
// the new ones must clear the recorders first.
std::string ProblemListWindowTest::PressOk() {
    QTest::keyClick(NameBox(), Qt::Key_Return);
    QString said;
    for (const auto& shown : messages_.shown) {
        said += shown.text + " | " + shown.title + '\n';
    }
    // The pointer may already be null here if the window was deleted; that counts as not open.
    const FPrbls* const window = window_.data();
    said += QString("editor starts: %1, open: %2")
                .arg(desktop_.calls.size())
                .arg(window != nullptr && window->isVisible());
    return said.toStdString();
}

bool ProblemListWindowTest::WindowGone() {
    // The tests run without an event loop of their own between steps, so a deletion the window has
    // requested for itself is carried out here. A window that stayed open has requested none and
    // remains.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return window_.isNull();
}

void ProblemListWindowTest::savingTwiceToOneNameAppendsSeparatorAndSecondProblem() {
    OpenWindow(ProblemListMode::Save);
    QTest::keyClicks(NameBox(), "lesson");
    // The first save goes through the OK button and the second through the Return key, so both
    // ways of confirming are covered.
    QTest::mouseClick(Button("OkF"), Qt::LeftButton);

    QVERIFY(WindowGone());
    QCOMPARE(ReadFileBytes("Prbls/lesson.txt"), kFirstBytes);
    QCOMPARE(messages_.shown.size(), 1);
    QCOMPARE(messages_.shown[0].text, QString("Prbls/lesson.txt"));
    QCOMPARE(messages_.shown[0].title, QString("Guardado"));
    QCOMPARE(desktop_.calls.size(), 1);
    QCOMPARE(desktop_.calls[0].kind, QString("edit"));
    QCOMPARE(desktop_.calls[0].target, QString("Prbls/lesson.txt"));

    record_ = kSecond;
    OpenWindow(ProblemListMode::Save);
    QTest::keyClicks(NameBox(), "lesson");
    QTest::keyClick(NameBox(), Qt::Key_Return);

    QVERIFY(WindowGone());
    QCOMPARE(ReadFileBytes("Prbls/lesson.txt"), kFirstBytes + kSeparatorBytes + kSecondBytes);
    // The recorder is not cleared between the two saves, so the count covers both.
    QCOMPARE(desktop_.calls.size(), 2);
}

void ProblemListWindowTest::savedFileNameFollowsTheTypedName_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("path");
    QTest::newRow("a plain name gets .txt") << "lesson"
                                            << "Prbls/lesson.txt";
    QTest::newRow("another extension stays") << "lesson.doc"
                                             << "Prbls/lesson.doc";
    QTest::newRow("an empty name saves to .txt") << ""
                                                 << "Prbls/.txt";
    // Here the name is typed key by key into the box; the blank must survive both the typing and
    // the making of the path.
    QTest::newRow("blanks stay in the name") << "my lesson"
                                             << "Prbls/my lesson.txt";
}

void ProblemListWindowTest::savedFileNameFollowsTheTypedName() {
    QFETCH(QString, typed);
    QFETCH(QString, path);
    OpenWindow(ProblemListMode::Save);
    QTest::keyClicks(NameBox(), typed);
    // This is the keypad's Enter key, a different key code from the Return used in other tests.
    QTest::keyClick(NameBox(), Qt::Key_Enter);

    QCOMPARE(ReadFileBytes(path), kFirstBytes);
    // Hidden files are included because .txt, the file for an empty name, begins with a dot. The
    // count of one also rules out a leftover temporary file.
    QCOMPARE(QDir("Prbls").entryList(QDir::Files | QDir::Hidden).size(), 1);
    QCOMPARE(messages_.shown.size(), 1);
    QCOMPARE(messages_.shown[0].text, path);
    QCOMPARE(desktop_.calls.size(), 1);
    QCOMPARE(desktop_.calls[0].target, path);
}

void ProblemListWindowTest::savingToAnExistingEmptyFileWritesNoSeparator() {
    QVERIFY(QDir().mkdir("Prbls"));
    QVERIFY(WriteFileBytes("Prbls/empty.txt", {}));
    OpenWindow(ProblemListMode::Save);

    // A double click on an entry picks the name and confirms it in one go, without the name box or
    // the OK button being touched.
    ClickItem("empty.txt", true);

    QVERIFY(WindowGone());
    // The file exists but holds nothing, so there is no earlier problem to separate from; the
    // decision depends on content, not on existence.
    QCOMPARE(ReadFileBytes("Prbls/empty.txt"), kFirstBytes);
    QCOMPARE(desktop_.calls.size(), 1);
    QCOMPARE(desktop_.calls[0].target, QString("Prbls/empty.txt"));
}

void ProblemListWindowTest::listShowsTxtFilesAndAClickCopiesTheName() {
    // A folder whose name ends in .txt must be left out of the list, as must notes.doc. The other
    // three files are listed: the ending matches in upper case too, and the hidden .txt is shown.
    QVERIFY(QDir().mkpath("Prbls/folder.txt"));
    QVERIFY(WriteFileBytes("Prbls/b.txt", "x"));
    QVERIFY(WriteFileBytes("Prbls/A.TXT", "x"));
    QVERIFY(WriteFileBytes("Prbls/notes.doc", "x"));
    QVERIFY(WriteFileBytes("Prbls/.txt", "x"));
    OpenWindow(ProblemListMode::Save);

    QStringList shown;
    for (int row = 0; row < List()->count(); ++row) {
        shown << List()->item(row)->text();
    }
    QCOMPARE(shown, QStringList({".txt", "A.TXT", "b.txt"}));

    // A single click fills the name box and stops there; the window stays, b.txt keeps its content
    // and the editor is not started.
    ClickItem("b.txt", false);
    QCOMPARE(NameBox()->text(), QString("b.txt"));
    QVERIFY(window_->isVisible());
    QCOMPARE(ReadFileBytes("Prbls/b.txt"), QByteArray("x"));
    QVERIFY(desktop_.calls.isEmpty());
}

void ProblemListWindowTest::missingProblemsFolderIsCreated() {
    QVERIFY(!QFileInfo::exists("Prbls"));
    // Open mode is used on purpose: the folder is made when the window opens, not as part of a
    // save.
    OpenWindow(ProblemListMode::Open);
    QVERIFY(QFileInfo("Prbls").isDir());
    QCOMPARE(List()->count(), 0);
}

void ProblemListWindowTest::openModeStartsTheEditorAndWritesNothing() {
    OpenWindow(ProblemListMode::Open);
    QTest::keyClicks(NameBox(), "missing");
    QTest::mouseClick(Button("OkF"), Qt::LeftButton);

    QVERIFY(WindowGone());
    QCOMPARE(desktop_.calls.size(), 1);
    QCOMPARE(desktop_.calls[0].kind, QString("edit"));
    // Opening takes the name as typed, without adding .txt, and does not check whether the file
    // exists; the editor gets the path either way.
    QCOMPARE(desktop_.calls[0].target, QString("Prbls/missing"));
    QVERIFY(messages_.shown.isEmpty());
    QVERIFY(QDir("Prbls").entryList(QDir::Files | QDir::Hidden).isEmpty());
}

void ProblemListWindowTest::captionFollowsLanguageAndMode_data() {
    QTest::addColumn<Language>("language");
    QTest::addColumn<ProblemListMode>("mode");
    QTest::addColumn<QString>("caption");
    QTest::newRow("English, open") << Language::English << ProblemListMode::Open << "Open file";
    QTest::newRow("English, save") << Language::English << ProblemListMode::Save << "Save problem";
    QTest::newRow("Catalan, open") << Language::Catalan << ProblemListMode::Open << "Obrir...";
    QTest::newRow("Catalan, save")
        << Language::Catalan << ProblemListMode::Save << "Guardar problema";
    QTest::newRow("Spanish, open") << Language::Spanish << ProblemListMode::Open << "Abrir...";
    QTest::newRow("Spanish, save")
        << Language::Spanish << ProblemListMode::Save << "Guardar problema";
}

void ProblemListWindowTest::captionFollowsLanguageAndMode() {
    QFETCH(Language, language);
    QFETCH(ProblemListMode, mode);
    QFETCH(QString, caption);
    OpenWindow(mode, language);
    // The caption is the part that follows the language passed in, in both modes.
    QCOMPARE(window_->windowTitle(), caption);
    // The buttons keep the program's start language.
    QCOMPARE(Button("OkF")->text(), QString("OK"));
    QCOMPARE(Button("BtEsc")->text(), QString("Esc"));
}

void ProblemListWindowTest::openWhileOpenInSaveModeKeepsCaptionButOpens() {
    QVERIFY(QDir().mkdir("Prbls"));
    QVERIFY(WriteFileBytes("Prbls/lesson.txt", "old"));
    OpenWindow(ProblemListMode::Save, Language::Catalan);

    // Switching an open window changes what OK and a double click do but not the caption, so title
    // and behaviour disagree from here on. The test pins that down.
    window_->ShowInMode(ProblemListMode::Open);

    QCOMPARE(window_->windowTitle(), QString("Guardar problema"));
    QCOMPARE(List()->count(), 1);
    ClickItem("lesson.txt", true);
    QVERIFY(WindowGone());
    // The unchanged content shows that the double click opened the file; in save mode a problem
    // would have been appended.
    QCOMPARE(ReadFileBytes("Prbls/lesson.txt"), QByteArray("old"));
    QVERIFY(messages_.shown.isEmpty());
    QCOMPARE(desktop_.calls.size(), 1);
    QCOMPARE(desktop_.calls[0].target, QString("Prbls/lesson.txt"));
}

void ProblemListWindowTest::failedWriteShowsMessageAndKeepsWindowOpen_data() {
    QTest::addColumn<bool>("problemsFolderIsAFile");
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("failure");
    QTest::newRow("a file named Prbls, Spanish")
        << true << Language::Spanish << "No se ha podido guardar el problema en este fichero:";
    QTest::newRow("a folder where the file should be, English")
        << false << Language::English << "The problem could not be saved in this file:";
}

void ProblemListWindowTest::failedWriteShowsMessageAndKeepsWindowOpen() {
    QFETCH(bool, problemsFolderIsAFile);
    QFETCH(Language, language);
    QFETCH(QString, failure);
    // Two different obstacles: a file where the folder Prbls should be, so the path cannot exist
    // at all, or a folder standing at the file's own name.
    if (problemsFolderIsAFile) {
        QVERIFY(WriteFileBytes("Prbls", "not a folder"));
    } else {
        QVERIFY(QDir().mkpath("Prbls/lesson.txt"));
    }
    OpenWindow(ProblemListMode::Save, language);
    QCOMPARE(List()->count(), 0);  // neither a file named Prbls nor a folder is listed

    QTest::keyClicks(NameBox(), "lesson");
    QTest::keyClick(NameBox(), Qt::Key_Return);

    QVERIFY(!WindowGone());
    QVERIFY(window_->isVisible());
    QCOMPARE(messages_.shown.size(), 1);
    const QString expected = failure + "\nPrbls/lesson.txt";
    // Just the beginning is compared, as the reason that follows differs between the two
    // obstacles.
    QVERIFY2(messages_.shown[0].text.startsWith(expected), qPrintable(messages_.shown[0].text));
    QCOMPARE(messages_.shown[0].title, window_->windowTitle());
    QVERIFY(desktop_.calls.isEmpty());
    if (problemsFolderIsAFile) {
        QCOMPARE(ReadFileBytes("Prbls"), QByteArray("not a folder"));
    } else {
        QVERIFY(QFileInfo("Prbls/lesson.txt").isDir());
    }
}

void ProblemListWindowTest::saveOntoEachKindOfDestination_data() {
    QTest::addColumn<int>("row");
    // The column holds an index into the table because a row contains functions and is not a type
    // registered for test data.
    for (int row = 0; row < int(std::size(kDestinationRows)); ++row) {
        QTest::newRow(kDestinationRows[row].name) << row;
    }
}

// Whatever stands at the name, the save is over at once: a regular file (through a link,
// under other names, private, of another owner) gets the problem, anything else is refused
// with the reason and left as it is. The save runs in a child with a time limit, so a save
// that waits for a FIFO's reader fails instead of holding up the tests.
void ProblemListWindowTest::saveOntoEachKindOfDestination() {
    QFETCH(int, row);
    const DestinationRow& destination = kDestinationRows[row];
    Destination d;
    d.folder = folder_->Path();
    QVERIFY(QDir().mkdir("Prbls"));
    // Built before the window opens. A non-empty text, whether a missing privilege or a failed
    // system call, skips the row instead of failing it.
    if (const QString skip = destination.make(d); !skip.isEmpty()) {
        QSKIP(qPrintable(skip));
    }
    OpenWindow(ProblemListMode::Save, Language::English);
    QTest::keyClicks(NameBox(), "lesson");

    // The key press happens in the child, so the messages, editor starts and closing that it
    // causes are known here just through the returned text. Changes on disk are visible to both
    // processes, which lets the checks below run in this one.
    const std::string outcome = kavo::testing::RunInLimitedChild(
        {.seconds = 30, .asNobody = destination.asNobody}, [this] { return PressOk(); });
    destination.check(d);
    if (d.fifoReader >= 0) {
        ::close(d.fifoReader);
    }
    ::chmod("Prbls", 0755);
    // A failed check returned from its own function only, so the test has to ask. The reader is
    // closed and the folder made writable before this point, so that an early return still leaves
    // a folder that can be cleaned up.
    if (QTest::currentTestFailed()) {
        return;
    }
    // Both outcomes use the format of PressOk: a good save gives one message, one editor start and
    // a closed window; a refused one gives the reason, no editor start and an open window.
    const QString expected =
        destination.reason.isEmpty()
            ? QString("Prbls/lesson.txt | Saved\neditor starts: 1, open: 0")
            : "The problem could not be saved in this file:\nPrbls/lesson.txt\n\n" +
                  destination.reason + " | Save problem\neditor starts: 0, open: 1";
    QCOMPARE(QString::fromStdString(outcome), expected);
}

void ProblemListWindowTest::saveThatRunsOutOfRoomKeepsTheFileAndARetrySavesOnce_data() {
    QTest::addColumn<bool>("onAFullVolume");
    QTest::addColumn<Language>("language");
    // Written as PressOk joins them, text, bar and title, so that the test can compare the outcome
    // in one step.
    QTest::addColumn<QString>("failed");  // the whole message and its title
    QTest::addColumn<QString>("savedTitle");
    QTest::newRow("Prbls on a tmpfs that fills up (root only)")
        << true << Language::English
        << "The problem could not be saved in this file:\nPrbls/lesson.txt\n\nno space left on "
           "the disk (No space left on device) | Save problem"
        << "Saved";
    QTest::newRow("Prbls on a tmpfs that fills up, Spanish (root only)")
        << true << Language::Spanish
        << "No se ha podido guardar el problema en este fichero:\nPrbls/lesson.txt\n\nno queda "
           "espacio en el disco (No space left on device) | Guardar problema"
        << "Guardado";
    QTest::newRow("a file-size limit in a forked child")
        << false << Language::English
        << "The problem could not be saved in this file:\nPrbls/lesson.txt\n\nthe file is too "
           "large (File too large) | Save problem"
        << "Saved";
}

void ProblemListWindowTest::saveThatRunsOutOfRoomKeepsTheFileAndARetrySavesOnce() {
    QFETCH(bool, onAFullVolume);
    QFETCH(Language, language);
    QFETCH(QString, failed);
    QFETCH(QString, savedTitle);
    QVERIFY(QDir().mkdir("Prbls"));
    if (onAFullVolume) {
        // Mounted before lesson.txt is written; a file written earlier would be hidden beneath the
        // mount.
        volume_ = std::make_unique<kavo::testing::SmallVolume>(
            QFile::encodeName(folder_->FilePath("Prbls")).toStdString(), 32 * 1024);
        if (!volume_->Mounted()) {
            QSKIP(volume_->SkipReason().c_str());
        }
    }
    QVERIFY(WriteFileBytes("Prbls/lesson.txt", kFirstBytes));
    const ino_t inode = Inode("Prbls/lesson.txt");
    record_ = kLong;
    OpenWindow(ProblemListMode::Save, language);
    QTest::keyClicks(NameBox(), "lesson");

    std::string outcome;
    if (onAFullVolume) {
        // Filled after the first problem is stored and the window is open, so the save is the step
        // that meets the full disk.
        QVERIFY(volume_->Fill());
        outcome = PressOk();
    } else {
        // The limit lets the file grow by 100 bytes, while the new record needs more than 10000,
        // so the save is cut off part of the way through.
        outcome = kavo::testing::RunWithFileSizeLimit(static_cast<rlim_t>(kFirstBytes.size()) + 100,
                                                      [this] { return PressOk(); });
    }

    QCOMPARE(QString::fromStdString(outcome), failed + "\neditor starts: 0, open: 1");
    QCOMPARE(ReadFileBytes("Prbls/lesson.txt"), kFirstBytes);
    // Content alone would not show a replaced file; the inode number proves that the original one
    // is still in place.
    QCOMPARE(Inode("Prbls/lesson.txt"), inode);

    // With room again the same OK saves: one separator and the whole problem.
    if (onAFullVolume) {
        volume_->RemoveFiller();
    }
    // In the full volume case the failure message was recorded in this process and would be
    // counted with the retry's. The name is not typed again, because a failed save has to leave it
    // in the box.
    messages_ = {};
    QTest::keyClick(NameBox(), Qt::Key_Return);

    QVERIFY(WindowGone());
    QCOMPARE(ReadFileBytes("Prbls/lesson.txt"), kFirstBytes + kSeparatorBytes + kLongBytes);
    QCOMPARE(Inode("Prbls/lesson.txt"), inode);
    QCOMPARE(messages_.shown.size(), 1);
    QCOMPARE(messages_.shown[0].title, savedTitle);
}

void ProblemListWindowTest::editorThatCannotStartAfterASaveSaysItIsSavedAndOkOnlyRetriesIt_data() {
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("savedTitle");
    QTest::addColumn<QString>("editorFailure");
    QTest::newRow("English")
        << Language::English << "Saved"
        << "The problem has been saved, but the text editor could not be started for this file:";
    QTest::newRow("Catalan") << Language::Catalan << "Guardat"
                             << "El problema s'ha desat, però no s'ha pogut obrir l'editor de "
                                "text per a aquest fitxer:";
    QTest::newRow("Spanish") << Language::Spanish << "Guardado"
                             << "El problema se ha guardado, pero no se ha podido abrir el editor "
                                "de texto para este fichero:";
}

void ProblemListWindowTest::editorThatCannotStartAfterASaveSaysItIsSavedAndOkOnlyRetriesIt() {
    QFETCH(Language, language);
    QFETCH(QString, savedTitle);
    QFETCH(QString, editorFailure);
    // Makes the recording desktop report that the editor could not be started, while the attempt
    // itself is still recorded.
    desktop_.succeed = false;
    OpenWindow(ProblemListMode::Save, language);
    QTest::keyClicks(NameBox(), "lesson");
    QTest::keyClick(NameBox(), Qt::Key_Return);

    QVERIFY(!WindowGone());
    QCOMPARE(ReadFileBytes("Prbls/lesson.txt"), kFirstBytes);
    const QString editorFailed = editorFailure + "\nPrbls/lesson.txt";
    // One press gives two messages in a fixed order: first that the file is saved, then that the
    // editor failed.
    QCOMPARE(messages_.shown.size(), 2);
    QCOMPARE(messages_.shown[0].text, QString("Prbls/lesson.txt"));
    QCOMPARE(messages_.shown[0].title, savedTitle);
    QCOMPARE(messages_.shown[1].text, editorFailed);
    QCOMPARE(messages_.shown[1].title, window_->windowTitle());
    QCOMPARE(NameBox()->text(), QString("lesson"));

    // OK again: the editor is tried once more, the problem is not appended a second time.
    QTest::mouseClick(Button("OkF"), Qt::LeftButton);
    QVERIFY(!WindowGone());
    // The window has to remember that this problem is already on disk. Without that memory, each
    // further OK would append the same problem again.
    QCOMPARE(ReadFileBytes("Prbls/lesson.txt"), kFirstBytes);
    QCOMPARE(desktop_.calls.size(), 2);
    QCOMPARE(desktop_.calls[1].kind, QString("edit"));
    QCOMPARE(desktop_.calls[1].target, QString("Prbls/lesson.txt"));
    QCOMPARE(messages_.shown.size(), 3);
    QCOMPARE(messages_.shown[2].text, editorFailed);

    // Once the editor starts, the window closes, still without writing.
    desktop_.succeed = true;
    QTest::keyClick(NameBox(), Qt::Key_Return);
    QVERIFY(WindowGone());
    QCOMPARE(ReadFileBytes("Prbls/lesson.txt"), kFirstBytes);
    // Three presses give three editor attempts but no fourth message: two from the first press,
    // one from the second, none from the last.
    QCOMPARE(desktop_.calls.size(), 3);
    QCOMPARE(messages_.shown.size(), 3);
}

void ProblemListWindowTest::aNewSaveRequestSavesTheNewRecordAgain() {
    // The editor failure keeps the window open after the save, which puts it in the state where a
    // plain OK would no longer write.
    desktop_.succeed = false;
    OpenWindow(ProblemListMode::Save);
    QTest::keyClicks(NameBox(), "lesson");
    QTest::keyClick(NameBox(), Qt::Key_Return);
    QCOMPARE(ReadFileBytes("Prbls/lesson.txt"), kFirstBytes);

    // "Guardar problema" in the main window: a fresh record, the open window in save mode.
    record_ = kSecond;
    // Asking for save mode again on the same window clears that state, so the next OK fetches the
    // record anew and appends it.
    window_->ShowInMode(ProblemListMode::Save);
    QTest::keyClick(NameBox(), Qt::Key_Return);

    QCOMPARE(ReadFileBytes("Prbls/lesson.txt"), kFirstBytes + kSeparatorBytes + kSecondBytes);
    // Each of the two presses gives a saved message and an editor failure, so index 2 is the
    // second save's message.
    QCOMPARE(messages_.shown.size(), 4);
    QCOMPARE(messages_.shown[2].title, QString("Guardado"));
}

void ProblemListWindowTest::escClosesAndDoesNothingElse_data() {
    QTest::addColumn<bool>("withTheKey");
    QTest::newRow("the Esc button") << false;
    QTest::newRow("the Escape key in the name box") << true;
}

void ProblemListWindowTest::escClosesAndDoesNothingElse() {
    QFETCH(bool, withTheKey);
    OpenWindow(ProblemListMode::Save);
    // The spy has to be connected before the window closes, and it is read before WindowGone
    // deletes the window.
    QSignalSpy closed(window_.data(), &FPrbls::Closed);
    QTest::keyClicks(NameBox(), "lesson");
    if (withTheKey) {
        QTest::keyClick(NameBox(), Qt::Key_Escape);
    } else {
        QTest::mouseClick(Button("BtEsc"), Qt::LeftButton);
    }

    QCOMPARE(closed.count(), 1);
    QVERIFY(WindowGone());
    QVERIFY(desktop_.calls.isEmpty());
    QVERIFY(messages_.shown.isEmpty());
    // A name was typed in save mode, so an Esc treated as OK would have left lesson.txt here.
    QVERIFY(QDir("Prbls").entryList(QDir::Files | QDir::Hidden).isEmpty());
}

void ProblemListWindowTest::layoutAndColours() {
    FPrbls* const window = OpenWindow(ProblemListMode::Save);
    QCOMPARE(window->objectName(), QString("FPrbls"));
    QCOMPARE(window->size(), QSize(169, 168));
    // Equal limits mean that the user cannot resize the window, so the fixed positions below hold.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QCOMPARE(window->palette().color(QPalette::Window), QColor("#C0C0C0"));
    // The list and the name box leave 8 pixels on both sides: 8 + 153 + 8 = 169, the window's
    // width.
    QCOMPARE(List()->geometry(), QRect(8, 8, 153, 106));
    QCOMPARE(List()->palette().color(QPalette::Base), QColor("#FFFFE0"));
    QCOMPARE(NameBox()->geometry(), QRect(8, 120, 153, 20));
    QCOMPARE(Button("BtEsc")->geometry(), QRect(48, 144, 33, 20));
    QCOMPARE(Button("BtEsc")->text(), QString("Esc"));
    QCOMPARE(Button("OkF")->geometry(), QRect(88, 144, 33, 20));
    QCOMPARE(Button("OkF")->text(), QString("OK"));

    const QRect screen = window->screen()->geometry();
    // Integer division rounds down: a screen of 1920 by 1080 gives (875, 456).
    QCOMPARE(window->pos(), QPoint((screen.width() - 169) / 2, (screen.height() - 168) / 2));
}

// Creates the application object that widgets need and runs the test slots. The moc include after
// it is required because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(ProblemListWindowTest)
#include "ProblemListWindowTest.moc"
