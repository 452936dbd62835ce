// A write past the file-size limit fails with EFBIG instead of ending the program.
#include "kavo/platform/ProcessSignals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

TEST(FileSizeLimit, AWritePastItFailsInsteadOfEndingTheProgram) {
    char folder[] = "/tmp/kavo-signals-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/big";
    // The limit and the ignored signal are set in a child only, so the test process keeps its own.
    const pid_t child = ::fork();
    if (child == 0) {
        kavo::platform::IgnoreFileSizeLimitSignal();
        const rlimit limit{1024, 1024};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            ::_exit(3);
        }
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const std::string bytes(4096, 'x');
        // Of 4096 bytes only 1024 fit, so the first write returns 1024. The second starts at the
        // limit and gets EFBIG; with the signal's default action it would end the child.
        const ssize_t first = ::write(fd, bytes.data(), bytes.size());  // cut at the limit
        const ssize_t second = ::write(fd, bytes.data(), bytes.size());
        ::_exit(first == 1024 && second < 0 && errno == EFBIG ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::unlink(path.c_str());
    ::rmdir(folder);
    // Death by a signal is told apart from the child's own codes: 3 when the limit could not be
    // set, 4 when the writes went otherwise than expected.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
