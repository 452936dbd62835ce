// LinuxDesktop against real child processes: small shell scripts in a temporary folder that
// write down their arguments and working folder.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "kavo/platform/Companions.h"
#include "kavo/platform/LinuxDesktop.h"

using kavo::platform::FindCompanion;
using kavo::platform::LinuxDesktop;

namespace {

// Writes its working folder and then each argument on a line of its own into $1's file; the
// file appears complete at once (written aside, then renamed).
const QByteArray kRecorder =
    "#!/bin/sh\n"
    "out=\"$RECORD_FILE\"\n"
    "{ pwd; printf '%s\\n' \"$@\"; } > \"$out.part\"\n"
    "mv \"$out.part\" \"$out\"\n"
    "exit \"${RECORDER_EXIT:-0}\"\n";

// Upper bound for the polling in WaitForRecord(); a record that appears sooner ends the wait.
constexpr int kChildTimeoutMs = 10000;

}  // namespace

// Most tests follow one path: WriteScript() puts a fake program into the temporary folder,
// LinuxDesktop starts it, and WaitForRecord() reads back what it received. The folder is shared by
// all tests of the run, so scripts stay in it from one test to the next.
class DesktopTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void startProgramRunsTheChildDetachedWithItsArgumentsAndFolder();
    void startProgramOfAMissingProgramIsFalse();
    void editTextRunsTheEditorCommandWithThePathAsOneArgument();
    void editTextWithoutAnEditorHandsTheFileToTheOpener();
    void waitingOpenerReportsItsVerdict_data();
    void waitingOpenerReportsItsVerdict();
    void findCompanionLooksBesideTheProgramThenOnPath();

  private:
    QString WriteScript(const QString& name, const QByteArray& body);
    QStringList WaitForRecord();

    QTemporaryDir temp_;
    QString record_;
    QByteArray savedPath_;
};

// Runs before each test. The old record has to go, or WaitForRecord() would return the previous
// test's lines at once. With RECORDER_EXIT unset the recorder exits with 0.
void DesktopTest::init() {
    QVERIFY(temp_.isValid());
    record_ = temp_.filePath(QStringLiteral("record.txt"));
    QFile::remove(record_);
    qputenv("RECORD_FILE", QFile::encodeName(record_));
    qunsetenv("RECORDER_EXIT");
    qunsetenv("KAVO_EDITOR");
    savedPath_ = qgetenv("PATH");
}

// Puts PATH back even after a failed test, since several tests put their own folder in front or
// replace it.
void DesktopTest::cleanup() {
    qputenv("PATH", savedPath_);
    qunsetenv("KAVO_EDITOR");
}

// The name may include a subfolder, as in "opener-bin/xdg-open", but that folder must already
// exist. An empty path means that the script could not be written.
QString DesktopTest::WriteScript(const QString& name, const QByteArray& body) {
    const QString path = temp_.filePath(name);
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return {};
    }
    script.write(body);
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// The first line is the child's working folder and the rest are its arguments, one per line. The
// list is empty if no record came in time.
QStringList DesktopTest::WaitForRecord() {
    QFile file(record_);
    // On a timeout the macro does a plain return, which does not compile in a function that
    // returns a value; the lambda takes that return, and the open below then fails.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(file.exists(), kChildTimeoutMs); }();
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // The closing newline leaves an empty last piece: "/tmp/w\na b\n" splits into "/tmp/w", "a b"
    // and "". Only that one is dropped, so an empty last argument would still show.
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

void DesktopTest::startProgramRunsTheChildDetachedWithItsArgumentsAndFolder() {
    const QString program = WriteScript(QStringLiteral("child.sh"), kRecorder);
    // The space in the folder and the space, "$" and ";" in the arguments would be changed or
    // split by a shell, so getting them back unchanged shows that none stands in between.
    const QString workDir = temp_.filePath(QStringLiteral("work dir"));
    QVERIFY(QDir().mkpath(workDir));
    const QString before = QDir::currentPath();

    LinuxDesktop desktop;
    QVERIFY(
        desktop.StartProgram(program, {QStringLiteral("a b"), QStringLiteral("$HOME;x")}, workDir));
    const QStringList record = WaitForRecord();
    QCOMPARE(record, (QStringList{workDir, QStringLiteral("a b"), QStringLiteral("$HOME;x")}));
    // The folder is meant for the child alone; this process must stay where it was.
    QCOMPARE(QDir::currentPath(), before);
}

void DesktopTest::startProgramOfAMissingProgramIsFalse() {
    LinuxDesktop desktop;
    QVERIFY(!desktop.StartProgram(temp_.filePath(QStringLiteral("no-such-program")), {}));
    // An empty program name is refused in the same way as a missing file.
    QVERIFY(!desktop.StartProgram(QString(), {}));
}

void DesktopTest::editTextRunsTheEditorCommandWithThePathAsOneArgument() {
    const QString editor = WriteScript(QStringLiteral("my editor.sh"), kRecorder);
    // The quotes hold the script's path together despite its space, while "--line" and "3" must be
    // split into two arguments.
    qputenv("KAVO_EDITOR", QFile::encodeName(QStringLiteral("\"%1\" --line 3").arg(editor)));
    LinuxDesktop desktop;
    const QString file = temp_.filePath(QStringLiteral("Prbls/caso 1.txt"));
    QVERIFY(desktop.EditText(file));
    const QStringList record = WaitForRecord();
    // mid(1) leaves out the working folder. The edited file comes last, and the space in its name
    // must not split it.
    QCOMPARE(record.mid(1), (QStringList{QStringLiteral("--line"), QStringLiteral("3"), file}));
}

void DesktopTest::editTextWithoutAnEditorHandsTheFileToTheOpener() {
    WriteScript(QStringLiteral("xdg-open"), kRecorder);
    // init() has cleared KAVO_EDITOR, so the file goes to xdg-open, and this folder in front makes
    // that the recorder.
    qputenv("PATH", QFile::encodeName(temp_.path()) + ':' + savedPath_);
    LinuxDesktop desktop;
    // A name that starts with "-" must reach the opener as a path, not as an option.
    QVERIFY(desktop.EditText(QStringLiteral("-notes.txt")));
    QCOMPARE(WaitForRecord().mid(1), QStringList{QStringLiteral("./-notes.txt")});
}

void DesktopTest::waitingOpenerReportsItsVerdict_data() {
    QTest::addColumn<QByteArray>("opener");
    QTest::addColumn<bool>("opened");

    QTest::newRow("opener succeeds") << QByteArray("#!/bin/sh\nexit 0\n") << true;
    QTest::newRow("opener fails for a missing path") << QByteArray("#!/bin/sh\nexit 2\n") << false;
    QTest::newRow("opener killed by a signal") << QByteArray("#!/bin/sh\nkill -9 $$\n") << false;
    // Empty bytes mean that no script is written at all.
    QTest::newRow("no opener installed") << QByteArray() << false;
}

void DesktopTest::waitingOpenerReportsItsVerdict() {
    QFETCH(QByteArray, opener);
    QFETCH(bool, opened);
    // A folder apart from temp_, because another test writes an xdg-open into temp_ itself.
    const QString bin = temp_.filePath(QStringLiteral("opener-bin"));
    QVERIFY(QDir().mkpath(bin));
    // Removes the opener of the row before; otherwise the last row would still find the one that
    // kills itself.
    QFile::remove(bin + QStringLiteral("/xdg-open"));
    if (!opener.isEmpty()) {
        WriteScript(QStringLiteral("opener-bin/xdg-open"), opener);
    }
    // Only the fake's folder: "no opener installed" must not find the real one.
    qputenv("PATH", QFile::encodeName(bin) + ":/bin:/usr/bin");
    if (opener.isEmpty() && QFile::exists(QStringLiteral("/usr/bin/xdg-open"))) {
        qputenv("PATH", QFile::encodeName(bin));
    }
    // With a waiting time given, OpenFolder() reports how the opener ended: only exit code 0
    // counts as opened, while another code or death by a signal gives false.
    LinuxDesktop desktop(std::chrono::seconds(10));
    QCOMPARE(desktop.OpenFolder(temp_.path()), opened);
}

void DesktopTest::findCompanionLooksBesideTheProgramThenOnPath() {
    // folopen is built next to this test.
    QCOMPARE(FindCompanion(QStringLiteral("folopen")),
             QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("folopen")));

    // Nothing of this name is built beside the test, so the search has to go on to PATH.
    const QString onPath = WriteScript(QStringLiteral("kavo-test-companion"), "#!/bin/sh\n");
    qputenv("PATH", QFile::encodeName(temp_.path()) + ':' + savedPath_);
    QCOMPARE(FindCompanion(QStringLiteral("kavo-test-companion")), onPath);

    // The file lies in a folder on PATH but has no execute permission, so it must be passed over
    // just like a name that exists nowhere.
    QFile notExecutable(temp_.filePath(QStringLiteral("kavo-plain-file")));
    QVERIFY(notExecutable.open(QIODevice::WriteOnly));
    notExecutable.close();
    QCOMPARE(FindCompanion(QStringLiteral("kavo-plain-file")), QString());
    QCOMPARE(FindCompanion(QStringLiteral("kavo-no-such-companion")), QString());
}

QTEST_GUILESS_MAIN(DesktopTest)
#include "DesktopTest.moc"
