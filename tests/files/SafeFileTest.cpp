// The safe writer against real destinations of every kind, made in a fresh temporary folder,
// and run in a forked child (as another user or under a file-size limit where a row asks):
// what it writes, what stays as it was, and that no temporary file is left behind.
#include "kavo/files/SafeFile.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kavo::files {
namespace {

namespace fs = std::filesystem;

// Used both as user id and as group id.
constexpr uid_t kNobody = 65534;

// Decides which rows can run: giving files away, making device nodes, mounting and changing user
// need root.
bool IsRoot() {
    return ::geteuid() == 0;
}

// Looks at the name itself and does not follow a link, so a test can tell a link from its target.
// On failure the test is marked failed and a zeroed status is returned.
struct stat LinkStatus(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        ADD_FAILURE() << path << ": " << std::strerror(errno);
    }
    return st;
}

// Opening follows links, so reading a link's name gives the target's bytes. A missing file and an
// empty one both give an empty string.
std::string ReadWhole(const fs::path& path) {
    std::ostringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    return std::move(bytes).str();
}

// What the writer said in the child that ran it.
struct Outcome {
    int error = -1;  // -1: the child did not report
    SafeFileStep step = SafeFileStep::Create;
};

const std::string kOld(3000, 'o');  // longer than most new contents: a tail would show

// Row's functions take a Scratch, and Scratch is parameterised by Row, so one of them has to be
// declared ahead.
class Scratch;

// One destination and what the write should do to it. The test calls make, writes path in a child,
// compares the error and the folder's names, then calls check. Fields a row leaves out keep the
// defaults given here.
struct Row {
    const char* name;
    // Builds the destination in the folder; returns why the row cannot run here, or "".
    std::function<std::string(Scratch&)> make;
    std::string path;                   // what the writer is given, relative to the folder
    std::set<std::string> appear = {};  // names the write adds to the folder
    int error = 0;                      // expected errno; 0 when the write works
    // Compared just when error is not 0.
    SafeFileStep step = SafeFileStep::Create;
    std::function<void(Scratch&)> check = [](Scratch&) {};
    bool asNobody = false;             // as root, the writer runs as nobody
    rlim_t sizeLimit = RLIM_INFINITY;  // the writer's file-size limit
    std::size_t size = 1000;           // bytes written
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

// Serves both as the fixture and as the toolbox handed to a row's make and check, which is why the
// helpers and the state they share are public.
class Scratch : public ::testing::TestWithParam<Row> {
  public:
    // The name must be relative: joining an absolute path would drop the temporary folder and lead
    // outside it.
    fs::path At(const std::string& name) const { return dir_ / name; }
    void Put(const std::string& name, const std::string& bytes, mode_t mode = 0644) {
        std::ofstream(At(name), std::ios::binary) << bytes;
        // The mode is set after the bytes are written: creation is subject to the umask, and a
        // file of mode 0444 could not be opened for writing first. The stream is a temporary, so
        // it is flushed and closed by now.
        ASSERT_EQ(::chmod(At(name).c_str(), mode), 0);
    }
    void Folder(const std::string& name, mode_t mode = 0755) {
        // The umask can take bits away from this mode, so rows that need an exact one call chmod
        // afterwards.
        ASSERT_EQ(::mkdir(At(name).c_str(), mode), 0);
    }
    void Link(const std::string& name, const std::string& target) {
        // The target is stored as given and may be missing; a relative one is resolved from the
        // folder that holds the link.
        fs::create_symlink(target, At(name));
    }
    // As root, hands the name to the user the writer runs as; otherwise it is ours already.
    void GiveToWriter(const std::string& name) {
        if (IsRoot()) {
            // lchown changes a link itself and not what it points to.
            ASSERT_EQ(::lchown(At(name).c_str(), kNobody, kNobody), 0);
        }
    }
    std::string Read(const std::string& name) const { return ReadWhole(At(name)); }
    struct stat Status(const std::string& name) const {
        return LinkStatus(At(name));
    }
    // The new bytes of the row.
    std::string Fresh() const {
        std::string bytes;
        // The alphabet repeats, so lost or shifted bytes show, and the result cannot be taken for
        // the run of 'o' in kOld. The default 1000 bytes end in 'l', as 999 % 26 is 11.
        for (std::size_t i = 0; i < GetParam().size; ++i) {
            bytes += static_cast<char>('a' + i % 26);
        }
        return bytes;
    }
    // Every name below the folder, relative to it.
    std::set<std::string> Contents() const {
        std::set<std::string> names;
        // The iterator does not enter folders through links, so a linked folder's files are listed
        // once, under their real names.
        for (const auto& e : fs::recursive_directory_iterator(dir_)) {
            names.insert(e.path().lexically_relative(dir_).string());
        }
        return names;
    }

    // Set by OldFile before the write; the checks compare it with the inode found afterwards to
    // tell a replaced file from one written in place.
    ino_t oldInode = 0;
    // -1 means no reader is open. TearDown closes it, so a failed row does not leak the
    // descriptor.
    int fifoReader = -1;
    bool mounted = false;

  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/kavo-safefile-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // Another user, as some rows run the writer, must reach the folders inside.
        ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    }
    void TearDown() override {
        if (fifoReader >= 0) {
            ::close(fifoReader);
        }
        if (mounted) {
            // The volume is detached before the removal below, since a mount point cannot be
            // removed while something is mounted on it.
            EXPECT_EQ(::umount2(At("volume").c_str(), MNT_DETACH), 0);
        }
        // A folder a row made read-only would keep its entries from being deleted, so the owner's
        // rights are put back first. symlink_status skips links, whose targets must not be
        // changed.
        for (const auto& e : fs::recursive_directory_iterator(dir_)) {
            if (fs::is_directory(e.symlink_status())) {
                fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add);
            }
        }
        fs::remove_all(dir_);
    }

    // Runs WriteWholeFile in a forked child with the row's user and limit.
    Outcome WriteInChild(const fs::path& path, const std::string& bytes) const {
        // The change of user, the ignored signal and the size limit cannot all be undone in a
        // process, so they are made in a child and end with it.
        const Row& row = GetParam();
        int channel[2];
        if (::pipe(channel) != 0) {
            // The default error of -1 matches no row, so a failed pipe fails the test.
            return {};
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(channel[0]);
            // The order matters: after setuid the process no longer has the right to change its
            // groups. Leaving with _exit keeps the child from running the test program's exit
            // handlers and flushing its copied buffers.
            if (row.asNobody && IsRoot() &&
                (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 ||
                 ::setuid(kNobody) != 0)) {
                ::_exit(2);
            }
            if (row.sizeLimit != RLIM_INFINITY) {
                // By default SIGXFSZ ends the process at the limit. Ignored, the write fails with
                // EFBIG instead, which the size limit rows expect: they allow 4096 bytes and write
                // 64 * 1024 = 65536.
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{row.sizeLimit, row.sizeLimit};
                if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                    ::_exit(3);
                }
            }
            const SafeFileStatus said = WriteWholeFile(path, bytes);
            // The status goes back as two ints, small enough for the pipe to take in one piece.
            // The file-size limit does not apply to a pipe.
            const int report[2] = {said.error, static_cast<int>(said.step)};
            ::_exit(::write(channel[1], report, sizeof report) == sizeof report ? 0 : 4);
        }
        ::close(channel[1]);
        int report[2] = {-1, 0};
        // The parent has closed its own writing end, so if the child ends without a report this
        // read returns 0 instead of waiting for ever.
        const bool heard = ::read(channel[0], report, sizeof report) == sizeof report;
        ::close(channel[0]);
        int wait = 0;
        ::waitpid(child, &wait, 0);
        // The wait status tells which step failed: exit code 2 for the user, 3 for the limit, 4
        // for the report, or a signal.
        if (!heard) {
            ADD_FAILURE() << "the writing child ended with status " << wait;
            return {};
        }
        return {report[0], static_cast<SafeFileStep>(report[1])};
    }

    fs::path dir_;
};

std::string NeedsRoot(const char* what) {
    // The result is what a row's make returns: empty lets the row run, other text skips it with
    // that reason.
    return IsRoot() ? "" : std::string("needs root to ") + what;
}

// The common checks of rows that replace an existing "file" or write it in place.
void Replaced(Scratch& s, mode_t mode) {
    EXPECT_EQ(s.Read("file"), s.Fresh());
    // The old file still exists while its replacement is being made, so the two cannot have the
    // same inode number.
    EXPECT_NE(s.Status("file").st_ino, s.oldInode) << "not replaced by a new file";
    // The mask keeps the permission, set-id and sticky bits and drops the file type.
    EXPECT_EQ(s.Status("file").st_mode & 07777, mode);
}

void InPlace(Scratch& s, const std::string& name) {
    EXPECT_EQ(s.Read(name), s.Fresh());
    // The same inode means owner, mode and other hard links still belong to the file that was
    // written.
    EXPECT_EQ(s.Status(name).st_ino, s.oldInode) << "replaced, not written in place";
}

void Untouched(Scratch& s, const std::string& name) {
    EXPECT_EQ(s.Read(name), kOld);
    // Equal bytes alone would not rule out a replacement by a copy, so the inode is checked too.
    EXPECT_EQ(s.Status(name).st_ino, s.oldInode);
}

std::string OldFile(Scratch& s, const std::string& name, mode_t mode = 0644) {
    s.Put(name, kOld, mode);
    // One inode is remembered at a time, so a row should make one old file. The empty return value
    // lets a make return this call directly.
    s.oldInode = s.Status(name).st_ino;
    return "";
}

// A private file "secret" and, in a folder "shared" of the given mode and owner, a link
// "shared/link" to it owned by linkOwner: the planted link of a shared folder when the two
// owners differ from the writer's.
std::string SharedFolderLink(Scratch& s, mode_t mode, uid_t linkOwner, uid_t folderOwner) {
    OldFile(s, "secret", 0600);
    s.Folder("shared");
    // Seen from "shared", the target "../secret" is the file beside that folder.
    s.Link("shared/link", "../secret");
    // When the writer owns both the link and the folder no ownership has to change, and the row
    // also runs without root.
    const bool ours = linkOwner == ::geteuid() && folderOwner == ::geteuid();
    if (!ours && !IsRoot()) {
        return NeedsRoot("plant a link of another user");
    }
    if (!ours) {
        EXPECT_EQ(::lchown(s.At("shared/link").c_str(), linkOwner, linkOwner), 0);
        EXPECT_EQ(::chown(s.At("shared").c_str(), folderOwner, folderOwner), 0);
    }
    // chmod sets the exact mode, while mkdir under a usual umask would drop the write bit for
    // others that 01777 and 0777 need.
    EXPECT_EQ(::chmod(s.At("shared").c_str(), mode), 0);
    return std::string();
}

void FollowedToTheSecret(Scratch& s) {
    // The link must survive as a link: the write goes to its target and does not put a regular
    // file under the link's name.
    EXPECT_TRUE(S_ISLNK(s.Status("shared/link").st_mode));
    EXPECT_EQ(s.Read("secret"), s.Fresh());
    EXPECT_EQ(s.Status("secret").st_mode & 07777, 0600u);
}

// Designated initializers must follow the order in which Row declares its fields. Each row gets a
// fresh folder, so the rows do not depend on each other.
const Row kRows[] = {
    {.name = "new_file_gets_the_usual_mode",
     .make = [](Scratch&) { return std::string(); },
     .path = "new.txt",
     .appear = {"new.txt"},
     .check =
         [](Scratch& s) {
             // The umask can be read just by setting it, so it is set to 0 and put back at once. A
             // mask of 022 makes the expected mode 0666 & ~022 = 0644.
             const mode_t mask = ::umask(0);
             ::umask(mask);
             EXPECT_EQ(s.Read("new.txt"), s.Fresh());
             EXPECT_EQ(s.Status("new.txt").st_mode & 07777, 0666 & ~mask);
         }},
    {.name = "existing_file_is_replaced_whole",
     .make = [](Scratch& s) { return OldFile(s, "file", 0640); },
     .path = "file",
     .check = [](Scratch& s) { Replaced(s, 0640); }},
    {.name = "private_file_stays_private",
     .make = [](Scratch& s) { return OldFile(s, "file", 0600); },
     .path = "file",
     .check = [](Scratch& s) { Replaced(s, 0600); }},
    {.name = "file_of_another_user_keeps_its_owner",
     .make =
         [](Scratch& s) {
             OldFile(s, "file", 0640);
             if (IsRoot()) {
                 // Without root the file stays ours, and the reason returned below skips the row.
                 EXPECT_EQ(::chown(s.At("file").c_str(), kNobody, kNobody), 0);
             }
             return NeedsRoot("give a file away");
         },
     .path = "file",
     .check =
         [](Scratch& s) {
             Replaced(s, 0640);
             // A replacement starts out owned by the writer, here root, so owner and group have to
             // be carried over from the old file.
             EXPECT_EQ(s.Status("file").st_uid, kNobody);
             EXPECT_EQ(s.Status("file").st_gid, kNobody);
         }},
    {.name = "hard_linked_file_keeps_its_other_name",
     .make =
         [](Scratch& s) {
             OldFile(s, "file");
             // Renaming a new file over "file" would leave "other" with the old bytes, so a file
             // with a second name has to be written in place.
             fs::create_hard_link(s.At("file"), s.At("other"));
             return std::string();
         },
     .path = "file",
     .check =
         [](Scratch& s) {
             InPlace(s, "file");
             EXPECT_EQ(s.Read("other"), s.Fresh());
             EXPECT_EQ(s.Status("other").st_ino, s.oldInode);
         }},
    {.name = "link_to_a_file_writes_the_target",
     .make =
         [](Scratch& s) {
             OldFile(s, "file");
             s.Link("link", "file");
             return std::string();
         },
     .path = "link",
     .check =
         [](Scratch& s) {
             EXPECT_TRUE(S_ISLNK(s.Status("link").st_mode));
             // The link must also keep its stored target, not just its type.
             EXPECT_EQ(fs::read_symlink(s.At("link")), "file");
             EXPECT_EQ(s.Read("file"), s.Fresh());
         }},
    {.name = "chain_of_relative_links_is_followed_from_each_folder",
     .make =
         [](Scratch& s) {
             s.Folder("a");
             s.Folder("b");
             OldFile(s, "b/file");
             // The first target is resolved from "a" and leads to "second" in the top folder; the
             // second is resolved from there and leads to "b/file". Resolving both from one folder
             // would miss the file.
             s.Link("a/first", "../second");
             s.Link("second", "b/file");
             return std::string();
         },
     .path = "a/first",
     .check =
         [](Scratch& s) {
             EXPECT_TRUE(S_ISLNK(s.Status("a/first").st_mode));
             EXPECT_TRUE(S_ISLNK(s.Status("second").st_mode));
             EXPECT_EQ(s.Read("b/file"), s.Fresh());
         }},
    {.name = "dangling_link_creates_its_target",
     .make =
         [](Scratch& s) {
             // Nothing named "missing" exists yet. The write creates it through the link, and
             // appear lists it as the one new name.
             s.Link("link", "missing");
             return std::string();
         },
     .path = "link",
     .appear = {"missing"},
     .check =
         [](Scratch& s) {
             EXPECT_TRUE(S_ISLNK(s.Status("link").st_mode));
             EXPECT_EQ(s.Read("missing"), s.Fresh());
         }},
    {.name = "link_to_a_folder_fails_as_the_folder",
     .make =
         [](Scratch& s) {
             s.Folder("dir");
             // The error is the one a folder given directly would produce, as in the row
             // folder_fails.
             s.Link("link", "dir");
             return std::string();
         },
     .path = "link",
     .error = EISDIR},
    {.name = "link_planted_by_another_user_in_a_shared_sticky_folder_is_refused",
     .make = [](Scratch& s) { return SharedFolderLink(s, 01777, kNobody, ::geteuid()); },
     .path = "shared/link",
     .error = kErrorUnsafeLink,
     .check =
         [](Scratch& s) {
             // The refusal needs three things together: a folder both sticky and writable by
             // others, a link not owned by the writer, and one not owned by the folder's owner.
             // The four rows whose links are followed each undo one of them: the writer's own
             // link, the folder owner's link, mode 01755, and mode 0777.
             Untouched(s, "secret");
             EXPECT_EQ(s.Status("secret").st_mode & 07777, 0600u);
             EXPECT_TRUE(S_ISLNK(s.Status("shared/link").st_mode));
         }},
    {.name = "planted_dangling_link_in_a_shared_sticky_folder_creates_nothing",
     .make =
         [](Scratch& s) {
             s.Folder("shared");
             EXPECT_EQ(::chmod(s.At("shared").c_str(), 01777), 0);
             // If the link were followed, "made" would appear in the top folder and the comparison
             // of names would fail.
             s.Link("shared/link", "../made");
             if (IsRoot()) {
                 EXPECT_EQ(::lchown(s.At("shared/link").c_str(), kNobody, kNobody), 0);
             }
             return NeedsRoot("plant a link of another user");
         },
     .path = "shared/link",
     .error = kErrorUnsafeLink},
    {.name = "planted_link_to_a_folder_on_the_way_is_refused",
     .make =
         [](Scratch& s) {
             s.Folder("real");
             OldFile(s, "real/file", 0600);
             s.Folder("shared");
             EXPECT_EQ(::chmod(s.At("shared").c_str(), 01777), 0);
             // The link stands in the middle of the path here, so looking at the last name alone
             // would not catch it.
             s.Link("shared/way", "../real");
             if (IsRoot()) {
                 EXPECT_EQ(::lchown(s.At("shared/way").c_str(), kNobody, kNobody), 0);
             }
             return NeedsRoot("plant a link of another user");
         },
     .path = "shared/way/file",
     .error = kErrorUnsafeLink,
     .check = [](Scratch& s) { Untouched(s, "real/file"); }},
    {.name = "own_link_in_a_shared_sticky_folder_is_followed",
     .make = [](Scratch& s) { return SharedFolderLink(s, 01777, ::geteuid(), ::geteuid()); },
     .path = "shared/link",
     .check = [](Scratch& s) { FollowedToTheSecret(s); }},
    {.name = "link_of_the_folders_owner_in_a_shared_sticky_folder_is_followed",
     .make = [](Scratch& s) { return SharedFolderLink(s, 01777, kNobody, kNobody); },
     .path = "shared/link",
     .check = [](Scratch& s) { FollowedToTheSecret(s); }},
    {.name = "link_of_another_user_in_a_sticky_folder_others_may_not_write_is_followed",
     .make = [](Scratch& s) { return SharedFolderLink(s, 01755, kNobody, ::geteuid()); },
     .path = "shared/link",
     .check = [](Scratch& s) { FollowedToTheSecret(s); }},
    {.name = "link_of_another_user_in_a_world_writable_folder_that_is_not_sticky_is_followed",
     .make = [](Scratch& s) { return SharedFolderLink(s, 0777, kNobody, ::geteuid()); },
     .path = "shared/link",
     .check = [](Scratch& s) { FollowedToTheSecret(s); }},
    {.name = "link_loop_fails",
     .make =
         [](Scratch& s) {
             // Each link leads to the other, so following them never reaches a file.
             s.Link("one", "two");
             s.Link("two", "one");
             return std::string();
         },
     .path = "one",
     .error = ELOOP},
    {.name = "folder_fails",
     .make =
         [](Scratch& s) {
             s.Folder("dir");
             return std::string();
         },
     .path = "dir",
     .error = EISDIR},
    {.name = "fifo_is_written_through",
     .make =
         [](Scratch& s) {
             EXPECT_EQ(::mkfifo(s.At("fifo").c_str(), 0644), 0);
             // Open before the writer, so its open finds a reader; the bytes fit the pipe.
             s.fifoReader = ::open(s.At("fifo").c_str(), O_RDONLY | O_NONBLOCK);
             // O_NONBLOCK lets this open return although nobody has the FIFO open for writing yet.
             EXPECT_GE(s.fifoReader, 0);
             return std::string();
         },
     .path = "fifo",
     .check =
         [](Scratch& s) {
             EXPECT_TRUE(S_ISFIFO(s.Status("fifo").st_mode));
             std::string got;
             char buffer[4096];
             // The child has ended by now, so its bytes wait in the pipe. The loop stops at 0,
             // when they are used up and no writer is left, or at an error.
             for (ssize_t n; (n = ::read(s.fifoReader, buffer, sizeof buffer)) > 0;) {
                 got.append(buffer, static_cast<std::size_t>(n));
             }
             EXPECT_EQ(got, s.Fresh());
         }},
    {.name = "socket_cannot_be_opened_and_stays",
     .make =
         [](Scratch& s) {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             // The address starts zeroed and one byte less than its size is copied, so the path
             // stays terminated.
             std::strncpy(address.sun_path, s.At("sock").c_str(), sizeof address.sun_path - 1);
             // bind creates the name in the folder, and closing the descriptor afterwards does not
             // remove it. What stays is a socket nobody listens on, which open refuses with ENXIO.
             EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             ::close(fd);
             return std::string();
         },
     .path = "sock",
     .error = ENXIO,
     .check = [](Scratch& s) { EXPECT_TRUE(S_ISSOCK(s.Status("sock").st_mode)); }},
    {.name = "null_device_is_written_through",
     .make =
         [](Scratch& s) {
             if (IsRoot()) {
                 EXPECT_EQ(::mknod(s.At("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
             }
             return NeedsRoot("make a device node");
         },
     .path = "null",
     .check =
         [](Scratch& s) {
             EXPECT_TRUE(S_ISCHR(s.Status("null").st_mode));
             // The device number shows that the node is still the same device and was not replaced
             // by a file holding the bytes.
             EXPECT_EQ(s.Status("null").st_rdev, makedev(1, 3));
         }},
    {.name = "full_device_fails_the_write_and_stays",
     .make =
         [](Scratch& s) {
             if (IsRoot()) {
                 // This is the device number of /dev/full on Linux, which opens normally and fails
                 // each write with ENOSPC, so the expected step is Write and not Create.
                 EXPECT_EQ(::mknod(s.At("full").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
             }
             return NeedsRoot("make a device node");
         },
     .path = "full",
     .error = ENOSPC,
     .step = SafeFileStep::Write,
     .check =
         [](Scratch& s) {
             EXPECT_TRUE(S_ISCHR(s.Status("full").st_mode));
             EXPECT_EQ(s.Status("full").st_rdev, makedev(1, 7));
         }},
    {.name = "writable_file_in_a_read_only_folder_is_written_in_place",
     .make =
         [](Scratch& s) {
             s.Folder("ro");
             OldFile(s, "ro/file");
             // The writer may change the file but cannot create a temporary one beside it. As
             // root, the folder stays root's with mode 0755, which shuts nobody out; otherwise the
             // chmod to 0555 below does the same to us.
             s.GiveToWriter("ro/file");
             if (!IsRoot()) {
                 EXPECT_EQ(::chmod(s.At("ro").c_str(), 0555), 0);
             }
             return std::string();
         },
     .path = "ro/file",
     .check = [](Scratch& s) { InPlace(s, "ro/file"); },
     .asNobody = true},
    {.name = "read_only_file_stays_as_it_is",
     .make =
         [](Scratch& s) {
             s.Folder("rw");
             // The folder would allow a new file to be renamed over the old one. The row checks
             // that a file its owner made read-only is still refused with EACCES.
             s.GiveToWriter("rw");
             OldFile(s, "rw/file", 0444);
             s.GiveToWriter("rw/file");
             return std::string();
         },
     .path = "rw/file",
     .error = EACCES,
     .check = [](Scratch& s) { Untouched(s, "rw/file"); },
     .asNobody = true},
    {.name = "file_we_may_not_give_its_owner_is_written_in_place",
     .make =
         [](Scratch& s) {
             s.Folder("mine");
             s.GiveToWriter("mine");
             // The file stays root's but is writable by others, in a folder the writer owns. A
             // replacement would belong to nobody, who cannot give it back to root, so the bytes
             // must go into the existing file.
             OldFile(s, "mine/file", 0666);
             return NeedsRoot("have a file of another user");
         },
     .path = "mine/file",
     .check =
         [](Scratch& s) {
             InPlace(s, "mine/file");
             EXPECT_EQ(s.Status("mine/file").st_uid, 0u);
             EXPECT_EQ(s.Status("mine/file").st_mode & 07777, 0666u);
         },
     .asNobody = true},
    {.name = "file_size_limit_keeps_the_old_file",
     .make = [](Scratch& s) { return OldFile(s, "file"); },
     .path = "file",
     .error = EFBIG,
     .step = SafeFileStep::Write,
     .check = [](Scratch& s) { Untouched(s, "file"); },
     .sizeLimit = 4096,
     .size = 64 * 1024},
    {.name = "file_size_limit_creates_nothing",
     .make = [](Scratch&) { return std::string(); },
     .path = "new.txt",
     .error = EFBIG,
     .step = SafeFileStep::Write,
     .sizeLimit = 4096,
     .size = 64 * 1024},
    {.name = "full_volume_keeps_the_old_file",
     .make =
         [](Scratch& s) {
             if (!IsRoot()) {
                 return NeedsRoot("mount a small volume");
             }
             s.Folder("volume");
             // The volume holds 64 KiB. The old file's 3000 bytes fit, while the 256 KiB written
             // are four times its size and run out of room part way.
             if (::mount("tmpfs", s.At("volume").c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                         "size=64k") != 0) {
                 return std::string("cannot mount a tmpfs: ") + std::strerror(errno);
             }
             // Set just after a successful mount, as TearDown unmounts by this flag. The old file
             // is made afterwards, so it lies on the small volume and not in the folder beneath
             // it.
             s.mounted = true;
             return OldFile(s, "volume/file");
         },
     .path = "volume/file",
     .error = ENOSPC,
     .step = SafeFileStep::Write,
     .check = [](Scratch& s) { Untouched(s, "volume/file"); },
     .size = 256 * 1024},
};

TEST_P(Scratch, WritesByTheKindOfDestination) {
    const Row& row = GetParam();
    // make has to run before the names are listed, so that what it builds counts as already there.
    if (const std::string skip = row.make(*this); !skip.empty()) {
        GTEST_SKIP() << skip;
    }
    // The names before the write are the baseline: a failed write must leave them exactly so, and
    // a successful one may add just the row's appear.
    std::set<std::string> expected = Contents();
    const Outcome outcome = WriteInChild(At(row.path), Fresh());
    EXPECT_EQ(outcome.error, row.error) << std::strerror(outcome.error);
    if (row.error != 0) {
        EXPECT_EQ(outcome.step, row.step);
    } else {
        expected.insert(row.appear.begin(), row.appear.end());
    }
    // Comparing whole sets catches both a temporary file left behind and a name that vanished.
    EXPECT_EQ(Contents(), expected) << "a temporary file stayed, or a name went";
    row.check(*this);
}

INSTANTIATE_TEST_SUITE_P(Destinations, Scratch, ::testing::ValuesIn(kRows),
                         [](const auto& row) { return std::string(row.param.name); });

class SafeFileWriterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/kavo-safefile-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Counts the folder's direct entries, hidden ones included, so a temporary file beside the
    // destination shows up as one more.
    std::size_t Entries() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }
    fs::path dir_;
};

// Files that must appear together are flushed first and renamed after: a flushed writer
// still shows the old file, and one abandoned after its flush leaves nothing behind.
TEST_F(SafeFileWriterTest, FlushedFileStaysHiddenUntilCommit) {
    const fs::path file = dir_ / "sheet.pdf";
    // The stream is a temporary and closes at the end of the statement, so "old" is in the file
    // before the writer opens.
    std::ofstream(file) << "old";
    {
        // The inner scope destroys the writer without a Commit, which must remove its temporary
        // file.
        SafeFileWriter writer = SafeFileWriter::Open(file);
        ASSERT_TRUE(writer.Write(std::string_view("abandoned")));
        ASSERT_TRUE(writer.Flush().Ok());
        EXPECT_EQ(ReadWhole(file), "old");
    }
    EXPECT_EQ(ReadWhole(file), "old");
    EXPECT_EQ(Entries(), 1u);

    SafeFileWriter writer = SafeFileWriter::Open(file);
    ASSERT_TRUE(writer.Write(std::string_view("new")));
    ASSERT_TRUE(writer.Flush().Ok());
    ASSERT_TRUE(writer.Flush().Ok()) << "a second flush changes nothing";
    EXPECT_EQ(ReadWhole(file), "old");
    // A flush ends the writing: later bytes are refused by the return value and do not reach the
    // file.
    EXPECT_FALSE(writer.Write(std::string_view("late"))) << "nothing is written after a flush";
    EXPECT_EQ(ReadWhole(file), "old");
}

TEST_F(SafeFileWriterTest, NameShowsTheOldFileUntilCommitAndAfterAnAbandonedWrite) {
    const fs::path file = dir_ / "Tools.rel";
    std::ofstream(file) << "old";
    {
        SafeFileWriter writer = SafeFileWriter::Open(file);
        ASSERT_TRUE(writer.Ok()) << writer.Status().Text();
        ASSERT_TRUE(writer.Write(std::string_view("abandoned")));
        EXPECT_EQ(ReadWhole(file), "old");
        EXPECT_EQ(Entries(), 2u);  // the temporary file beside it
    }
    // Leaving the scope without a Commit drops the written bytes, and the count falls from 2 back
    // to 1.
    EXPECT_EQ(ReadWhole(file), "old");
    EXPECT_EQ(Entries(), 1u);

    SafeFileWriter writer = SafeFileWriter::Open(file);
    ASSERT_TRUE(writer.Write(std::string_view("new ")));
    // Successive writes are appended, so "new " and "bytes" end up as "new bytes".
    ASSERT_TRUE(writer.Write(std::string_view("bytes")));
    EXPECT_EQ(ReadWhole(file), "old");
    // Commit puts the temporary file under the destination's name; after it one entry is left,
    // holding the new bytes.
    const SafeFileStatus done = writer.Commit();
    EXPECT_TRUE(done.Ok()) << done.Text();
    EXPECT_EQ(ReadWhole(file), "new bytes");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(SafeFileWriterTest, FailureCarriesTheSystemsWords) {
    // The folder in the path does not exist and is not created. The failure belongs to the Create
    // step, as no byte was written yet.
    const SafeFileStatus missing = WriteWholeFile(dir_ / "no-such-folder" / "x", "x");
    EXPECT_EQ(missing.error, ENOENT);
    EXPECT_EQ(missing.step, SafeFileStep::Create);
    EXPECT_EQ(missing.Text(), std::strerror(ENOENT));
    EXPECT_EQ(Entries(), 0u);
}

// The file is created and renamed in the folder descriptor the path led to: a folder moved
// away after the open, and another put under its name, cannot take the bytes elsewhere.
TEST_F(SafeFileWriterTest, WritesIntoTheFolderItOpenedWhateverIsRenamedMeanwhile) {
    fs::create_directory(dir_ / "a");
    std::ofstream(dir_ / "a" / "file") << "old";
    SafeFileWriter writer = SafeFileWriter::Open(dir_ / "a" / "file");
    ASSERT_TRUE(writer.Ok()) << writer.Status().Text();
    // The writer is open at this point, so the folder it holds is now called "b", and the new
    // empty "a" is a different folder under the old name.
    fs::rename(dir_ / "a", dir_ / "b");
    fs::create_directory(dir_ / "a");

    ASSERT_TRUE(writer.Write(std::string_view("new")));
    const SafeFileStatus done = writer.Commit();
    EXPECT_TRUE(done.Ok()) << done.Text();
    EXPECT_EQ(ReadWhole(dir_ / "b" / "file"), "new");
    // One entry means the new file took the place of the old one and no temporary file stayed in
    // the moved folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "b"), fs::directory_iterator()), 1);
    EXPECT_TRUE(fs::is_empty(dir_ / "a"));
}

// A window refuses what is not a regular file at once: a FIFO without a reader, one with a
// reader, and a character device, none of them blocks, is written or is replaced.
TEST_F(SafeFileWriterTest, RefusesOtherKindsWhenAskedWithoutWaiting) {
    const SafeFileOptions refuse{OtherFileKinds::Refuse};
    const fs::path fifo = dir_ / "pipe.jpg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // Opening a FIFO for writing normally waits until somebody reads it. There is no reader yet,
    // so a writer that waited would hang the test here.
    SafeFileStatus done = WriteWholeFile(fifo, "x", refuse);
    EXPECT_EQ(done.error, kErrorNotRegularFile);
    EXPECT_EQ(done.step, SafeFileStep::Create);

    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    done = WriteWholeFile(fifo, "x", refuse);
    EXPECT_EQ(done.error, kErrorNotRegularFile);
    char byte = 0;
    // With nothing written and no writer holding the FIFO, read returns 0. A byte that got through
    // would give 1, and a writer still holding it open would give -1.
    EXPECT_EQ(::read(reader, &byte, 1), 0) << "nothing may reach the reader";
    ::close(reader);

    const fs::path link = dir_ / "null.bmp";
    fs::create_symlink("/dev/null", link);
    // The link is followed before the kind is judged: a character device behind a link is refused
    // just like one named directly.
    EXPECT_EQ(WriteWholeFile(link, "x", refuse).error, kErrorNotRegularFile);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
    // The two entries are the FIFO and the link, so the refusals left no temporary file.
    EXPECT_EQ(Entries(), 2u);
}

}  // namespace
}  // namespace kavo::files
