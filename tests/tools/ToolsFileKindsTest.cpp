// Tools.rel as whatever a user or someone else may put in its place: read at start-up by the
// real kavo and by the real main window, written by the tools editor's "Ok", and the tools
// editor's refusal of characters the file cannot hold.
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <string>

#include "FileKinds.h"
#include "MainWindowControls.h"
#include "Recording.h"
#include "TestFolders.h"
#include "kavo/shell/FKVO.h"
#include "kavo/shell/Program.h"
#include "kavo/tools/FTools.h"

using namespace kavo::testing;
using kavo::languages::Language;
using kavo::tools::FTools;
using kavo::tools::ToolsTable;

namespace {

// A tool takes four lines, title, file, work directory and parameters, and one empty line closes
// the list. One tool is therefore 5 lines and two tools are 2 * 4 + 1 = 9.
const QByteArray kOldTools = "Old\r\nold\r\n\r\n\r\n\r\n";
// Expected when there was no file before: the new tool alone.
const QByteArray kNewTools = "Editor\r\ngedit\r\n\r\n\r\n\r\n";
// The editor opens with the old tool and adds the new one.
const QByteArray kOldAndNewTools = "Old\r\nold\r\n\r\n\r\nEditor\r\ngedit\r\n\r\n\r\n\r\n";

// Follows symbolic links unless told otherwise. On failure, such as a missing file, the mode is 0,
// which matches no file type, so callers can test S_ISREG without a separate error check. The word
// struct is needed because stat is also the name of a function.
struct stat StatOf(const QString& path, bool follow = true) {
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    if ((follow ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st)) != 0) {
        st.st_mode = 0;
    }
    return st;
}

enum class Destination {
    None,
    CharacterDevice,
    BlockDevice,
    Fifo,
    SymbolicLink,
    HardLink,
    PrivateFile,
    OtherOwnersFile,
    FolderNotWritable,
    ReadOnlyFile,
};

}  // namespace

// Lets the enum travel through a test data column and QFETCH. The macro must stand at global
// scope, so the unnamed namespace is closed before it.
Q_DECLARE_METATYPE(Destination)

class ToolsFileKindsTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs before each data row, so every row starts with an empty folder and no recorded
    // messages. The folder becomes the current one, and the tests rely on that where they use
    // relative names such as "real", "locked" or "Tools.rel".
    void init() {
        temp_ = std::make_unique<TemporaryCurrentFolder>();
        QVERIFY(temp_->Entered());
        boxes_ = std::make_unique<RecordingMessageBoxes>();
        desktop_ = std::make_unique<RecordingDesktop>();
    }
    // Runs after failed rows as well. The result of chmod is not checked, because most rows never
    // make a "locked" folder.
    void cleanup() {
        // A folder the test locked must be open again for the clean-up.
        ::chmod(QFile::encodeName(temp_->FilePath("locked")).constData(), 0755);
        temp_.reset();
    }

    // The window shows, the tools menu is empty and a message says why; never a hang, never
    // a read without end.
    void unreadableToolsFileAtStartUp_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        // Opening a FIFO for reading normally blocks until someone opens it for writing, and here
        // nobody does.
        QTest::newRow("FIFO") << "fifo"
                              << "no es un fichero normal";
        // /dev/zero never reaches an end, so reading until end of file would not stop.
        QTest::newRow("symbolic link to /dev/zero") << "zero"
                                                    << "no es un fichero normal";
        // The padding is 2 << 20 = 2097152 spaces behind one well-formed tool.
        QTest::newRow("2 MB file") << "large"
                                   << "el fichero es demasiado grande";
    }
    // Starts the program twice over the same file: first as a separate process, where a hang ends
    // as a failed check, then inside the test, where the window, the table and the message box can
    // be inspected.
    void unreadableToolsFileAtStartUp() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QByteArray tools = QFile::encodeName(temp_->FilePath("Tools.rel"));
        if (kind == "fifo") {
            QCOMPARE(::mkfifo(tools.constData(), 0644), 0);
        } else if (kind == "zero") {
            QCOMPARE(::symlink("/dev/zero", tools.constData()), 0);
        } else {
            // A good tool first: before the limit it would have been shown.
            QVERIFY(WriteFileBytes(temp_->FilePath("Tools.rel"),
                                   "Big\r\nbig\r\n\r\n\r\n" + QByteArray(2 << 20, ' ')));
        }

        const KavoRun run = RunKavoToFirstPaint(QStringLiteral(KAVO_EXE), temp_->Path());
        QVERIFY2(run.finished, "kavo did not reach its first paint within the limit");
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        const QString message =
            "Kavo: No se ha podido leer la lista de utilidades \"Tools.rel\": " + reason;
        QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
        // The prefix may appear once only, so a second complaint about the same file fails the
        // test.
        QCOMPARE(run.errors.count(QStringLiteral("Kavo: ")), 1);

        // The same start in this process, now known not to hang: no tool in the menu.
        kavo::shell::Program program(*boxes_, *desktop_);
        program.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&program.Window()));
        // All twelve tool entries of the menu must be hidden.
        for (int i = 1; i <= 12; ++i) {
            QVERIFY2(!ITool(program.Window(), i)->isVisible(), qPrintable(QString::number(i)));
        }
        // Holds for the large file too, although it begins with a good tool: a refused file is
        // refused whole and not read up to the limit.
        QCOMPARE(program.ToolsTable().Count(), 0u);
        QCOMPARE(boxes_->shown.size(), 1);
        QVERIFY(boxes_->shown[0].text.contains(reason));
        QCOMPARE(boxes_->shown[0].title, QStringLiteral("Kavo"));
    }

    // "Ok" in the tools editor over every kind of destination: devices and FIFOs refused at
    // once with a message and left as they are; links followed, hard links, modes and owners
    // kept; a file we may write in a folder we may not is written in place.
    void saveOntoEveryKindOfDestination_data() {
        QTest::addColumn<Destination>("destination");
        // Making device nodes and giving files to another owner need root, so these rows are
        // skipped for other users.
        QTest::addColumn<bool>("rootOnly");
        QTest::addColumn<bool>("asOrdinaryUser");  // when root: with another user's rights
        QTest::addColumn<QString>("refusal");      // empty: saved
        QTest::newRow("no file yet") << Destination::None << false << false << QString();
        QTest::newRow("character device")
            << Destination::CharacterDevice << true << false << "no es un fichero normal";
        QTest::newRow("block device")
            << Destination::BlockDevice << true << false << "no es un fichero normal";
        QTest::newRow("FIFO") << Destination::Fifo << false << false << "no es un fichero normal";
        QTest::newRow("symbolic link, followed")
            << Destination::SymbolicLink << false << false << QString();
        QTest::newRow("hard-linked file") << Destination::HardLink << false << false << QString();
        QTest::newRow("0600 file") << Destination::PrivateFile << false << false << QString();
        QTest::newRow("file of another owner")
            << Destination::OtherOwnersFile << true << false << QString();
        // Root is not held back by permission bits, so this row and the read-only one would prove
        // nothing with root's rights; hence the last flag.
        QTest::newRow("folder that cannot be written")
            << Destination::FolderNotWritable << false << true << QString();
        // The folder itself is writable here, so replacing the file by a new one would succeed.
        // The save must still respect the file's own mode and refuse.
        QTest::newRow("read-only file")
            << Destination::ReadOnlyFile << false << true << "permiso denegado";
    }
    void saveOntoEveryKindOfDestination() {
        QFETCH(Destination, destination);
        QFETCH(bool, rootOnly);
        QFETCH(bool, asOrdinaryUser);
        QFETCH(QString, refusal);
        if (rootOnly && !RunAsRoot()) {
            QSKIP("device nodes and other owners need root");
        }
        // Not const: the two rows with a locked folder point it at a file inside that folder.
        QString file = temp_->FilePath("Tools.rel");
        const QByteArray name = QFile::encodeName(file);
        // As root the locked files are given to the other user. Otherwise these are the test's own
        // ids, and the chown calls below change nothing.
        const uid_t user = asOrdinaryUser && RunAsRoot() ? kOtherUser : ::geteuid();
        const gid_t group = asOrdinaryUser && RunAsRoot() ? kOtherUser : ::getegid();
        switch (destination) {
            case Destination::None:
                break;
            case Destination::CharacterDevice:
                QVERIFY(MakeCharacterDevice(name.toStdString()));
                break;
            case Destination::BlockDevice:
                QVERIFY(MakeBlockDevice(name.toStdString()));
                break;
            case Destination::Fifo:
                QCOMPARE(::mkfifo(name.constData(), 0644), 0);
                break;
            case Destination::SymbolicLink:
                QVERIFY(QDir().mkdir("real"));
                QVERIFY(WriteFileBytes(temp_->FilePath("real/tools.txt"), kOldTools));
                // A relative link target is resolved from the folder of the link, so this points
                // at the file just written in "real".
                QCOMPARE(::symlink("real/tools.txt", name.constData()), 0);
                break;
            case Destination::HardLink:
                QVERIFY(WriteFileBytes(file, kOldTools));
                QCOMPARE(::link(name.constData(), "other name"), 0);
                break;
            case Destination::PrivateFile:
                QVERIFY(WriteFileBytes(file, kOldTools));
                // A mode unlike the usual one for new files, so a save that creates a fresh file
                // without copying the mode would show.
                QCOMPARE(::chmod(name.constData(), 0600), 0);
                break;
            case Destination::OtherOwnersFile:
                QVERIFY(WriteFileBytes(file, kOldTools));
                QCOMPARE(::chmod(name.constData(), 0640), 0);
                QCOMPARE(::chown(name.constData(), kOtherUser, kOtherUser), 0);
                break;
            // One set-up for two opposite cases: a 0444 file in a 0755 folder, or a 0644 file in a
            // 0555 folder.
            case Destination::FolderNotWritable:
            case Destination::ReadOnlyFile: {
                QVERIFY(QDir().mkdir("locked"));
                file = temp_->FilePath("locked/Tools.rel");
                const QByteArray locked = QFile::encodeName(temp_->FilePath("locked"));
                const QByteArray inside = QFile::encodeName(file);
                // The file must be written before the modes below are set, since they forbid
                // writing it or creating it in the folder.
                QVERIFY(WriteFileBytes(file, kOldTools));
                const bool readOnly = destination == Destination::ReadOnlyFile;
                QCOMPARE(::chmod(inside.constData(), readOnly ? 0444 : 0644), 0);
                QCOMPARE(::chown(inside.constData(), user, group), 0);
                QCOMPARE(::chown(locked.constData(), user, group), 0);
                QCOMPARE(::chmod(locked.constData(), readOnly ? 0755 : 0555), 0);
                // The other user must reach the folder.
                QCOMPARE(::chmod(QFile::encodeName(temp_->Path()).constData(), 0755), 0);
                break;
            }
        }
        // Taken once the destination is complete; everything "kept" is measured against this.
        // Without a file the mode is 0.
        const struct stat before = StatOf(file);

        ToolsTable table;
        Language language = Language::Spanish;
        // Becomes null if the editor is deleted, so the refusal branch can check that it still
        // exists before using it.
        QPointer<FTools> editor;
        // Declared outside the block below because its count is read after the block, but created
        // only once there is an editor to watch.
        std::unique_ptr<QSignalSpy> saved;
        {
            // The guard covers opening the file as well as saving it, and ends with the block.
            const HangGuard guard("the tools editor on " + file.toStdString());
            editor = new FTools(table, language, "esp", *boxes_, nullptr, {},
                                QFile::encodeName(file).toStdString());
            editor->show();
            QVERIFY(QTest::qWaitForWindowExposed(editor));
            saved = std::make_unique<QSignalSpy>(editor.data(), &FTools::ToolsSaved);
            editor->findChild<QLineEdit*>("Ed(0)")->setText("Editor");
            editor->findChild<QLineEdit*>("Ed(1)")->setText("gedit");
            // The expected bytes have an empty work directory line, so the field is cleared
            // whatever the editor put there.
            editor->findChild<QLineEdit*>("Ed(2)")->clear();
            // Two steps: "OkEd" takes the fields into the editor's list, and "BtOk" further down
            // writes the file.
            QTest::mouseClick(editor->findChild<QPushButton*>("OkEd"), Qt::LeftButton);
            // Declared this late so that the other user's rights apply to the save alone; the
            // set-up and the opening of the editor run with the test's own.
            const OtherUsersView view(asOrdinaryUser);
            QTest::mouseClick(editor->findChild<QPushButton*>("BtOk"), Qt::LeftButton);
        }
        const struct stat after = StatOf(file);

        // A refusal must leave three things as they were: no signal is sent, the editor stays open
        // with the changes, and the destination is the same node with the same mode and device
        // number.
        if (!refusal.isEmpty()) {
            QCOMPARE(boxes_->shown.size(), 1);
            QVERIFY2(boxes_->shown[0].text.startsWith(
                         "No se ha podido guardar la lista de utilidades:\n"),
                     qPrintable(boxes_->shown[0].text));
            QVERIFY2(boxes_->shown[0].text.contains(refusal), qPrintable(boxes_->shown[0].text));
            QCOMPARE(saved->count(), 0);
            QVERIFY(!editor.isNull() && editor->isVisible());
            QCOMPARE(after.st_mode, before.st_mode);
            QCOMPARE(after.st_ino, before.st_ino);
            QCOMPARE(after.st_rdev, before.st_rdev);
            // The contents are compared for regular files only; reading back a FIFO would block
            // and a device holds no tools list.
            if (S_ISREG(before.st_mode)) {
                QCOMPARE(ReadFileBytes(file), kOldTools);
            }
            // The editor has no parent and is still open, so the test deletes it.
            delete editor;
            return;
        }

        // value(0) gives an empty message when the list is empty, which is the passing case;
        // indexing needs an element to be there.
        QVERIFY2(boxes_->shown.isEmpty(), qPrintable(boxes_->shown.value(0).text));
        QCOMPARE(saved->count(), 1);
        // There is no earlier file whose mode and owner could be compared, so this case ends here.
        if (destination == Destination::None) {
            QCOMPARE(ReadFileBytes(file), kNewTools);
            QCOMPARE(table.Count(), 1u);
            return;
        }
        // The old tool must survive: the editor reads the existing file into its list first and
        // then writes both.
        QCOMPARE(ReadFileBytes(file), kOldAndNewTools);
        QCOMPARE(table.Count(), 2u);
        // For the file of another owner this means mode 0640 and the other user's ids, although
        // root did the writing.
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
        switch (destination) {
            case Destination::SymbolicLink:
                // lstat looks at the name itself: it must still be a link, with the new contents
                // in the file it points to.
                QVERIFY(S_ISLNK(StatOf(file, false).st_mode));
                QCOMPARE(ReadFileBytes(temp_->FilePath("real/tools.txt")), kOldAndNewTools);
                break;
            case Destination::HardLink:
                QCOMPARE(after.st_ino, before.st_ino);
                // Writing a new file over the name would leave "other name" with the old contents
                // and a link count of 1.
                QCOMPARE(after.st_nlink, nlink_t{2});
                QCOMPARE(ReadFileBytes(temp_->FilePath("other name")), kOldAndNewTools);
                break;
            case Destination::FolderNotWritable:
                QCOMPARE(after.st_ino, before.st_ino);  // written in place
                // Hidden files are listed too, so a temporary file left behind would be found.
                QCOMPARE(QDir(temp_->FilePath("locked")).entryList(QDir::Files | QDir::Hidden),
                         QStringList{"Tools.rel"});
                break;
            default:
                break;
        }
    }

    // A title, a file, a folder or parameters with a letter Windows-1252 has no byte for:
    // a "?" in its place would start another program or give it other words, so "Ok" writes
    // nothing and says which character it is; the editor keeps the changes.
    void characterTheFileCannotHold_data() {
        // Index of the edit field, Ed(0) to Ed(3): title, file, work directory, parameters.
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("character");
        QTest::addColumn<QString>("code");
        QTest::newRow("title") << 0 << QString::fromUtf8("Ωmega") << QString::fromUtf8("Ω")
                               << "U+03A9";
        QTest::newRow("file") << 1 << QString::fromUtf8("informe→final.txt")
                              << QString::fromUtf8("→") << "U+2192";
        // Two characters here have no byte in Windows-1252; the message is expected to name the
        // first.
        QTest::newRow("work directory")
            << 2 << QString::fromUtf8("/home/u/日本") << QString::fromUtf8("日") << "U+65E5";
        // In UTF-16 this character is the pair D83D DE42. The message must show the whole
        // character and its one code point, not half of the pair.
        QTest::newRow("parameters, beyond the first plane")
            << 3 << QString::fromUtf8("-x 🙂") << QString::fromUtf8("🙂") << "U+1F642";
    }
    void characterTheFileCannotHold() {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, character);
        QFETCH(QString, code);
        QVERIFY(WriteFileBytes("Tools.rel", kOldTools));
        ToolsTable table;
        Language language = Language::Spanish;
        // "engl" makes the messages English, which the expected text below depends on.
        QPointer<FTools> editor = new FTools(table, language, "engl", *boxes_);
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        QSignalSpy saved(editor.data(), &FTools::ToolsSaved);
        QStringList values{"Tool", "run.sh", "/opt", "-v"};
        // The other three values can all be stored, so the refusal can come only from the replaced
        // field.
        values[field] = text;
        for (int i = 0; i < 4; ++i) {
            editor->findChild<QLineEdit*>(QString("Ed(%1)").arg(i))->setText(values[i]);
        }
        QTest::mouseClick(editor->findChild<QPushButton*>("OkEd"), Qt::LeftButton);
        QTest::mouseClick(editor->findChild<QPushButton*>("BtOk"), Qt::LeftButton);

        QCOMPARE(boxes_->shown.size(), 1);
        // For the title row this gives: contains the character “Ω” (U+03A9).
        const QString expected = QString::fromUtf8("contains the character “") + character +
                                 QString::fromUtf8("” (") + code + ")";
        QVERIFY2(boxes_->shown[0].text.contains(expected), qPrintable(boxes_->shown[0].text));
        // The message also names the tool by its title, "Tool" in most rows and the title with the
        // bad character in the first.
        QVERIFY2(boxes_->shown[0].text.contains("\"" + values[0] + "\""),
                 qPrintable(boxes_->shown[0].text));
        QCOMPARE(boxes_->shown[0].title, editor->windowTitle());
        QCOMPARE(ReadFileBytes("Tools.rel"), kOldTools);
        QCOMPARE(saved.count(), 0);
        // The caller's table is still empty: it receives the list on a successful save, not when
        // the editor opens or an entry is added.
        QCOMPARE(table.Count(), 0u);
        QVERIFY(editor->isVisible());
        // The old tool and the rejected one are both still listed, so the user can correct the
        // entry and try again.
        QCOMPARE(editor->findChild<QListWidget*>("Lst")->count(), 2);
        delete editor;
    }

  private:
    // Held by pointer so that init can make new ones for each row.
    std::unique_ptr<TemporaryCurrentFolder> temp_;
    std::unique_ptr<RecordingMessageBoxes> boxes_;
    std::unique_ptr<RecordingDesktop> desktop_;
};

// The macro creates the application object the widgets need. The include after it brings in the
// moc code, which a class with Q_OBJECT defined in a .cpp file requires.
QTEST_MAIN(ToolsFileKindsTest)
#include "ToolsFileKindsTest.moc"
