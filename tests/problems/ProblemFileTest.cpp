#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <string>

#include "kavo/problems/ProblemFile.h"

namespace fs = std::filesystem;
using kavo::problems::ProblemPath;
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

void PrintTo(const NameCase& c, std::ostream* out) {
    *out << c.label;
}

class ProblemPaths : public ::testing::TestWithParam<NameCase> {};

TEST_P(ProblemPaths, SaveAddsTxtOnlyWithoutAnyDotOpenTakesTheNameAsTyped) {
    const NameCase& c = GetParam();
    EXPECT_EQ(SavePath(c.name, c.separator), c.savePath);
    EXPECT_EQ(ProblemPath(c.name, c.separator), c.openPath);
}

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
        folder_ = fs::temp_directory_path() / ("kavo-problem-file-" + std::to_string(seed()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void Write(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    fs::path folder_;
};

TEST_F(WriteProblemFileTest, KeepsWhatTheFileHeldAndWritesWindows1252) {
    const fs::path path = folder_ / "notes.txt";
    Write(path, "my own notes");  // no line end at its end: the separator still starts fresh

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
    EXPECT_FALSE(fs::exists(folder_ / "Prbls"));
}

TEST_F(WriteProblemFileTest, AFolderInTheWayFailsAndStaysAFolder) {
    const fs::path path = folder_ / "lesson.txt";
    fs::create_directory(path);

    EXPECT_FALSE(WriteProblemFile("s\r\n", "r\r\n", path).ok);
    EXPECT_TRUE(fs::is_directory(path));
}

}  // namespace
