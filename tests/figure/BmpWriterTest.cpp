/*
 * Runs the BMP writer against a real folder and judges it by the result it returns and by what is
 * then on disk. The fixture gives a test an empty temporary folder and removes it afterwards, so
 * counting the folder's entries also shows whether the writer left a stray file. Pixels go in
 * either as one RGB buffer or through a callback that fills a row at a time. The last test writes
 * from a forked child, because the file-size limit it needs would otherwise bind the test process
 * too; the child's error text comes back through a pipe.
 */
#include "kavo/figure/BmpWriter.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kavo::figure {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// BMP fields are little-endian: the bytes 54, 0, 0, 0 read as 54. There is no bounds check, so
// callers assert the file's size first.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24);
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

class BmpWriterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("kavo-bmp-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that died before TearDown may have left files here, which would upset the entry
        // counts.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(BmpWriterTest, WritesBottomUpBgrRowsPaddedToFourBytes) {
    // 3 x 2: rows of 9 bytes padded to 12. Top row red, green, blue; bottom row greys.
    const std::vector<std::uint8_t> rgb = {255, 0,  0,  0,  255, 0,  0,  0,  255,
                                           10,  10, 10, 20, 20,  20, 30, 30, 30};
    const fs::path path = dir_ / "figure.bmp";
    const BmpResult result = WriteBmp(path.string(), 3, 2, rgb);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(result.error.empty());

    const std::vector<std::uint8_t> b = ReadAll(path);
    // 54 bytes of headers (14 + 40), then two rows of 12.
    ASSERT_EQ(b.size(), 54u + 2 * 12);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(U32(b, 2), b.size());
    EXPECT_EQ(U32(b, 10), 54u);  // pixel data offset
    EXPECT_EQ(U32(b, 14), 40u);  // info header size
    EXPECT_EQ(U32(b, 18), 3u);
    EXPECT_EQ(U32(b, 22), 2u);  // positive height: bottom-up
    EXPECT_EQ(U16(b, 26), 1);
    EXPECT_EQ(U16(b, 28), 24);
    EXPECT_EQ(U32(b, 30), 0u);  // uncompressed
    // The image size counts the padding: 2 rows of 12, not of 9.
    EXPECT_EQ(U32(b, 34), 24u);

    // The first stored row is the image's bottom one. Its greys read the same in RGB and BGR, so
    // the top row is what shows the channel swap: red 255, 0, 0 is stored as 0, 0, 255.
    const std::vector<std::uint8_t> bottom(b.begin() + 54, b.begin() + 66);
    const std::vector<std::uint8_t> top(b.begin() + 66, b.end());
    EXPECT_EQ(bottom, (std::vector<std::uint8_t>{10, 10, 10, 20, 20, 20, 30, 30, 30, 0, 0, 0}));
    EXPECT_EQ(top, (std::vector<std::uint8_t>{0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0}));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(BmpWriterTest, ReplacesAnExistingFileWhole) {
    const fs::path path = dir_ / "old.bmp";
    std::ofstream(path) << "an older, longer file that must not leave a tail behind";
    const BmpResult result =
        WriteBmp(path.string(), 1, 1, [](int, std::uint8_t* px) { px[0] = px[1] = px[2] = 7; });
    ASSERT_TRUE(result.ok) << result.error;
    // One pixel takes 3 bytes, padded to 4.
    EXPECT_EQ(fs::file_size(path), 54u + 4);
}

TEST_F(BmpWriterTest, FailuresSayWhyAndLeaveNothingBehind) {
    // 2 x 2 pixels need exactly these 12 bytes, so the path is the one thing that can fail.
    const BmpResult missingFolder = WriteBmp((dir_ / "no-such-folder" / "x.bmp").string(), 2, 2,
                                             std::vector<std::uint8_t>(12, 0));
    EXPECT_FALSE(missingFolder.ok);
    EXPECT_NE(missingFolder.error.find("No such file or directory"), std::string::npos)
        << missingFolder.error;

    // The target is a folder: nothing is written.
    fs::create_directories(dir_ / "taken.bmp" / "inside");
    const BmpResult taken =
        WriteBmp((dir_ / "taken.bmp").string(), 2, 2, std::vector<std::uint8_t>(12, 0));
    EXPECT_FALSE(taken.ok);
    EXPECT_EQ(taken.error,
              "Cannot create " + (dir_ / "taken.bmp").string() + ": " + std::strerror(EISDIR));

    EXPECT_FALSE(WriteBmp((dir_ / "a.bmp").string(), 0, 5, std::span<const std::uint8_t>{}).ok);
    // 4 x 4 pixels need 48 bytes; this buffer is one short.
    EXPECT_FALSE(WriteBmp((dir_ / "b.bmp").string(), 4, 4, std::vector<std::uint8_t>(47)).ok);
    // 100000 x 100000 x 3 is 30,000,000,000 bytes, more than the header's 32-bit size field can
    // hold.
    EXPECT_FALSE(WriteBmp((dir_ / "c.bmp").string(), 100000, 100000, [](int, std::uint8_t*) {}).ok);
    EXPECT_FALSE(fs::exists(dir_ / "a.bmp"));
    EXPECT_FALSE(fs::exists(dir_ / "b.bmp"));
    EXPECT_FALSE(fs::exists(dir_ / "c.bmp"));
    // The one entry left is taken.bmp, which the test made itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// Past a file-size limit (set in a forked child, which ignores SIGXFSZ as picvert does) the
// rows fail half-way: the message says so and the older image stays whole.
TEST_F(BmpWriterTest, WriteFailureSaysSoAndKeepsTheOlderImage) {
    const fs::path path = dir_ / "figure.bmp";
    std::ofstream(path) << "older image";
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // The signal's default action would kill the child; ignored, the write fails with EFBIG
        // instead.
        std::signal(SIGXFSZ, SIG_IGN);
        // The image needs 54 + 400 * 1200 = 480,054 bytes, so 102,400 run out within the 86th row.
        const rlimit limit{100 * 1024, 100 * 1024};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            ::_exit(2);
        }
        const BmpResult result = WriteBmp(path.string(), 400, 400, [](int, std::uint8_t* rgb) {
            std::memset(rgb, 0x55, 400 * 3);
        });
        // The limit binds regular files, not pipes. _exit then skips the exit handlers and
        // buffered output that the child inherited from the test process.
        const bool told = ::write(channel[1], result.error.data(), result.error.size()) >= 0;
        ::_exit(result.ok || !told ? 3 : 0);
    }
    ::close(channel[1]);
    std::string error;
    char buffer[512];
    // Reading ends when no write end is open any more, which is why the parent closed its own copy
    // above.
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        error.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(channel[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(error, "Cannot write " + path.string() + ": " + std::strerror(EFBIG));
    EXPECT_EQ(ReadAll(path),
              (std::vector<std::uint8_t>{'o', 'l', 'd', 'e', 'r', ' ', 'i', 'm', 'a', 'g', 'e'}));
    // The half-written data must not stay behind under another name.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace kavo::figure
