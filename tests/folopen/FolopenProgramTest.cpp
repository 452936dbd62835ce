// Runs the real folopen executable against a fake xdg-open that records what it was asked
// to open and answers with the exit code the test chooses.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// printf repeats its format for each argument, so a path with a blank gives one line and two
// arguments give two; that is how a test sees the way the path was handed over. With
// FAKE_OPENER_EXIT unset or empty the script exits with 0.
const QString kFakeOpener = QStringLiteral(
    "#!/bin/sh\n"
    "printf '%s\\n' \"$@\" > \"$FOLOPEN_RECORD\"\n"
    "exit \"${FAKE_OPENER_EXIT:-0}\"\n");

struct Run {
    // Stays at -1 when the program did not finish or crashed, so such a run cannot pass for an
    // exit with 0.
    int exitCode = -1;
    QString opened;  // the arguments the fake received, one a line; empty when not called
    QString errors;
};

}  // namespace

class FolopenProgramTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void opensTheFolder_data();
    void opensTheFolder();
    void reportsAFailureAndStillExitsZero_data();
    void reportsAFailureAndStillExitsZero();

  private:
    Run RunFolopen(const QStringList& arguments, const QProcessEnvironment& environment);
    QProcessEnvironment EnvironmentWithFake(int fakeExit) const;

    QTemporaryDir temp_;
    QString binDir_;
    QString recordFile_;
    QString tree_;
};

// Qt Test calls this before every data row, while temp_ lives as long as the test object, so what
// the row before left in the folder is still there.
void FolopenProgramTest::init() {
    QVERIFY(temp_.isValid());
    binDir_ = temp_.filePath(QStringLiteral("bin"));
    tree_ = temp_.filePath(QStringLiteral("tree"));
    recordFile_ = temp_.filePath(QStringLiteral("opened.txt"));
    // A record left from an earlier row would look like a call of the opener in a row where none
    // was made.
    QFile::remove(recordFile_);
    QVERIFY(QDir().mkpath(binDir_));
    QVERIFY(QDir().mkpath(tree_ + QStringLiteral("/My Data")));
    QFile opener(binDir_ + QStringLiteral("/xdg-open"));
    QVERIFY(opener.open(QIODevice::WriteOnly | QIODevice::Truncate));
    opener.write(kFakeOpener.toUtf8());
    opener.close();
    // Without the execute bit the fake would be passed over or refused when it is started by name.
    QVERIFY(opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QFile file(tree_ + QStringLiteral("/My Data/notes.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
}

QProcessEnvironment FolopenProgramTest::EnvironmentWithFake(int fakeExit) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The fake's folder goes in front, so a search for xdg-open meets the fake first; the rest of
    // PATH stays for whatever else the programs need.
    environment.insert(QStringLiteral("PATH"),
                       binDir_ + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
    environment.insert(QStringLiteral("FOLOPEN_RECORD"), recordFile_);
    environment.insert(QStringLiteral("FAKE_OPENER_EXIT"), QString::number(fakeExit));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

Run FolopenProgramTest::RunFolopen(const QStringList& arguments,
                                   const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(FOLOPEN_PATH), arguments);
    Run run;
    // False comes back after 30 seconds and also when the program could not start. The second wait
    // lets the killed process end before its QProcess is destroyed.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.errors = QString::fromLocal8Bit(process.readAllStandardError());
    QFile record(recordFile_);
    if (record.open(QIODevice::ReadOnly)) {
        run.opened = QString::fromUtf8(record.readAll());
    }
    return run;
}

void FolopenProgramTest::opensTheFolder_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("opened");  // relative to the tree

    QTest::newRow("a folder with a blank, given as one argument")
        << QStringList{QStringLiteral("%1/My Data/")} << QStringLiteral("%1/My Data/");
    QTest::newRow("a folder split into two words comes back with one blank")
        << QStringList{QStringLiteral("%1/My"), QStringLiteral("Data")}
        << QStringLiteral("%1/My Data");
    QTest::newRow("an existing file opens the folder that holds it")
        << QStringList{QStringLiteral("%1/My Data/notes.txt")} << QStringLiteral("%1/My Data");
}

void FolopenProgramTest::opensTheFolder() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, opened);
    for (QString& argument : arguments) {
        // "%1/My" becomes the tree's path followed by /My; a word without a marker, such as
        // "Data", keeps its text.
        argument = argument.arg(tree_);
    }
    const Run run = RunFolopen(arguments, EnvironmentWithFake(0));
    QCOMPARE(run.exitCode, 0);
    // The line end comes from the fake's printf. A path handed over in two pieces would hold one
    // more line end and fail here.
    QCOMPARE(run.opened, opened.arg(tree_) + QLatin1Char('\n'));
    QCOMPARE(run.errors, QString());
}

void FolopenProgramTest::reportsAFailureAndStillExitsZero_data() {
    QTest::addColumn<QString>("setup");

    QTest::newRow("the opener fails, boxes routed to stderr") << QStringLiteral("routed");
    QTest::newRow("the opener fails and no display is reachable") << QStringLiteral("no display");
    QTest::newRow("there is no opener at all") << QStringLiteral("no opener");
}

void FolopenProgramTest::reportsAFailureAndStillExitsZero() {
    QFETCH(QString, setup);
    QProcessEnvironment environment = EnvironmentWithFake(1);
    if (setup == QLatin1String("routed")) {
        environment.insert(QStringLiteral("KAVO_MESSAGES_TO_STDERR"), QStringLiteral("1"));
    } else if (setup == QLatin1String("no display")) {
        // The environment starts as a copy of the tester's own, so each of these may be set. The
        // offscreen platform has to go as well, since it lets a Qt program run with no display at
        // all.
        for (const char* name :
             {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "KAVO_MESSAGES_TO_STDERR"}) {
            environment.remove(QString::fromLatin1(name));
        }
    } else {
        // The tree holds no xdg-open, so replacing PATH hides the fake and the system's opener
        // together.
        environment.insert(QStringLiteral("PATH"), temp_.filePath(QStringLiteral("tree")));
        environment.insert(QStringLiteral("KAVO_MESSAGES_TO_STDERR"), QStringLiteral("1"));
    }
    const QString missing = tree_ + QStringLiteral("/gone");
    const Run run = RunFolopen({missing}, environment);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.errors, QStringLiteral("Not found: ") + missing + QLatin1Char('\n'));
}

QTEST_GUILESS_MAIN(FolopenProgramTest)
#include "FolopenProgramTest.moc"
