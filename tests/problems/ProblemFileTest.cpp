/*
 * Checks how typed names become paths and how a problem's two texts are appended to a file on
 * disk. Expected bytes come from RecordBytes and kSeparator, and SplitRecords cuts a file back
 * into records so that tests can compare its contents. WriteProblemFileTest gives each test a
 * temporary folder. SaveOutOfRoom builds on it: Prepare stores the path and starting state, a save
 * then fails for lack of room, ExpectUntouched compares against that state, and
 * ExpectOneWholeRetry saves again. Prepare must come first, because the later steps read what it
 * stored.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "FullVolume.h"
#include "kavo/problems/ProblemFile.h"

namespace fs = std::filesystem;
using kavo::problems::ProblemPath;
using kavo::problems::ProblemWriteResult;
using kavo::problems::SavePath;
using kavo::problems::WriteProblemFile;

namespace {

struct NameCase {
    const char* label;
    const char* name;
    char separator;
    const char* savePath;
    const char* openPath;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// NameCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const NameCase& c, std::ostream* out) {
    *out << c.label;
}

class ProblemPaths : public ::testing::TestWithParam<NameCase> {};

TEST_P(ProblemPaths, SaveAddsTxtOnlyWithoutAnyDotOpenTakesTheNameAsTyped) {
    const NameCase& c = GetParam();
    EXPECT_EQ(SavePath(c.name, c.separator), c.savePath);
    EXPECT_EQ(ProblemPath(c.name, c.separator), c.openPath);
}

// The search for a dot covers the complete name, folders included: v1.2/notes gets no .txt because
// of the dot in v1.2, while the empty name has none and becomes Prbls/.txt. Labels end up in test
// names, so they must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Names, ProblemPaths,
    ::testing::Values(
        NameCase{"plain_name_gets_txt", "lesson", '/', "Prbls/lesson.txt", "Prbls/lesson"},
        NameCase{"other_extension_stays", "lesson.doc", '/', "Prbls/lesson.doc",
                 "Prbls/lesson.doc"},
        NameCase{"empty_name_is_dot_txt", "", '/', "Prbls/.txt", "Prbls/"},
        NameCase{"dot_inside_a_folder_name_counts", "v1.2/notes", '/', "Prbls/v1.2/notes",
                 "Prbls/v1.2/notes"},
        NameCase{"windows_separator", "lesson", '\\', "Prbls\\lesson.txt", "Prbls\\lesson"},
        NameCase{"blanks_kept", " my lesson ", '/', "Prbls/ my lesson .txt", "Prbls/ my lesson "}),
    [](const auto& row) { return std::string(row.param.label); });

class WriteProblemFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device seed;
        // The random number keeps test processes that run side by side out of each other's
        // folders.
        folder_ = fs::temp_directory_path() / ("kavo-problem-file-" + std::to_string(seed()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // A missing file reads as an empty string, so a test that must tell the two apart has to check
    // existence separately.
    static std::string Read(const fs::path& path) {
        std::ostringstream bytes;
        bytes << std::ifstream(path, std::ios::binary).rdbuf();
        return std::move(bytes).str();
    }
    static void Write(const fs::path& path, const std::string& bytes) {
        // The temporary stream truncates the file and closes it at the end of this statement, so
        // the bytes are there before the next call opens the path.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    fs::path folder_;
};

// What one problem of ASCII texts becomes in the file, and what stands between two.
std::string RecordBytes(const std::string& statement, const std::string& results) {
    // The texts bring their own line ends: "s\r\n" and "r\r\n" give "s\r\n\r\n\r\nR: r\r\n\r\n",
    // which leaves two blank lines before the R and one after the results.
    return statement + "\r\n\r\nR: " + results + "\r\n";
}
const std::string kSeparator = "\r\n" + std::string(kavo::problems::kSeparatorDashes) + "\r\n\r\n";

// Cuts at each separator and drops it, so n separators give n + 1 records. Empty input gives one
// empty record, not zero.
std::vector<std::string> SplitRecords(const std::string& bytes) {
    std::vector<std::string> records;
    std::size_t start = 0;
    for (std::size_t at; (at = bytes.find(kSeparator, start)) != std::string::npos;
         start = at + kSeparator.size()) {
        records.push_back(bytes.substr(start, at - start));
    }
    records.push_back(bytes.substr(start));
    return records;
}

// Compares whole files without printing kilobytes of text: sizes and record counts say enough.
::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected) {
    if (actual == expected) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << actual.size() << " bytes in " << SplitRecords(actual).size() << " records, expected "
           << expected.size() << " bytes in " << SplitRecords(expected).size();
}

// Returns 0 when the path cannot be examined. Equal numbers before and after a save show that the
// file was extended in place and not replaced by a new one.
ino_t Inode(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST_F(WriteProblemFileTest, KeepsWhatTheFileHeldAndWritesWindows1252) {
    const fs::path path = folder_ / "notes.txt";
    Write(path, "my own notes");  // no line end at its end: the separator still starts fresh

    // The arguments are UTF-8 and the file is Windows-1252, so a two-byte character such as á must
    // arrive as the single byte e1.
    const auto written =
        WriteProblemFile("m1 = 10 kg, ángulo = 30°\r\n", "a = 4.9 m/s², 10 · g\r\n", path);

    ASSERT_TRUE(written.ok) << written.error;
    EXPECT_EQ(Read(path),
              "my own notes"
              "\r\n---------------------------------------------------------------------------"
              "\r\n\r\n"
              "m1 = 10 kg, \xe1ngulo = 30\xb0\r\n\r\n"
              "\r\n"
              "R: a = 4.9 m/s\xb2, 10 \xb7 g\r\n\r\n");
}

TEST_F(WriteProblemFileTest, MissingFolderFailsWithTheReasonAndCreatesNothing) {
    const fs::path path = folder_ / "Prbls" / "lesson.txt";

    const auto written = WriteProblemFile("s\r\n", "r\r\n", path);

    EXPECT_FALSE(written.ok);
    EXPECT_EQ(written.error, "No such file or directory");
    EXPECT_EQ(written.code, ENOENT);
    EXPECT_FALSE(fs::exists(folder_ / "Prbls"));
}

TEST_F(WriteProblemFileTest, AFolderInTheWayFailsAndStaysAFolder) {
    const fs::path path = folder_ / "lesson.txt";
    fs::create_directory(path);

    EXPECT_FALSE(WriteProblemFile("s\r\n", "r\r\n", path).ok);
    EXPECT_TRUE(fs::is_directory(path));
}

// Separate processes (as two kavo windows are) saving to one new file at the same moment:
// each must see the records of those before it, so every record is whole and separated.
TEST_F(WriteProblemFileTest, SavesAtTheSameMomentStayWholeAndSeparated) {
    constexpr int kRounds = 40;
    constexpr int kWriters = 6;
    for (int round = 0; round < kRounds && !HasFailure(); ++round) {
        const fs::path path = folder_ / ("round" + std::to_string(round) + ".txt");
        // A read on the pipe sees end of file once no process holds the write end. That is why
        // each child closes its inherited copy before reading, and why the parent closes its own
        // after the last fork.
        int gate[2];
        ASSERT_EQ(::pipe(gate), 0);
        std::vector<pid_t> writers;
        std::vector<std::string> expected;
        for (int w = 0; w < kWriters; ++w) {
            // Number, letter and length differ per writer, so mixed or cut records cannot pass for
            // one another. The numbers also keep the expected list in sorted order, which holds
            // for up to ten writers; "Problem 10" would sort before "Problem 2".
            const std::string statement =
                "Problem " + std::to_string(w) + ": " +
                std::string(static_cast<std::size_t>(300 + w), static_cast<char>('a' + w)) + "\r\n";
            const std::string results = "a = " + std::to_string(w) + " m/s2\r\n";
            expected.push_back(RecordBytes(statement, results));
            const pid_t child = ::fork();
            if (child == 0) {
                ::close(gate[1]);
                char go = 0;
                // Returns when the parent closes the gate, so all writers start together.
                const bool opened = ::read(gate[0], &go, 1) == 0;
                ::_exit(opened && WriteProblemFile(statement, results, path).ok ? 0 : 1);
            }
            if (child > 0) {
                writers.push_back(child);
            }
        }
        ::close(gate[0]);
        ::close(gate[1]);
        for (const pid_t child : writers) {
            int status = 0;
            ::waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        // Checked after the wait loop, so that children already started are reaped even when a
        // later fork failed.
        ASSERT_EQ(writers.size(), expected.size()) << "fork failed";

        std::vector<std::string> records = SplitRecords(Read(path));
        EXPECT_EQ(records.size(), expected.size())
            << "round " << round << ": records joined without a separator";
        // The order in which the writers get their turn is not fixed, so the records are sorted
        // before the comparison.
        std::sort(records.begin(), records.end());
        EXPECT_TRUE(records == expected) << "round " << round << ": a record is not whole";
    }
}

// A save that runs out of room half-way: the file is left as it was, byte for byte and the
// same inode, or still missing; a save with room afterwards adds one separator and the whole
// problem, nothing of the failed attempt.
class SaveOutOfRoom : public WriteProblemFileTest {
  protected:
    // Leaves before_ empty when there is no file at the start; the other steps take that to mean
    // that a failed save must not leave one, and inode_ is then unused.
    void Prepare(const fs::path& path, bool holdsAProblem) {
        path_ = path;
        if (holdsAProblem) {
            Write(path_, kFirst);
            before_ = kFirst;
            inode_ = Inode(path_);
        }
    }
    ProblemWriteResult Save() const { return WriteProblemFile(kStatement, kResults, path_); }

    void ExpectUntouched() const {
        if (before_) {
            EXPECT_TRUE(SameBytes(Read(path_), *before_));
            EXPECT_EQ(Inode(path_), inode_);
        } else {
            EXPECT_FALSE(fs::exists(path_)) << "a failed save left a new file behind";
        }
    }
    void ExpectOneWholeRetry() const {
        const ProblemWriteResult retried = Save();
        ASSERT_TRUE(retried.ok) << retried.error;
        const std::string record = RecordBytes(kStatement, kResults);
        // With a problem already there the result is old bytes, one separator, new record; for a
        // new file it is the record alone.
        EXPECT_TRUE(SameBytes(Read(path_), before_ ? *before_ + kSeparator + record : record));
        if (before_) {
            EXPECT_EQ(Inode(path_), inode_);
        }
    }

    // Larger than the room any case leaves, and than the free part of a tmpfs page.
    const std::string kStatement = "Calcular la aceleracion." + std::string(10000, '.') + "\r\n";
    const std::string kResults = "a = 4.9 m/s2\r\n";
    const std::string kFirst = RecordBytes("First problem\r\n", "a = 1 m/s2\r\n");

    fs::path path_;
    std::optional<std::string> before_;
    ino_t inode_ = 0;
};

struct FileSizeLimitCase {
    const char* label;
    bool holdsAProblem;
    std::size_t room;  // bytes the limit lets the file grow by
};

void PrintTo(const FileSizeLimitCase& c, std::ostream* out) {
    *out << c.label;
}

class SaveUnderAFileSizeLimit : public SaveOutOfRoom,
                                public ::testing::WithParamInterface<FileSizeLimitCase> {};

TEST_P(SaveUnderAFileSizeLimit, LeavesTheFileAsItWasAndARetryAppendsOnce) {
    const FileSizeLimitCase& c = GetParam();
    Prepare(folder_ / "lesson.txt", c.holdsAProblem);
    // kFirst is 36 bytes long, so the limits are 36, 76 and 536 bytes for an existing file and 500
    // for a new one.
    const rlim_t limit = (c.holdsAProblem ? kFirst.size() : 0) + c.room;

    const std::string said = kavo::testing::RunWithFileSizeLimit(limit, [this] {
        const ProblemWriteResult failed = Save();
        return (failed.ok ? "saved" : "failed: ") + failed.error;
    });

    EXPECT_EQ(said, "failed: File too large");
    ExpectUntouched();
    ExpectOneWholeRetry();
}

INSTANTIATE_TEST_SUITE_P(Cuts, SaveUnderAFileSizeLimit,
                         ::testing::Values(FileSizeLimitCase{"no_room_at_all", true, 0},
                                           FileSizeLimitCase{"cut_inside_the_separator", true, 40},
                                           FileSizeLimitCase{"cut_inside_the_statement", true, 500},
                                           FileSizeLimitCase{"new_file_cut_inside_the_statement",
                                                             false, 500}),
                         [](const auto& row) { return std::string(row.param.label); });

// The same on a real volume that fills up: a tmpfs of a few pages, filled by another file.
class SaveOnAFullVolume : public SaveOutOfRoom, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        // The base creates folder_, which must exist before the volume's folder can be made inside
        // it. A skip here leaves out the test body, but TearDown still runs.
        SaveOutOfRoom::SetUp();
        fs::create_directory(folder_ / "volume");
        volume_.emplace(folder_ / "volume", 32 * 1024);
        if (!volume_->Mounted()) {
            GTEST_SKIP() << volume_->SkipReason();
        }
    }
    void TearDown() override {
        // The volume goes first, because a folder that is still a mount point cannot be removed
        // with the rest.
        volume_.reset();
        SaveOutOfRoom::TearDown();
    }
    std::optional<kavo::testing::SmallVolume> volume_;
};

TEST_P(SaveOnAFullVolume, LeavesTheFileAsItWasAndARetryAppendsOnce) {
    const bool holdsAProblem = GetParam();
    // The first problem is written while the volume still has room; filling comes after it. The
    // long record takes 10049 bytes, more than two pages of 4096, so neither case can hold it.
    Prepare(folder_ / "volume" / "lesson.txt", holdsAProblem);
    // An existing file takes what is left of its last page; a new one gets one free page.
    ASSERT_TRUE(volume_->Fill(holdsAProblem ? 0 : 4096));

    const ProblemWriteResult failed = Save();
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.error, "No space left on device");
    EXPECT_EQ(failed.code, ENOSPC);
    ExpectUntouched();

    volume_->RemoveFiller();
    ExpectOneWholeRetry();
}

INSTANTIATE_TEST_SUITE_P(Files, SaveOnAFullVolume, ::testing::Bool(), [](const auto& row) {
    return std::string(row.param ? "file_holding_a_problem" : "new_file");
});

}  // namespace
