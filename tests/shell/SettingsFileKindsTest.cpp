// kavo.conf as whatever may stand in its place: read at start-up by the real kavo, and
// written when the user chooses a language in the real main window. A choice that cannot be
// kept is said once a run, in the language chosen; a FIFO or a device never holds up the
// window and is never replaced.
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "FileKinds.h"
#include "MainWindowControls.h"
#include "Recording.h"
#include "TestFolders.h"
#include "kavo/shell/FKVO.h"
#include "kavo/shell/InterfaceLanguageSetting.h"
#include "kavo/shell/Program.h"

using namespace kavo::testing;
using kavo::languages::Language;

namespace {

// Checks the settings file from two sides: the built program run as a separate process, judged by
// its exit code and error output, and a Program built inside the test, judged by its message boxes
// and the file left behind. For each data row init makes a fresh folder and points XDG_CONFIG_HOME
// at it, so this must come before any Program is built. The language test takes a StatOf snapshot
// before start-up and another after two calls of Choose, then compares them.
const QByteArray kOldSettings = "[General]\nkept=1\n\n[Interface]\nLanguage=es\n";
// Differs from the old settings only in the language, so a match also shows that the unrelated
// kept=1 survived the write.
const QByteArray kCatalanSettings = "[General]\nkept=1\n\n[Interface]\nLanguage=ca\n";

// On failure the mode is 0, which is no file type, so S_ISREG and S_ISLNK are both false for a
// missing file. With follow set to false a symbolic link is described itself instead of its
// target.
struct stat StatOf(const QString& path, bool follow = true) {
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    if ((follow ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st)) != 0) {
        st.st_mode = 0;
    }
    return st;
}

// Finds the action by the number of the language, so the numbering of the Language enum and of the
// OpIdm actions must agree.
void Choose(kavo::shell::FKVO& w, Language language) {
    Control<QAction>(w, Indexed("OpIdm", static_cast<int>(language)))->trigger();
}

}  // namespace

class SettingsFileKindsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init() {
        temp_ = std::make_unique<TemporaryCurrentFolder>();
        QVERIFY(temp_->Entered());
        QVERIFY(QDir().mkpath("config/Kavo"));
        // Both tests rely on this folder; it also keeps the run away from the real settings of the
        // user who starts the tests.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(temp_->FilePath("config")));
        boxes_ = std::make_unique<RecordingMessageBoxes>();
        desktop_ = std::make_unique<RecordingDesktop>();
    }
    // The "locked" row leaves the settings folder at 0555, where an ordinary user can delete
    // nothing, so write permission has to return before temp_ is released.
    void cleanup() {
        ::chmod(QFile::encodeName(temp_->FilePath("config/Kavo")).constData(), 0755);
        temp_.reset();
    }

    // The window shows at once in Spanish and says the settings could not be read.
    void unreadableSettingsAtStartUp_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("FIFO") << "fifo"
                              << "no es un fichero normal";
        QTest::newRow("symbolic link to /dev/zero") << "zero"
                                                    << "no es un fichero normal";
        QTest::newRow("2 MB file") << "large"
                                   << "el fichero es demasiado grande";
    }
    void unreadableSettingsAtStartUp() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString settings = temp_->FilePath("config/Kavo/kavo.conf");
        const QByteArray name = QFile::encodeName(settings);
        if (kind == "fifo") {
            QCOMPARE(::mkfifo(name.constData(), 0644), 0);
        } else if (kind == "zero") {
            // /dev/zero never reports an end of file, so reading it to the end would never finish.
            QCOMPARE(::symlink("/dev/zero", name.constData()), 0);
        } else {
            // 2 << 20 is 2097152 bytes of filler after a well-formed choice of English. The
            // messages are still expected in Spanish, so the start of an oversized file must not
            // be used either.
            QVERIFY(
                WriteFileBytes(settings, "[Interface]\nLanguage=en\n" + QByteArray(2 << 20, ';')));
        }
        QProcessEnvironment environment;
        environment.insert("XDG_CONFIG_HOME", temp_->FilePath("config"));
        const KavoRun run =
            RunKavoToFirstPaint(QStringLiteral(KAVO_EXE), temp_->Path(), environment);
        // Checked first, so that a hang is reported as one and not as missing text.
        QVERIFY2(run.finished, "kavo did not reach its first paint within the limit");
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        const QString message =
            "Kavo: No se ha podido leer la configuración \"" + settings + "\": " + reason;
        QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
        QVERIFY2(run.errors.contains(". La interfaz empieza en español.\n"),
                 qPrintable(run.errors));
        // Counts the prefix over the whole error output, so a second message from the same run
        // fails the row.
        QCOMPARE(run.errors.count(QStringLiteral("Kavo: ")), 1);
    }

    // Info > Idioma over every kind of settings file: kept where it can be, the file staying
    // what it was; otherwise one message, in the language chosen, that the choice holds for
    // this run only, and the node or file left as it was.
    void choiceOntoEveryKindOfSettingsFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("rootOnly");
        // Permission bits do not hold root back, so rows that depend on them make the choice as
        // another user when the tests run as root.
        QTest::addColumn<bool>("asOrdinaryUser");
        QTest::addColumn<QString>("refusal");  // empty: kept
        QTest::newRow("no file yet") << "none" << false << false << QString();
        QTest::newRow("character device") << "char" << true << false << "it is not a regular file";
        QTest::newRow("block device") << "block" << true << false << "it is not a regular file";
        QTest::newRow("FIFO") << "fifo" << false << false << "it is not a regular file";
        QTest::newRow("symbolic link, followed") << "link" << false << false << QString();
        QTest::newRow("hard-linked file") << "hard" << false << false << QString();
        QTest::newRow("0600 file") << "private" << false << false << QString();
        QTest::newRow("file of another owner") << "other" << true << false << QString();
        // No new file can be created beside kavo.conf here, but the file itself stays writable, so
        // the choice is still expected to be kept.
        QTest::newRow("folder that cannot be written") << "locked" << false << true << QString();
        // The reverse case: the folder would allow a replacement by renaming, yet the file's own
        // 0444 mode must be respected.
        QTest::newRow("read-only file") << "readonly" << false << true << "permission denied";
    }
    void choiceOntoEveryKindOfSettingsFile() {
        QFETCH(QString, kind);
        QFETCH(bool, rootOnly);
        QFETCH(bool, asOrdinaryUser);
        QFETCH(QString, refusal);
        if (rootOnly && !RunAsRoot()) {
            QSKIP("device nodes and other owners need root");
        }
        const QString folder = temp_->FilePath("config/Kavo");
        const QString settings = folder + "/kavo.conf";
        const QByteArray name = QFile::encodeName(settings);
        // Without root this is the current user, and the chown calls below then change nothing.
        const uid_t user = asOrdinaryUser && RunAsRoot() ? kOtherUser : ::geteuid();
        if (kind == "char") {
            QVERIFY(MakeCharacterDevice(name.toStdString()));
        } else if (kind == "block") {
            QVERIFY(MakeBlockDevice(name.toStdString()));
        } else if (kind == "fifo") {
            QCOMPARE(::mkfifo(name.constData(), 0644), 0);
        } else if (kind == "link") {
            QVERIFY(WriteFileBytes(temp_->FilePath("real.conf"), kOldSettings));
            QCOMPARE(::symlink(QFile::encodeName(temp_->FilePath("real.conf")).constData(),
                               name.constData()),
                     0);
        } else if (kind != "none") {
            QVERIFY(WriteFileBytes(settings, kOldSettings));
            if (kind == "hard") {
                // Gives the same inode a second name; replacing kavo.conf by a new file would
                // leave "other" with the old text.
                QCOMPARE(::link(name.constData(), QFile::encodeName(folder + "/other").constData()),
                         0);
            } else if (kind == "private") {
                QCOMPARE(::chmod(name.constData(), 0600), 0);
            } else if (kind == "other") {
                QCOMPARE(::chmod(name.constData(), 0640), 0);
                // Owner and group now differ from root's, so a file created anew by root would
                // show up in the comparisons at the end.
                QCOMPARE(::chown(name.constData(), kOtherUser, kOtherUser), 0);
            } else {
                const QByteArray locked = QFile::encodeName(folder);
                // "readonly" gets a 0444 file in a 0755 folder, "locked" a 0644 file in a 0555
                // folder.
                QCOMPARE(::chmod(name.constData(), kind == "readonly" ? 0444 : 0644), 0);
                QCOMPARE(::chown(name.constData(), user, user), 0);
                QCOMPARE(::chown(locked.constData(), user, user), 0);
                QCOMPARE(::chmod(locked.constData(), kind == "readonly" ? 0755 : 0555), 0);
                // The other user needs search permission on every folder above the file to reach
                // it at all.
                for (const QString& up : {temp_->Path(), temp_->FilePath("config")}) {
                    QCOMPARE(::chmod(QFile::encodeName(up).constData(), 0755), 0);
                }
            }
        }
        // Taken before the program exists, so a change made during start-up counts as well as one
        // made by the choices.
        const struct stat before = StatOf(settings);

        // Declared before the program and so destroyed after it, which keeps start-up, both
        // choices and the closing of the window within its span.
        const HangGuard guard("the language choice over " + settings.toStdString());
        kavo::shell::ProgramOptions options;
        kavo::shell::UseUserSettings(options);
        kavo::shell::Program program(*boxes_, *desktop_, std::move(options));
        program.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&program.Window()));
        // A node in the file's place is already said at start-up, as it cannot be read.
        const bool node = kind == "char" || kind == "block" || kind == "fifo";
        QCOMPARE(boxes_->shown.size(), node ? 1 : 0);
        if (node) {
            QVERIFY2(boxes_->shown[0].text.startsWith("No se ha podido leer la configuración"),
                     qPrintable(boxes_->shown[0].text));
            // Drops the start-up message, so that the count of 1 further down covers the choices
            // alone.
            boxes_->shown.clear();
        }
        {
            const OtherUsersView view(asOrdinaryUser);
            // Two choices in a row: where the file can be kept it goes from es to en to ca, so the
            // second write lands on the result of the first; where it cannot, two failures must
            // give a single message.
            Choose(program.Window(), Language::English);
            Choose(program.Window(), Language::Catalan);
        }
        const struct stat after = StatOf(settings);
        // Holds for refused rows too: the window changes language even when the file does not.
        QCOMPARE(program.Window().InterfaceLanguage(), Language::Catalan);

        if (!refusal.isEmpty()) {
            // Once, in the language of the first choice.
            QCOMPARE(boxes_->shown.size(), 1);
            const QString text = boxes_->shown[0].text;
            QVERIFY2(text.startsWith("The language chosen holds for this run only: it could not "
                                     "be kept in \"" +
                                     settings + "\": " + refusal),
                     qPrintable(text));
            QCOMPARE(boxes_->shown[0].title, QStringLiteral("Kavo"));
            QCOMPARE(after.st_mode, before.st_mode);
            // The same inode and device number show that the node was not removed and made again
            // under its old name.
            QCOMPARE(after.st_ino, before.st_ino);
            QCOMPARE(after.st_rdev, before.st_rdev);
            // Only a regular file is read back; opening a FIFO with no writer would block the
            // test.
            if (S_ISREG(before.st_mode)) {
                QCOMPARE(ReadFileBytes(settings), kOldSettings);
            }
            return;
        }

        // value(0) yields a default entry when the list is empty, as it is on success, where [0]
        // would be out of range.
        QVERIFY2(boxes_->shown.isEmpty(), qPrintable(boxes_->shown.value(0).text));
        if (kind == "none") {
            QCOMPARE(ReadFileBytes(settings), QByteArray("[Interface]\nLanguage=ca\n"));
            return;
        }
        QCOMPARE(ReadFileBytes(settings), kCatalanSettings);
        // StatOf followed the link in both snapshots, so for "link" these compare the target and
        // not the link.
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
        if (kind == "link") {
            // Looks at the link itself: a write that replaced it by a regular file would pass the
            // content check above but fail here.
            QVERIFY(S_ISLNK(StatOf(settings, false).st_mode));
            QCOMPARE(ReadFileBytes(temp_->FilePath("real.conf")), kCatalanSettings);
        } else if (kind == "hard") {
            QCOMPARE(after.st_ino, before.st_ino);
            QCOMPARE(ReadFileBytes(folder + "/other"), kCatalanSettings);
        } else if (kind == "locked") {
            QCOMPARE(after.st_ino, before.st_ino);  // written in place
        }
    }

  private:
    std::unique_ptr<TemporaryCurrentFolder> temp_;
    // The program holds on to this recorder while it runs, so it is replaced only in the next
    // init, after the test's local Program is gone.
    std::unique_ptr<RecordingMessageBoxes> boxes_;
    std::unique_ptr<RecordingDesktop> desktop_;
};

QTEST_MAIN(SettingsFileKindsTest)
#include "SettingsFileKindsTest.moc"
