// What the tests of the small files need around them: the destinations a user or an attacker
// can put where a file goes (device nodes, FIFOs, links, files of others), a limit that makes
// a test fail instead of hanging when an open blocks, the real kavo run as a child with limits,
// and the file-system view of an ordinary user for a root test run.
#pragma once

#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace kavo::testing {

// The user a root test run lends its files to, and takes the file-system view of.
inline constexpr uid_t kOtherUser = 65534;

inline bool RunAsRoot() {
    return ::geteuid() == 0;
}

// Ends the whole test program with a message when it is still armed after the limit: a
// regression that blocks in an open then fails the test rather than hanging it.
class HangGuard {
  public:
    HangGuard(std::string what, std::chrono::seconds limit = std::chrono::seconds(60))
        : what_(std::move(what)), thread_([this, limit] {
              std::unique_lock lock(mutex_);
              if (!done_.wait_for(lock, limit, [this] { return disarmed_; })) {
                  std::fprintf(stderr, "FAIL: %s did not return within %lld s\n", what_.c_str(),
                               static_cast<long long>(limit.count()));
                  std::_Exit(3);
              }
          }) {}
    ~HangGuard() {
        {
            std::lock_guard lock(mutex_);
            disarmed_ = true;
        }
        done_.notify_one();
        thread_.join();
    }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

  private:
    std::string what_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool disarmed_ = false;
    std::thread thread_;
};

// The calling thread checks file permissions as kOtherUser while it lives (root only; for
// any other user it changes nothing): the kernel then grants no override of its own.
class OtherUsersView {
  public:
    explicit OtherUsersView(bool wanted) : active_(wanted && RunAsRoot()) {
        if (active_) {
            ::setfsgid(kOtherUser);
            ::setfsuid(kOtherUser);
        }
    }
    ~OtherUsersView() {
        if (active_) {
            ::setfsuid(0);
            ::setfsgid(0);
        }
    }
    OtherUsersView(const OtherUsersView&) = delete;
    OtherUsersView& operator=(const OtherUsersView&) = delete;

  private:
    bool active_;
};

// A character device like /dev/null (1, 3), or a block device of numbers no driver holds,
// so nothing real can be written through it.
inline bool MakeCharacterDevice(const std::string& path) {
    return ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
}
inline bool MakeBlockDevice(const std::string& path) {
    return ::mknod(path.c_str(), S_IFBLK | 0660, ::makedev(240, 77)) == 0;
}

struct KavoRun {
    bool finished = false;
    int exitCode = -1;
    QString errors;  // standard error: where the message boxes go
};

// The real kavo started in folder up to its first paint, the message boxes on standard
// error, with a limit on its memory so a read without end fails fast, and on its time.
inline KavoRun RunKavoToFirstPaint(const QString& kavo, const QString& folder,
                                   const QProcessEnvironment& extra = {}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("KAVO_MESSAGES_TO_STDERR", "1");
    environment.insert("KAVO_EXIT_AT_FIRST_PAINT", "1");
    environment.insert(extra);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer reserves terabytes of address space for its shadow, so an address
    // space limit stops kavo before it starts; the sanitizer's own limit does the same job.
    environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") +
                                           QStringLiteral(":hard_rss_limit_mb=2048"));
    process.setProcessEnvironment(environment);
#else
    process.setChildProcessModifier([] {
        rlimit memory{rlim_t{2} << 30, rlim_t{2} << 30};
        ::setrlimit(RLIMIT_AS, &memory);
    });
#endif
    process.start(kavo, {});
    KavoRun run;
    if (!process.waitForStarted(60000)) {
        return run;
    }
    run.finished = process.waitForFinished(90000);
    if (!run.finished) {
        process.kill();
        process.waitForFinished(10000);
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

}  // namespace kavo::testing
