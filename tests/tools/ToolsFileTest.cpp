/*
 * Checks that a table of tools survives the trip through its file and that a tool's fields turn
 * into the right command text. The file tests share a fixture that gives each of them a new folder
 * and a path for the tools file, and two helpers turn lists into tables and back so that whole
 * tables can be compared at once. Saving is checked against raw bytes, reading against hand-made
 * bytes fed through one parameterised test, and failed saves against what is left on disk. The
 * command tests need no folder and form a parameterised suite of their own.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "kavo/textfile/TextFile.h"
#include "kavo/tools/ToolCommand.h"
#include "kavo/tools/ToolsFile.h"

namespace fs = std::filesystem;
using namespace kavo::tools;

namespace {

// Each case in a fresh folder of its own, made by mkdtemp so no test name (a parameterised
// one holds a "/") ends up in the path; the whole folder goes at the end.
class ToolsFolder : public ::testing::Test {
  protected:
    // mkdtemp replaces the X's in place, so the pattern must be a writable string. dir_ is set
    // only once the folder exists, which TearDown relies on.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kavo-tools-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << pattern;
        dir_ = pattern;
        file_ = dir_ / "Tools.rel";
    }
    // GoogleTest calls this even when an ASSERT in SetUp failed; dir_ is then still empty and
    // there is nothing to remove.
    void TearDown() override {
        if (!dir_.empty()) {
            fs::remove_all(dir_);
        }
    }

    // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
    // before the next call reads it. Binary mode keeps CR and LF as given.
    void Write(const std::string& bytes) { std::ofstream(file_, std::ios::binary) << bytes; }
    // With no value from ReadAll the comparison fails against a readable text instead of throwing.
    std::string Read() { return kavo::textfile::ReadAll(file_).value_or("<unreadable>"); }

    fs::path dir_;
    fs::path file_;
};

ToolsTable TableOf(const std::vector<Tool>& tools) {
    ToolsTable table;
    for (const Tool& tool : tools) {
        table.Append(tool);
    }
    return table;
}

// The table counts its entries from 1, so the loop runs up to and including Count().
std::vector<Tool> ToolsOf(const ToolsTable& table) {
    std::vector<Tool> tools;
    for (std::size_t i = 1; i <= table.Count(); ++i) {
        tools.push_back(table.Entry(i));
    }
    return tools;
}

}  // namespace

TEST_F(ToolsFolder, SavedToolsReadBackInOrderWithTheirFields) {
    const ToolsTable saved = TableOf({{"Editor", "gedit", "", "notes.txt"},
                                      {"Informe técnico", "report.txt", "/home/u/Docs", ""},
                                      {"Calc", "calc.exe", "C:\\Progs", "-x 1"}});
    ASSERT_TRUE(SaveTools(saved, file_).Ok());
    // Each tool takes four lines, empty fields included, and one more empty line ends the list.
    // The é is a single byte, E9, in the file. The literal is split after it because a hex escape
    // takes in every hex digit that follows, and the "c" of "cnico" is one.
    EXPECT_EQ(Read(),
              "Editor\r\ngedit\r\n\r\nnotes.txt\r\n"
              "Informe t\xE9"
              "cnico\r\nreport.txt\r\n/home/u/Docs\r\n\r\n"
              "Calc\r\ncalc.exe\r\nC:\\Progs\r\n-x 1\r\n"
              "\r\n");
    ToolsTable loaded;
    ASSERT_TRUE(LoadTools(loaded, file_));
    EXPECT_EQ(ToolsOf(loaded), ToolsOf(saved));
}

TEST_F(ToolsFolder, EmptyTableGivesASingleEmptyLineAndReadsBackEmpty) {
    ASSERT_TRUE(SaveTools(ToolsTable{}, file_).Ok());
    EXPECT_EQ(Read(), "\r\n");
    // The table starts with an entry to show that loading replaces the contents and does not add
    // to them.
    ToolsTable loaded = TableOf({{"Old", "old", "", ""}});
    EXPECT_TRUE(LoadTools(loaded, file_));
    EXPECT_EQ(loaded.Count(), 0u);
}

TEST_F(ToolsFolder, LineBreaksInsideAFieldCannotShiftTheRecords) {
    // A line break written as it is would add a line, and the fields after it would be read one
    // place off. Each CR and each LF becomes a blank, so "x\r\ny" comes back with two.
    ASSERT_TRUE(SaveTools(TableOf({{"A\nB", "x\r\ny", "", ""}, {"C", "c", "", ""}}), file_).Ok());
    ToolsTable loaded;
    ASSERT_TRUE(LoadTools(loaded, file_));
    EXPECT_EQ(ToolsOf(loaded), (std::vector<Tool>{{"A B", "x  y", "", ""}, {"C", "c", "", ""}}));
}

struct ReadingCase {
    const char* name;
    std::string bytes;
    bool loads;
    std::vector<Tool> tools;
};

// GoogleTest finds this overload by the argument's type and prints the row's name in place of the
// struct's bytes.
void PrintTo(const ReadingCase& row, std::ostream* out) {
    *out << row.name;
}

// ToolsFolder already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Reading : public ToolsFolder, public ::testing::WithParamInterface<ReadingCase> {};

TEST_P(Reading, GivesTheTools) {
    Write(GetParam().bytes);
    ToolsTable table;
    // EXPECT and not ASSERT, so the tools are compared even when the return value is wrong. A load
    // that is due to fail must still leave the tools that fitted.
    EXPECT_EQ(LoadTools(table, file_), GetParam().loads);
    EXPECT_EQ(ToolsOf(table), GetParam().tools);
}

std::string ManyTools(std::size_t count) {
    std::string bytes;
    for (std::size_t i = 1; i <= count; ++i) {
        bytes += "T" + std::to_string(i) + "\r\nf\r\nd\r\np\r\n";
    }
    return bytes + "\r\n";
}

// The tools that ManyTools(count) stands for. With a smaller count it gives the first tools of a
// longer file, as the row for the full table needs.
std::vector<Tool> ManyToolsRead(std::size_t count) {
    std::vector<Tool> tools;
    for (std::size_t i = 1; i <= count; ++i) {
        tools.push_back({"T" + std::to_string(i), "f", "d", "p"});
    }
    return tools;
}

// An empty title ends the reading, even on the first line, and a last line without a line end
// still counts. A record cut short takes its missing fields from the record before: "B" stops
// after "b.txt", so it loads with the "/opt" and "-v" of "A". The first record has none before it,
// so its missing fields are empty.
INSTANTIATE_TEST_SUITE_P(
    ToolsFile, Reading,
    ::testing::Values(
        ReadingCase{
            "EmptyFirstLineYieldsNoToolsWhateverFollows", "\r\nA\r\na\r\n\r\n\r\n\r\n", true, {}},
        ReadingCase{"EmptyFileYieldsNoTools", "", true, {}},
        ReadingCase{"EmptyTitleInTheMiddleEndsTheReading",
                    "A\r\na\r\n\r\n\r\n\r\nB\r\nb\r\n\r\n\r\n\r\n",
                    true,
                    {{"A", "a", "", ""}}},
        ReadingCase{"RecordCutShortKeepsTheFieldsOfTheRecordBefore",
                    "A\r\na.exe\r\n/opt\r\n-v\r\nB\r\nb.txt",
                    true,
                    {{"A", "a.exe", "/opt", "-v"}, {"B", "b.txt", "/opt", "-v"}}},
        ReadingCase{"FirstRecordCutShortHasEmptyFields", "A", true, {{"A", "", "", ""}}},
        ReadingCase{"LfOnlyLineEndsAndWindows1252Letters",
                    "Pr\xE0"
                    "ctica\nc\xE9s\n\n\n\n",
                    true,
                    {{"Pràctica", "cés", "", ""}}},
        ReadingCase{"ThirteenToolsAllLoad", ManyTools(13), true, ManyToolsRead(13)},
        ReadingCase{"MoreToolsThanTheTableHoldsFailsKeepingWhatFits", ManyTools(kToolsCapacity + 1),
                    false, ManyToolsRead(kToolsCapacity)}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ToolsFolder, MissingFileFailsWithAnEmptyTable) {
    ToolsTable table = TableOf({{"Old", "old", "", ""}});
    EXPECT_FALSE(LoadTools(table, file_));
    EXPECT_EQ(table.Count(), 0u);
}

TEST_F(ToolsFolder, SaveOntoAFolderIsReportedAndLeavesTheFolder) {
    fs::create_directory(file_);
    // The file inside shows afterwards that the folder was left alone, not removed and made again.
    std::ofstream(file_ / "inside") << "kept";
    const auto written = SaveTools(TableOf({{"A", "a", "", ""}}), file_);
    EXPECT_FALSE(written.Ok());
    EXPECT_NE(written.error, 0);
    EXPECT_TRUE(fs::is_regular_file(file_ / "inside"));
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(dir_), {}).size(), 1u)
        << "no temporary file is left behind";
}

// A file size limit makes the write itself fail half-way (root ignores permissions).
TEST_F(ToolsFolder, SaveThatFailsHalfWayLeavesTheOldFileWhole) {
    const std::string old = "Old\r\nold\r\n\r\n\r\n\r\n";
    // Written before the limit is set: these 16 bytes would not fit in the 8 allowed later.
    Write(old);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored the write fails with an error that SaveTools can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // The title alone has 12 characters, so the save cannot fit in 8 bytes. Only the soft limit is
    // lowered, because a process without privileges could not raise the hard one again.
    small.rlim_cur = 8;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked only after the limit and the handler are back, since both
    // hold for the whole process, test output and later tests included.
    const auto written = SaveTools(TableOf({{"A long title", "a", "", ""}}), file_);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written.Ok());
    EXPECT_EQ(Read(), old);
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(dir_), {}).size(), 1u);
}

struct CommandCase {
    const char* name;
    Tool tool;
    // Given by the row and not by the system, so both styles of path are tested everywhere.
    char separator;
    std::string command;
    bool executable;
};

void PrintTo(const CommandCase& row, std::ostream* out) {
    *out << row.name;
}

class Command : public ::testing::TestWithParam<CommandCase> {};

TEST_P(Command, TextAndExecutableTest) {
    const std::string command = CommandText(GetParam().tool, GetParam().separator);
    EXPECT_EQ(command, GetParam().command);
    // IsExecutable gets the finished text, not the tool, so the work directory and the parameters
    // can decide the answer too.
    EXPECT_EQ(IsExecutable(command), GetParam().executable);
}

// The work directory goes before the file, the parameters follow after a blank, and blanks at the
// end are dropped. An ending such as ".bat" counts in a folder's name or in the parameters as
// well, so "C:\\old.bat.files\\a.txt" is executable. "file.ex bat" is not: one ending lacks its
// last letter and the other its point.
INSTANTIATE_TEST_SUITE_P(
    ToolStart, Command,
    ::testing::Values(
        CommandCase{"ProgramWithParameters",
                    {"N", "notepad.exe", "", "readme.txt"},
                    '\\',
                    "notepad.exe readme.txt",
                    true},
        CommandCase{"DocumentInAWorkDirectory",
                    {"R", "report.txt", "C:\\Docs", ""},
                    '\\',
                    "C:\\Docs\\report.txt",
                    false},
        CommandCase{"LinuxWorkDirectoryUsesSlash",
                    {"R", "report.txt", "/home/u/Docs", "-a"},
                    '/',
                    "/home/u/Docs/report.txt -a",
                    false},
        CommandCase{"UpperCaseEndingCounts", {"S", "SETUP.EXE", "", ""}, '\\', "SETUP.EXE", true},
        CommandCase{"WorkDirectoryNamedLikeABatchFile",
                    {"O", "a.txt", "C:\\old.bat.files", ""},
                    '\\',
                    "C:\\old.bat.files\\a.txt",
                    true},
        CommandCase{
            "EndingInTheParametersCounts", {"P", "run", "", "x.COM"}, '/', "run x.COM", true},
        CommandCase{"NoTrailingBlanks", {"B", "edit  ", "", "  "}, '/', "edit", false},
        CommandCase{"EndingMustBeWhole", {"E", "file.ex", "", "bat"}, '/', "file.ex bat", false}),
    [](const auto& row) { return std::string(row.param.name); });
