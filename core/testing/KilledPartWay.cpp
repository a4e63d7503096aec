/*
 * Forks a child that runs f under a file-size limit of limit bytes, so its first write past that
 * limit ends it by SIGXFSZ; the parent waits and returns that signal.
 */
#include "core/testing/KilledPartWay.h"

#include <csignal>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kx::test {

int killedPartWay(const std::function<void()>& f, unsigned long limit) {
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        // A disposition inherited from the parent could ignore or catch SIGXFSZ; only the default
        // kills the child mid-write.
        std::signal(SIGXFSZ, SIG_DFL);
        // No core limit, so the kill leaves no core file behind.
        const rlimit none{0, 0}, size{limit, limit};
        ::setrlimit(RLIMIT_CORE, &none);
        ::setrlimit(RLIMIT_FSIZE, &size);
        try {
            f();
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child that finishes f, or whose f throws, exits 0, so the result is 0.
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

} // namespace kx::test
