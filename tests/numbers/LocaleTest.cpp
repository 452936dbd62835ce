// Numbers written for the user use "." whatever decimal comma the process locale asks for.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <optional>
#include <string>

#include "kavo/numbers/Numbers.h"

// POSIX leaves this declaration to the program; it is handed to posix_spawnp so that localedef
// inherits the environment.
extern char** environ;

namespace kavo::numbers {
namespace {

// Swaps the roles of comma and point: a C++ stream using this facet writes 1234567 as "1.234.567",
// so a formatter built on a stream with the global locale would be caught.
class CommaNumpunct : public std::numpunct<char> {
  protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character with value 3, not the digit "3": groups of three digits, and the last size
    // given repeats to the left.
    std::string do_grouping() const override { return "\3"; }
};

// Shared by the C++ and the C locale test, and called once the comma locale is active. The values
// above 999 would also show an unwanted thousands separator, and the last checks want typed text
// read alike with "." or ",".
void ExpectPointEverywhere() {
    EXPECT_EQ(FormatPattern(1234.5678, "#0.###"), "1234.568");
    EXPECT_EQ(FormatPattern(-0.25, "#0.#"), "-0.3");
    EXPECT_EQ(FormatPattern(12.5, "##0. #"), "12. 5");
    EXPECT_EQ(FormatPattern(1e7, "##0.#"), "10000000");
    EXPECT_EQ(FormatDecimals(-2.5, 1), "-2.5");
    EXPECT_EQ(FormatDecimals(1234567, 1), "1234567");
    double value = 0;
    EXPECT_TRUE(ParseTypedNumber("2.5", value));
    EXPECT_EQ(value, 2.5);
    EXPECT_TRUE(ParseTypedNumber("2,5", value));
    EXPECT_EQ(value, 2.5);
}

TEST(DecimalPoint, StaysAPointUnderACommaCppLocale) {
    // The new locale owns the facet and deletes it when its last user goes, so there is no delete
    // here. The call returns the former global locale, kept for the restore below.
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new CommaNumpunct));
    ExpectPointEverywhere();
    // The global locale belongs to the whole process, so later tests would inherit the comma
    // without this.
    std::locale::global(previous);
}

// A C locale whose decimal point is ",": an installed one, or else one compiled from the
// system's locale sources into a temporary folder (found through LOCPATH).
class CommaCLocale : public testing::Test {
  protected:
    void SetUp() override {
        // With a null name setlocale only reports the current locale. The text it returns may be
        // overwritten by the next call, hence the copy into a string.
        previous_ = std::setlocale(LC_ALL, nullptr);
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "es_ES.UTF-8"}) {
            if (UseIfComma(name)) {
                return;
            }
        }
        // Compiling comes last because it starts another program; the name is tried again once
        // LOCPATH points to the result.
        if (CompileGermanLocale() && UseIfComma("de_DE.UTF-8")) {
            return;
        }
        GTEST_SKIP() << "no C locale with a decimal comma is installed, and localedef could "
                        "not build de_DE.UTF-8 (needs the locales sources in "
                        "/usr/share/i18n/locales)";
    }

    // GoogleTest runs this after a skip or a failed assertion too, so the process locale is put
    // back in those cases as well.
    void TearDown() override {
        std::setlocale(LC_ALL, previous_.c_str());
        if (oldLocpath_) {
            setenv("LOCPATH", oldLocpath_->c_str(), 1);
        } else {
            unsetenv("LOCPATH");
        }
        if (!folder_.empty()) {
            // The overload taking an error code does not throw on a file it cannot delete, so a
            // leftover folder does not fail the test.
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }

  private:
    static bool UseIfComma(const char* name) {
        // A successful call has already switched the process, even if the point then turns out not
        // to be a comma; the next candidate or TearDown replaces it.
        if (std::setlocale(LC_ALL, name) == nullptr) {
            return false;
        }
        return std::localeconv()->decimal_point[0] == ',';
    }

    bool CompileGermanLocale() {
        if (!std::filesystem::exists("/usr/share/i18n/locales/de_DE")) {
            return false;
        }
        // mkdtemp overwrites the six X characters in place with a unique ending, so it needs this
        // writable buffer, and folder names the real directory afterwards.
        std::string folder = (std::filesystem::temp_directory_path() / "kavo-locale-XXXXXX");
        if (mkdtemp(folder.data()) == nullptr) {
            return false;
        }
        folder_ = folder;
        const std::string target = folder + "/de_DE.UTF-8";
        char* argv[] = {const_cast<char*>("localedef"),
                        const_cast<char*>("-i"),
                        const_cast<char*>("de_DE"),
                        const_cast<char*>("-f"),
                        const_cast<char*>("UTF-8"),
                        const_cast<char*>(target.c_str()),
                        nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, "localedef", nullptr, nullptr, argv, environ) != 0) {
            return false;
        }
        int status = 0;
        // Waiting comes before the look for LC_NUMERIC, as the child may still be writing. The
        // presence of that file decides success, not the exit status.
        waitpid(pid, &status, 0);
        if (!std::filesystem::exists(target + "/LC_NUMERIC")) {
            return false;
        }
        if (const char* old = std::getenv("LOCPATH")) {
            oldLocpath_ = old;
        }
        setenv("LOCPATH", folder.c_str(), 1);
        return true;
    }

    std::string previous_;
    std::filesystem::path folder_;
    std::optional<std::string> oldLocpath_;
};

TEST_F(CommaCLocale, DecimalPointStaysAPoint) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", 2.5);
    // snprintf obeys the C locale, so this proves the comma is active. Without it the checks below
    // could pass under a locale that writes points.
    ASSERT_STREQ(buffer, "2,5") << "the locale under test must really write a comma";
    ExpectPointEverywhere();
}

}  // namespace
}  // namespace kavo::numbers
