// Two ways to make a save run out of room half-way, both made inside the test's own folder:
// a small tmpfs mounted on a folder (only root may mount) and a file-size limit in a forked
// child, where a write past the limit fails with EFBIG instead of raising SIGXFSZ. The same
// child can run as another user, and under a time limit, so a save that blocks ends as a
// failure instead of holding up the tests.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace kavo::testing {

// A tmpfs of a few pages mounted on an existing empty folder for the object's lifetime.
class SmallVolume {
  public:
    SmallVolume(std::filesystem::path folder, std::size_t bytes) : folder_(std::move(folder)) {
        if (::geteuid() != 0) {
            skipReason_ = "mounting a small tmpfs needs root";
            return;
        }
        const std::string options = "size=" + std::to_string(bytes);
        if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) !=
            0) {
            skipReason_ = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~SmallVolume() {
        if (mounted_ && ::umount2(folder_.c_str(), 0) != 0) {
            ::umount2(folder_.c_str(), MNT_DETACH);
        }
    }
    SmallVolume(const SmallVolume&) = delete;
    SmallVolume& operator=(const SmallVolume&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& SkipReason() const { return skipReason_; }

    // Fills the volume with a filler file until a write fails, then gives back `room` bytes
    // (whole pages on tmpfs). False when the volume did not fill up.
    bool Fill(std::size_t room = 0) {
        const std::filesystem::path filler = folder_ / ".filler";
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            return false;
        }
        const std::string chunk(4096, 'f');
        off_t size = 0;
        for (;;) {
            const ssize_t n = ::write(fd, chunk.data(), chunk.size());
            if (n <= 0) {
                break;
            }
            size += n;
        }
        const bool full = errno == ENOSPC;
        const off_t keep = size > static_cast<off_t>(room) ? size - static_cast<off_t>(room) : 0;
        const bool shrunk = ::ftruncate(fd, keep) == 0;
        ::close(fd);
        return full && shrunk;
    }
    // Removes the filler: the volume has room again.
    void RemoveFiller() {
        std::error_code ignored;
        std::filesystem::remove(folder_ / ".filler", ignored);
    }

  private:
    std::filesystem::path folder_;
    bool mounted_ = false;
    std::string skipReason_;
};

struct ChildLimits {
    rlim_t fileSize = RLIM_INFINITY;  // bytes a file may grow to
    unsigned seconds = 0;             // ended by SIGALRM after as long; 0: no limit
    bool asNobody = false;            // as root, the work runs as nobody (65534)
};

// Runs work in a forked child with the limits and returns what work returned there (or a
// line that says how the child ended otherwise). The child ends with _exit, so nothing of the
// parent's state is torn down twice.
inline std::string RunInLimitedChild(const ChildLimits& limits,
                                     const std::function<std::string()>& work) {
    int channel[2];
    if (::pipe(channel) != 0) {
        return "pipe failed";
    }
    const pid_t child = ::fork();
    if (child < 0) {
        return "fork failed";
    }
    if (child == 0) {
        ::close(channel[0]);
        if (limits.asNobody && ::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(4);
        }
        if (limits.fileSize != RLIM_INFINITY) {
            rlimit fileSize{};
            ::getrlimit(RLIMIT_FSIZE, &fileSize);
            fileSize.rlim_cur = limits.fileSize;
            std::signal(SIGXFSZ, SIG_IGN);
            if (::setrlimit(RLIMIT_FSIZE, &fileSize) != 0) {
                ::_exit(2);
            }
        }
        std::signal(SIGALRM, SIG_DFL);
        ::alarm(limits.seconds);
        const std::string said = work();
        std::size_t done = 0;
        while (done < said.size()) {
            const ssize_t n = ::write(channel[1], said.data() + done, said.size() - done);
            if (n <= 0) {
                ::_exit(3);
            }
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string said;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        said.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) {
        return "the child was still busy after " + std::to_string(limits.seconds) + " seconds";
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "the limited child ended with status " + std::to_string(status);
    }
    return said;
}

// Runs work in a forked child whose files may not grow past limit bytes.
inline std::string RunWithFileSizeLimit(rlim_t limit, const std::function<std::string()>& work) {
    return RunInLimitedChild({.fileSize = limit}, work);
}

}  // namespace kavo::testing
