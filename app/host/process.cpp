/*
 * Puts the process into a known state: usable standard descriptors, SIGPIPE ignored, the main
 * thread named. It has to run before other threads or opens, as it relies on which descriptor
 * numbers are free.
 */
#include "app/host/process.h"

#include "core/thread_name.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace quorvane::host {

void prepare_process()
{
    int null_fd = -1;
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // With 0 and 2 closed, the open yields 0 and the later pass copies it onto 2. The
        // descriptor is not closed afterwards because it is itself one of the three.
        if (null_fd < 0) {
            // The lowest free descriptor is this one, so the open lands on it.
            null_fd = open("/dev/null", O_RDWR);
            if (null_fd < 0)
                std::abort();
            if (null_fd != fd && dup2(null_fd, fd) < 0)
                std::abort();
        } else if (dup2(null_fd, fd) < 0) {
            std::abort();
        }
    }
    struct sigaction ignore { };
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    if (sigaction(SIGPIPE, &ignore, nullptr) != 0)
        std::abort();
    name_this_thread("main");
}

} // namespace quorvane::host
