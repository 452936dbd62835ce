/*
 * Runs one entry of a tools table and checks what reaches the desktop, which message appears and
 * which directory is current at each of those moments. The fixture makes a start folder current
 * and builds the two-entry table; the launch rows then go through a desktop that records its calls
 * and answers as the row says. A last test uses the Linux desktop and a real shell script, and
 * waits for the file that script writes.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <chrono>
#include <ostream>
#include <thread>

#include "Recording.h"
#include "kavo/platform/LinuxDesktop.h"
#include "kavo/tools/ToolLauncher.h"

using namespace kavo::tools;
using kavo::testing::RecordingDesktop;

namespace {

// Remembers the current directory at each message too: a box runs the event loop, so it
// must not be shown while a work directory is current.
class DirectoryNotingBoxes final : public kavo::platform::MessageBoxes {
  public:
    void Inform(QWidget*, const QString& text, const QString& title) override {
        shown.push_back({text, title});
        currentDirs.push_back(QDir::currentPath());
    }
    QVector<kavo::testing::ShownMessage> shown;
    QStringList currentDirs;
};

// A temporary start folder with a work directory "work" inside it; the process's current
// directory is the start folder during the test and is put back afterwards.
class StartFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can rely on both
        // folders.
        ASSERT_TRUE(temp_.isValid());
        // The temporary path may pass through a symbolic link, while QDir::currentPath() reports
        // the resolved one; without the canonical form the directory comparisons could fail.
        start_ = QDir(temp_.path()).canonicalPath();
        work_ = start_ + "/work";
        ASSERT_TRUE(QDir().mkpath(work_));
        ASSERT_TRUE(QDir::setCurrent(start_));
    }
    // Leaves the temporary folder before temp_ is destroyed and deletes it.
    void TearDown() override { QDir::setCurrent(before_); }

    static void MakeFile(const QString& path, const QByteArray& bytes, bool executable) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        // The execute bit is added to the bits the new file already has, so it stays readable and
        // writable for its owner.
        if (executable) {
            file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        }
    }

    // Position 2 is the tool under test, since the table counts from 1. "Other" stands before it
    // so that a launch off by one place would hand over the wrong command and be noticed.
    bool Run(const Tool& tool, kavo::platform::Desktop& desktop) {
        ToolsTable table;
        table.Append({"Other", "other", "", ""});
        table.Append(tool);
        return RunTool(table, 2, desktop, boxes_, nullptr);
    }

    // Read while the fixture is constructed, before SetUp changes the current directory.
    QString before_ = QDir::currentPath();
    QTemporaryDir temp_;
    QString start_;
    QString work_;
    DirectoryNotingBoxes boxes_;
};

// gtest prints a std::string as text when a comparison fails, so QString values are converted
// before they are compared.
std::string S(const QString& text) {
    return text.toStdString();
}

struct LaunchCase {
    const char* name;
    Tool tool;              // "@work" in the work directory stands for the test's work folder
    bool deskAnswers;       // what the desktop answers
    const char* kind;       // "" when nothing is handed to the desktop
    const char* target;     // "@work/...", "@start/...", "@path:<program>"
    QStringList arguments;  // of a program start
    // Directory expected to be current while the desktop is being called, with the same
    // placeholders as the target.
    const char* currentAtCall;
    const char* message;  // the start of the message shown, "" for none
};

void PrintTo(const LaunchCase& row, std::ostream* out) {
    *out << row.name;
}

// StartFolder is already a gtest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class Launch : public StartFolder, public ::testing::WithParamInterface<LaunchCase> {
  protected:
    QString Expand(QString text) const {
        // "@path:sh" loses its first six characters and "sh" is looked up on PATH, because the
        // full path differs between machines.
        if (text.startsWith("@path:")) {
            return QStandardPaths::findExecutable(text.mid(6));
        }
        return text.replace("@work", work_).replace("@start", start_);
    }
};

TEST_P(Launch, StartsAndRestoresTheCurrentDirectory) {
    const LaunchCase& row = GetParam();
    // These files exist for all rows, so a row tests a missing item by naming something else:
    // SETUP.EXE, absent.txt or the folder "gone".
    MakeFile(work_ + "/run.sh", "#!/bin/sh\n", true);
    MakeFile(work_ + "/report.txt", "report", false);
    MakeFile(start_ + "/notes.txt", "notes", false);
    Tool tool = row.tool;
    // An empty work directory stays empty here, which is the case where the start folder is used.
    tool.workDir = S(Expand(QString::fromStdString(tool.workDir)));
    RecordingDesktop desktop;
    desktop.succeed = row.deskAnswers;

    const bool started = Run(tool, desktop);

    // Checked before anything else and for failing rows too: a refused or failed launch must also
    // put the directory back.
    EXPECT_EQ(S(QDir::currentPath()), S(start_));
    const std::string message = row.message;
    // The result and the message go together: true without a message, false with exactly one.
    EXPECT_EQ(started, message.empty());
    if (message.empty()) {
        EXPECT_TRUE(boxes_.shown.empty());
    } else {
        ASSERT_EQ(boxes_.shown.size(), 1);
        // rfind with position 0 can match only at the very beginning, so this is a "starts with"
        // test; the rest of the message is left open.
        EXPECT_EQ(S(boxes_.shown[0].text).rfind(message, 0), 0u) << S(boxes_.shown[0].text);
        EXPECT_EQ(S(boxes_.shown[0].title), "Kavo");
        // The work directory must already have been left when the box appears.
        EXPECT_EQ(S(boxes_.currentDirs[0]), S(start_));
    }
    // An empty kind means the launch was refused before the desktop was asked. A row where the
    // desktop itself fails has both a recorded call and a message.
    if (std::string(row.kind).empty()) {
        EXPECT_TRUE(desktop.calls.empty());
        return;
    }
    ASSERT_EQ(desktop.calls.size(), 1);
    const auto& call = desktop.calls[0];
    EXPECT_EQ(S(call.kind), row.kind);
    EXPECT_EQ(S(call.target), S(Expand(row.target)));
    EXPECT_EQ(call.arguments, row.arguments);
    EXPECT_EQ(S(call.currentDir), S(Expand(row.currentAtCall)));
}

const char* const kStartFailed = "No se ha podido iniciar la utilidad:\n";

// Parameters are split into words with quotes respected: a "b c" gives the two arguments a and b
// c. Words after the first in the command come before the parameters, so "sh -e" with "-c true"
// gives -e, -c, true. A document takes no arguments, which is why "ignored" is expected nowhere.
INSTANTIATE_TEST_SUITE_P(
    ToolStart, Launch,
    ::testing::Values(LaunchCase{"ProgramWithItsExecuteBitStartsInItsWorkDirectory",
                                 {"R", "run.sh", "@work", "a \"b c\""},
                                 true,
                                 "start",
                                 "@work/run.sh",
                                 {"a", "b c"},
                                 "@work",
                                 ""},
                      LaunchCase{"FirstWordFoundOnPathStartsWithTheRestAsArguments",
                                 {"S", "sh -e", "", "-c true"},
                                 true,
                                 "start",
                                 "@path:sh",
                                 QStringList{"-e", "-c", "true"},
                                 "@start",
                                 ""},
                      LaunchCase{"DocumentInTheWorkDirectoryGoesToTheDesktop",
                                 {"D", "report.txt", "@work", "ignored"},
                                 true,
                                 "document",
                                 "@work/report.txt",
                                 {},
                                 "@work",
                                 ""},
                      LaunchCase{"DocumentWithoutWorkDirectoryIsTakenInTheStartFolder",
                                 {"N", "notes.txt", "", ""},
                                 true,
                                 "document",
                                 "@start/notes.txt",
                                 {},
                                 "@start",
                                 ""},
                      LaunchCase{"MissingWorkDirectoryShowsAMessage",
                                 {"M", "run.sh", "@work/gone", ""},
                                 true,
                                 "",
                                 "",
                                 {},
                                 "",
                                 "No existe el directorio de trabajo:\n"},
                      LaunchCase{"WindowsProgramThatCannotBeFoundShowsAMessage",
                                 {"W", "SETUP.EXE", "@work", "/q"},
                                 true,
                                 "",
                                 "",
                                 {},
                                 "",
                                 kStartFailed},
                      LaunchCase{"FailedStartShowsAMessage",
                                 {"F", "run.sh", "@work", ""},
                                 false,
                                 "start",
                                 "@work/run.sh",
                                 {},
                                 "@work",
                                 kStartFailed},
                      LaunchCase{"FailedOpenShowsAMessage",
                                 {"O", "report.txt", "@work", ""},
                                 false,
                                 "document",
                                 "@work/report.txt",
                                 {},
                                 "@work",
                                 "No se ha podido abrir el documento:\n"},
                      LaunchCase{"MissingDocumentShowsAMessage",
                                 {"X", "absent.txt", "@work", ""},
                                 true,
                                 "",
                                 "",
                                 {},
                                 "",
                                 "No se ha podido abrir el documento:\n"}),
    [](const auto& row) { return std::string(row.param.name); });

// The table rows compare only the start of a message; here the whole text must match, with the
// command and its parameters after the fixed first line.
TEST_F(StartFolder, MessageNamesTheCommand) {
    RecordingDesktop desktop;
    Run({"W", "SETUP.EXE", "", "/q"}, desktop);
    ASSERT_EQ(boxes_.shown.size(), 1);
    EXPECT_EQ(S(boxes_.shown[0].text), std::string(kStartFailed) + "SETUP.EXE /q");
}

// The real desktop starts a real script, which leaves a marker in its work directory.
TEST_F(StartFolder, RealScriptRunsInItsWorkDirectory) {
    // The script writes its second argument into the file named by its first. That name is
    // relative, so the marker lands in the work directory only if the script was started there,
    // and "it ran" arrives whole only if the quotes held it together.
    MakeFile(work_ + "/mark.sh", "#!/bin/sh\necho \"$2\" > \"$1\"\n", true);
    kavo::platform::LinuxDesktop desktop;
    ASSERT_TRUE(Run({"Mark", "mark.sh", S(work_), "marker.txt \"it ran\""}, desktop));
    EXPECT_EQ(S(QDir::currentPath()), S(start_));

    QFile marker(work_ + "/marker.txt");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The script runs on its own after the launch returns. The shell creates the marker before
    // echo fills it, so existence is not enough and the size must be above zero too; the loop
    // gives up after 20 seconds.
    while (!(marker.exists() && marker.size() > 0) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(marker.open(QIODevice::ReadOnly));
    // echo adds the final newline.
    EXPECT_EQ(marker.readAll().toStdString(), "it ran\n");
}

}  // namespace
