// The real picvert executable writing its JPEG to every kind of destination, and refusing
// sources that are not regular files. Each row runs it as a child process in a fresh
// temporary folder, as nobody or under a file-size limit where the row asks.
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "TestImages.h"

namespace picvert {
namespace {

namespace fs = std::filesystem;

// Runs the picvert executable once per table row and judges it from outside: exit status, standard
// output, and what the folder holds afterwards. The test body lets the row build its files, takes
// a snapshot of the names, starts the child, compares the names again and finally calls the row's
// own check. The fixture owns the temporary folder, the optional copy of the program and the FIFO
// reader thread, and the row's functions work through it. The order matters: the snapshot must
// follow the building, and FIFO bytes may be read after the child has ended and the thread is
// joined.
constexpr uid_t kNobody = 65534;

bool IsRoot() {
    return ::geteuid() == 0;
}

// Meant as the last statement of a row's make function: steps that need root stand behind
// IsRoot(), and this result then either lets the row run or becomes its skip message.
std::string NeedsRoot(const char* what) {
    return IsRoot() ? "" : std::string("needs root to ") + what;
}

struct ChildRun {
    int exitCode = -1;  // -1 when ended by a signal
    int signal = 0;
    // Standard output alone; standard error is not redirected and goes wherever the test's own
    // goes.
    std::string out;
};

// These bytes do not start with a JPEG's FF D8, so an output still holding them cannot pass
// IsJpeg.
const std::vector<std::uint8_t> kOld(5000, 'o');

// Needed because the two types refer to each other: a row's functions take the fixture, and the
// fixture is parameterised by the row.
class Destination;

// Rows are written with designated initialisers, which must follow the order of these fields;
// fields left out take the defaults below.
struct Row {
    const char* name;
    // Builds the destination (and any source) in the folder; returns why the row cannot
    // run here, or "".
    std::function<std::string(Destination&)> make;
    std::vector<std::string> args = {"fig.bmp", "out.jpg"};
    // Written relative to the folder, in the form Contents() gives. A name that is created but not
    // listed here fails the row, as does a listed one that is absent.
    std::set<std::string> appear = {};  // names the run adds to the folder
    // Also selects the branch of the test: empty expects exit code 0 and no output, anything else
    // expects exit code 1 and a failure line with this word.
    std::string kind = {};              // of the failure line; empty when it works
    std::string text = {};
    std::function<void(Destination&)> check = [](Destination&) {};
    bool asNobody = false;             // as root, picvert runs as nobody
    rlim_t sizeLimit = RLIM_INFINITY;  // picvert's file-size limit
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

class Destination : public ::testing::TestWithParam<Row> {
  public:
    fs::path At(const std::string& name) const { return dir_ / name; }
    // The mode is set by chmod after writing, so the umask does not alter it and even a read-only
    // file can be filled first.
    void Put(const std::string& name, const std::vector<std::uint8_t>& bytes, mode_t mode) {
        test::WriteFile(At(name), bytes);
        ASSERT_EQ(::chmod(At(name).c_str(), mode), 0);
    }
    // An older file at the name, whose inode the checks compare with.
    std::string Old(const std::string& name, mode_t mode = 0644) {
        // Returns "" so that a make function which needs nothing else can simply return this call.
        Put(name, kOld, mode);
        // One inode is remembered, so a second call in the same row would replace what the checks
        // compare with.
        oldInode = Status(name).st_ino;
        return "";
    }
    void Folder(const std::string& name) { ASSERT_EQ(::mkdir(At(name).c_str(), 0755), 0); }
    void Link(const std::string& name, const std::string& target) {
        fs::create_symlink(target, At(name));
    }
    // As root, hands the name to nobody, as whom the row runs; otherwise it is ours already.
    void GiveToPicvert(const std::string& name) {
        if (IsRoot()) {
            // lchown changes a link itself and not the file it points to.
            ASSERT_EQ(::lchown(At(name).c_str(), kNobody, kNobody), 0);
        }
    }
    struct stat Status(const std::string& name) const {
        struct stat st {};
        // lstat does not follow links, so a check can see whether the output name is still a link,
        // a FIFO or a device.
        EXPECT_EQ(::lstat(At(name).c_str(), &st), 0) << name;
        return st;
    }
    std::vector<std::uint8_t> Read(const std::string& name) const {
        return test::ReadFile(At(name));
    }
    static bool IsJpeg(const std::vector<std::uint8_t>& b) {
        // Tests the start marker FF D8 and the end marker FF D9, so a JPEG cut off midway fails.
        // The size test comes first and keeps the indexing in range.
        return b.size() > 4 && b[0] == 0xFF && b[1] == 0xD8 && b[b.size() - 2] == 0xFF &&
               b.back() == 0xD9;
    }
    bool IsJpeg(const std::string& name) const { return IsJpeg(Read(name)); }
    void ExpectJpegInPlace(const std::string& name) const {
        EXPECT_TRUE(IsJpeg(name));
        // Writing into the existing file keeps its inode, whereas renaming a new file over the
        // name would bring another one.
        EXPECT_EQ(Status(name).st_ino, oldInode) << "replaced, not written in place";
    }
    void ExpectUntouched(const std::string& name) const {
        EXPECT_EQ(Read(name), kOld);
        EXPECT_EQ(Status(name).st_ino, oldInode);
    }
    std::set<std::string> Contents() const {
        std::set<std::string> names;
        // The iterator does not enter folders through links, so a link to a folder counts as one
        // name. A file in a subfolder appears as, for example, shared/out.jpg.
        for (const auto& e : fs::recursive_directory_iterator(dir_)) {
            names.insert(e.path().lexically_relative(dir_).string());
        }
        return names;
    }

    // Reads a FIFO from a thread for the whole run: a write end of our own keeps the reader
    // from seeing the end before picvert has opened it; it is closed once picvert is done.
    void ReadFifo(const std::string& name) {
        // The read end must be opened first, and without blocking: a plain open of either end
        // waits for the other. Once a reader exists, the write end below opens at once.
        fifoReader_ = ::open(At(name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        fifoHolder_ = ::open(At(name).c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fifoReader_, 0);
        ASSERT_GE(fifoHolder_, 0);
        // Clears O_NONBLOCK again, so that the thread's read waits for data instead of failing
        // while the FIFO is empty.
        ASSERT_EQ(::fcntl(fifoReader_, F_SETFL, 0), 0);
        // The thread fills received without a lock, so the test must not read it before EndFifo()
        // has joined the thread.
        reader_ = std::thread([this] {
            char buffer[4096];
            for (ssize_t n; (n = ::read(fifoReader_, buffer, sizeof buffer)) > 0;) {
                received.insert(received.end(), buffer, buffer + n);
            }
        });
    }

    ino_t oldInode = 0;
    std::vector<std::uint8_t> received;  // what came through the FIFO
    std::vector<std::uint8_t> saved;     // a row's bytes from before the run

    // Runs picvert in the folder with the row's user and limit. SIGXFSZ has its default
    // action in the child: ignoring it is picvert's own business.
    ChildRun Picvert(const std::vector<std::string>& args) {
        const Row& row = GetParam();
        int out[2];
        if (::pipe(out) != 0) {
            ADD_FAILURE() << "pipe";
            return {};
        }
        // nobody may not reach the build Folder (under a 0700 home, say): a row run as nobody
        // starts a copy of picvert from a folder of its own.
        const std::string program = row.asNobody && IsRoot() ? CopyForNobody() : PICVERT_EXE;
        // The pointers refer to strings that outlive the fork, and the list is built before it: a
        // FIFO row has a second thread, and after forking such a process the child may make just
        // async-signal-safe calls until exec.
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const auto& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::close(out[1]);
            // With /dev/null as standard input, a read meets the end at once instead of waiting
            // for a terminal.
            const int nothing = ::open("/dev/null", O_RDONLY);
            ::dup2(nothing, 0);
            // An ignored signal stays ignored across exec, so a setting inherited from whatever
            // started the tests would otherwise reach picvert.
            std::signal(SIGXFSZ, SIG_DFL);
            // A picvert that reads without end is ended rather than holding up the tests.
            ::alarm(60);
            // Set-up failures leave with codes 124 to 127. No row expects these, so they cannot
            // pass for a result of picvert. _exit also avoids flushing buffers copied from the
            // test process.
            if (::chdir(dir_.c_str()) != 0) {
                ::_exit(126);
            }
            // Groups and group id must change before the user id, because after setuid the process
            // no longer has the right to change them.
            if (row.asNobody && IsRoot() &&
                (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 ||
                 ::setuid(kNobody) != 0)) {
                ::_exit(125);
            }
            // Soft and hard limit are set alike. Lowering them needs no privilege, so this works
            // after the change of user too.
            const rlimit limit{row.sizeLimit, row.sizeLimit};
            if (row.sizeLimit != RLIM_INFINITY && ::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                ::_exit(124);
            }
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        ChildRun run;
        char buffer[4096];
        // Reads to the end before waiting for the child: output larger than the pipe's buffer
        // would otherwise block the child while the parent waits. The end arrives because the
        // parent has closed its own write end above.
        for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) {
            run.out.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(out[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Just one of the two fields is filled from the status. A run ended by the alarm gives
        // exitCode -1 and signal SIGALRM, an ordinary failure gives exitCode 1 and signal 0.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        // Must follow the wait, so that received is complete when the row's check looks at it.
        EndFifo();
        return run;
    }

    std::string CopyForNobody() {
        // The folder is made at the first call in a test and reused after that, while the program
        // is copied anew each time.
        if (exeDir_.empty()) {
            // mkdtemp writes the final name over the X's, so this must be a writable array. The
            // new folder has mode 0700, which the chmod below opens to other users.
            char pattern[] = "/tmp/picvert-program-XXXXXX";
            if (::mkdtemp(pattern) == nullptr) {
                ADD_FAILURE() << "mkdtemp";
                return PICVERT_EXE;
            }
            exeDir_ = pattern;
            ::chmod(exeDir_.c_str(), 0755);
        }
        const std::string copy = exeDir_ + "/picvert";
        std::error_code error;
        fs::copy_file(PICVERT_EXE, copy, fs::copy_options::overwrite_existing, error);
        EXPECT_FALSE(error) << error.message();
        ::chmod(copy.c_str(), 0755);
        return copy;
    }

  protected:
    void SetUp() override {
        char pattern[] = "/tmp/picvert-destination-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // nobody, as whom some rows run picvert, must reach the folder and read the source.
        ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
        Put("fig.bmp", test::BmpFile(test::PhotoLike(30, 20), test::BmpKind::Rgb24), 0644);
    }
    void TearDown() override {
        // Needed here as well for a row that stops before its child has ended: destroying a thread
        // that is still joinable would terminate the whole test program.
        EndFifo();
        for (const auto& e : fs::recursive_directory_iterator(dir_)) {
            // Gives back owner rights on folders such as ro, mode 0555, without which remove_all
            // could not delete their entries as an ordinary user. symlink_status keeps links from
            // being followed to folders elsewhere.
            if (fs::is_directory(e.symlink_status())) {
                fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add);
            }
        }
        fs::remove_all(dir_);
        if (!exeDir_.empty()) {
            fs::remove_all(exeDir_);
        }
    }
    void EndFifo() {
        // Closing the write end lets the thread's read return 0, so the join can finish, and the
        // read end is closed after that. Each step is guarded, so a second call does nothing.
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

    fs::path dir_;
    std::string exeDir_;  // the copy of picvert that nobody may start

  private:
    int fifoReader_ = -1;
    int fifoHolder_ = -1;
    std::thread reader_;
};

const Row kDestinations[] = {
    {.name = "null_device_takes_the_jpeg_and_stays",
     .make =
         [](Destination& d) {
             if (IsRoot()) {
                 // The node is the row's own, so a run that replaced it would change the temporary
                 // folder and not the system's /dev/null.
                 EXPECT_EQ(::mknod(d.At("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
             }
             return NeedsRoot("make a device node");
         },
     .args = {"fig.bmp", "null"},
     .check =
         [](Destination& d) {
             EXPECT_TRUE(S_ISCHR(d.Status("null").st_mode));
             EXPECT_EQ(d.Status("null").st_rdev, makedev(1, 3));
         }},
    {.name = "full_device_is_a_write_error_and_stays",
     .make =
         [](Destination& d) {
             if (IsRoot()) {
                 // Opening this device works but each write to it fails for lack of space, so the
                 // error has to come from the writing stage.
                 EXPECT_EQ(::mknod(d.At("full").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
             }
             return NeedsRoot("make a device node");
         },
     .args = {"fig.bmp", "full"},
     .kind = "StreamWriteError",
     .text = "Stream write error.",
     .check =
         [](Destination& d) {
             EXPECT_TRUE(S_ISCHR(d.Status("full").st_mode));
             EXPECT_EQ(d.Status("full").st_rdev, makedev(1, 7));
         }},
    {.name = "fifo_receives_the_jpeg_and_stays",
     .make =
         [](Destination& d) {
             EXPECT_EQ(::mkfifo(d.At("out.jpg").c_str(), 0644), 0);
             // The reader must be in place before picvert starts, since opening a FIFO for writing
             // waits for one.
             d.ReadFifo("out.jpg");
             return std::string();
         },
     .check =
         [](Destination& d) {
             EXPECT_TRUE(S_ISFIFO(d.Status("out.jpg").st_mode));
             // Checks the collected bytes, because reading the FIFO by name would wait for a new
             // writer.
             EXPECT_TRUE(Destination::IsJpeg(d.received)) << d.received.size() << " bytes";
         }},
    {.name = "link_to_a_file_rewrites_the_target",
     .make =
         [](Destination& d) {
             d.Old("real.jpg");
             d.Link("out.jpg", "real.jpg");
             return std::string();
         },
     .check =
         [](Destination& d) {
             EXPECT_TRUE(S_ISLNK(d.Status("out.jpg").st_mode));
             EXPECT_EQ(fs::read_symlink(d.At("out.jpg")), "real.jpg");
             EXPECT_TRUE(d.IsJpeg("real.jpg"));
         }},
    {.name = "dangling_link_creates_its_target",
     .make =
         [](Destination& d) {
             d.Link("out.jpg", "made.jpg");
             return std::string();
         },
     .appear = {"made.jpg"},
     .check =
         [](Destination& d) {
             EXPECT_TRUE(S_ISLNK(d.Status("out.jpg").st_mode));
             EXPECT_TRUE(d.IsJpeg("made.jpg"));
         }},
    {.name = "link_to_a_folder_cannot_be_created",
     .make =
         [](Destination& d) {
             d.Folder("dir");
             d.Link("out.jpg", "dir");
             return std::string();
         },
     .kind = "FileCreateError",
     .text = "Cannot create file out.jpg."},
    {.name = "link_planted_by_another_user_in_a_shared_sticky_folder_is_not_followed",
     .make =
         [](Destination& d) {
             d.Old("secret.jpg", 0600);
             d.Folder("shared");
             // A relative target is resolved from the link's own folder, so this leads to
             // secret.jpg at the top.
             d.Link("shared/out.jpg", "../secret.jpg");
             if (IsRoot()) {
                 EXPECT_EQ(::lchown(d.At("shared/out.jpg").c_str(), kNobody, kNobody), 0);
             }
             // The folder is now sticky and writable by all, and the link in it belongs to nobody
             // while picvert runs as root. The 0600 mode of secret.jpg does not stop root, so it
             // cannot be what causes the refusal.
             EXPECT_EQ(::chmod(d.At("shared").c_str(), 01777), 0);
             return NeedsRoot("plant a link of another user");
         },
     .args = {"fig.bmp", "shared/out.jpg"},
     .kind = "FileCreateError",
     .text = "Cannot create file shared/out.jpg.",
     .check =
         [](Destination& d) {
             d.ExpectUntouched("secret.jpg");
             EXPECT_TRUE(S_ISLNK(d.Status("shared/out.jpg").st_mode));
         }},
    {.name = "hard_linked_output_shows_the_jpeg_under_both_names",
     .make =
         [](Destination& d) {
             d.Old("out.jpg");
             fs::create_hard_link(d.At("out.jpg"), d.At("other.jpg"));
             return std::string();
         },
     .check =
         [](Destination& d) {
             d.ExpectJpegInPlace("out.jpg");
             // Had a new file been renamed over out.jpg, other.jpg would keep the old inode and
             // the old bytes.
             EXPECT_EQ(d.Status("other.jpg").st_ino, d.oldInode);
             EXPECT_EQ(d.Read("other.jpg"), d.Read("out.jpg"));
         }},
    {.name = "jpeg_copied_onto_a_hard_link_of_itself_stays_whole",
     .make =
         [](Destination& d) {
             // This first run makes the JPEG the row then uses as its source. It comes before the
             // snapshot, so a.jpg need not be listed in appear.
             EXPECT_EQ(d.Picvert({"fig.bmp", "a.jpg"}).exitCode, 0);
             d.saved = d.Read("a.jpg");
             fs::create_hard_link(d.At("a.jpg"), d.At("b.jpg"));
             return std::string();
         },
     .args = {"a.jpg", "b.jpg"},
     .check =
         [](Destination& d) {
             EXPECT_TRUE(Destination::IsJpeg(d.saved));
             EXPECT_EQ(d.Read("a.jpg"), d.saved);
             // Source and output are one inode here, so emptying the output before the source has
             // been read would lose the picture. The bytes must come out unchanged.
             EXPECT_EQ(d.Read("b.jpg"), d.saved);
         }},
    {.name = "private_output_stays_private",
     .make = [](Destination& d) { return d.Old("out.jpg", 0600); },
     .check =
         [](Destination& d) {
             EXPECT_TRUE(d.IsJpeg("out.jpg"));
             // The mask drops the file type and keeps the permission bits with setuid, setgid and
             // sticky.
             EXPECT_EQ(d.Status("out.jpg").st_mode & 07777, 0600u);
         }},
    {.name = "output_of_another_user_keeps_its_owner",
     .make =
         [](Destination& d) {
             d.Old("out.jpg");
             if (IsRoot()) {
                 EXPECT_EQ(::chown(d.At("out.jpg").c_str(), kNobody, kNobody), 0);
             }
             return NeedsRoot("give a file away");
         },
     .check =
         [](Destination& d) {
             EXPECT_TRUE(d.IsJpeg("out.jpg"));
             EXPECT_EQ(d.Status("out.jpg").st_uid, kNobody);
             EXPECT_EQ(d.Status("out.jpg").st_gid, kNobody);
             EXPECT_EQ(d.Status("out.jpg").st_mode & 07777, 0644u);
         }},
    {.name = "writable_output_in_a_read_only_folder_is_written_in_place",
     .make =
         [](Destination& d) {
             d.Folder("ro");
             d.Old("ro/out.jpg");
             d.GiveToPicvert("ro/out.jpg");
             if (!IsRoot()) {
                 // Either way picvert cannot create names in ro: as root the folder stays root's
                 // with mode 0755 and picvert runs as nobody, otherwise the owner's write bit is
                 // taken away. Writing into the existing file is the way left.
                 EXPECT_EQ(::chmod(d.At("ro").c_str(), 0555), 0);
             }
             return std::string();
         },
     .args = {"fig.bmp", "ro/out.jpg"},
     .check = [](Destination& d) { d.ExpectJpegInPlace("ro/out.jpg"); },
     .asNobody = true},
    {.name = "read_only_output_stays_as_it_is",
     .make =
         [](Destination& d) {
             d.Folder("rw");
             d.GiveToPicvert("rw");
             // The reverse of the row above: the folder is writable, so replacing the file by a
             // rename would succeed. The file's own 0444 must decide.
             d.Old("rw/out.jpg", 0444);
             d.GiveToPicvert("rw/out.jpg");
             return std::string();
         },
     .args = {"fig.bmp", "rw/out.jpg"},
     .kind = "FileCreateError",
     .text = "Cannot create file rw/out.jpg.",
     .check = [](Destination& d) { d.ExpectUntouched("rw/out.jpg"); },
     .asNobody = true},
    {.name = "file_size_limit_is_a_write_error_and_keeps_the_old_output",
     .make =
         [](Destination& d) {
             // The row depends on this picture's JPEG being larger than the 8192-byte limit. The
             // limit is set in the child, so writing big.bmp here is not affected.
             d.Put("big.bmp", test::BmpFile(test::PhotoLike(400, 300), test::BmpKind::Rgb24), 0644);
             return d.Old("out.jpg");
         },
     .args = {"big.bmp", "out.jpg"},
     .kind = "StreamWriteError",
     .text = "Stream write error.",
     .check = [](Destination& d) { d.ExpectUntouched("out.jpg"); },
     .sizeLimit = 8192},
    {.name = "file_size_limit_is_a_write_error_and_leaves_nothing",
     .make =
         [](Destination& d) {
             d.Put("big.bmp", test::BmpFile(test::PhotoLike(400, 300), test::BmpKind::Rgb24), 0644);
             // No output exists beforehand and appear is empty, so the comparison of names shows
             // that no partial out.jpg stays.
             return std::string();
         },
     .args = {"big.bmp", "out.jpg"},
     .kind = "StreamWriteError",
     .text = "Stream write error.",
     .sizeLimit = 8192},
};

// Sources that are not regular files could be read without end (a device) or wait for a
// writer that never comes (a FIFO).
const Row kSources[] = {
    {.name = "link_to_an_endless_device",
     .make =
         [](Destination& d) {
             d.Link("z.bmp", "/dev/zero");
             return std::string();
         },
     .args = {"z.bmp", "out.jpg"},
     .kind = "FileOpenError",
     .text = "Cannot open file z.bmp."},
    {.name = "fifo_without_a_writer",
     .make =
         [](Destination& d) {
             // A plain open for reading would wait here until the alarm ended picvert, and the
             // signal would fail the row.
             EXPECT_EQ(::mkfifo(d.At("f.bmp").c_str(), 0644), 0);
             return std::string();
         },
     .args = {"f.bmp", "out.jpg"},
     .kind = "FileOpenError",
     .text = "Cannot open file f.bmp."},
};

TEST_P(Destination, GetsWhatItAskedFor) {
    const Row& row = GetParam();
    // A row that cannot run is skipped here, before any child starts; TearDown still removes what
    // it built.
    if (const std::string skip = row.make(*this); !skip.empty()) {
        GTEST_SKIP() << skip;
    }
    std::set<std::string> expected = Contents();
    const ChildRun run = Picvert(row.args);
    if (row.kind.empty()) {
        EXPECT_EQ(run.exitCode, 0) << run.out;
        EXPECT_EQ(run.out, "");
        expected.insert(row.appear.begin(), row.appear.end());
    } else {
        // Group 1 is the kind and group 2 the text. For instance "Exception FileOpenError in
        // module picvert at 0012ABCD." followed by the line "Cannot open file z.bmp." gives those
        // two parts. The dot does not match a line break, so further lines fail the match.
        static const std::regex form(
            "Exception (\\w+) in module picvert at [0-9A-F]{8}\\.\n(.*)\n");
        std::smatch m;
        EXPECT_EQ(run.signal, 0) << strsignal(run.signal);
        EXPECT_EQ(run.exitCode, 1);
        // Stops the test on a mismatch, as the groups below would then be empty.
        ASSERT_TRUE(std::regex_match(run.out, m, form)) << "not a failure line: " << run.out;
        EXPECT_EQ(m[1], row.kind);
        EXPECT_EQ(m[2], row.text);
    }
    // In a failure row expected is still the plain snapshot, so a failed run may neither add nor
    // remove a name.
    EXPECT_EQ(Contents(), expected) << "a temporary file stayed, or a name went";
    row.check(*this);
}

INSTANTIATE_TEST_SUITE_P(Outputs, Destination, ::testing::ValuesIn(kDestinations),
                         [](const auto& row) { return std::string(row.param.name); });
// Shares the fixture and test body with the table above; the prefix keeps the two sets of test
// names apart.
INSTANTIATE_TEST_SUITE_P(Sources, Destination, ::testing::ValuesIn(kSources),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace picvert
