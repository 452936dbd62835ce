// The real kavo's command line where a careless or hostile start meets it: titles that are
// not one line of text, decimal data, a full standard output, too little memory, no runtime
// folder. Each run is a child process in a temporary folder of its own.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A fresh folder under the temporary folder, removed with everything in it. The program
// runs in Out(); its standard streams and anything else the test needs live beside it.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "kavo-cli-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp");
        }
        path_ = pattern;
        fs::create_directory(path_ / "out");
        fs::create_directory(path_ / "runtime");
        fs::permissions(path_ / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    }
    ~TempFolder() { fs::remove_all(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    fs::path Out() const { return path_ / "out"; }
    fs::path Root() const { return path_; }

  private:
    fs::path path_;
};

struct ChildRun {
    int exitCode = -1;  // -1 when ended by a signal
    int signal = 0;
    std::string out;
    std::string err;
};

struct RunSettings {
    std::vector<std::pair<std::string, std::string>> env;
    std::vector<std::string> unset;
    // Standard output goes to this file (a device node, say) instead of a file of the test.
    std::optional<fs::path> stdoutPath;
    std::optional<rlim_t> addressSpaceLimit;
    // Without it the program gets a runtime folder of the test's, as a desktop session has.
    bool ownRuntimeFolder = true;
};

ChildRun Kavo(const TempFolder& folder, const std::vector<std::string>& args,
              const RunSettings& settings = {}) {
    const fs::path outFile = settings.stdoutPath.value_or(folder.Root() / "stdout");
    const fs::path errFile = folder.Root() / "stderr";
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.Out().c_str()) != 0 || !freopen(outFile.c_str(), "w", stdout) ||
            !freopen(errFile.c_str(), "w", stderr)) {
            _exit(126);
        }
        if (settings.ownRuntimeFolder) {
            setenv("XDG_RUNTIME_DIR", (folder.Root() / "runtime").c_str(), 1);
        }
        for (const auto& [name, value] : settings.env) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        for (const std::string& name : settings.unset) {
            unsetenv(name.c_str());
        }
        if (settings.addressSpaceLimit) {
            const rlimit limit{*settings.addressSpaceLimit, *settings.addressSpaceLimit};
            setrlimit(RLIMIT_AS, &limit);
        }
        std::vector<char*> argv{const_cast<char*>(KAVO_EXE)};
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        execv(KAVO_EXE, argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ChildRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    if (!settings.stdoutPath) {
        run.out = ReadAll(outFile);
    }
    run.err = ReadAll(errFile);
    return run;
}

std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string RowName(const char* name) {
    std::string out;
    for (const char c : std::string(name)) {
        out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return out;
}

// ---- Titles: one line of UTF-8 text, or refused ----

struct TitleRun {
    const char* name;
    std::string title;
};

void PrintTo(const TitleRun& row, std::ostream* out) {
    *out << row.name;
}

class CommandLineTitleRefused : public ::testing::TestWithParam<TitleRun> {};

TEST_P(CommandLineTitleRefused, WithExitCode2AndNothingWritten) {
    TempFolder folder;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--worksheet", "s.pdf", "--moodle", "q.xml", "--count", "2",
                                   "--title", GetParam().title},
          {"--worksheet=s.pdf", "--title=" + GetParam().title, "--lang=en"}}) {
        const ChildRun run = Kavo(folder, args);
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
        EXPECT_EQ(run.err.rfind("kavo: --title: ", 0), 0u) << run.err;
        EXPECT_EQ(FilesIn(folder.Out()), std::vector<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, CommandLineTitleRefused,
                         ::testing::Values(TitleRun{"a control character", "T\x01"},
                                           TitleRun{"a line feed", "Line 1\nLine 2"},
                                           TitleRun{"a carriage return", "T\r"},
                                           TitleRun{"a tab", "A\tB"}, TitleRun{"delete", "T\x7f"},
                                           TitleRun{"a C1 control", "T\xc2\x85"},
                                           TitleRun{"a byte that is not UTF-8", "T\xff"},
                                           TitleRun{"Latin-1 instead of UTF-8", "Din\xe1mica"},
                                           TitleRun{"a sequence cut short", "T\xc3"},
                                           TitleRun{"an overlong slash", "T\xc0\xaf"},
                                           TitleRun{"a surrogate", "T\xed\xa0\x80"},
                                           TitleRun{"beyond U+10FFFF", "T\xf4\x90\x80\x80"},
                                           TitleRun{"a noncharacter", "T\xef\xbf\xbe"}),
                         [](const auto& row) { return RowName(row.param.name); });

TEST(CommandLineTitle, OfAnyLetterGivesWellFormedMoodleXml) {
    TempFolder folder;
    const std::string title = "Dinámica 1º — ½ <b>&\"'</b> 日本 🍎";
    const ChildRun run = Kavo(folder, {"--worksheet", "s.pdf", "--moodle", "q.xml", "--count", "2",
                                       "--seed", "5", "--title", title});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    QXmlStreamReader xml(QByteArray::fromStdString(ReadAll(folder.Out() / "q.xml")));
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters()) {
            text += xml.text();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString(title))) << text.toStdString();
}

// ---- Decimal data: the statement gives the values the key was solved from ----

// The records of a CSV text, fields unquoted; quoted fields may hold line ends.
std::vector<std::vector<std::string>> CsvRecords(const std::string& text) {
    std::vector<std::vector<std::string>> records(1, std::vector<std::string>(1));
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                records.back().back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                records.back().back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            records.back().emplace_back();
        } else if (c == '\n') {
            records.emplace_back(1);
        } else if (c != '\r') {
            records.back().back() += c;
        }
    }
    if (records.back() == std::vector<std::string>(1)) {
        records.pop_back();
    }
    return records;
}

struct DecimalRun {
    const char* name;
    std::vector<std::string> options;
};

void PrintTo(const DecimalRun& row, std::ostream* out) {
    *out << row.name;
}

class CommandLineDecimalData : public ::testing::TestWithParam<DecimalRun> {};

TEST_P(CommandLineDecimalData, TheStatementShowsTheValuesOfTheKey) {
    TempFolder folder;
    std::vector<std::string> args{"--worksheet", "s.pdf", "--csv",  "k.csv",
                                  "--count",     "60",    "--seed", "19"};
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    const ChildRun run = Kavo(folder, args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto records = CsvRecords(ReadAll(folder.Out() / "k.csv"));
    ASSERT_EQ(records.size(), 61u);
    const std::vector<std::string>& header = records.front();
    int decimals = 0;
    for (std::size_t r = 1; r < records.size(); ++r) {
        ASSERT_EQ(records[r].size(), header.size());
        std::map<std::string, std::string> field;
        for (std::size_t i = 0; i < header.size(); ++i) {
            field[header[i]] = records[r][i];
        }
        const std::string& statement = field["enunciado"];
        SCOPED_TRACE("problem " + field["problema"] + ": " + statement);
        // What the statement must say, as the key has it: the table's numbers with a point,
        // the printed statement's with the Spanish sheet's comma.
        const auto comma = [](std::string number) {
            std::replace(number.begin(), number.end(), '.', ',');
            return number;
        };
        std::vector<std::string> shown;
        if (field["caso"] == "00") {
            shown = {"Un cuerpo de " + comma(field["m1 (kg)"]) + " kg",
                     "un ángulo de " + comma(field["α (°)"]) + "°"};
        } else {
            for (int i = 0; i < 3; ++i) {
                const std::string mass = field["m" + std::to_string(i + 1) + " (kg)"];
                if (!mass.empty()) {
                    shown.push_back("m" + std::to_string(i + 1) + " = " + comma(mass) + " kg");
                }
            }
            shown.push_back("un ángulo de " + comma(field["α (°)"]) + "°");
            if (!field["β (°)"].empty()) {
                shown.push_back("un ángulo de " + comma(field["β (°)"]) + "°");
            }
        }
        if (field.count("t (s)") != 0) {
            shown.push_back("al cabo de " + comma(field["t (s)"]) + " s");
        }
        for (const std::string& part : shown) {
            EXPECT_NE(statement.find(part), std::string::npos) << part;
            decimals += part.find(',') != std::string::npos;
        }
    }
    // The rows are made to draw values with decimals.
    EXPECT_GT(decimals, 10);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CommandLineDecimalData,
    ::testing::Values(DecimalRun{"grams and a hundredth of a degree",
                                 {"--masses", "0.001:0.1:0.001", "--angles", "30,60.04"}},
                      DecimalRun{"half kilograms and half degrees",
                                 {"--masses", "0.5:20:0.5", "--angles", "5:90:2.5"}},
                      DecimalRun{"whole masses, thousandths of a degree",
                                 {"--masses", "1:3", "--angles", "30.125,45.001,89.999"}},
                      DecimalRun{
                          "one body only",
                          {"--masses", "0.25:2:0.25", "--cases", "00", "--angles", "12.5,33.3"}},
                      DecimalRun{"with the motion question",
                                 {"--masses", "0.25:2:0.25", "--angles", "30.5,45", "--time",
                                  "0.5:2:0.25", "--v0", "0:1:0.125"}}),
    [](const auto& row) { return RowName(row.param.name); });

// ---- Versions: a file of each output per version, one table of them all ----

// The text pdftotext reads from a PDF of the folder's (a PDF's bytes also hold the time it
// was written).
std::string PdfText(const TempFolder& folder, const std::string& pdf) {
    const fs::path text = folder.Root() / "pdf.txt";
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.Out().c_str()) != 0 || !freopen("/dev/null", "w", stderr)) {
            _exit(126);
        }
        execlp("pdftotext", "pdftotext", "-raw", "-enc", "UTF-8", pdf.c_str(), text.c_str(),
               static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "pdftotext " << pdf;
    return ReadAll(text);
}

TEST(CommandLineVersions, PracticePagesOfEachVersionCarryItsCode) {
    TempFolder folder;
    fs::create_directory(folder.Out() / "pages");
    const ChildRun run = Kavo(folder, {"--worksheet", "s.pdf", "--count", "2", "--versions", "2",
                                       "--seed", "5", "--html", "pages"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(FilesIn(folder.Out() / "pages"),
              (std::vector<std::string>{"problem-A-01.html", "problem-A-02.html",
                                        "problem-B-01.html", "problem-B-02.html"}));
    EXPECT_NE(ReadAll(folder.Out() / "pages" / "problem-A-01.html"),
              ReadAll(folder.Out() / "pages" / "problem-B-01.html"));
}

TEST(CommandLineVersions, WriteEachFilePerVersionAndOneTableTheSameEveryRun) {
    const std::vector<std::string> args{"--worksheet", "s.pdf", "--key",      "k.pdf",  "--moodle",
                                        "q.xml",       "--csv", "t.csv",      "--seed", "5",
                                        "--count",     "4",     "--versions", "3",      "--motion",
                                        "--decimal",   "comma"};
    TempFolder first;
    TempFolder second;
    const ChildRun run = Kavo(first, args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(Kavo(second, args).exitCode, 0);
    EXPECT_EQ(FilesIn(first.Out()),
              (std::vector<std::string>{"k-A.pdf", "k-B.pdf", "k-C.pdf", "q.xml", "s-A.pdf",
                                        "s-B.pdf", "s-C.pdf", "t.csv"}));
    EXPECT_NE(run.out.find("Hoja guardada en s-C.pdf\n"), std::string::npos) << run.out;
    for (const char* name : {"t.csv", "q.xml"}) {
        EXPECT_EQ(ReadAll(first.Out() / name), ReadAll(second.Out() / name)) << name;
    }
    for (const char* name : {"s-A.pdf", "s-C.pdf", "k-B.pdf"}) {
        const std::string text = PdfText(first, name);
        EXPECT_FALSE(text.empty()) << name;
        EXPECT_EQ(text, PdfText(second, name)) << name;
    }
    EXPECT_NE(PdfText(first, "s-A.pdf"), PdfText(first, "s-B.pdf"));
    // One quiz file: a category and four questions a version.
    const std::string quiz = ReadAll(first.Out() / "q.xml");
    const auto count = [&quiz](const std::string& part) {
        std::size_t n = 0;
        for (std::size_t at = quiz.find(part); at != std::string::npos;
             at = quiz.find(part, at + 1)) {
            ++n;
        }
        return n;
    };
    EXPECT_EQ(count("<question type=\"category\">"), 3u);
    EXPECT_EQ(count("<question type=\"cloze\">"), 12u);

    const auto records = CsvRecords(ReadAll(first.Out() / "t.csv"));
    ASSERT_EQ(records.size(), 13u);
    const std::vector<std::string>& header = records.front();
    ASSERT_EQ(header.front(), "versión");
    std::map<std::string, int> rows;
    for (std::size_t r = 1; r < records.size(); ++r) {
        ASSERT_EQ(records[r].size(), header.size());
        ++rows[records[r].front()];
        // Every number with a point, though the sheet prints commas.
        for (std::size_t i = 1; i + 1 < header.size(); ++i) {
            EXPECT_EQ(records[r][i].find(','), std::string::npos) << header[i];
        }
    }
    EXPECT_EQ(rows, (std::map<std::string, int>{{"A", 4}, {"B", 4}, {"C", 4}}));
}

// ---- A full standard output ----

struct FullOutputRun {
    const char* name;
    std::vector<std::string> args;
    const char* message;  // the whole of standard error
};

void PrintTo(const FullOutputRun& row, std::ostream* out) {
    *out << row.name;
}

class CommandLineFullOutput : public ::testing::TestWithParam<FullOutputRun> {};

// What a disk that is full does to standard output: a node like the system's full device,
// made in the test's own folder.
TEST_P(CommandLineFullOutput, IsAWriteErrorWithExitCode1) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "making a device node (c 1 7) needs root";
    }
    TempFolder folder;
    const fs::path full = folder.Root() / "full";
    ASSERT_EQ(mknod(full.c_str(), S_IFCHR | 0600, makedev(1, 7)), 0) << std::strerror(errno);
    RunSettings settings;
    settings.stdoutPath = full;
    const ChildRun run = Kavo(folder, GetParam().args, settings);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.err, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CommandLineFullOutput,
    ::testing::Values(
        FullOutputRun{"help",
                      {"--help"},
                      "kavo: error de escritura: no queda espacio en el disco (No space left on "
                      "device)\n"},
        FullOutputRun{"help in English",
                      {"--help", "--lang", "en"},
                      "kavo: write error: no space left on the disk (No space left on device)\n"},
        FullOutputRun{"version",
                      {"--version"},
                      "kavo: error de escritura: no queda espacio en el disco (No space left on "
                      "device)\n"},
        FullOutputRun{"the lines that name the files written",
                      {"--worksheet", "s.pdf", "--count", "1", "--seed", "1", "--lang", "ca"},
                      "kavo: error d'escriptura: no queda espai al disc (No space left on "
                      "device)\n"}),
    [](const auto& row) { return RowName(row.param.name); });

// ---- Too little memory ----

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// Where in a run the memory ends depends on the build and the libraries, so the run is
// tried under a ladder of address-space limits, from just enough to start (kavo --version
// answers) up to enough to finish: every run either finishes with all its files, or says
// it ran out of memory with exit 1 and leaves nothing; at least one rung must be of the
// second kind.
TEST(CommandLineOutOfMemory, SaysSoWithExitCode1AndLeavesNothing) {
    if (kAddressSanitizer) {
        GTEST_SKIP() << "the address sanitizer reserves more address space than any limit here";
    }
    const std::vector<std::string> args{"--worksheet", "s.pdf", "--key",    "k.pdf",   "--moodle",
                                        "q.xml",       "--csv", "k.csv",    "--count", "500",
                                        "--seed",      "8",     "--motion", "--lang",  "en"};
    constexpr rlim_t kMiB = rlim_t{1} << 20;
    int outOfMemory = 0;
    bool finished = false;
    // Mebibyte steps from the first rung where a sheet can be made: the whole run needs only
    // some megabytes more than a sheet of one problem, fewer on a system whose libraries start
    // big (fontconfig building its cache in memory).
    rlim_t step = 4 * kMiB;
    for (rlim_t limit = 32 * kMiB; limit <= 2048 * kMiB && !finished; limit += step) {
        TempFolder folder;
        RunSettings settings;
        settings.addressSpaceLimit = limit;
        // Below what the loader and the libraries' start need, kavo never reaches main; and
        // below what a sheet of one problem needs (the fonts, the PDF writer), the system's C
        // libraries may fail on their own, some with a crash of theirs (seen in fontconfig on
        // a fresh system with no font cache). Those rungs test the libraries, not kavo.
        if (Kavo(folder, {"--version"}, settings).exitCode != 0) {
            continue;
        }
        {
            TempFolder small;
            const ChildRun one =
                Kavo(small, {"--worksheet", "one.pdf", "--count", "1", "--seed", "8"}, settings);
            if (one.exitCode != 0 || one.signal != 0) {
                continue;
            }
        }
        step = kMiB;
        const ChildRun run = Kavo(folder, args, settings);
        SCOPED_TRACE("limit " + std::to_string(limit / kMiB) + " MiB, exit " +
                     std::to_string(run.exitCode) + ", signal " + std::to_string(run.signal) +
                     ": " + run.err);
        ASSERT_EQ(run.signal, 0);
        if (run.exitCode == 0) {
            EXPECT_EQ(FilesIn(folder.Out()),
                      (std::vector<std::string>{"k.csv", "k.pdf", "q.xml", "s.pdf"}));
            finished = true;
            continue;
        }
        ASSERT_EQ(run.exitCode, 1);
        // The system's libraries may have said something of their own before.
        const std::string message = "kavo: out of memory\n";
        EXPECT_TRUE(run.err.size() >= message.size() &&
                    run.err.compare(run.err.size() - message.size(), message.size(), message) == 0);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(FilesIn(folder.Out()), std::vector<std::string>{});
        ++outOfMemory;
    }
    EXPECT_TRUE(finished);
    if (finished && outOfMemory == 0) {
        // On a system whose libraries start bigger than the whole run ever grows (fontconfig
        // building its cache in memory on a system without one), the address space a sheet of
        // one problem needs already holds the whole run: no limit here can end it half-way.
        GTEST_SKIP() << "every limit that let a sheet of one problem be made let the whole run "
                        "finish: the libraries' start needs more than the run itself";
    }
}

// ---- No runtime folder ----

struct RuntimeRun {
    const char* name;
    // XDG_RUNTIME_DIR relative to the test's folder; nullptr: not set. A folder "open" is
    // made there with mode 0755, which Qt would refuse.
    const char* runtime;
};

void PrintTo(const RuntimeRun& row, std::ostream* out) {
    *out << row.name;
}

class CommandLineWithoutRuntimeFolder : public ::testing::TestWithParam<RuntimeRun> {};

// A start from cron, ssh or a service has no usable XDG_RUNTIME_DIR: the command line needs
// none, says nothing about it and leaves nothing in the temporary folder.
TEST_P(CommandLineWithoutRuntimeFolder, WarnsOfNothingAndLeavesNothing) {
    TempFolder folder;
    const fs::path temporary = folder.Root() / "tmp";
    fs::create_directory(temporary);
    fs::create_directory(folder.Root() / "open");
    fs::permissions(folder.Root() / "open", fs::perms(0755), fs::perm_options::replace);
    RunSettings settings;
    settings.ownRuntimeFolder = false;
    settings.env = {{"TMPDIR", temporary.string()}};
    if (GetParam().runtime == nullptr) {
        settings.unset = {"XDG_RUNTIME_DIR"};
    } else {
        settings.env.emplace_back("XDG_RUNTIME_DIR", (folder.Root() / GetParam().runtime).string());
    }
    const ChildRun run =
        Kavo(folder, {"--worksheet", "s.pdf", "--moodle", "q.xml", "--count", "2", "--seed", "4"},
             settings);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(FilesIn(temporary), std::vector<std::string>{});
    EXPECT_EQ(FilesIn(folder.Out()), (std::vector<std::string>{"q.xml", "s.pdf"}));
    EXPECT_EQ(FilesIn(folder.Root() / "open"), std::vector<std::string>{});
    EXPECT_EQ(fs::status(folder.Root() / "open").permissions(), fs::perms(0755));
}

INSTANTIATE_TEST_SUITE_P(Rows, CommandLineWithoutRuntimeFolder,
                         ::testing::Values(RuntimeRun{"not set", nullptr},
                                           RuntimeRun{"a folder open to all", "open"},
                                           RuntimeRun{"a folder that does not exist", "gone"}),
                         [](const auto& row) { return RowName(row.param.name); });

}  // namespace
