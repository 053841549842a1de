/*
 * Starts a program that outlives this process, and finds the path of the running one.
 */
#include "app/host/spawn.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace quorvane::host {

bool spawn_detached(const std::filesystem::path& program, const std::vector<std::string>& args)
{
    // The pointers borrow from `args`, which outlives the spawn call; the cast only meets the C
    // signature. The closing null marks the end of the list.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0)
        return false;
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigset_t none;
    sigemptyset(&none);
    // An ignored signal and the signal mask both survive exec. As prepare_process ignores SIGPIPE,
    // the child would otherwise start with it ignored; these two settings take effect only through
    // the matching flags below.
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    // glibc reports a failed exec as the spawn's own error, so success means it started.
    int rc = posix_spawn(&pid, program.c_str(), nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    return rc == 0;
}

std::filesystem::path current_executable()
{
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : path;
}

} // namespace quorvane::host
