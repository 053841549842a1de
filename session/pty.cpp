/*
 * Opens a pseudo-terminal, starts a shell on its secondary side and then reads, writes, resizes,
 * signals and reaps. Pty::open makes the pair, and Pty::spawn forks and learns through a
 * close-on-exec pipe whether the program really started. Reader and writer work on their own
 * duplicates of the primary descriptor. A pidfd, where the system has one, ties the rest together:
 * it tells the reader that the shell has ended and lets the killer signal exactly that process.
 * Without it the reader relies on the terminal's end and the killer on the process id.
 */
#include "session/pty.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

extern char** environ;

namespace quorvane::session {

namespace {

// Held only while a pair is being opened, so that two spawns never open pairs at once.
std::mutex pty_open_lock;

// Upper limit for columns and rows alike, applied by clamp_size.
constexpr std::uint16_t max_cells = 1000;

std::string os_error(int err)
{
    return fmt::format("{} (os error {})", std::strerror(err), err);
}

std::string os_error(std::string_view what, int err)
{
    return fmt::format("{}: {}", what, os_error(err));
}

// Gives -1 with errno set when the call fails or is unknown to the system headers; callers then go
// on without a pidfd.
int open_pidfd(pid_t pid)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    errno = ENOSYS;
    return -1;
#endif
}

std::string login_shell_from_user_database()
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf may report no limit as -1, hence the fallback size. The strings of entry point into
    // this buffer, so the shell is copied out before it goes.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry {};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_shell)
        return {};
    return found->pw_shell;
}

// The final environment: this process's own, SHELL from the user database when missing, then
// the command's pairs in order.
std::vector<std::string> build_environment(const EnvPairs& overrides)
{
    std::vector<std::string> env;
    for (char** entry = environ; entry && *entry; ++entry)
        env.emplace_back(*entry);
    // Replaces the first entry of that name or appends a new one, so the last of several pairs
    // wins. The "=" in the prefix keeps PATH from matching a longer name such as PATHS.
    auto set = [&](const std::string& name, const std::string& value) {
        auto prefix = name + "=";
        auto it = std::find_if(env.begin(), env.end(), [&](const std::string& e) { return e.starts_with(prefix); });
        if (it != env.end())
            *it = prefix + value;
        else
            env.push_back(prefix + value);
    };
    // Done before the overrides, so a SHELL among the command's pairs still wins.
    if (!std::getenv("SHELL")) {
        auto shell = login_shell_from_user_database();
        if (!shell.empty())
            set("SHELL", shell);
    }
    for (const auto& [name, value] : overrides)
        set(name, value);
    return env;
}

// The regular-file test is needed because folders usually carry the execute permission too.
bool is_executable_file(const std::string& path)
{
    struct stat st { };
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// A name without "/" is looked up in the PATH the program will see.
SessionResult<std::string> resolve_program(const std::string& program, const std::vector<std::string>& env)
{
    if (program.empty())
        return std::unexpected(SessionError::spawn(os_error("cannot start an empty program name", ENOENT)));
    // A path is not checked here: a bad one fails at execve, and spawn reports it. A relative one
    // is resolved after the child has changed folder.
    if (program.find('/') != std::string::npos)
        return program;
    std::string path = "/usr/local/bin:/usr/bin:/bin";
    for (const auto& e : env)
        if (e.starts_with("PATH="))
            path = e.substr(5);
    std::size_t start = 0;
    // The "<=" lets an empty last folder count, and an empty folder means the current one. For
    // "/bin:" the loop tries "/bin", then start is 5, equal to the length, and it tries ".".
    while (start <= path.size()) {
        auto end = path.find(':', start);
        if (end == std::string::npos)
            end = path.size();
        auto folder = path.substr(start, end - start);
        auto candidate = (folder.empty() ? std::string(".") : folder) + "/" + program;
        if (is_executable_file(candidate))
            return candidate;
        start = end + 1;
    }
    return std::unexpected(SessionError::spawn(fmt::format("{} was not found in PATH: {}", program, os_error(ENOENT))));
}

// Runs in the child between fork and exec and leaves descriptors 0 to 2 alone. When keep is 3 the
// first range is empty, close_range refuses it, and the loop below does the work.
void close_descriptors_except(int keep)
{
    // Everything this program opens closes on exec, but a library's descriptor might not.
#ifdef SYS_close_range
    if (::syscall(SYS_close_range, 3u, static_cast<unsigned>(keep - 1), 0u) == 0
        && ::syscall(SYS_close_range, static_cast<unsigned>(keep + 1), ~0u, 0u) == 0)
        return;
#endif
    // The loop's bound is capped, since a very high limit would mean a very long run of close
    // calls.
    rlimit limit {};
    int max_fd = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
        ? static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 65536))
        : 4096;
    for (int fd = 3; fd < max_fd; ++fd)
        if (fd != keep)
            ::close(fd);
}

// Sends the error number to the parent, which waits for it in spawn. _exit skips the exit handlers
// and buffered output that the child inherited from the parent.
[[noreturn]] void fail_in_child(int report_fd, int err)
{
    ssize_t ignored = ::write(report_fd, &err, sizeof err);
    (void)ignored;
    ::_exit(127);
}

} // namespace

// A size of 0 by 5000 becomes 1 by 1000.
WindowSize clamp_size(std::uint16_t cols, std::uint16_t rows)
{
    auto clamp = [](std::uint16_t v) { return std::clamp<std::uint16_t>(v, 1, max_cells); };
    return { clamp(cols), clamp(rows) };
}

SessionResult<Pty> Pty::open(WindowSize size)
{
    std::lock_guard lock(pty_open_lock);
    // O_NOCTTY keeps the terminal from becoming this process's own controlling terminal.
    UniqueFd primary(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!primary.valid())
        return std::unexpected(SessionError::spawn(os_error(errno)));
    // Must come before the secondary side is opened, which the system refuses while the pair is
    // locked.
    if (::grantpt(primary.get()) != 0 || ::unlockpt(primary.get()) != 0)
        return std::unexpected(SessionError::spawn(os_error(errno)));
    char name[128];
    if (::ptsname_r(primary.get(), name, sizeof name) != 0)
        return std::unexpected(SessionError::spawn(os_error(errno)));
    UniqueFd secondary(::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!secondary.valid())
        return std::unexpected(SessionError::spawn(os_error(errno)));
    Pty pty(std::move(primary), std::move(secondary));
    // The size is set before any program runs, so the shell finds the right one at its start.
    if (auto resized = pty.resize(size); !resized)
        return std::unexpected(SessionError::spawn(resized.error().text));
    return pty;
}

// Returns a child only once its exec has succeeded; a failure in any step before that comes back
// as a spawn error, with the failed child already reaped.
SessionResult<ChildProcess> Pty::spawn(const CommandSpec& command)
{
    if (!m_secondary.valid())
        return std::unexpected(SessionError::spawn("the terminal's secondary side is closed"));

    // Everything the child needs is built before fork: after it only async-signal-safe calls.
    const auto env = build_environment(command.env);
    auto program = resolve_program(command.program, env);
    if (!program)
        return std::unexpected(program.error());
    std::vector<std::string> argv_text;
    // The program sees its name as the caller gave it, not the path found in PATH.
    argv_text.push_back(command.program);
    argv_text.insert(argv_text.end(), command.args.begin(), command.args.end());
    // These pointers lead into argv_text, which must not change from here on.
    std::vector<char*> argv;
    for (auto& a : argv_text)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    // A successful exec closes the write end, and the parent reads end of file; a failed step
    // writes its error number first.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return std::unexpected(SessionError::spawn(os_error(errno)));
    UniqueFd report_read(report[0]);
    UniqueFd report_write(report[1]);

    const int secondary = m_secondary.get();
    const char* cwd = command.cwd.empty() ? nullptr : command.cwd.c_str();
    const char* path = program->c_str();

    pid_t pid = ::fork();
    if (pid < 0)
        return std::unexpected(SessionError::spawn(os_error(errno)));
    if (pid == 0) {
        // A blocked or ignored signal would stay so across exec, so the shell is given an empty
        // mask and default actions.
        sigset_t all;
        ::sigemptyset(&all);
        ::sigprocmask(SIG_SETMASK, &all, nullptr);
        struct sigaction dfl { };
        dfl.sa_handler = SIG_DFL;
        for (int sig = 1; sig < NSIG; ++sig)
            if (sig != SIGKILL && sig != SIGSTOP)
                ::sigaction(sig, &dfl, nullptr);
        // Only the leader of a session without a terminal can take one as its controlling
        // terminal, so this precedes TIOCSCTTY.
        if (::setsid() < 0)
            fail_in_child(report[1], errno);
        if (::ioctl(secondary, TIOCSCTTY, 0) < 0)
            fail_in_child(report[1], errno);
        // The copies made by dup2 do not close on exec, unlike the original descriptor.
        for (int fd = 0; fd <= 2; ++fd)
            if (::dup2(secondary, fd) < 0)
                fail_in_child(report[1], errno);
        close_descriptors_except(report[1]);
        if (cwd && ::chdir(cwd) != 0)
            fail_in_child(report[1], errno);
        ::execve(path, argv.data(), envp.data());
        // Reached only if execve failed, since it does not return otherwise.
        fail_in_child(report[1], errno);
    }

    // While the parent held its own write end open, the read below would never see end of file.
    report_write.reset();
    int child_errno = 0;
    ssize_t n;
    do {
        n = ::read(report_read.get(), &child_errno, sizeof child_errno);
    } while (n < 0 && errno == EINTR);
    // A whole number means the child failed and is exiting; it is waited for here so that no
    // zombie is left.
    if (n == static_cast<ssize_t>(sizeof child_errno)) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
        return std::unexpected(SessionError::spawn(os_error(command.program, child_errno)));
    }
    // The child has not been waited for yet, so its process id cannot have passed to another
    // process.
    auto pidfd = std::make_shared<UniqueFd>(open_pidfd(pid));
    return ChildProcess(pid, std::move(pidfd));
}

// The duplicate stays open independently of this Pty. If the child has no pidfd, the reader gets
// an invalid exit descriptor and polls the terminal alone.
SessionResult<PtyReader> Pty::clone_reader(const ChildProcess& child) const
{
    UniqueFd fd(::fcntl(m_primary.get(), F_DUPFD_CLOEXEC, 0));
    if (!fd.valid())
        return std::unexpected(SessionError::io(os_error(errno)));
    return PtyReader(std::move(fd), child.exit_notifier());
}

SessionResult<PtyWriter> Pty::take_writer() const
{
    UniqueFd fd(::fcntl(m_primary.get(), F_DUPFD_CLOEXEC, 0));
    if (!fd.valid())
        return std::unexpected(SessionError::io(os_error(errno)));
    return PtyWriter(std::move(fd));
}

// The pixel sizes stay zero. A failure is an io error here, which open turns into a spawn error.
SessionResult<void> Pty::resize(WindowSize size) const
{
    size = clamp_size(size.cols, size.rows);
    winsize ws {};
    ws.ws_col = size.cols;
    ws.ws_row = size.rows;
    if (::ioctl(m_primary.get(), TIOCSWINSZ, &ws) != 0)
        return std::unexpected(SessionError::io(os_error(errno)));
    return {};
}

std::optional<pid_t> Pty::foreground_process_group() const
{
    pid_t group = ::tcgetpgrp(m_primary.get());
    // Zero or less covers both a failed call and a terminal without a foreground group.
    if (group <= 0)
        return std::nullopt;
    return group;
}

// Returns 0 for the end of output, so the buffer must not be empty. While the shell runs it waits
// without limit. Once the shell has ended it drains what is left until a quiet spell or the
// deadline, because a background program may hold the terminal open and end of file might not
// come. The deadline is a member and so lasts across calls.
SessionResult<std::size_t> PtyReader::read(std::span<std::uint8_t> buffer)
{
    for (;;) {
        pollfd fds[2] = { { m_fd.get(), POLLIN, 0 }, { m_exit_fd.get(), POLLIN, 0 } };
        int timeout = -1;
        // Once draining, the exit descriptor is left out: it stays readable and would end each
        // poll at once.
        nfds_t count = m_exit_fd.valid() && !m_drain_deadline ? 2 : 1;
        if (m_drain_deadline) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                *m_drain_deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return 0;
            // Output the shell wrote just before it exited may still be on its way through the
            // terminal's line discipline; a short quiet spell means it has all arrived.
            timeout = static_cast<int>(std::min<long long>(left.count(), 50));
        }
        int ready = ::poll(fds, count, timeout);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return std::unexpected(SessionError::io(os_error(errno)));
        }
        if (ready == 0)
            return 0; // draining and nothing more arrived
        // Output is looked at before the exit notice, so bytes already waiting are delivered
        // first. A hang-up also lands here and is settled by the read.
        if (fds[0].revents != 0) {
            ssize_t n = ::read(m_fd.get(), buffer.data(), buffer.size());
            if (n > 0)
                return static_cast<std::size_t>(n);
            // Linux reports EIO on the primary side once no process has the secondary side open.
            if (n == 0 || errno == EIO)
                return 0;
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return std::unexpected(SessionError::io(os_error(errno)));
        }
        if (count == 2 && fds[1].revents != 0)
            m_drain_deadline = std::chrono::steady_clock::now() + drain_limit;
    }
}

// Carries on after partial writes and blocks while the terminal takes no input. On an error, part
// of the bytes may already have been written.
SessionResult<void> PtyWriter::write_all(std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        ssize_t n = ::write(m_fd.get(), bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN) {
                pollfd fd { m_fd.get(), POLLOUT, 0 };
                ::poll(&fd, 1, -1);
                continue;
            }
            return std::unexpected(SessionError::io(os_error(errno)));
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return {};
}

#ifdef SYS_pidfd_send_signal
namespace {

// Waits on its own copy of the pidfd, readable once the program has ended, and kills the program
// if it has not ended by then.
void kill_after_grace(const UniqueFd& pidfd)
{
    // The copy moves into the detached thread, which may outlive the object that asked for the
    // kill.
    UniqueFd watched(::fcntl(pidfd.get(), F_DUPFD_CLOEXEC, 0));
    if (!watched.valid())
        return;
    try {
        std::thread([watched = std::move(watched)] {
            pollfd fd { watched.get(), POLLIN, 0 };
            // Fixed once, so a poll restarted after a signal does not lengthen the grace period.
            const auto deadline = std::chrono::steady_clock::now() + ProcessKiller::hangup_grace;
            for (;;) {
                auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now());
                // Held at zero or above, because a negative timeout would make poll wait forever.
                int ready = ::poll(&fd, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
                if (ready > 0)
                    return;
                if (ready == 0 || errno != EINTR)
                    break;
            }
            (void)::syscall(SYS_pidfd_send_signal, watched.get(), SIGKILL, nullptr, 0);
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the hang-up alone has to do.
    }
}

} // namespace
#endif

// Asks the program to end with SIGHUP and returns without waiting for it. A program that has
// already ended counts as success. SIGKILL follows after the grace period only on the pidfd path.
SessionResult<void> ProcessKiller::kill()
{
#ifdef SYS_pidfd_send_signal
    if (m_pidfd && m_pidfd->valid()) {
        if (::syscall(SYS_pidfd_send_signal, m_pidfd->get(), SIGHUP, nullptr, 0) == 0) {
            kill_after_grace(*m_pidfd);
            return {};
        }
        // Only a kernel without the call falls through to the process id; other errors are final.
        if (errno != ENOSYS)
            return errno == ESRCH ? SessionResult<void>() : std::unexpected(SessionError::io(os_error(errno)));
    }
#endif
    if (::kill(m_pid, SIGHUP) != 0 && errno != ESRCH)
        return std::unexpected(SessionError::io(os_error(errno)));
    return {};
}

// A fresh descriptor for the caller to own, readable once the program has ended.
UniqueFd ChildProcess::exit_notifier() const
{
    if (!m_pidfd || !m_pidfd->valid())
        return UniqueFd();
    return UniqueFd(::fcntl(m_pidfd->get(), F_DUPFD_CLOEXEC, 0));
}

// Blocks until the child ends and reaps it. An exit with 3 gives 3, death by a signal gives 1, and
// a failed wait, as when the child was already reaped, gives none.
std::optional<std::uint32_t> ChildProcess::wait()
{
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(m_pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    if (r != m_pid)
        return std::nullopt;
    if (WIFEXITED(status))
        return static_cast<std::uint32_t>(WEXITSTATUS(status));
    return 1u;
}

} // namespace quorvane::session
