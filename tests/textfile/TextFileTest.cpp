#include "kavo/textfile/TextFile.h"

#include "kavo/files/FileErrors.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using namespace kavo::textfile;

namespace {

class TempDir : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("kavo-textfile-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        fs::permissions(dir_, fs::perms::owner_all);
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

}  // namespace

TEST(Cp1252, RoundTripsTheProgramsLetters) {
    const std::string utf8 = "Ángulo · sin(30)° m/s² ñ ç € “x” –";
    const std::string bytes = Utf8ToCp1252(utf8);
    EXPECT_EQ(bytes.size(), 34u);  // one byte a character
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xC1);
    EXPECT_EQ(Cp1252ToUtf8(bytes), utf8);
}

TEST(Cp1252, UnmappableAndBrokenInputBecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToCp1252("α β"), "? ?");
    EXPECT_EQ(Utf8ToCp1252(std::string("a\xC3", 2)), "a?");  // cut sequence
    EXPECT_EQ(Cp1252ToUtf8("\x81"), "\xEF\xBF\xBD");         // undefined byte
}

TEST(SplitLines, AcceptsCrLfAndLf) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(SplitLines("a\r\nb\r\n"), (Lines{"a", "b"}));
    EXPECT_EQ(SplitLines("a\nb"), (Lines{"a", "b"}));
    EXPECT_EQ(SplitLines("\r\n\r\nx"), (Lines{"", "", "x"}));
    EXPECT_EQ(SplitLines(""), Lines{});
    EXPECT_EQ(SplitLines("caf\xE9\r\n"), Lines{"café"});
}

TEST_F(TempDir, ReplaceFileWritesWholeAndSaysWhyItFails) {
    const fs::path file = dir_ / "Tools.rel";
    ASSERT_TRUE(ReplaceFile(file, "one\r\n").ok);
    ASSERT_TRUE(ReplaceFile(file, "two\r\n").ok);
    EXPECT_EQ(ReadAll(file), "two\r\n");

    // A name that cannot be replaced (a folder stands there) fails and leaves no temporary.
    const fs::path blocked = dir_ / "blocked";
    fs::create_directories(blocked / "inside");
    const WriteResult onFolder = ReplaceFile(blocked, "x");
    EXPECT_FALSE(onFolder.ok);
    EXPECT_EQ(onFolder.error, blocked.string() + ": " + std::strerror(EISDIR));
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
    fs::remove_all(blocked);

    if (::geteuid() == 0) {
        GTEST_SKIP() << "root can write into a read-only folder";
    }
    // In a folder we may not write, the file we may write is written in place; a new one
    // cannot be made there.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_TRUE(ReplaceFile(file, "three\r\n").ok);
    EXPECT_EQ(ReadAll(file), "three\r\n");
    const WriteResult denied = ReplaceFile(dir_ / "new.rel", "x");
    EXPECT_FALSE(denied.ok);
    EXPECT_EQ(denied.error, (dir_ / "new.rel").string() + ": " + std::strerror(EACCES));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(TempDir, AppendNeverTruncates) {
    const fs::path file = dir_ / "lesson.txt";
    ASSERT_TRUE(AppendToFile(file, "a\r\n").ok);
    ASSERT_TRUE(AppendToFile(file, "b\r\n").ok);
    EXPECT_EQ(ReadAll(file), "a\r\nb\r\n");
    EXPECT_EQ(AppendToFile(dir_ / "missing" / "x.txt", "c").code, ENOENT);
    EXPECT_FALSE(ReadAll(dir_ / "nothing.txt").has_value());
}

// Only a regular file is appended to, and the refusal comes at once: a FIFO with no reader
// would block the open, one with a reader would take the bytes. An alarm ends a test that
// blocks all the same.
TEST_F(TempDir, AppendRefusesWhatIsNotARegularFileWithoutWaiting) {
    ::alarm(60);
    const fs::path fifo = dir_ / "pipe.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const WriteResult noReader = AppendToFile(fifo, "x");
    EXPECT_FALSE(noReader.ok);
    EXPECT_EQ(noReader.code, kavo::files::kErrorNotRegularFile);

    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(AppendSeparated(fifo, "--", "x").code, kavo::files::kErrorNotRegularFile);
    char byte = 0;
    EXPECT_EQ(::read(reader, &byte, 1), 0) << "nothing may reach the reader";
    ::close(reader);

    fs::create_symlink("/dev/null", dir_ / "null.txt");
    const WriteResult device = AppendToFile(dir_ / "null.txt", "x");
    EXPECT_EQ(device.code, kavo::files::kErrorNotRegularFile);
    EXPECT_EQ(device.error, (dir_ / "null.txt").string() + ": Not a regular file");
    ::alarm(0);
}

namespace {

// Whether /proc/locks shows the process waiting for a lock.
bool WaitsForALock(pid_t pid) {
    std::ifstream locks("/proc/locks");
    const std::string waiting = " " + std::to_string(pid) + " ";
    for (std::string line; std::getline(locks, line);) {
        if (line.find("->") != std::string::npos && line.find(waiting) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The append takes the file's lock before it looks at the file: while another writer holds
// it, nothing is written; once it is given back, the append goes through whole.
TEST_F(TempDir, AppendWaitsWhileAnotherWriterHoldsTheLock) {
    const fs::path file = dir_ / "lesson.txt";
    ASSERT_TRUE(AppendToFile(file, "a\r\n").ok);
    const int held = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::_exit(AppendSeparated(file, "--\r\n", "b\r\n").ok ? 0 : 1);
    }
    bool waiting = false;
    int status = 0;
    bool ended = false;
    // Until the child blocks on the lock, or ends without it; a minute is only a safety net.
    for (int turn = 0; turn < 6000 && !waiting && !ended; ++turn) {
        waiting = WaitsForALock(child);
        ended = ::waitpid(child, &status, WNOHANG) == child;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(waiting) << "the append did not wait for the lock";
    EXPECT_EQ(ReadAll(file), "a\r\n");

    ::flock(held, LOCK_UN);
    ::close(held);
    if (!ended) {
        ::waitpid(child, &status, 0);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadAll(file), "a\r\n--\r\nb\r\n");
}
