// kavo keeps running past the file-size limit (SIGXFSZ is not allowed to end it), but the
// programs it starts must not inherit that: each way of starting one is tried with a small
// script that writes down the signals it was started with.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <functional>

#include "kavo/platform/Companions.h"
#include "kavo/platform/LinuxDesktop.h"
#include "kavo/platform/ProcessSignals.h"
#include "kavo/platform/ToolStart.h"

using kavo::platform::LinuxDesktop;

namespace {

// Writes the shell's own SigIgn mask (hexadecimal) into $SIGNALS_FILE, complete at once.
const QByteArray kReporter =
    "#!/bin/sh\n"
    "out=\"$SIGNALS_FILE\"\n"
    "sed -n 's/^SigIgn:[[:space:]]*//p' /proc/$$/status > \"$out.part\"\n"
    "mv \"$out.part\" \"$out\"\n"
    "exit 0\n";

// The started programs run on their own, so the test polls for their record; this is only the
// upper bound, and the wait ends as soon as the file exists.
constexpr int kChildTimeoutMs = 15000;

// One value for each way of starting a program; the switch in the test turns it into the matching
// call.
enum class StartPath { Tool, Editor, Opener, WaitedOpener, Folopen, Converter };

}  // namespace

// Lets the test table carry the enum in a QVariant, as addColumn and QFETCH need. It stands at
// global scope because the macro specialises a Qt template.
Q_DECLARE_METATYPE(StartPath)

class ChildSignalsTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs once, before the first row. An ignored signal stays ignored across fork and exec, so
    // ignoring it in this process is what gives the check its meaning: otherwise a child would
    // start with the default even if no launcher restored it.
    void initTestCase() {
        QVERIFY(temp_.isValid());
        // As main() does, before anything is started.
        kavo::platform::IgnoreFileSizeLimitSignal();
        savedPath_ = qgetenv("PATH");
    }

    // Runs after each row, failed ones included, so that no row starts with the PATH, editor or
    // record file of the one before.
    void cleanup() {
        qputenv("PATH", savedPath_);
        qunsetenv("KAVO_EDITOR");
        qunsetenv("SIGNALS_FILE");
    }

    void childrenStartWithTheDefaultFileSizeSignal_data() {
        QTest::addColumn<StartPath>("path");
        QTest::newRow("a tool of the tools menu") << StartPath::Tool;
        QTest::newRow("the text editor of KAVO_EDITOR") << StartPath::Editor;
        QTest::newRow("a document handed to xdg-open") << StartPath::Opener;
        QTest::newRow("xdg-open waited for its verdict") << StartPath::WaitedOpener;
        QTest::newRow("xdg-open started by the real folopen") << StartPath::Folopen;
        QTest::newRow("the converter of the image export") << StartPath::Converter;
    }
    void childrenStartWithTheDefaultFileSizeSignal() {
        QFETCH(StartPath, path);
        // The row's name gives it a script folder and a record of its own, so a slow child of one
        // row cannot satisfy another: "a tool of the tools menu" records in
        // "a_tool_of_the_tools_menu.signals".
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_');
        const QString record = temp_.filePath(tag + QStringLiteral(".signals"));
        // The script learns its output file from the environment, which a child receives when it
        // starts, so this has to come before any launch.
        qputenv("SIGNALS_FILE", QFile::encodeName(record));
        // xdg-open is found on PATH: only the reporter's folder comes first.
        const QString bin = temp_.filePath(tag);
        QVERIFY(QDir().mkpath(bin));
        const QString reporter = WriteScript(bin + QStringLiteral("/reporter"));
        QVERIFY(QFile::copy(reporter, bin + QStringLiteral("/xdg-open")));
        // The old PATH stays behind the new folder because the script itself needs sed and mv.
        qputenv("PATH", QFile::encodeName(bin) + ':' + savedPath_);

        LinuxDesktop desktop;
        switch (path) {
            case StartPath::Tool: {
                kavo::platform::ToolToStart tool;
                tool.file = reporter;
                tool.command = reporter;
                QCOMPARE(kavo::platform::StartTool(tool, desktop).result,
                         kavo::platform::ToolStartResult::Started);
                break;
            }
            // notes.txt is never created: the reporter ignores its arguments, so only the launch
            // matters.
            case StartPath::Editor:
                qputenv("KAVO_EDITOR", QFile::encodeName(reporter));
                QVERIFY(desktop.EditText(temp_.filePath(QStringLiteral("notes.txt"))));
                break;
            case StartPath::Opener:
                QVERIFY(desktop.OpenDocument(temp_.filePath(QStringLiteral("notes.txt"))));
                break;
            // The reporter exits with 0, so the opener that is waited for reports success here.
            case StartPath::WaitedOpener:
                QVERIFY(LinuxDesktop(std::chrono::seconds(10)).OpenFolder(temp_.path()));
                break;
            // Two launches in a row: the real folopen is started, and the xdg-open it runs is the
            // reporter's copy, so the record shows what reached the second program.
            case StartPath::Folopen: {
                const QString folopen = kavo::platform::FindCompanion(QStringLiteral("folopen"));
                QVERIFY(!folopen.isEmpty());
                QVERIFY(desktop.StartProgram(folopen, {temp_.path() + QLatin1Char('/')}));
                break;
            }
            case StartPath::Converter:
                QVERIFY(desktop.StartStoppableProgram(reporter, {QStringLiteral("caso1")}) !=
                        nullptr);
                break;
        }

        // The script renames its finished file into place, so once the name exists the mask in it
        // is whole.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), kChildTimeoutMs);
        QFile file(record);
        QVERIFY(file.open(QIODevice::ReadOnly));
        bool parsed = false;
        const qulonglong ignored = file.readAll().trimmed().toULongLong(&parsed, 16);
        QVERIFY(parsed);
        // Signal n has bit n - 1 in the mask. Where SIGXFSZ is 25, that is bit 24, so a mask of
        // 0000000001000000 would fail the row.
        const qulonglong fileSizeBit = 1ULL << (SIGXFSZ - 1);
        QVERIFY2((ignored & fileSizeBit) == 0,
                 qPrintable(QStringLiteral("SigIgn %1: SIGXFSZ ignored in the child")
                                .arg(ignored, 16, 16, QLatin1Char('0'))));
    }

  private:
    // Returns an empty path when the file cannot be opened. The execute permission is needed for a
    // direct start, and QFile::copy passes it on to the xdg-open copy.
    QString WriteScript(const QString& path) {
        QFile script(path);
        if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            return {};
        }
        script.write(kReporter);
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    QTemporaryDir temp_;
    QByteArray savedPath_;
};

QTEST_GUILESS_MAIN(ChildSignalsTest)
#include "ChildSignalsTest.moc"
