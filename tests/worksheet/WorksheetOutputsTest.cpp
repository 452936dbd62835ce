// The real kavo writing each of a worksheet's outputs (the sheet, the key, the Moodle XML, the
// CSV) to every kind of destination, under a file-size limit and on a full disk; two outputs
// that are one file; names that are no plain text. Each run is a child process in a fresh
// temporary folder, as nobody where the row asks and the tests run as root.
#include <fcntl.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

// Four parameterized suites share one pattern: a table row prepares a Folder, Folder::Kavo() runs
// the program in it, and the test compares exit code, both output streams and the folder's names
// with what the row expects. Kinds are crossed with Places; the other three tables are plain
// lists. A row's make runs before Contents() is taken, since that snapshot is what a failed run is
// held to. Kavo() returns once the child has ended and a FIFO's reader thread is joined, so
// results are read without a lock. Rows that need root are skipped elsewhere.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Serves as user id and as group id.
constexpr uid_t kNobody = 65534;
// The content Old() gives a file and ExpectUntouched() looks for afterwards; it matches none of
// the complete() checks, so old bytes cannot pass for a new output.
const std::string kOld = "old bytes that must stay\n";

bool IsRoot() {
    return ::geteuid() == 0;
}

std::string NeedsRoot(const char* what) {
    return IsRoot() ? "" : std::string("needs root to ") + what;
}

// nobody cannot start a program under a home folder it may not enter (a root's /root, say):
// rows run as nobody start a copy of kavo from a folder of its own, removed at the end.
class KavoCopy {
  public:
    // If a step fails, program_ keeps its initial value, KAVO_EXE. Each call overwrites the error
    // code, so the last one decides: setting the mode of kavo fails too when the copy was not
    // made.
    KavoCopy() {
        char pattern[] = "/tmp/kavo-program-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) {
            return;
        }
        folder_ = pattern;
        std::error_code error;
        // mkdtemp() makes the folder with mode 0700, which would keep nobody out.
        fs::permissions(folder_, fs::perms(0755), error);
        fs::copy_file(KAVO_EXE, folder_ / "kavo", error);
        fs::permissions(folder_ / "kavo", fs::perms(0755), error);
        if (!error) {
            program_ = (folder_ / "kavo").string();
        }
    }
    ~KavoCopy() {
        std::error_code error;
        fs::remove_all(folder_, error);
    }
    KavoCopy(const KavoCopy&) = delete;
    KavoCopy& operator=(const KavoCopy&) = delete;
    const std::string& Program() const { return program_; }

  private:
    fs::path folder_;
    std::string program_ = KAVO_EXE;
};

const std::string& KavoForNobody() {
    // Built on the first call, so runs that need no change of user make no copy. One copy then
    // serves the rest of the process and is removed when it exits.
    static const KavoCopy copy;
    return copy.Program();
}

// A file that cannot be opened reads as an empty string, which fails both ExpectWhole() and
// ExpectUntouched().
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const fs::path& path, const std::string& bytes) {
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // before the caller changes its mode or starts kavo.
    std::ofstream(path, std::ios::binary) << bytes;
}

bool EndsWith(const std::string& text, const std::string& tail) {
    // The size test comes first because the subtraction is unsigned and would wrap round for a
    // text shorter than the tail.
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool IsPdf(const std::string& b) {
    // rfind() with position 0 tests the beginning alone. Together with the tail this tells a whole
    // output from one cut short: a PDF that stops halfway has the header but lacks the final %%EOF
    // line.
    return b.rfind("%PDF-", 0) == 0 && EndsWith(b, "\n%%EOF\n");
}
bool IsMoodle(const std::string& b) {
    return b.rfind("<?xml", 0) == 0 && EndsWith(b, "</quiz>\n");
}
bool IsCsv(const std::string& b) {
    return b.rfind("problema,caso,", 0) == 0 && EndsWith(b, ".\"\r\n");
}

// One of the outputs: its option, the line that says it was written, what a whole one is.
struct Kind {
    const char* name;
    const char* option;
    const char* written;
    bool (*complete)(const std::string&);
};

// The sheet must stay first: WorksheetOutput takes kKinds[0] to check the s.pdf that accompanies
// the other outputs.
const Kind kKinds[] = {
    {"sheet", "--worksheet", "Hoja guardada en", IsPdf},
    {"key", "--key", "Soluciones guardadas en", IsPdf},
    {"moodle", "--moodle", "Preguntas de Moodle guardadas en", IsMoodle},
    {"csv", "--csv", "Tabla de soluciones guardada en", IsCsv},
};

// GoogleTest finds PrintTo() by the argument's namespace and uses it to show the parameter, here
// by its short name instead of a dump of the struct. The other row types have one for the same
// reason.
void PrintTo(const Kind& kind, std::ostream* out) {
    *out << kind.name;
}

struct ChildRun {
    int exitCode = -1;  // -1 when ended by a signal
    // Zero when the child ended by exiting; otherwise exitCode is -1 and this holds the signal's
    // number.
    int signal = 0;
    std::string out;
    std::string err;
};

struct RunAs {
    bool nobody = false;               // as root, kavo runs as nobody
    rlim_t sizeLimit = RLIM_INFINITY;  // kavo's file-size limit, as `ulimit -f` sets it
};

// A fresh folder: kavo runs in out/ and writes there; its home, runtime folder and the
// captured output lie beside it. Removed whole, with a mount in it.
class Folder {
  public:
    // The root gets mode 0755 so that a kavo run as nobody can pass through it. A failure throws,
    // because the ASSERT_ macros return from the function and cannot be used in a constructor.
    Folder() {
        char pattern[] = "/tmp/kavo-outputs-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) {
            throw std::runtime_error("mkdtemp");
        }
        root_ = pattern;
        ::chmod(root_.c_str(), 0755);
        for (const char* name : {"out", "home", "runtime"}) {
            fs::create_directory(root_ / name);
        }
        ::chmod((root_ / "out").c_str(), 0755);
        ::chmod((root_ / "runtime").c_str(), 0700);
    }
    // The order matters: the reader thread has to be joined before its std::thread is destroyed,
    // and mounts have to be detached before the tree under them is removed.
    ~Folder() {
        EndFifo();
        for (const fs::path& mount : mounts_) {
            ::umount2(mount.c_str(), MNT_DETACH);
        }
        std::error_code error;
        for (const auto& e : fs::recursive_directory_iterator(root_, error)) {
            // Entries cannot be removed from a folder without write permission, such as the 0555
            // one of a row below, so the owner's rights are added first. symlink_status() looks at
            // the link itself, so the folder a link leads to is not changed through it.
            if (fs::is_directory(e.symlink_status())) {
                fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, error);
            }
        }
        fs::remove_all(root_, error);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    fs::path At(const std::string& name) const { return root_ / "out" / name; }
    void Put(const std::string& name, const std::string& bytes, mode_t mode = 0644) {
        WriteAll(At(name), bytes);
        // The mode is set after writing, so a 0444 file can still be filled, and chmod() is not
        // cut down by the umask. A failed ASSERT_ leaves this helper, not the test that called it.
        ASSERT_EQ(::chmod(At(name).c_str(), mode), 0);
    }
    std::string Read(const std::string& name) const { return ReadAll(At(name)); }
    void Link(const std::string& name, const std::string& target) {
        // The target is stored as written and is resolved from the link's own folder: "../secret"
        // in out/shared/ leads to out/secret.
        fs::create_symlink(target, At(name));
    }
    void MakeFolder(const std::string& name) { ASSERT_EQ(::mkdir(At(name).c_str(), 0755), 0); }
    struct stat Status(const std::string& name) const {
        struct stat st {};
        // lstat() describes a link itself, so the checks can tell a link that stayed from a file
        // that took its place.
        EXPECT_EQ(::lstat(At(name).c_str(), &st), 0) << name;
        return st;
    }
    // Every name under out/, links not followed.
    std::set<std::string> Contents() const {
        std::set<std::string> names;
        // A folder made by MakeFolder() is listed and entered, while a link to a folder is listed
        // as one name. Paths are made relative by text alone: out/shared/out under the root
        // becomes "shared/out".
        for (const auto& e : fs::recursive_directory_iterator(root_ / "out")) {
            names.insert(e.path().lexically_relative(root_ / "out").string());
        }
        return names;
    }
    // As root, hands the folder and what is in it so far to nobody, as whom kavo is to run.
    void GiveToNobody() {
        if (!IsRoot()) {
            return;
        }
        // The root folder itself stays root's. Names made after this call stay root's as well,
        // which rows use to build a folder that nobody may not write.
        for (const char* name : {"out", "home", "runtime"}) {
            ASSERT_EQ(::chown((root_ / name).c_str(), kNobody, kNobody), 0);
        }
        for (const auto& e : fs::recursive_directory_iterator(root_ / "out")) {
            // lchown() changes a link itself, where chown() would change the file it leads to.
            ASSERT_EQ(::lchown(e.path().c_str(), kNobody, kNobody), 0);
        }
    }
    // As root, makes the name nobody's; otherwise it is the user's already.
    void GiveToNobody(const std::string& name) {
        if (IsRoot()) {
            ASSERT_EQ(::lchown(At(name).c_str(), kNobody, kNobody), 0);
        }
    }
    // A tmpfs of a few pages at out/NAME, filled up but for what `keep` asks to write first.
    std::string FullDisk(const std::string& name, const std::string& keep,
                         const std::string& bytes) {
        if (!IsRoot()) {
            return "needs root to mount a tmpfs";
        }
        MakeFolder(name);
        if (::mount("tmpfs", At(name).c_str(), "tmpfs", 0, "size=256k") != 0) {
            return std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
        }
        // Recorded as soon as the mount succeeds, so the destructor detaches it however the rest
        // of the setup goes.
        mounts_.push_back(At(name));
        // The old file has to be written before the filler, while there is still room for it.
        Put(name + "/" + keep, bytes);
        const int fd = ::open(At(name + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        EXPECT_GE(fd, 0);
        const std::string block(4096, 'f');
        // Blocks of 4096 bytes go in until a write fails, at most 64 of them in the 256k; the loop
        // below then offers single bytes for any space smaller than a block. A failed open() ends
        // both loops at once, since write() then returns -1.
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        for (char c = 'f'; ::write(fd, &c, 1) == 1;) {
        }
        ::close(fd);
        return "";
    }

    // Reads a FIFO from a thread for the whole run: a write end of our own keeps the reader
    // from seeing the end before kavo has opened it; it is closed once kavo is done.
    void ReadFifo(const std::string& name) {
        // A plain open for reading would wait for a writer. With O_NONBLOCK it returns at once,
        // and the open for writing on the next line then finds a reader and does not wait either.
        fifoReader_ = ::open(At(name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        fifoHolder_ = ::open(At(name).c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fifoReader_, 0);
        ASSERT_GE(fifoHolder_, 0);
        // Clears O_NONBLOCK, so that the thread's read() waits for data. Left set, an empty FIFO
        // would make read() return -1 and end the loop before kavo had written.
        ASSERT_EQ(::fcntl(fifoReader_, F_SETFL, 0), 0);
        reader_ = std::thread([this] {
            char buffer[4096];
            // read() gives 0 once no write end is open, which happens after both kavo and
            // fifoHolder_ are gone.
            for (ssize_t n; (n = ::read(fifoReader_, buffer, sizeof buffer)) > 0;) {
                received.append(buffer, static_cast<std::size_t>(n));
            }
        });
    }
    std::string received;  // what came through the FIFO

    // Runs kavo in out/ with the arguments given and waits for its end. The two streams go to
    // files beside out/, so they do not show up in Contents().
    ChildRun Kavo(const std::vector<std::string>& args, const RunAs& as = {}) {
        // Without root there is no user to change to: kavo runs as whoever runs the tests.
        const bool nobody = as.nobody && IsRoot();
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            // The inherited values are left out rather than followed by new ones, because with two
            // entries of one name it is not settled which the program sees.
            if (entry.rfind("XDG_RUNTIME_DIR=", 0) != 0 && entry.rfind("HOME=", 0) != 0) {
                env.push_back(entry);
            }
        }
        env.push_back("XDG_RUNTIME_DIR=" + (root_ / "runtime").string());
        env.push_back("HOME=" + (root_ / "home").string());
        std::vector<char*> envp;
        // The pointers are taken once env has its final size: a later push_back could move the
        // strings and leave them dangling.
        for (std::string& e : env) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);
        const std::string program = nobody ? KavoForNobody() : std::string(KAVO_EXE);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        // Strings and vectors are prepared before fork(). The thread of ReadFifo() may be running,
        // and a child forked from a threaded process could hang on a lock of the allocator.
        const std::string outFile = (root_ / "stdout").string();
        const std::string errFile = (root_ / "stderr").string();
        const std::string work = (root_ / "out").string();

        const pid_t pid = ::fork();
        // The child leaves through _exit(), not exit(), so it does not run the parent's
        // destructors, which would remove the copy of kavo. Codes 124 to 127 mark the step of the
        // setup that failed and lie apart from the 0, 1 and 2 that the tables expect of kavo.
        if (pid == 0) {
            // Opened before the change of user, since nobody cannot create files in the root
            // folder.
            const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int nothing = ::open("/dev/null", O_RDONLY);
            if (out < 0 || err < 0 || nothing < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 ||
                ::dup2(nothing, 0) < 0 || ::chdir(work.c_str()) != 0) {
                ::_exit(126);
            }
            // As a shell leaves it: what kavo does about SIGXFSZ is kavo's own business.
            std::signal(SIGXFSZ, SIG_DFL);
            // A kavo that waits for ever is ended rather than holding up the tests.
            ::alarm(120);
            // The user id goes last: once it is given up, the process no longer has the right to
            // change its groups.
            if (nobody && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 ||
                           ::setuid(kNobody) != 0)) {
                ::_exit(125);
            }
            // Soft and hard limit are the same number of bytes. It is set just before the program
            // starts and stays in force across execve().
            const rlimit limit{as.sizeLimit, as.sizeLimit};
            if (as.sizeLimit != RLIM_INFINITY && ::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                ::_exit(124);
            }
            ::execve(program.c_str(), argv.data(), envp.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Comes after waitpid(): with kavo gone, closing our write end gives the reader its end of
        // file, and the join makes `received` complete before the caller looks at it.
        EndFifo();
        ChildRun run;
        // A run ended by the alarm shows up here as exit code -1 with SIGALRM as the signal.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        run.out = ReadAll(outFile);
        run.err = ReadAll(errFile);
        return run;
    }

  private:
    // The write end is closed first, or the join would wait for ever; the read end is closed last,
    // as the thread is using it until then. Resetting the descriptors to -1 makes a second call,
    // from the destructor, do nothing.
    void EndFifo() {
        if (fifoHolder_ >= 0) {
            ::close(fifoHolder_);
            fifoHolder_ = -1;
        }
        if (reader_.joinable()) {
            reader_.join();
        }
        if (fifoReader_ >= 0) {
            ::close(fifoReader_);
            fifoReader_ = -1;
        }
    }

    fs::path root_;
    std::vector<fs::path> mounts_;
    // -1 stands for no FIFO open, the state EndFifo() returns to.
    int fifoReader_ = -1;
    int fifoHolder_ = -1;
    std::thread reader_;
};

// ---- Every output to every kind of destination ----

enum class Outcome {
    Written,  // exit 0, the output whole at its destination
    Failed,   // exit 1 with one line naming the output and why; nothing else changed
    Refused,  // exit 2: the options are refused before anything is opened
};

// Rows name the fields that differ from the defaults; designated initializers have to keep the
// order of declaration.
struct Place {
    const char* name;
    // Makes the destination in the folder; returns why the row cannot run here, or "".
    std::function<std::string(Folder&)> make;
    std::string target = "out";  // the output's name on the command line
    Outcome outcome = Outcome::Written;
    // For Failed it is the exact end of the one error line; for Refused it is enough that the text
    // occurs somewhere in the error output.
    std::string reason = {};            // of the failure line
    // Added to the expected names when the outcome is Written; a failed or refused run may add
    // none.
    std::set<std::string> appear = {};  // names the run adds to the folder
    // Checks the destination after the run, given the kind of output it was.
    std::function<void(Folder&, const Kind&)> check = [](Folder&, const Kind&) {};
    bool inPlace = false;   // a file that was there is written, not replaced
    bool asNobody = false;  // as root, kavo runs as nobody in a folder of nobody's
};

void PrintTo(const Place& row, std::ostream* out) {
    *out << row.name;
}

// An older file at the name.
void Old(Folder& f, const std::string& name, mode_t mode = 0644) {
    f.Put(name, kOld, mode);
}

void ExpectWhole(Folder& f, const std::string& name, const Kind& kind) {
    const std::string bytes = f.Read(name);
    EXPECT_TRUE(kind.complete(bytes)) << name << ": " << bytes.size() << " bytes";
}

void ExpectUntouched(Folder& f, const std::string& name) {
    // Suits files made by Old(). A file that has disappeared reads as empty and fails here as
    // well.
    EXPECT_EQ(f.Read(name), kOld) << name;
}

const Place kPlaces[] = {
    {.name = "null_device_takes_it_and_stays",
     .make =
         [](Folder& f) {
             // Making a device node is left to root; for other users the reason returned below
             // skips the row before kavo is run.
             if (IsRoot()) {
                 EXPECT_EQ(::mknod(f.At("out").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
             }
             return NeedsRoot("make a device node");
         },
     .check =
         [](Folder& f, const Kind&) {
             // Type and device number together show that the node itself is still there, and that
             // no regular file was renamed over it.
             EXPECT_TRUE(S_ISCHR(f.Status("out").st_mode));
             EXPECT_EQ(f.Status("out").st_rdev, makedev(1, 3));
         }},
    {.name = "full_device_is_a_failure_and_stays",
     .make =
         [](Folder& f) {
             // Writes to this device fail with the error of a full disk, so the row gets that
             // failure without filling one.
             if (IsRoot()) {
                 EXPECT_EQ(::mknod(f.At("out").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
             }
             return NeedsRoot("make a device node");
         },
     .outcome = Outcome::Failed,
     .reason = "no queda espacio en el disco (No space left on device)",
     .check =
         [](Folder& f, const Kind&) {
             EXPECT_TRUE(S_ISCHR(f.Status("out").st_mode));
             EXPECT_EQ(f.Status("out").st_rdev, makedev(1, 7));
         }},
    {.name = "fifo_receives_it_and_stays",
     .make =
         [](Folder& f) {
             EXPECT_EQ(::mkfifo(f.At("out").c_str(), 0644), 0);
             // The reader has to be there before kavo starts, because opening a FIFO for writing
             // waits until someone reads it.
             f.ReadFifo("out");
             return std::string();
         },
     .check =
         [](Folder& f, const Kind& kind) {
             EXPECT_TRUE(S_ISFIFO(f.Status("out").st_mode));
             EXPECT_TRUE(kind.complete(f.received)) << f.received.size() << " bytes";
         }},
    {.name = "link_to_a_file_rewrites_the_target",
     .make =
         [](Folder& f) {
             Old(f, "real", 0640);
             f.Link("out", "real");
             return std::string();
         },
     .check =
         [](Folder& f, const Kind& kind) {
             // The link must still be a link, and the bytes must have arrived in its target with
             // the target's mode, 0640, kept. A file renamed over "out" would fail the first check
             // and leave "real" old.
             EXPECT_TRUE(S_ISLNK(f.Status("out").st_mode));
             EXPECT_EQ(fs::read_symlink(f.At("out")), "real");
             ExpectWhole(f, "real", kind);
             EXPECT_EQ(f.Status("real").st_mode & 07777, 0640u);
         }},
    {.name = "dangling_link_creates_its_target",
     .make =
         [](Folder& f) {
             // "made" does not exist yet, so it counts as a name the run adds, listed in appear.
             f.Link("out", "made");
             return std::string();
         },
     .appear = {"made"},
     .check =
         [](Folder& f, const Kind& kind) {
             EXPECT_TRUE(S_ISLNK(f.Status("out").st_mode));
             ExpectWhole(f, "made", kind);
         }},
    {.name = "link_planted_by_another_user_in_a_shared_sticky_folder_is_not_followed",
     .make =
         [](Folder& f) {
             // Three things make this case: the folder is writable by all and sticky, the link in
             // it belongs to nobody, and kavo runs as root, who could otherwise overwrite the
             // private file through it.
             Old(f, "secret", 0600);
             f.MakeFolder("shared");
             f.Link("shared/out", "../secret");
             if (IsRoot()) {
                 EXPECT_EQ(::lchown(f.At("shared/out").c_str(), kNobody, kNobody), 0);
             }
             // Set with chmod(), because MakeFolder() asks for 0755, without the sticky bit or
             // write permission for others.
             EXPECT_EQ(::chmod(f.At("shared").c_str(), 01777), 0);
             return NeedsRoot("plant a link of another user");
         },
     .target = "shared/out",
     .outcome = Outcome::Failed,
     .reason = "es un enlace simbólico de otro usuario en una carpeta compartida, que no se sigue",
     .check =
         [](Folder& f, const Kind&) {
             ExpectUntouched(f, "secret");
             EXPECT_EQ(f.Status("secret").st_mode & 07777, 0600u);
             EXPECT_TRUE(S_ISLNK(f.Status("shared/out").st_mode));
         }},
    {.name = "link_to_a_folder_is_no_file_name",
     .make =
         [](Folder& f) {
             f.MakeFolder("dir");
             f.Link("out", "dir");
             return std::string();
         },
     .outcome = Outcome::Refused,
     .reason = "escriba un nombre de archivo"},
    {.name = "hard_linked_file_is_written_in_place_under_both_names",
     .make =
         [](Folder& f) {
             // Two names share one inode. Renaming a new file over "out" would give it another
             // inode and leave "other" with the old bytes, which is why the row also asks for
             // inPlace.
             Old(f, "out");
             fs::create_hard_link(f.At("out"), f.At("other"));
             return std::string();
         },
     .check =
         [](Folder& f, const Kind& kind) {
             ExpectWhole(f, "out", kind);
             EXPECT_EQ(f.Status("other").st_ino, f.Status("out").st_ino);
             EXPECT_EQ(f.Read("other"), f.Read("out"));
         },
     .inPlace = true},
    {.name = "private_file_stays_private",
     .make =
         [](Folder& f) {
             // A mode of 0600 has to survive: a replacement made with default permissions could
             // let others read the output.
             Old(f, "out", 0600);
             return std::string();
         },
     .check =
         [](Folder& f, const Kind& kind) {
             ExpectWhole(f, "out", kind);
             EXPECT_EQ(f.Status("out").st_mode & 07777, 0600u);
         }},
    {.name = "read_only_file_written_by_root_stays_read_only",
     .make =
         [](Folder& f) {
             // Root may write despite the mode 0444, so the output is written and the mode must
             // still be 0444 afterwards. The next row gives the same mode to an ordinary user, for
             // whom it is a failure.
             Old(f, "out", 0444);
             return NeedsRoot("write a read-only file");
         },
     .check =
         [](Folder& f, const Kind& kind) {
             ExpectWhole(f, "out", kind);
             EXPECT_EQ(f.Status("out").st_mode & 07777, 0444u);
         }},
    {.name = "read_only_file_of_the_user_is_a_failure",
     .make =
         [](Folder& f) {
             Old(f, "out", 0444);
             // Makes nobody the owner, so that the refusal comes from the mode and not from the
             // file being someone else's.
             f.GiveToNobody("out");
             return std::string();
         },
     .outcome = Outcome::Failed,
     .reason = "permiso denegado (Permission denied)",
     .check =
         [](Folder& f, const Kind&) {
             ExpectUntouched(f, "out");
             EXPECT_EQ(f.Status("out").st_mode & 07777, 0444u);
         },
     .asNobody = true},
    {.name = "file_of_another_user_keeps_its_owner",
     .make =
         [](Folder& f) {
             // Root writes a file of nobody's. A file newly created by root in its place would
             // belong to root, so owner and group are compared as well as the mode.
             Old(f, "out");
             if (IsRoot()) {
                 EXPECT_EQ(::chown(f.At("out").c_str(), kNobody, kNobody), 0);
             }
             return NeedsRoot("give a file away");
         },
     .check =
         [](Folder& f, const Kind& kind) {
             ExpectWhole(f, "out", kind);
             EXPECT_EQ(f.Status("out").st_uid, kNobody);
             EXPECT_EQ(f.Status("out").st_gid, kNobody);
             EXPECT_EQ(f.Status("out").st_mode & 07777, 0644u);
         }},
    {.name = "writable_file_in_a_folder_the_user_cannot_write_is_written_in_place",
     .make =
         [](Folder& f) {
             // As root the folder stays root's and kavo runs as nobody.
             f.MakeFolder("ro");
             // The file belongs to the user but its folder does not let him add a name, so no
             // temporary file can stand beside it and writing in place is the way left.
             Old(f, "ro/out");
             f.GiveToNobody("ro/out");
             if (!IsRoot()) {
                 EXPECT_EQ(::chmod(f.At("ro").c_str(), 0555), 0);
             }
             return std::string();
         },
     .target = "ro/out",
     .check = [](Folder& f, const Kind& kind) { ExpectWhole(f, "ro/out", kind); },
     .inPlace = true,
     .asNobody = true},
};

// Each of the 4 kinds meets each of the 13 places, which makes 52 tests.
class WorksheetOutput : public ::testing::TestWithParam<std::tuple<Kind, Place>> {};

// Beside any output but the sheet there is a sheet, s.pdf, with older bytes: it is replaced
// when the run works and stays as it was when the other output fails.
TEST_P(WorksheetOutput, GoesWhereItIsNamedOrFailsLeavingEveryFileAsItWas) {
    const auto& [kind, place] = GetParam();
    Folder f;
    const bool alone = std::string(kind.option) == "--worksheet";
    if (!alone) {
        // Made before GiveToNobody(), so the older sheet changes hands with the folder and a kavo
        // run as nobody can replace it.
        Old(f, "s.pdf");
    }
    if (place.asNobody) {
        // Has to come before place.make(): what the row makes afterwards stays root's unless the
        // row hands it over itself.
        f.GiveToNobody();
    }
    if (const std::string skip = place.make(f); !skip.empty()) {
        GTEST_SKIP() << skip;
    }
    // Taken after the setup, so it holds the destination, the older sheet and any helper files.
    std::set<std::string> expected = f.Contents();
    ino_t inode = 0;
    // stat() follows links, so this is the inode of the file that would receive the bytes; it
    // stays 0 when there is none yet.
    if (struct stat st{}; ::stat(f.At(place.target).c_str(), &st) == 0) {
        inode = st.st_ino;
    }
    // For the key the arguments become --worksheet s.pdf --key out --count 1 --seed 1; for the
    // sheet they are --worksheet out --count 1 --seed 1.
    std::vector<std::string> args{"--worksheet"};
    if (!alone) {
        args.insert(args.end(), {"s.pdf", kind.option});
    }
    args.insert(args.end(), {place.target, "--count", "1", "--seed", "1"});
    const ChildRun run = f.Kavo(args, RunAs{.nobody = place.asNobody});
    EXPECT_EQ(run.signal, 0) << strsignal(run.signal);

    switch (place.outcome) {
        case Outcome::Written: {
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_EQ(run.err, "");
            // The whole standard output is compared, so the order counts too: the seed, then the
            // sheet, then the other output.
            std::string lines = "Semilla: 1\n";
            if (!alone) {
                lines += "Hoja guardada en s.pdf\n";
                ExpectWhole(f, "s.pdf", kKinds[0]);
            }
            EXPECT_EQ(run.out, lines + kind.written + " " + place.target + "\n");
            expected.insert(place.appear.begin(), place.appear.end());
            if (place.inPlace) {
                // The same inode number as before the run means the bytes went into the existing
                // file; a new file renamed over it would have its own.
                struct stat st {};
                EXPECT_EQ(::stat(f.At(place.target).c_str(), &st), 0);
                EXPECT_EQ(st.st_ino, inode) << "replaced, not written in place";
            }
            break;
        }
        case Outcome::Failed:
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.out, "");
            // An exact comparison, so a second line or a warning on the error stream fails the
            // test.
            EXPECT_EQ(run.err,
                      "kavo: no se puede guardar " + place.target + ": " + place.reason + "\n");
            if (!alone) {
                ExpectUntouched(f, "s.pdf");
            }
            break;
        case Outcome::Refused:
            EXPECT_EQ(run.exitCode, 2);
            EXPECT_EQ(run.out, "");
            EXPECT_NE(run.err.find(place.reason), std::string::npos) << run.err;
            if (!alone) {
                ExpectUntouched(f, "s.pdf");
            }
            break;
    }
    // Applies to all three outcomes. A leftover temporary file is one name too many, and a
    // destination removed on failure is one too few.
    EXPECT_EQ(f.Contents(), expected) << "a temporary file stayed, or a name went";
    place.check(f, kind);
}

INSTANTIATE_TEST_SUITE_P(Places, WorksheetOutput,
                         ::testing::Combine(::testing::ValuesIn(kKinds),
                                            ::testing::ValuesIn(kPlaces)),
                         [](const auto& row) {
                             // The parts are joined into names such as
                             // key_fifo_receives_it_and_stays. GoogleTest accepts letters, digits
                             // and underscores here, so names in both tables have to keep to
                             // these.
                             return std::string(std::get<0>(row.param).name) + "_" +
                                    std::get<1>(row.param).name;
                         });

// ---- A file-size limit and a full disk ----

struct LimitRun {
    const char* name;
    // Makes the folder and the old files; returns why the row cannot run here, or "".
    std::function<std::string(Folder&)> make;
    std::vector<std::string> args;
    std::string err;  // the one failure line
    rlim_t sizeLimit = RLIM_INFINITY;
};

void PrintTo(const LimitRun& row, std::ostream* out) {
    *out << row.name;
}

// Has to stand before kLimitRuns, which copies it while the globals are being initialized in order
// of declaration.
const std::vector<std::string> kAllFour = {"--worksheet", "s.pdf", "--key",  "k.pdf",
                                           "--moodle",    "m.xml", "--csv",  "c.csv",
                                           "--count",     "1",     "--seed", "1"};

// The limit of 12 * 1024 is 12288 bytes and holds for each file, not for their sum. The full-disk
// row puts just the key on the small tmpfs: the sheet would have room, yet s.pdf must not appear
// either.
const LimitRun kLimitRuns[] = {
    // The sheet alone is larger than 12 KB: the others, complete, stay out too.
    {.name = "size_limit_keeps_every_old_file",
     .make =
         [](Folder& f) {
             for (const char* name : {"s.pdf", "k.pdf", "m.xml", "c.csv"}) {
                 Old(f, name);
             }
             return std::string();
         },
     .args = kAllFour,
     .err = "kavo: no se puede guardar s.pdf: el fichero es demasiado grande (File too large)\n",
     .sizeLimit = 12 * 1024},
    {.name = "size_limit_leaves_nothing",
     .make = [](Folder&) { return std::string(); },
     .args = {"--worksheet", "o.pdf", "--count", "1", "--seed", "1", "--lang", "en"},
     .err = "kavo: cannot write o.pdf: the file is too large (File too large)\n",
     .sizeLimit = 12 * 1024},
    {.name = "full_disk_keeps_the_old_key",
     .make = [](Folder& f) { return f.FullDisk("disk", "k.pdf", kOld); },
     .args = {"--worksheet", "s.pdf", "--key", "disk/k.pdf", "--count", "1", "--seed", "1",
              "--lang", "ca"},
     .err = "kavo: no es pot desar disk/k.pdf: no queda espai al disc (No space left on device)\n"},
};

class WorksheetLimit : public ::testing::TestWithParam<LimitRun> {};

TEST_P(WorksheetLimit, IsAFailureThatLeavesEveryFileAsItWas) {
    const LimitRun& row = GetParam();
    Folder f;
    if (const std::string skip = row.make(f); !skip.empty()) {
        GTEST_SKIP() << skip;
    }
    std::set<std::string> before = f.Contents();
    // Runs parallel to `before`, which a set walks in the same sorted order each time. Names that
    // are no regular file get an empty string to keep the positions in step: with disk,
    // disk/filler and disk/k.pdf, the old key is old[2].
    std::vector<std::string> old;
    for (const std::string& name : before) {
        old.push_back(fs::is_regular_file(f.At(name)) ? f.Read(name) : "");
    }
    const ChildRun run = f.Kavo(row.args, RunAs{.sizeLimit = row.sizeLimit});
    // Matters most for the size limit: the default action of SIGXFSZ would end kavo with a signal,
    // and the row asks for an ordinary failure with a message.
    EXPECT_EQ(run.signal, 0) << strsignal(run.signal);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, row.err);
    EXPECT_EQ(f.Contents(), before) << "a temporary file stayed, or a name went";
    std::size_t i = 0;
    for (const std::string& name : before) {
        if (fs::is_regular_file(f.At(name))) {
            EXPECT_EQ(f.Read(name), old[i]) << name;
        }
        // Counts the skipped folders as well, to match the empty strings stored for them.
        ++i;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, WorksheetLimit, ::testing::ValuesIn(kLimitRuns),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- Two outputs that are one file ----

struct SameFileRun {
    const char* name;
    std::function<void(Folder&)> make;
    std::vector<std::string> args;
    int exitCode;
    std::string err;
};

void PrintTo(const SameFileRun& row, std::ostream* out) {
    *out << row.name;
}

// Together the rows show that comparing names is not enough: the two outputs meet through a link,
// through a link whose target does not exist yet, through hard links with no symbolic link at all,
// and through a linked folder. Those four end with exit code 1. Two spellings of one path,
// "./o.pdf" and "o.pdf", are refused as a fault in the options, with code 2.
const SameFileRun kSameFileRuns[] = {
    {.name = "key_through_a_link_to_the_sheet",
     .make =
         [](Folder& f) {
             Old(f, "out.pdf");
             // The sheet's file exists here, so both names already lead to one inode; in the next
             // row there is no inode to compare yet.
             f.Link("link.pdf", "out.pdf");
         },
     .args = {"--worksheet", "out.pdf", "--key", "link.pdf"},
     .exitCode = 1,
     .err = "kavo: no se puede guardar link.pdf: el mismo fichero se nombra dos veces\n"},
    {.name = "key_through_a_link_to_the_sheet_yet_to_be_made",
     .make = [](Folder& f) { f.Link("link.pdf", "out.pdf"); },
     .args = {"--worksheet", "out.pdf", "--key", "link.pdf"},
     .exitCode = 1,
     .err = "kavo: no se puede guardar link.pdf: el mismo fichero se nombra dos veces\n"},
    {.name = "moodle_and_csv_hard_links_of_one_file",
     .make =
         [](Folder& f) {
             Old(f, "q.xml");
             fs::create_hard_link(f.At("q.xml"), f.At("t.csv"));
         },
     .args = {"--worksheet", "s.pdf", "--moodle", "q.xml", "--csv", "t.csv", "--lang", "en"},
     .exitCode = 1,
     .err = "kavo: cannot write t.csv: the same file is named twice\n"},
    {.name = "csv_through_a_linked_folder",
     .make =
         [](Folder& f) {
             f.MakeFolder("d");
             // "e" leads to "d", so d/o.pdf and e/o.pdf are the same file although neither exists
             // when kavo starts.
             f.Link("e", "d");
         },
     .args = {"--worksheet", "d/o.pdf", "--csv", "e/o.pdf"},
     .exitCode = 1,
     .err = "kavo: no se puede guardar e/o.pdf: el mismo fichero se nombra dos veces\n"},
    {.name = "sheet_named_twice_in_two_spellings",
     .make = [](Folder&) {},
     .args = {"--worksheet", "./o.pdf", "--key", "o.pdf"},
     .exitCode = 2,
     .err = "kavo: --key: ese archivo ya es otra de las salidas\n"},
};

class WorksheetSameFile : public ::testing::TestWithParam<SameFileRun> {};

TEST_P(WorksheetSameFile, IsRefusedBeforeAnythingIsWritten) {
    const SameFileRun& row = GetParam();
    Folder f;
    row.make(f);
    const std::set<std::string> before = f.Contents();
    std::vector<std::string> args = row.args;
    args.insert(args.end(), {"--count", "1", "--seed", "1"});
    const ChildRun run = f.Kavo(args);
    EXPECT_EQ(run.exitCode, row.exitCode);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, row.err);
    EXPECT_EQ(f.Contents(), before);
    // The regular files these rows set up come from Old(), or are hard links to one, so kOld is
    // what each of them must still hold. A dangling link is passed over, since is_regular_file()
    // follows it and finds nothing.
    for (const std::string& name : before) {
        if (fs::is_regular_file(f.At(name))) {
            ExpectUntouched(f, name);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, WorksheetSameFile, ::testing::ValuesIn(kSameFileRuns),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- Names that are not plain text ----

struct NameRun {
    const char* name;
    std::function<void(Folder&)> make;
    std::vector<std::string> args;
    int exitCode;
    // Compared when the exit code is 0; a failing row must print nothing on standard output, not
    // even the seed.
    std::string out = {};  // after the seed's line
    std::string err = {};
    std::set<std::string> files = {};  // what the folder holds afterwards
};

void PrintTo(const NameRun& row, std::ostream* out) {
    *out << row.name;
}

// A name with a control character or a byte that is not UTF-8 is printed in the shell's $'...'
// form, so a newline becomes \n within one line; the expected text doubles the backslashes because
// C++ reads them first. Plain quotes, spaces and an ñ do not bring on that form. The last row
// fails because its link leads into a folder that does not exist.
const NameRun kNameRuns[] = {
    // Not UTF-8: the file has exactly these bytes for its name.
    {.name = "latin1_name_is_used_as_given",
     .make = [](Folder&) {},
     .args = {"--worksheet", "hoja\xf1\xe1.pdf"},
     .exitCode = 0,
     .out = "Hoja guardada en $'hoja\\xf1\\xe1.pdf'\n",
     .files = {"hoja\xf1\xe1.pdf"}},
    {.name = "newline_in_a_name_is_printed_quoted",
     .make = [](Folder&) {},
     .args = {"--worksheet", "a\nb.pdf", "--csv", "it's\t.csv"},
     .exitCode = 0,
     .out = "Hoja guardada en $'a\\nb.pdf'\nTabla de soluciones guardada en $'it\\'s\\t.csv'\n",
     .files = {"a\nb.pdf", "it's\t.csv"}},
    {.name = "printable_names_are_printed_as_they_are",
     .make = [](Folder&) {},
     .args = {"--worksheet", "hoja ñ 'x'.pdf"},
     .exitCode = 0,
     .out = "Hoja guardada en hoja ñ 'x'.pdf\n",
     .files = {"hoja ñ 'x'.pdf"}},
    {.name = "failure_line_quotes_the_name",
     .make = [](Folder& f) { f.Link("k\ney.pdf", "missing/k.pdf"); },
     .args = {"--worksheet", "s.pdf", "--key", "k\ney.pdf"},
     .exitCode = 1,
     .err = "kavo: no se puede guardar $'k\\ney.pdf': el fichero o la carpeta no existe (No such "
            "file or directory)\n",
     .files = {"k\ney.pdf"}},
};

class WorksheetName : public ::testing::TestWithParam<NameRun> {};

TEST_P(WorksheetName, IsWrittenAsGivenAndPrintedSoItCanBeRead) {
    const NameRun& row = GetParam();
    Folder f;
    row.make(f);
    std::vector<std::string> args = row.args;
    args.insert(args.end(), {"--count", "1", "--seed", "1"});
    const ChildRun run = f.Kavo(args);
    EXPECT_EQ(run.exitCode, row.exitCode) << run.err;
    // The seed's line is added here, as the rows leave it out.
    EXPECT_EQ(run.out, row.exitCode == 0 ? "Semilla: 1\n" + row.out : "");
    EXPECT_EQ(run.err, row.err);
    // Comparing the full set proves the exact bytes of the new names, and in the failing row it
    // also shows that s.pdf was not left behind.
    EXPECT_EQ(f.Contents(), row.files);
}

INSTANTIATE_TEST_SUITE_P(Rows, WorksheetName, ::testing::ValuesIn(kNameRuns),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
