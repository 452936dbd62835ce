// The real kavo program writing worksheets from its command line, in temporary folders:
// a 500-problem sheet read back with pdftotext and checked against a solve of its own, the
// Moodle XML and the CSV against that key, the figures as vector paths, and the starts that
// must write nothing.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Reads the bytes unchanged, which the PDF offsets and the \r checks depend on. A file that cannot
// be opened gives an empty string rather than an error, so a missing output shows up in the
// caller's own expectations.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A fresh folder under the temporary folder, removed with everything in it.
class TempFolder {
  public:
    TempFolder() {
        // mkdtemp replaces the six X in place, so the template has to be a writable string that
        // outlives the call; afterwards pattern holds the real path.
        std::string pattern = (fs::temp_directory_path() / "kavo-worksheet-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp");
        }
        path_ = pattern;
        // "out" holds nothing but what the program under test writes. Tests compare its listing
        // with exact lists, so helper files go in the folder above it.
        fs::create_directory(path_ / "out");
        fs::create_directory(path_ / "runtime", path_);
        // Qt warns on standard error when its runtime folder is open to other users, and some
        // tests expect standard error to be empty.
        fs::permissions(path_ / "runtime", fs::perms::owner_all);
    }
    ~TempFolder() { fs::remove_all(path_); }
    // A copy would remove the same folder a second time in its destructor, possibly while the
    // first object was still being used.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Where the program runs and writes.
    fs::path Out() const { return path_ / "out"; }
    fs::path Root() const { return path_; }

  private:
    fs::path path_;
};

// What is left of a finished child process. Both texts are copied out of their files, so they stay
// valid when a later run in the same folder overwrites those files.
struct ChildRun {
    int exitCode = -1;  // -1 when ended by a signal
    std::string out;
    std::string err;
};

struct RunSettings {
    std::vector<std::pair<std::string, std::string>> env;
    // The limit in bytes for one file, not for the sum of them. It covers the child's redirected
    // standard output and error too; when empty, the child keeps the limit it inherits.
    std::optional<rlim_t> fileSizeLimit = std::nullopt;
};

// Lets a call pass environment variables in a single expression while the file size limit stays
// empty.
RunSettings WithEnv(std::vector<std::pair<std::string, std::string>> env) {
    RunSettings settings;
    settings.env = std::move(env);
    return settings;
}

// The search moves on by one character after a match, so overlapping matches count: "aa" occurs
// twice in "aaa". The result is signed so that it compares with plain int literals.
std::ptrdiff_t Occurrences(const std::string& text, const std::string& part) {
    std::ptrdiff_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Runs a program in folder.Out(), its output and errors kept beside that folder.
ChildRun RunProgram(const TempFolder& folder, const std::string& program,
                    const std::vector<std::string>& args, const RunSettings& settings = {}) {
    // Output goes to files rather than pipes, so a child that prints a lot cannot block on a full
    // pipe while the parent waits. The next run in the same folder truncates both files.
    const fs::path outFile = folder.Root() / "stdout";
    const fs::path errFile = folder.Root() / "stderr";
    const pid_t pid = fork();
    if (pid == 0) {
        // File names such as "sheet.pdf" in the arguments are relative, so the change of folder is
        // what makes the program read and write in Out().
        if (chdir(folder.Out().c_str()) != 0 || !freopen(outFile.c_str(), "w", stdout) ||
            !freopen(errFile.c_str(), "w", stderr)) {
            // _exit leaves the forked copy of the test program without running its exit handlers
            // or flushing its inherited buffers. The codes follow the shell: 126 when the command
            // could not be started properly, 127 when exec failed.
            _exit(126);
        }
        // Qt keeps its runtime files here rather than in the temporary folder.
        setenv("XDG_RUNTIME_DIR", (folder.Root() / "runtime").c_str(), 1);
        // These are set after the runtime folder, so a test can replace that one as well; the last
        // argument of setenv makes a new value win over an inherited one.
        for (const auto& [name, value] : settings.env) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        if (settings.fileSizeLimit) {
            // Writes past the limit fail with EFBIG instead of ending the program.
            signal(SIGXFSZ, SIG_IGN);
            // The limit and the ignored signal both survive execvp, so they apply to the program
            // itself. Setting the hard limit as well keeps an unprivileged program from raising it
            // again.
            const rlimit limit{*settings.fileSizeLimit, *settings.fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        // execvp wants pointers to non-const characters but does not change the strings. They
        // point into program and args, which live until the exec, and the list must end with a
        // null pointer.
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        // execvp looks up a bare name such as "pdftotext" on the PATH. It returns only when it
        // fails, so reaching the next line means that no program was started.
        execvp(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    // The two output files are complete only once the child has ended, so the wait has to come
    // before they are read.
    waitpid(pid, &status, 0);
    ChildRun run;
    // WEXITSTATUS has a meaning only after a normal exit. A program that exits with 2 gives 2, and
    // one that crashes gives -1, which no normal exit can produce.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadAll(outFile);
    run.err = ReadAll(errFile);
    return run;
}

ChildRun Kavo(const TempFolder& folder, const std::vector<std::string>& args,
              const RunSettings& settings = {}) {
    return RunProgram(folder, KAVO_EXE, args, settings);
}

// Gives the names of direct entries, without descending into folders. The iterator's order is
// unspecified, so a caller that compares several names must sort them first.
std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// The text of every page, in the order it was drawn (pdftotext -raw), pages split.
std::vector<std::string> PdfPages(const TempFolder& folder, const std::string& pdf) {
    // The last "-" sends the text to standard output, from where RunProgram hands it over. The
    // name in pdf is resolved inside Out().
    const ChildRun run = RunProgram(folder, "pdftotext", {"-raw", "-enc", "UTF-8", pdf, "-"});
    // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used in a
    // function that returns one.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> pages;
    std::string page;
    // pdftotext ends each page with a form feed, including the last one. Closing a page at the
    // feed therefore gives one entry for each page, with no empty entry at the end.
    for (const char c : run.out) {
        if (c == '\f') {
            pages.push_back(page);
            page.clear();
        } else {
            page += c;
        }
    }
    return pages;
}

// A newline at the end adds no empty line: "a\nb\n" gives two lines and an empty text gives none.
// Blank lines in between are kept, and so is a \r before the newline.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// ---- An independent solve, from the formulas of the problem's physics ----

constexpr double kG = 9.81;

struct Data {
    // table says that m2 is in the system and right that m3 is. With both false m1 is a lone body,
    // and the mass of an absent body stays 0.
    bool table = false;
    bool right = false;
    // Masses in kilograms and angles in degrees; alpha belongs to the plane of m1 and beta to that
    // of m3.
    double m1 = 0, m2 = 0, m3 = 0, alpha = 0, beta = 0;
    bool motion = false;
    // Seconds and metres per second. Both count only when motion is set.
    double t = 0, v0 = 0;
};

// The positive direction is m3 down its plane, which is m1 up its own. A lone body of 11 kg at 50°
// with v0 = -5 and t = 1 gives a = -7.51, V = -12.5 and DX = -8.76. The map holds just the values
// that the problem has, so its size and keys tell a caller what to expect.
std::map<std::string, double> Solve(const Data& d) {
    const auto sinDeg = [](double deg) { return std::sin(deg * M_PI / 180); };
    const double pullLeft = d.m1 * kG * sinDeg(d.alpha);
    const double pullRight = d.right ? d.m3 * kG * sinDeg(d.beta) : 0;
    const double total = d.m1 + (d.table ? d.m2 : 0) + (d.right ? d.m3 : 0);
    // The strings make the bodies share one acceleration, so the net pull along the strings is
    // divided by the whole mass. m2 adds mass but no pull, since its table is level and there is
    // no friction.
    const double a = (pullRight - pullLeft) / total;
    std::map<std::string, double> out{{"a", a}};
    if (d.table || d.right) {
        // From m1's own equation, T1 - pullLeft = m1·a. T1 exists as soon as m1 is tied to
        // something, whether that is m2 or m3.
        out["T1"] = pullLeft + d.m1 * a;
    }
    if (d.table && d.right) {
        // From m3's equation, pullRight - T2 = m3·a. A second string needs all three bodies; with
        // two bodies T1 is the tension of the one string there is.
        out["T2"] = pullRight - d.m3 * a;
    }
    if (d.motion) {
        out["V"] = d.v0 + a * d.t;
        out["DX"] = d.v0 * d.t + a * d.t * d.t / 2;
    }
    return out;
}

// A number as the Spanish sheet prints it, with a decimal comma: "12,5", "-0,0729".
double Number(std::string text) {
    // In the default C locale std::stod stops at a comma, so "12,5" would be read as 12 without
    // any error.
    std::replace(text.begin(), text.end(), ',', '.');
    return std::stod(text);
}

// The data of a problem as its statement on the sheet gives them. The initial velocity is
// signed as the solve signs it: positive where m1 (or the lone body) goes up its plane.
std::optional<Data> ReadStatement(const std::string& statement) {
    Data d;
    std::smatch m;
    // The patterns are static because compiling a regex is slow and this function runs for
    // hundreds of statements. They rely on the lines having been joined by blanks, as a sentence
    // may wrap on the page.
    static const std::regex single(
        R"(Un cuerpo de (\d+(?:,\d+)?) kg está sobre un plano inclinado que forma un ángulo de (\d+(?:,\d+)?)° con la horizontal\.)");
    // Group 1 tells m1 from m3, group 2 is the mass and group 3 the angle. A body's phrase may end
    // in a semicolon or a full stop, depending on its place in the list.
    static const std::regex body(
        R"(m([13]) = (\d+(?:,\d+)?) kg, sobre un plano inclinado que forma un ángulo de (\d+(?:,\d+)?)° con la horizontal[;.])");
    static const std::regex table(R"(m2 = (\d+(?:,\d+)?) kg, sobre la mesa horizontal[;.])");
    // Group 1 is the time, group 3 the direction and group 4 the speed. Groups 3 and 4 stay
    // unmatched when the body starts from rest.
    static const std::regex motion(
        R"(al cabo de (\d+(?:,\d+)?) s, si (parte del reposo|al principio (?:m1 )?(sube|baja) por (?:su|el) plano a (\d+(?:,\d+)?) m/s)\.)");
    // A lone body is described without the name "m1", so it has a pattern of its own. When that
    // matches, table and right keep their false values.
    if (std::regex_search(statement, m, single)) {
        d.m1 = Number(m[1]);
        d.alpha = Number(m[2]);
    } else {
        // Becomes true once m1 has been read. The other patterns could match without it, and Solve
        // would then work with a zero mass for m1.
        bool first = false;
        for (auto it = std::sregex_iterator(statement.begin(), statement.end(), body);
             it != std::sregex_iterator(); ++it) {
            if ((*it)[1] == "1") {
                first = true;
                d.m1 = Number((*it)[2]);
                d.alpha = Number((*it)[3]);
            } else {
                d.right = true;
                d.m3 = Number((*it)[2]);
                d.beta = Number((*it)[3]);
            }
        }
        if (std::regex_search(statement, m, table)) {
            d.table = true;
            d.m2 = Number(m[1]);
        }
        // An empty result means that the wording was not recognised, which is different from a
        // problem whose values are zero.
        if (!first) {
            return std::nullopt;
        }
    }
    if (std::regex_search(statement, m, motion)) {
        d.motion = true;
        d.t = Number(m[1]);
        // "sube" gives a positive velocity and "baja" a negative one, so "baja por el plano a 5
        // m/s" is read as -5. A start from rest leaves group 3 unmatched and gives 0.
        d.v0 = m[3].matched ? (m[3] == "sube" ? 1 : -1) * Number(m[4]) : 0;
    }
    return d;
}

// The key's values of a problem as its worked solution ends each line: "a = 1,62 m/s², m1
// baja por su plano", "m1: ... T1 = 90,6 - 27·1,62 = 46,9 N", "V = ... = 8,71 m/s, ...".
std::map<std::string, std::string> ReadKey(const std::vector<std::string>& lines) {
    std::map<std::string, std::string> key;
    // The greedy middle part runs to the last equals sign, so "a = g·sen 50° = 7,51 m/s², el
    // cuerpo baja por el plano" yields 7,51. That part is optional because the line may state the
    // value straight away.
    static const std::regex accel(R"(^a = (?:.* = )?(-?[\d,]+) m/s², .+$)");
    // The tension is taken after the semicolon, where the equation has been solved for it, and
    // again from the last equals sign. Lines that start with other labels do not match.
    static const std::regex tension(R"(^m[13]: .*; (T[12]) = .* = (-?[\d,]+) N$)");
    static const std::regex motion(R"(^(V|DX) = .* = (-?[\d,]+) m(?:/s)?, .+$)");
    std::smatch m;
    for (const std::string& line : lines) {
        // regex_match has to cover the whole line, so intermediate lines such as "P1 = m1·g = ..."
        // fall through and leave no entry.
        if (std::regex_match(line, m, accel)) {
            key["a"] = m[1];
        } else if (std::regex_match(line, m, tension) || std::regex_match(line, m, motion)) {
            // The second test runs only if the first fails, so m belongs to whichever pattern
            // matched. In both patterns group 1 is the name and group 2 the value.
            key[m[1]] = m[2];
        }
    }
    return key;
}

// The significant figures of a number as written: "-0.0729" 3, "1230" 4, "0" 0.
int Figures(const std::string& number) {
    std::string digits;
    for (const char c : number) {
        // A zero is dropped only while no other digit has been kept. In "0.0729" both leading
        // zeros go and 3 figures remain, while the zeros of "7.50" or "100" after the first digit
        // count.
        if (c >= '0' && c <= '9' && !(digits.empty() && c == '0')) {
            digits += c;
        }
    }
    return static_cast<int>(digits.size());
}

// A quiz or table value: the exact value to three significant figures ("1230" may stand for
// 1234, so whole numbers may have trailing zeros beyond the three); a balance is "0".
void ExpectThreeFigures(const std::string& shown, double exact, const std::string& name) {
    SCOPED_TRACE(name + " = " + shown + ", solved " + std::to_string(exact));
    // Two equal pulls may leave a tiny remainder in floating point, so anything this small is
    // taken as balance and must be shown as a bare "0".
    if (std::fabs(exact) < 1e-9) {
        EXPECT_EQ(shown, "0");
        return;
    }
    const double value = std::stod(shown);
    // The weight of the third significant figure of the shown value: 0.01 for 7.51, 1 for 108, 10
    // for 1230. A shown 0 makes it 0, so a zero printed for a system that does move fails the next
    // check.
    const double place = std::pow(10, std::floor(std::log10(std::fabs(value))) - 2);
    // Correct rounding is off by half of that weight at most. 7.51 for 7.5149 is off by 0.0049,
    // within 0.005. The factor allows for floating-point error on an exact half.
    EXPECT_LE(std::fabs(value - exact), 0.5 * place * (1 + 1e-9));
    // With a decimal point the trailing zeros are meaningful, so 7.5 has to be written "7.50".
    // Without one the count says nothing certain, as in "1230", and it is left alone.
    if (shown.find('.') != std::string::npos) {
        EXPECT_EQ(Figures(shown), 3);
    }
}

// ---- The 500-problem set, made once for the tests that read it ----

constexpr int kCount = 500;
// A fixed seed gives the same problems in each run, so a failure can be repeated. It is text
// because it goes on the command line and is compared with the printed line.
const char* const kSeed = "20240917";

struct Problem {
    std::string statement;              // the statement's lines joined by blanks
    std::vector<std::string> keyLines;  // its worked solution
    std::vector<std::string> grid;      // its row of the key's grid
};

// The program runs once for the whole suite and the tests share its results through static
// pointers. They must treat these as read-only, or the outcome would depend on the order of the
// tests.
class FiveHundredProblems : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The folder comes first because the run and the reading of its PDF both happen in it. The
        // exit code is not checked here; a test of the suite does that and shows the program's
        // error text.
        folder_ = new TempFolder;
        run_ = new ChildRun(
            Kavo(*folder_, {"--worksheet", "sheet.pdf", "--count", std::to_string(kCount), "--seed",
                            kSeed, "--motion", "--moodle", "quiz.xml", "--csv", "key.csv"}));
        pages_ = new std::vector<std::string>(PdfPages(*folder_, "sheet.pdf"));
        problems_ = new std::map<int, Problem>;
        // Sheet pages hold the statements; the pages after the "Soluciones" heading hold the key.
        bool inKey = false;
        // The number of the problem whose lines are being read, or 0 when none is open. Lines
        // outside a problem are skipped, except in the key, where 0 also means that grid rows may
        // appear.
        int current = 0;
        static const std::regex heading(R"(^Problema (\d+)$)");
        // This would also match a line of a worked solution that starts with a number, so it is
        // tried only while no problem is open.
        static const std::regex gridRow(R"(^(\d+) (.+)$)");
        for (const std::string& page : *pages_) {
            for (const std::string& line : Lines(page)) {
                std::smatch m;
                if (line == "Soluciones") {
                    inKey = true;
                    // A problem left open by the sheet's last page must not take in the lines of
                    // the key, and the grid comes next.
                    current = 0;
                } else if (inKey && current == 0 && std::regex_match(line, m, gridRow)) {
                    // The cells are separated by blanks. An absent value is printed as a dash and
                    // is a cell too, so the position of a cell still tells which value it is.
                    std::istringstream cells(m[2]);
                    for (std::string cell; cells >> cell;) {
                        (*problems_)[std::stoi(m[1])].grid.push_back(cell);
                    }
                } else if (std::regex_match(line, m, heading)) {
                    // The same heading starts a statement on the sheet and a worked solution in
                    // the key. inKey decides which of the two the following lines join.
                    current = std::stoi(m[1]);
                } else if (line == "Resolución:" || (line.find("Semilla: ") != std::string::npos &&
                                                     line.find("Página ") != std::string::npos)) {
                    // The label of the room to work ends a statement, and a page's footer closes
                    // whatever is open. The footer is known by two of its words together, so that
                    // one of them in other text is not enough.
                    current = 0;
                } else if (current != 0 && inKey) {
                    (*problems_)[current].keyLines.push_back(line);
                } else if (current != 0) {
                    (*problems_)[current].statement += line + " ";
                }
            }
        }
    }
    static void TearDownTestSuite() {
        // Released in the reverse of the order in which they were made. The folder goes last
        // because its destructor deletes the files that the tests read.
        delete problems_;
        delete pages_;
        delete run_;
        delete folder_;
    }

    static TempFolder* folder_;
    static ChildRun* run_;
    static std::vector<std::string>* pages_;
    static std::map<int, Problem>* problems_;
};

TempFolder* FiveHundredProblems::folder_ = nullptr;
ChildRun* FiveHundredProblems::run_ = nullptr;
std::vector<std::string>* FiveHundredProblems::pages_ = nullptr;
std::map<int, Problem>* FiveHundredProblems::problems_ = nullptr;

TEST_F(FiveHundredProblems, TheProgramWritesTheNamedFilesAndSaysWhere) {
    ASSERT_EQ(run_->exitCode, 0) << run_->err;
    // The whole output is compared, so an extra message or a different order of the files fails as
    // well.
    EXPECT_EQ(run_->out, std::string("Semilla: ") + kSeed +
                             "\nHoja guardada en sheet.pdf\nPreguntas de Moodle guardadas en "
                             "quiz.xml\nTabla de soluciones guardada en key.csv\n");
    auto files = FilesIn(folder_->Out());
    std::sort(files.begin(), files.end());
    // The exact list also shows that no temporary or partly written file is left beside the three
    // results.
    EXPECT_EQ(files, (std::vector<std::string>{"key.csv", "quiz.xml", "sheet.pdf"}));
}

// The worked solution and the grid give the same values, each the solve's to three
// figures, signed as the head says: where m3 moves down its plane, or without m3 where m1
// moves down its own.
TEST_F(FiveHundredProblems, EveryAnswerInTheKeyMatchesAnIndependentSolve) {
    // The problems are kept by number, so a missing or repeated heading makes the map smaller.
    // This also stops the loop below from passing because it had nothing to check.
    ASSERT_EQ(problems_->size(), static_cast<std::size_t>(kCount));
    // In the order of the grid's columns, as the index also picks the cell.
    const char* names[] = {"a", "T1", "T2", "V", "DX"};
    for (const auto& [number, problem] : *problems_) {
        SCOPED_TRACE("problem " + std::to_string(number) + ": " + problem.statement);
        const std::optional<Data> data = ReadStatement(problem.statement);
        ASSERT_TRUE(data);
        ASSERT_TRUE(data->motion);
        const auto expected = Solve(*data);
        const auto key = ReadKey(problem.keyLines);
        // Equal sizes here and the lookup of each expected name below together prove that the
        // solution states the expected values and no others.
        ASSERT_EQ(key.size(), expected.size());
        ASSERT_EQ(problem.grid.size(), 5u);
        for (std::size_t i = 0; i < 5; ++i) {
            const std::string name = names[i];
            // A value that the problem does not have, such as T2 with only two bodies, must still
            // fill its column with a dash.
            if (!expected.count(name)) {
                EXPECT_EQ(problem.grid[i], "–") << name;
                continue;
            }
            ASSERT_TRUE(key.count(name)) << name;
            const std::string& shown = key.at(name);
            EXPECT_EQ(problem.grid[i], shown) << name;
            // Without m3 the key counts m1's way down as positive, the opposite of Solve, so a, V
            // and DX change sign: a lone body solved as -7.51 is printed as 7,51. A tension has no
            // direction here and keeps its sign.
            const double sign = name[0] == 'T' || data->right ? 1 : -1;
            // ExpectThreeFigures reads numbers with a point and uses the point to decide whether
            // to count figures.
            std::string pointed = shown;
            std::replace(pointed.begin(), pointed.end(), ',', '.');
            ExpectThreeFigures(pointed, sign * expected.at(name), name);
        }
    }
}

// What every problem's statement gives, solved independently.
std::map<int, std::map<std::string, double>> Solved(const std::map<int, Problem>& problems) {
    std::map<int, std::map<std::string, double>> solved;
    for (const auto& [number, problem] : problems) {
        // A statement that cannot be read is left out instead of being solved from zeros, and the
        // caller fails when it looks up that number.
        if (const auto data = ReadStatement(problem.statement)) {
            solved[number] = Solve(*data);
        }
    }
    return solved;
}

TEST_F(FiveHundredProblems, TheMoodleXmlIsWellFormedAndEveryClozeAnswerIsTheSolve) {
    QXmlStreamReader xml(QByteArray::fromStdString(ReadAll(folder_->Out() / "quiz.xml")));
    ASSERT_TRUE(xml.readNextStartElement());
    ASSERT_EQ(xml.name(), QStringLiteral("quiz"));
    // A size, then for a value with a direction the list to choose it from.
    static const std::regex cloze(
        R"((\w+) = \{(\d+):NUMERICAL:=(\d+(?:\.\d+)?):([0-9.]+)\} [^,<]+(?:, (?:m1: )?\{(\d+):MULTICHOICE:([^}]*)\})?)");
    // Also the number of the problem being compared, as the questions are expected in the order of
    // the sheet.
    int questions = 0;
    // readNextStartElement returns false at the end tag of the enclosing element. The body
    // therefore has to consume each child completely, or the loops would lose track of their
    // level.
    while (xml.readNextStartElement()) {
        ASSERT_EQ(xml.name(), QStringLiteral("question"));
        ASSERT_EQ(xml.attributes().value(QStringLiteral("type")), QStringLiteral("cloze"));
        ++questions;
        SCOPED_TRACE("question " + std::to_string(questions));
        std::string name, text, fileName, fileData, feedback;
        while (xml.readNextStartElement()) {
            if (xml.name() == QStringLiteral("name")) {
                // Steps into the inner element and reads it to its end tag; the skip afterwards
                // moves past the end of the outer one, so that the loop finds the next sibling.
                xml.readNextStartElement();
                name = xml.readElementText().toStdString();
                xml.skipCurrentElement();
            } else if (xml.name() == QStringLiteral("questiontext")) {
                EXPECT_EQ(xml.attributes().value(QStringLiteral("format")), QStringLiteral("html"));
                // The text and its attached file are siblings in here, and the loop accepts them
                // in either order.
                while (xml.readNextStartElement()) {
                    if (xml.name() == QStringLiteral("text")) {
                        text = xml.readElementText().toStdString();
                    } else {
                        ASSERT_EQ(xml.name(), QStringLiteral("file"));
                        const auto attributes = xml.attributes();
                        EXPECT_EQ(attributes.value(QStringLiteral("path")), QStringLiteral("/"));
                        EXPECT_EQ(attributes.value(QStringLiteral("encoding")),
                                  QStringLiteral("base64"));
                        fileName =
                            attributes.value(QStringLiteral("name")).toString().toStdString();
                        fileData = xml.readElementText().toStdString();
                    }
                }
            } else if (xml.name() == QStringLiteral("generalfeedback")) {
                xml.readNextStartElement();
                feedback = xml.readElementText().toStdString();
                xml.skipCurrentElement();
            } else {
                xml.skipCurrentElement();
            }
        }
        EXPECT_FALSE(name.empty());
        // The image in the text and the attached file are joined by name alone, so a differing
        // name would leave the question without its figure.
        EXPECT_NE(text.find("<img src=\"@@PLUGINFILE@@/" + fileName + "\""), std::string::npos);
        // The figure is a vector image unless asked otherwise.
        const QByteArray svg = QByteArray::fromBase64(QByteArray::fromStdString(fileData));
        EXPECT_TRUE(svg.startsWith("<svg xmlns=\"http://www.w3.org/2000/svg\"")) << fileName;
        EXPECT_NE(text.find("Tome g = 9,81 m/s²."), std::string::npos);
        // The feedback is the key's results text.
        EXPECT_NE(feedback.find("a = "), std::string::npos);

        ASSERT_TRUE(problems_->count(questions));
        const std::optional<Data> data = ReadStatement(problems_->at(questions).statement);
        ASSERT_TRUE(data);
        const auto expected = Solve(*data);
        // Collected by label so that the final count shows whether each value of the solve was
        // asked; an answer repeated under one label counts once.
        std::map<std::string, double> sizes;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), cloze);
             it != std::sregex_iterator(); ++it) {
            const std::string label = (*it)[1];
            ASSERT_TRUE(expected.count(label)) << label;
            const double exact = expected.at(label);
            const double size = std::stod((*it)[3]);
            const double tolerance = std::stod((*it)[4]);
            sizes[label] = size;
            // The answer carries more digits than the three of the printed key, hence the tighter
            // relative bound. The small constant is for a solved value of zero.
            EXPECT_NEAR(size, std::fabs(exact), 1e-5 * std::fabs(exact) + 1e-9) << label;
            // A student who rounds on the way should still be marked right, so the margin is at
            // least one percent: 0.075 for an answer of 7.51.
            EXPECT_GE(tolerance, 0.01 * std::fabs(exact) * (1 - 1e-9)) << label;
            // The direction list marks the right one: up, down or none, by the sign.
            ASSERT_EQ((*it)[5].matched, label != "T1" && label != "T2") << label;
            // Tensions have a size only. The other values are split into a size without sign and a
            // direction, which is why the sizes above are compared with the absolute value.
            if ((*it)[5].matched) {
                const std::string choices = (*it)[6];
                // In Moodle's notation ~ separates the choices and = marks the right one. The
                // first choice has no ~ before it and the last none after it, so the strings fix
                // the order too. The solve's positive direction is m1 up its plane, so a positive
                // value means up.
                const char* right = exact > 0   ? "=hacia arriba por su plano~"
                                    : exact < 0 ? "~=hacia abajo por su plano~"
                                                : "~=ninguno";
                EXPECT_NE(choices.find(right), std::string::npos) << label << ": " << choices;
            }
        }
        EXPECT_EQ(sizes.size(), expected.size());
    }
    // The reading loops also stop when the XML is malformed, so only this check tells a proper end
    // from a broken file.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line "
                                 << xml.lineNumber();
    EXPECT_EQ(questions, kCount);
}

TEST_F(FiveHundredProblems, TheCsvRowsAreTheSolutionToThreeFigures) {
    const auto solved = Solved(*problems_);
    std::istringstream csv(ReadAll(folder_->Out() / "key.csv"));
    std::string header;
    std::getline(csv, header);
    // rfind with position 0 tests whether the text starts this way. The lines of the CSV end in
    // \r\n and getline removes just the \n, so the \r is part of the expected header.
    EXPECT_EQ(header.rfind("problema,caso,m1 (kg),m2 (kg),m3 (kg),α (°),β (°),t (s),v0 (m/s),"
                           "a (m/s²),T1 (N),T2 (N),V (m/s),DX (m),enunciado\r",
                           0),
              0u)
        << header;
    // Rows whose statement spans lines carry on in the next physical lines; the key's fields
    // come before the statement, so each row starts "number,case,...".
    static const std::regex row(
        R"(^(\d+),(11|10|01|00),[^,]*,[^,]*,[^,]*,[^,]*,[^,]*,[^,]*,[^,]*,([^,]*),([^,]*),([^,]*),([^,]*),([^,]*),")");
    // Counts the rows that were recognised. Without the comparison at the end, a changed row
    // format would skip all the checks and still pass.
    int rows = 0;
    for (std::string line; std::getline(csv, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, row)) {
            continue;
        }
        ++rows;
        const int number = std::stoi(m[1]);
        ASSERT_TRUE(solved.count(number));
        const auto& expected = solved.at(number);
        const char* names[] = {"a", "T1", "T2", "V", "DX"};
        for (std::size_t i = 0; i < 5; ++i) {
            // Groups 3 to 7 hold the five values in the order of names. A value that the problem
            // lacks is an empty field here, where the printed grid has a dash.
            EXPECT_EQ(m[3 + i].length() > 0, expected.count(names[i]) == 1) << names[i];
            if (m[3 + i].length() > 0 && expected.count(names[i])) {
                // The point whatever the sheet prints: the table is data for programs. Signed
                // as the key: without m3, positive where m1 moves down its plane.
                const bool withM3 = m[2] == "11" || m[2] == "01";
                // The second digit of the case stands for m3: 11 and 01 keep the solve's sign, 10
                // and 00 reverse it for everything but the tensions.
                const double sign = names[i][0] == 'T' || withM3 ? 1 : -1;
                ExpectThreeFigures(m[3 + i], sign * expected.at(names[i]), names[i]);
            }
        }
    }
    EXPECT_EQ(rows, kCount);
}

// ---- The PDF's content streams ----

std::string Inflate(const std::string& data) {
    // qUncompress reads a 4-byte size hint before the zlib stream; it grows past it as needed.
    QByteArray framed("\x00\x10\x00\x00", 4);
    // The length is passed because compressed data may hold zero bytes, and a bare pointer would
    // be cut at the first of them.
    framed.append(data.data(), static_cast<qsizetype>(data.size()));
    // Data that cannot be decompressed gives an empty result. Such a page has no drawing operators
    // and fails the caller's counts if it should hold figures.
    return qUncompress(framed).toStdString();
}

// The content stream of every page, decompressed, in page order.
std::vector<std::string> PageContents(const std::string& pdf) {
    std::vector<std::string> contents;
    // Tied to the exact order and line breaks in which the page objects are written. The line
    // break after /Page keeps the /Pages node out, and the caller compares the number found with
    // the number of pages.
    static const std::regex page(R"(/Type /Page\n/Parent \d+ 0 R\n/Contents (\d+) 0 R)");
    for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), page); it != std::sregex_iterator();
         ++it) {
        // The line break in front keeps "12 0 obj" from being found inside "112 0 obj".
        const std::string object = "\n" + (*it)[1].str() + " 0 obj\n";
        const std::size_t at = pdf.find(object);
        const std::size_t start = pdf.find("stream\n", at);
        // A search that starts from npos finds nothing, so the three searches can run one after
        // another and be checked together below.
        const std::size_t end = pdf.find("\nendstream", start);
        if (at == std::string::npos || start == std::string::npos || end == std::string::npos) {
            ADD_FAILURE() << "no content stream for object " << (*it)[1];
            continue;
        }
        const std::string dictionary = pdf.substr(at, start - at);
        // Seven is the length of "stream\n", so the data starts at its first byte and ends before
        // the line break that precedes "endstream".
        const std::string data = pdf.substr(start + 7, end - start - 7);
        // The filter is named in the dictionary ahead of the stream. A stream without it is
        // already plain text and is used as it is.
        contents.push_back(dictionary.find("/FlateDecode") != std::string::npos ? Inflate(data)
                                                                                : data);
    }
    return contents;
}

// Splits at white space and counts every token, so numbers and names are counted along with the
// operators. Callers look up the operators they need and ignore the rest.
std::map<std::string, int> Operators(const std::string& content) {
    std::map<std::string, int> count;
    std::istringstream in(content);
    for (std::string token; in >> token;) {
        ++count[token];
    }
    return count;
}

TEST_F(FiveHundredProblems, TheFiguresAreVectorPathsNotImages) {
    const std::string pdf = ReadAll(folder_->Out() / "sheet.pdf");
    EXPECT_EQ(std::regex_search(pdf, std::regex(R"(/Subtype\s*/Image)")), false);
    const auto contents = PageContents(pdf);
    // From here on the same index is used for the text of a page and for its content stream, so
    // the two lists must have the same length.
    ASSERT_EQ(contents.size(), pages_->size());
    int sheetPages = 0;
    for (std::size_t i = 0; i < contents.size(); ++i) {
        // A problem on the sheet: its figure and its room to work, labelled.
        const auto lines = Lines((*pages_)[i]);
        // One such label goes with each problem, so this is the number of figures that the page
        // should hold.
        const auto figures =
            static_cast<int>(std::count(lines.begin(), lines.end(), "Resolución:"));
        auto ops = Operators(contents[i]);
        // Do paints an external object and BI starts an inline image, the two ways of placing an
        // image on a page. Looking up an operator that does not occur adds it with a count of 0.
        EXPECT_EQ(ops["Do"] + ops["BI"], 0) << "page " << i + 1 << " draws an image";
        // The pages of the key hold no figures, and the minimum counts below would say nothing
        // about them.
        if (figures == 0) {
            continue;
        }
        ++sheetPages;
        // Every figure, the plainest one plane at 90 degrees too: ground, plane, body, arrows,
        // as paths that are stroked and filled.
        const int pathOps = ops["m"] + ops["l"] + ops["c"] + ops["re"];
        // These operators stroke a path, fill it or do both; the starred ones use the even-odd
        // rule. The minimums grow with the figures, so a page with two needs 40 path and 16
        // painting operators.
        const int paintOps = ops["S"] + ops["f"] + ops["B"] + ops["f*"] + ops["B*"];
        EXPECT_GE(pathOps, 20 * figures) << "page " << i + 1;
        EXPECT_GE(paintOps, 8 * figures) << "page " << i + 1;
    }
    // 500 / 3 is 166 in whole numbers. This makes sure that the checks above ran on many pages and
    // were not skipped because no label was found.
    EXPECT_GE(sheetPages, kCount / 3);
}

// ---- Smaller runs ----

TEST(WorksheetProgram, ThePrintedRandomSeedGivesTheSameSheetAgain) {
    // Both sheets are written in one folder under different names, so they can be read and
    // compared after the second run.
    TempFolder folder;
    const ChildRun first = Kavo(folder, {"--worksheet", "a.pdf", "--count", "12"},
                                WithEnv({{"KAVO_RANDOM_SEED", "123456789"}}));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // The last six digits of the random number: easy to type again.
    EXPECT_EQ(Lines(first.out).front(), "Semilla: 456789");
    // This run has no fixed random number in its environment, so the printed seed alone has to
    // bring back the same problems.
    const ChildRun again =
        Kavo(folder, {"--worksheet", "b.pdf", "--count", "12", "--seed", "456789"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    // The text is compared and not the bytes of the files. The seed is printed on the pages, so
    // the shortened seed has to appear on both sheets.
    EXPECT_EQ(PdfPages(folder, "a.pdf"), PdfPages(folder, "b.pdf"));
}

TEST(WorksheetProgram, AKeyFileOfItsOwnTakesTheAnswersOffTheSheet) {
    TempFolder folder;
    const ChildRun run =
        Kavo(folder, {"--worksheet", "sheet.pdf", "--key", "key.pdf", "--count", "5", "--seed", "3",
                      "--paper", "letter", "--title", "Dinámica 1º"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The pages are joined because these checks ask whether a text occurs anywhere in each
    // document, whatever page it falls on.
    std::string sheet, key;
    for (const std::string& page : PdfPages(folder, "sheet.pdf")) {
        sheet += page;
    }
    for (const std::string& page : PdfPages(folder, "key.pdf")) {
        key += page;
    }
    EXPECT_EQ(sheet.find("Soluciones"), std::string::npos);
    EXPECT_NE(sheet.find("Dinámica 1º"), std::string::npos);
    EXPECT_NE(key.find("Dinámica 1º"), std::string::npos);
    EXPECT_NE(key.find("Soluciones"), std::string::npos);
    // The room to work belongs to the sheet; the key must not repeat it.
    EXPECT_EQ(key.find("Resolución:"), std::string::npos);
    // The grid's heading, then the five worked solutions.
    EXPECT_EQ(Occurrences(key, "\nProblema a (m/s²) "), 1);
    EXPECT_EQ(Occurrences(key, "\nProblema "), 6);
    // Letter paper: 612 x 792 points.
    EXPECT_NE(ReadAll(folder.Out() / "sheet.pdf").find("/MediaBox [0 0 612"), std::string::npos);
}

// A title too long for one line: whole in the head of the sheet and of the key, wrapped at
// blanks; in every page's footer its first words, whole, then an ellipsis.
TEST(WorksheetProgram, ALongTitleWrapsInTheHeadAndIsShortenedAtAWordInTheFooter) {
    const std::string title =
        "Dinámica de sistemas de cuerpos enlazados sobre planos inclinados y horizontales: "
        "ejercicios de repaso para la segunda evaluación del curso de Física y Química";
    TempFolder folder;
    const ChildRun run =
        Kavo(folder, {"--worksheet", "sheet.pdf", "--count", "3", "--seed", "2", "--title", title});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> pages = PdfPages(folder, "sheet.pdf");
    ASSERT_GE(pages.size(), 2u);
    int heads = 0;
    int footers = 0;
    for (const std::string& page : pages) {
        const std::vector<std::string> lines = Lines(page);
        // A head: the title's lines up to the line to write the name on.
        const auto name = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.rfind("Nombre:", 0) == 0;
        });
        // The line for the name appears only in a head, so it separates the first page of the
        // sheet and of the key from the pages that continue them.
        if (name != lines.end()) {
            ++heads;
            std::string joined;
            for (auto line = lines.begin(); line != name; ++line) {
                // The title is wrapped at blanks, so joining its lines with one blank must give
                // back the original exactly, with no word split or lost.
                joined += (joined.empty() ? "" : " ") + *line;
            }
            EXPECT_EQ(joined, title);
            // At least two lines stand above the name, so the title really was wrapped and did not
            // run on in a single line.
            EXPECT_GE(name - lines.begin(), 2);
        }
        for (const std::string& line : lines) {
            if (line.find("Semilla: 2") == std::string::npos) {
                continue;
            }
            ++footers;
            const std::size_t ellipsis = line.find("…");
            ASSERT_NE(ellipsis, std::string::npos) << line;
            const std::string shown = line.substr(0, ellipsis);
            // Rules out a footer shortened to almost nothing, which would still pass the next
            // check. The size is in bytes, so an accented letter counts as two.
            EXPECT_GT(shown.size(), 20u) << line;
            // With a blank added, the shown part must still start the title, which is true only if
            // the cut falls at the end of a word. "Dinámica de sistemas" passes and "Dinámica de
            // sist" does not.
            EXPECT_EQ(title.rfind(shown + " ", 0), 0u) << line;
        }
    }
    EXPECT_EQ(heads, 2);  // the sheet's and the key's
    // One footer on each page: a page without one would leave the count short, and a second on the
    // same page would raise it.
    EXPECT_EQ(footers, static_cast<int>(pages.size()));
}

// Three versions: each sheet and key names its version in its head and on every page's
// footer. Without the key in the sheet and no key file, no page holds an answer.
TEST(WorksheetProgram, EveryPageNamesItsVersion) {
    for (const bool keyFile : {true, false}) {
        SCOPED_TRACE(keyFile ? "with a key file" : "no key in the sheet");
        TempFolder folder;
        // Three versions of one sheet under a single seed; Catalan also checks that the word for a
        // version and the footer are translated.
        std::vector<std::string> args{"--worksheet", "sheet.pdf", "--versions", "3",      "--count",
                                      "5",           "--seed",    "9",          "--lang", "ca"};
        args.insert(args.end(), keyFile ? std::initializer_list<std::string>{"--key", "key.pdf"}
                                        : std::initializer_list<std::string>{"--no-key-in-sheet"});
        const ChildRun run = Kavo(folder, args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // Three sheets, and three keys as well when a key file is asked for. The plain names
        // sheet.pdf and key.pdf are not written, since the letter goes in before the extension.
        EXPECT_EQ(FilesIn(folder.Out()).size(), keyFile ? 6u : 3u);
        for (const std::string code : {"A", "B", "C"}) {
            const std::string version = "Versió " + code;
            std::vector<std::string> files{"sheet-" + code + ".pdf"};
            if (keyFile) {
                files.push_back("key-" + code + ".pdf");
            }
            for (const std::string& file : files) {
                SCOPED_TRACE(file);
                const std::vector<std::string> pages = PdfPages(folder, file);
                ASSERT_FALSE(pages.empty());
                // The head names the version in its second line, below the title. at() throws if
                // the page has just one line, so the test fails instead of reading past the end.
                EXPECT_NE(Lines(pages.front()).at(1).find(version), std::string::npos)
                    << pages.front();
                for (const std::string& page : pages) {
                    EXPECT_EQ(Occurrences(page, "· " + version + " · Llavor: 9 · Pàgina "), 1)
                        << page;
                    // The heading of the answers may appear only on the first page of a key file.
                    // The addresses are compared because the loop refers to the elements of pages
                    // themselves, not to copies.
                    const bool keyHead = file[0] == 'k' && &page == &pages.front();
                    EXPECT_EQ(Occurrences(page, "\nSolucions\n"), keyHead ? 1 : 0) << page;
                }
            }
        }
    }
}

// The size each word is set in, read back from its box: Liberation Sans' box is 1.117 of
// its size high (ascent 0.905, descent 0.212).
std::vector<std::pair<std::string, double>> WordSizes(const TempFolder& folder,
                                                      const std::string& pdf) {
    // With -bbox the tool writes one element for each word with the corners of its box in points,
    // instead of plain text.
    const ChildRun run = RunProgram(folder, "pdftotext", {"-bbox", pdf, "-"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    static const std::regex word(
        R"re(<word xMin="[\d.]+" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<std::pair<std::string, double>> sizes;
    for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), word);
         it != std::sregex_iterator(); ++it) {
        // A box 11.17 points high belongs to text of size 10. A word that occurs several times
        // gets an entry each time, as each may be set in its own size.
        sizes.emplace_back((*it)[3], (std::stod((*it)[2]) - std::stod((*it)[1])) / 1.117);
    }
    return sizes;
}

// Statements at 10 to 11 points; nothing on the sheet, the figures' labels and angles
// included, below 8.
TEST(WorksheetProgram, StatementsInTenToElevenPointsAndNoTextBelowEight) {
    TempFolder folder;
    const ChildRun run = Kavo(folder, {"--worksheet", "sheet.pdf", "--count", "8", "--seed", "5",
                                       "--figure", "forces", "--motion"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    int statementWords = 0;
    int figureLabels = 0;
    for (const auto& [text, size] : WordSizes(folder, "sheet.pdf")) {
        // The small margin takes up the rounding of the coordinates that the tool prints.
        EXPECT_GE(size, 8 - 0.05) << text;
        if (text == "Calcula" || text == "horizontal.") {
            ++statementWords;
            EXPECT_GE(size, 10 - 0.05) << text;
            EXPECT_LE(size, 11 + 0.05) << text;
        }
        // Labels drawn in the figures, with angles of two digits recognised by a degree sign right
        // after them, as in "45°". They are counted so that the lower bound above is known to have
        // covered the figures.
        if (text == "F1x" || text == "T1" || text.find("°") == 2) {
            ++figureLabels;
        }
    }
    // Two of these words in each of the eight statements. Without a minimum the size range could
    // pass with no statement word found.
    EXPECT_GE(statementWords, 16);
    EXPECT_GE(figureLabels, 8);
}

TEST(WorksheetProgram, MoodleFiguresArePngFilesWhenAskedFor) {
    TempFolder folder;
    const ChildRun run = Kavo(folder, {"--worksheet", "s.pdf", "--moodle", "q.xml", "--count", "3",
                                       "--seed", "5", "--moodle-figure", "png"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    QXmlStreamReader xml(QByteArray::fromStdString(ReadAll(folder.Out() / "q.xml")));
    int files = 0;
    while (!xml.atEnd()) {
        // Steps through all tokens instead of following the structure, since just the file
        // elements matter here, wherever they are nested.
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.name() == QStringLiteral("file")) {
            const std::string name =
                xml.attributes().value(QStringLiteral("name")).toString().toStdString();
            // The files are numbered from 1 in the order of the questions, with three digits:
            // figure-001.png for the first.
            EXPECT_EQ(name, "figure-00" + std::to_string(++files) + ".png");
            const QByteArray png = QByteArray::fromBase64(xml.readElementText().toLatin1());
            // The eight bytes that open any PNG file. They prove that the data really is a PNG and
            // not an SVG under another name.
            EXPECT_TRUE(png.startsWith("\x89PNG\r\n\x1a\n")) << name;
        }
    }
    // atEnd is also true after a parse error, so the error has to be ruled out separately.
    EXPECT_FALSE(xml.hasError());
    EXPECT_EQ(files, 3);
}

// The key's grid lists every problem once, in order; rows of a, T1 and T2 are narrow enough
// to stand in two grids side by side, so its first page holds twice the rows of one.
TEST(WorksheetProgram, TheKeysGridListsEveryProblemInOrderTwoGridsAPage) {
    // No seed is given, so the problems differ from run to run; what is checked here must hold for
    // any of them.
    TempFolder folder;
    const ChildRun run =
        Kavo(folder, {"--worksheet", "sheet.pdf", "--key", "key.pdf", "--count", "200"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> pages = PdfPages(folder, "key.pdf");
    // A number and exactly three cells. Without --motion the grid has no columns for V and DX.
    static const std::regex row(R"(^(\d+) (-?[\d,]+|–) (-?[\d,]+|–) (-?[\d,]+|–)$)");
    std::vector<int> numbers;
    std::vector<int> rowsOnPage;
    for (const std::string& page : pages) {
        rowsOnPage.push_back(0);
        for (const std::string& line : Lines(page)) {
            std::smatch m;
            // Once all 200 rows have been read nothing more is taken, so a line of the worked
            // solutions that looks like a row cannot be added to the list.
            if (std::regex_match(line, m, row) && numbers.size() < 200) {
                numbers.push_back(std::stoi(m[1]));
                ++rowsOnPage.back();
            }
        }
    }
    // The numbers 1 to 200. Comparing the whole lists catches a missing row, a repeated row and a
    // wrong order at once.
    std::vector<int> expected(200);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(numbers, expected);
    EXPECT_GE(rowsOnPage.front(), 100);
}

// The texts expected in one language. The wording is written out in full rather than taken from
// the program, so that a mistake in a translation cannot confirm itself.
struct LanguageRun {
    const char* lang;
    const char* written;     // the first line after the seed
    const char* problem;     // the heading of problem 1
    const char* work;        // the label of the room to work
    const char* keyHeading;  // the heading of the answers
    // Three bodies: the head's lines to write on and notes, the statement, the key.
    const char* blanks;
    const char* keyBlanks;
    // Pieces to look for in the joined text. They stop at the masses and angles, which depend on
    // the seed, and take up again after them.
    std::vector<const char*> threeBodySheet;
    std::vector<const char*> threeBodyKey;
    // One body of 11 kg on a 50° plane, moving down it at 5 m/s, asked after 1 s.
    std::vector<const char*> oneBodySheet;
    std::vector<const char*> oneBodyKey;
};

// The text of a PDF, its lines joined by blanks: a sentence wrapped on the page reads whole.
std::string Joined(const TempFolder& folder, const std::string& pdf) {
    // Line ends and page ends both become a blank, so an expected sentence is found wherever it
    // happens to wrap.
    std::string text;
    for (const std::string& page : PdfPages(folder, pdf)) {
        for (const std::string& line : Lines(page)) {
            text += line + " ";
        }
    }
    return text;
}

// Holds no state of its own; each test makes its own folder and runs the program anew for the
// language it is given.
class WorksheetProgramSpeaks : public ::testing::TestWithParam<LanguageRun> {};

// The sheet's own words, its statements and its worked key, all in one language.
TEST_P(WorksheetProgramSpeaks, TheLanguageOfTheSheet) {
    const LanguageRun& l = GetParam();
    TempFolder folder;
    // Case 11 gives three bodies in all four problems, so the statement, both tensions and the
    // equation of m3 are sure to appear.
    const ChildRun run = Kavo(folder, {"--worksheet", "sheet.pdf", "--key", "key.pdf", "--count",
                                       "4", "--seed", "12", "--cases", "11", "--lang", l.lang});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The first line gives the seed and the second names the written file.
    EXPECT_EQ(Lines(run.out).at(1), std::string(l.written) + " sheet.pdf");
    std::string sheet, key;
    for (const std::string& page : PdfPages(folder, "sheet.pdf")) {
        sheet += page;
    }
    for (const std::string& page : PdfPages(folder, "key.pdf")) {
        key += page;
    }
    // The line breaks on both sides ask for a whole line, so that the number 1 is not found at the
    // start of 10 and the words are not found inside a sentence.
    EXPECT_NE(sheet.find(std::string("\n") + l.problem + "\n"), std::string::npos) << sheet;
    EXPECT_EQ(Occurrences(sheet, std::string("\n") + l.work + "\n"), 4) << sheet;
    EXPECT_NE(sheet.find(std::string("\n") + l.blanks + "\n"), std::string::npos) << sheet;
    EXPECT_NE(key.find(std::string("\n") + l.keyHeading + "\n"), std::string::npos) << key;
    // The key has a line for the name only.
    EXPECT_NE(key.find(std::string("\n") + l.keyBlanks + "\n"), std::string::npos) << key;
    // T2 from m3's own equation, in each of the four worked solutions.
    EXPECT_EQ(Occurrences(key, "\nm3: "), 4) << key;
    // The checks above need the line breaks, while the sentences below may be wrapped and are
    // looked for in the joined text.
    const std::string sheetText = Joined(folder, "sheet.pdf");
    for (const char* text : l.threeBodySheet) {
        EXPECT_NE(sheetText.find(text), std::string::npos) << text << "\n" << sheetText;
    }
    const std::string keyText = Joined(folder, "key.pdf");
    for (const char* text : l.threeBodyKey) {
        EXPECT_NE(keyText.find(text), std::string::npos) << text << "\n" << keyText;
    }
    // Nothing the main window's statement says: no pattern blanks, no clockwise note.
    EXPECT_EQ(sheetText.find(". kg"), std::string::npos);
    EXPECT_EQ(sheetText.find("(s"), std::string::npos) << sheetText;
}

TEST_P(WorksheetProgramSpeaks, OneBodyMovingDownItsPlane) {
    const LanguageRun& l = GetParam();
    TempFolder folder;
    // Each range has equal ends, so the one problem is fully determined and its figures can be
    // written out in the expectations. The negative velocity means down the plane.
    const ChildRun run = Kavo(folder, {"--worksheet", "sheet.pdf", "--count", "1", "--seed", "1",
                                       "--cases", "00", "--masses", "11:11", "--angles", "50",
                                       "--time", "1:1", "--v0", "-5:-5", "--lang", l.lang});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The sheet, then the key on a page of its own.
    const std::vector<std::string> pages = PdfPages(folder, "sheet.pdf");
    // Even a single short problem must not share its page with the answers, or the sheet could not
    // be handed out without them.
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].find(l.keyHeading), std::string::npos);
    const std::string text = Joined(folder, "sheet.pdf");
    // Sheet and key are in the same file here, so both lists are searched for in one text.
    for (const char* part : l.oneBodySheet) {
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    }
    for (const char* part : l.oneBodyKey) {
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    }
}

// The numbers agree in the three languages; only the words and the decimal mark change. a =
// 9.81·0.766 = 7.51, V = 5 + 7.51 = 12.5 and DX = 5 + 3.76 = 8.76, positive because the key of a
// lone body counts down the plane as positive. The language code becomes the name of the test.
INSTANTIATE_TEST_SUITE_P(
    Languages, WorksheetProgramSpeaks,
    ::testing::Values(
        LanguageRun{
            "es",
            "Hoja guardada en",
            "Problema 1",
            "Resolución:",
            "Soluciones",
            "Nombre: Curso: Fecha:",
            "Nombre:",
            {"Toma g = 9,81 m/s². ",
             "Toma como positivo el sentido en el que m3 baja por su plano. ",
             "Las cuerdas son ligeras e inextensibles y pasan por poleas lisas; no hay rozamiento.",
             "Tres cuerpos están unidos por cuerdas: m1 = ",
             " kg, sobre un plano inclinado que forma un ángulo de ",
             "° con la horizontal; m2 = ", " kg, sobre la mesa horizontal; m3 = ",
             "Calcula la aceleración del sistema y las tensiones de las cuerdas."},
            {"Problema a (m/s²) T1 (N) T2 (N) ", "Sistema: P3·sen ", "·a; T2 = "},
            {"Toma como positivo el sentido plano abajo. No hay rozamiento.",
             "Un cuerpo de 11 kg está sobre un plano inclinado que forma un ángulo de 50° con la "
             "horizontal. Calcula la aceleración del cuerpo. Calcula también la velocidad y el "
             "desplazamiento del cuerpo al cabo de 1 s, si al principio baja por el plano a 5 "
             "m/s."},
            {"Problema a (m/s²) V (m/s) DX (m) 1 7,51 12,5 8,76 ",
             "P1 = m1·g = 11·9,81 = 108 N; paralela al plano: P1·sen 50° = 82,7 N ",
             "Cuerpo: P1·sen 50° = m1·a ",
             "a = g·sen 50° = 7,51 m/s², el cuerpo baja por el plano ",
             "V = Vo + a·t = 5 + 7,51·1 = 12,5 m/s, el cuerpo baja por el plano ",
             "DX = Vo·t + a·t²/2 = 5·1 + 7,51·1²/2 = 8,76 m, el cuerpo ha bajado por el plano "}},
        LanguageRun{
            "ca",
            "Full desat a",
            "Problema 1",
            "Resolució:",
            "Solucions",
            "Nom: Curs: Data:",
            "Nom:",
            {"Pren g = 9,81 m/s². ", "Pren com a positiu el sentit en què m3 baixa pel seu pla. ",
             "Les cordes són lleugeres i inextensibles i passen per politges llises; no hi ha "
             "fregament.",
             "Tres cossos estan units per cordes: m1 = ",
             " kg, sobre un pla inclinat que forma un angle de ",
             "° amb l'horitzontal; m2 = ", " kg, sobre la taula horitzontal; m3 = ",
             "Calcula l'acceleració del sistema i les tensions de les cordes."},
            {"Problema a (m/s²) T1 (N) T2 (N) ", "Sistema: P3·sin ", "·a; T2 = "},
            {"Pren com a positiu el sentit pla avall. No hi ha fregament.",
             "Un cos d'11 kg es troba sobre un pla inclinat que forma un angle de 50° amb "
             "l'horitzontal. Calcula l'acceleració del cos. Calcula també la velocitat i el "
             "desplaçament del cos al cap d'1 s, si al principi baixa pel pla a 5 m/s."},
            {"Problema a (m/s²) V (m/s) DX (m) 1 7,51 12,5 8,76 ",
             "P1 = m1·g = 11·9,81 = 108 N; paral·lela al pla: P1·sin 50° = 82,7 N ",
             "Cos: P1·sin 50° = m1·a ", "a = g·sin 50° = 7,51 m/s², el cos baixa pel pla ",
             "V = Vo + a·t = 5 + 7,51·1 = 12,5 m/s, el cos baixa pel pla ",
             "DX = Vo·t + a·t²/2 = 5·1 + 7,51·1²/2 = 8,76 m, el cos ha baixat pel pla "}},
        LanguageRun{
            "en",
            "Sheet written to",
            "Problem 1",
            "Working:",
            "Answers",
            "Name: Class: Date:",
            "Name:",
            {"Take g = 9.81 m/s². ",
             "Take as positive the direction in which m3 moves down its plane. ",
             "The strings are light and inextensible and pass over smooth pulleys; there is no "
             "friction.",
             "Three bodies are joined by strings: m1 = ",
             " kg, on an inclined plane that makes an angle of ",
             "° with the horizontal; m2 = ", " kg, on the horizontal table; m3 = ",
             "Find the acceleration of the system and the tensions in the strings."},
            {"Problem a (m/s²) T1 (N) T2 (N) ", "System: W3·sin ", "·a; T2 = "},
            {"Take as positive the direction down the plane. There is no friction.",
             "A body of 11 kg rests on an inclined plane that makes an angle of 50° with the "
             "horizontal. Find the acceleration of the body. Also find the velocity and the "
             "displacement of the body after 1 s, if it is moving down the plane at 5 m/s at the "
             "start."},
            {"Problem a (m/s²) V (m/s) DX (m) 1 7.51 12.5 8.76 ",
             "W1 = m1·g = 11·9.81 = 108 N; along its plane: W1·sin 50° = 82.7 N ",
             "Body: W1·sin 50° = m1·a ",
             "a = g·sin 50° = 7.51 m/s², the body moves down the plane ",
             "V = Vo + a·t = 5 + 7.51·1 = 12.5 m/s, the body is moving down the plane ",
             "DX = Vo·t + a·t²/2 = 5·1 + 7.51·1²/2 = 8.76 m, the body has moved down the plane "}}),
    [](const auto& row) { return std::string(row.param.lang); });

// A command line that must be turned down, and the word that the message has to contain so that
// the user knows which option to correct.
struct RefusedRun {
    const char* name;
    std::vector<std::string> args;
    const char* named;  // what the one line on standard error must name
};

class WorksheetProgramRefuses : public ::testing::TestWithParam<RefusedRun> {};

TEST_P(WorksheetProgramRefuses, WithExitCode2AndWritesNothing) {
    TempFolder folder;
    const ChildRun run = Kavo(folder, GetParam().args);
    // Code 2 is for a command line that is refused, as opposed to 1 for a sheet that could not be
    // written.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    // One line and no more, so a usage text or a second message after the error fails here.
    EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
    EXPECT_NE(run.err.find(GetParam().named), std::string::npos) << run.err;
    EXPECT_EQ(FilesIn(folder.Out()), std::vector<std::string>{});
}

// The other options in each row are acceptable, so the named one is the cause. In the last row 20
// kg at 45° pulls equally on both sides: the net pull is 0, nothing moves, and no problem can
// satisfy the option.
const RefusedRun kRefusedRuns[] = {
    {"no problems", {"--worksheet", "s.pdf", "--csv", "k.csv", "--count", "0"}, "--count"},
    {"an option we do not know", {"--worksheet", "s.pdf", "--moodle", "q.xml", "--fast"}, "--fast"},
    {"a table in a folder that does not exist",
     {"--worksheet", "s.pdf", "--csv", "missing/k.csv"},
     "--csv"},
    {"a language we do not speak", {"--worksheet", "s.pdf", "--lang", "fr"}, "--lang"},
    {"moving systems only where none moves",
     {"--worksheet", "s.pdf", "--moving-only", "--cases", "01", "--masses", "20:20", "--angles",
      "45"},
     "--moving-only"},
};

INSTANTIATE_TEST_SUITE_P(Rows, WorksheetProgramRefuses, ::testing::ValuesIn(kRefusedRuns),
                         [](const auto& row) {
                             std::string name;
                             // Test names may hold only letters, digits and underscores, so "no
                             // problems" becomes no_problems. The cast is needed because isalnum
                             // is undefined for negative characters.
                             for (const char c : std::string(row.param.name)) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

TEST(WorksheetProgram, AFileThatCannotBeWrittenLeavesNoneOfTheFiles) {
    TempFolder folder;
    // The CSV and the XML fit, the sheet does not.
    RunSettings settings;
    // In bytes and for each file separately, so a small table can be finished while a sheet of 40
    // problems with figures goes over.
    settings.fileSizeLimit = 20000;
    const ChildRun run =
        Kavo(folder, {"--worksheet", "s.pdf", "--csv", "k.csv", "--count", "40", "--seed", "1"},
             settings);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("s.pdf"), std::string::npos) << run.err;
    // The table that did fit must be gone as well: the files of one run appear together or not at
    // all, so a table is not left without its sheet.
    EXPECT_EQ(FilesIn(folder.Out()), std::vector<std::string>{});
}

// A start that only prints an answer. The name is used as the test name without conversion, so it
// must be made of letters, digits and underscores already.
struct AnsweredRun {
    const char* name;
    std::vector<std::string> args;
    // Only the beginning is compared, so the rest of the help can change without touching these
    // rows.
    const char* startsWith;
};

class WorksheetProgramAnswers : public ::testing::TestWithParam<AnsweredRun> {};

TEST_P(WorksheetProgramAnswers, OnStandardOutputWithExitCode0) {
    TempFolder folder;
    const ChildRun run = Kavo(folder, GetParam().args);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.rfind(GetParam().startsWith, 0), 0u) << run.out;
    // Anything on standard error fails, warnings from Qt included, which is one reason for the
    // private runtime folder in RunProgram.
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(FilesIn(folder.Out()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Rows, WorksheetProgramAnswers,
    ::testing::Values(AnsweredRun{"help", {"--help"}, "Uso: kavo --worksheet ARCHIVO.pdf"},
                      AnsweredRun{"help_in_English", {"--help", "--lang", "en"}, "Usage: kavo"},
                      AnsweredRun{"version", {"--version"}, "kavo 1.0\n"}),
    [](const auto& row) { return std::string(row.param.name); });

// Any other start opens the main window; here it ends at its first paint.
TEST(WorksheetProgram, OtherStartsOpenTheWindow) {
    // No arguments, a plain word, a language alone, and --worksheet that is not the first
    // argument: none of these may start the writing of a sheet.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"engl"}, {"--lang", "en"}, {"s.pdf", "--worksheet"}}) {
        TempFolder folder;
        // The offscreen platform lets the window open on a machine without a display. Without the
        // second variable the program would wait for a user and the test would not end.
        const ChildRun run =
            Kavo(folder, args,
                 WithEnv({{"QT_QPA_PLATFORM", "offscreen"}, {"KAVO_EXIT_AT_FIRST_PAINT", "1"}}));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, "");
        // The last start names s.pdf, so an empty folder shows that it was not taken as a file to
        // write.
        EXPECT_EQ(FilesIn(folder.Out()), std::vector<std::string>{});
    }
}

}  // namespace
