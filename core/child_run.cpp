/*
 * Spawns a program in its own process group, collects its standard output on a thread and enforces
 * a deadline on both. The calling thread polls for the exit while the reader thread sits in
 * read_pipe; a second pipe carries one byte that tells the reader to give up. The order at the end
 * matters: kill the group, reap the child, give the reader its remaining time, stop and join it,
 * then take its text.
 */
#include "core/child_run.h"

#include "core/log.h"

#include <cerrno>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <future>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace quorvane::child_run {

Pipe::~Pipe()
{
    close_read();
    close_write();
}

Result<void> Pipe::open()
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return std::unexpected(io_error_from_errno(errno));
    read = fds[0];
    write = fds[1];
    return {};
}

void Pipe::close_read()
{
    if (read >= 0)
        ::close(read);
    // The -1 makes a second close harmless. Without it the destructor could close a descriptor
    // number that has since been given to something else.
    read = -1;
}

void Pipe::close_write()
{
    if (write >= 0)
        ::close(write);
    write = -1;
}

namespace {

void sleep_for(std::chrono::nanoseconds duration)
{
    timespec request { static_cast<time_t>(duration.count() / 1'000'000'000),
        static_cast<long>(duration.count() % 1'000'000'000) };
    timespec remaining {};
    while (::nanosleep(&request, &remaining) != 0 && errno == EINTR)
        request = remaining;
}

int reap(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    return status;
}

// The result points into the given strings and ends with the null that posix_spawn expects, so the
// strings must stay alive and unchanged while it is in use.
std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> out;
    for (auto& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

} // namespace

bool Outcome::succeeded() const
{
    return end == End::exited && WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0;
}

Result<Outcome> run(const Request& request)
{
    Pipe output;
    Pipe cancel;
    if (auto opened = output.open(); !opened)
        return std::unexpected(opened.error());
    if (auto opened = cancel.open(); !opened)
        return std::unexpected(opened.error());

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attrs;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attrs);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The copy made by dup2 is not close-on-exec, so the child keeps its standard output while
    // both original pipe ends vanish at exec.
    posix_spawn_file_actions_adddup2(&actions, output.write, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (request.cwd)
        posix_spawn_file_actions_addchdir_np(&actions, request.cwd->c_str());
    // Group 0 means a new group numbered like the child's pid, which is what lets the kill of -pid
    // below reach the child and its descendants in that group.
    posix_spawnattr_setpgroup(&attrs, 0);
    // The child starts with the signal defaults and no mask, whatever this process ignores.
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int sig : { SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD })
        sigaddset(&defaults, sig);
    posix_spawnattr_setsigdefault(&attrs, &defaults);
    sigset_t empty_mask;
    sigemptyset(&empty_mask);
    posix_spawnattr_setsigmask(&attrs, &empty_mask);
    // The group, signal defaults and mask set above take effect only through these flags.
    posix_spawnattr_setflags(&attrs, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    auto arg_strings = request.argv;
    auto args = pointers(arg_strings);
    std::vector<std::string> env_strings;
    std::vector<char*> env;
    if (request.env) {
        env_strings = *request.env;
        env = pointers(env_strings);
    }

    pid_t pid = -1;
    int spawn_error = ::posix_spawn(
        &pid, request.program.c_str(), &actions, &attrs, args.data(), request.env ? env.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attrs);
    // While this process held a write end, the reader would never see end of file.
    output.close_write();
    if (spawn_error != 0)
        return std::unexpected(io_error_from_errno(spawn_error));

    std::promise<PipeText> bytes_promise;
    auto bytes_future = bytes_promise.get_future();
    // read_pipe closes this descriptor itself, so the Pipe must give it up or it would be closed
    // twice.
    int read_fd = std::exchange(output.read, -1);
    // The thread refers to the promise on this stack frame, so it has to be joined before run
    // returns.
    std::thread reader([&bytes_promise, read_fd, cancel_fd = cancel.read, max = request.max_output_bytes,
                           overflow = request.overflow] {
        // Nothing may escape the thread, which would end the program; the run then has no output.
        try {
            bytes_promise.set_value(read_pipe(read_fd, max, cancel_fd, overflow));
        } catch (const std::exception& e) {
            log::warn(log::From::quorvane, "could not read a helper program's output: {}", e.what());
            bytes_promise.set_value(PipeText {});
        }
    });
    // One byte wakes the reader out of its poll. If the reader has already finished, the byte just
    // stays in the pipe, whose read end is still open here.
    auto stop_reader = [&] {
        char byte = 1;
        while (::write(cancel.write, &byte, 1) < 0 && errno == EINTR) { }
        reader.join();
    };

    auto start = std::chrono::steady_clock::now();
    bool exited = false;
    for (;;) {
        // WNOWAIT keeps the exited child unreaped, so its pid still names the process group
        // when the group is signalled below.
        siginfo_t info {};
        int rc = ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
        // With WNOHANG the call also returns 0 while the child is running; the pid in the freshly
        // zeroed info tells the two apart.
        if (rc == 0 && info.si_pid != 0) {
            exited = true;
            break;
        }
        if (rc != 0 && errno != EINTR) {
            // The child was reaped elsewhere; nothing is left to wait for.
            exited = true;
            break;
        }
        auto elapsed = std::chrono::steady_clock::now() - start;
        if (elapsed >= request.limit)
            break;
        // The last sleep is cut to what is left: with a limit of 2000 ms and 1998 ms gone it lasts
        // 2 ms, not 5.
        sleep_for(std::min<std::chrono::nanoseconds>(request.poll_interval, request.limit - elapsed));
    }

    // The group goes in both cases: helpers that outlive the program would keep the pipe open.
    ::kill(-pid, SIGKILL);
    Outcome outcome;
    outcome.wait_status = reap(pid);
    outcome.end = exited ? End::exited : End::timed_out;
    auto grace = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    // With a limit of 2000 ms, a child that exits at 50 ms leaves the reader until 2000 ms, and
    // one that exits at 1950 ms until 2050 ms. The wait ends early once the reader is done.
    bytes_future.wait_until(exited ? std::max(start + request.limit, grace) : grace);
    stop_reader();
    auto text = bytes_future.get();
    outcome.output = std::move(text.bytes);
    outcome.cut = text.cut;
    return outcome;
}

PipeText read_pipe(int fd, std::size_t max_bytes, int cancel_fd, Request::Overflow overflow)
{
    const bool keep_tail = overflow == Request::Overflow::keep_tail && max_bytes > 0;
    PipeText out;
    std::string& bytes = out.bytes;
    // The tail is kept in a buffer of twice its size, so the end moves to the front only once per
    // max_bytes read.
    const std::size_t capacity = keep_tail ? 2 * max_bytes : max_bytes;
    bytes.resize(capacity);
    std::size_t filled = 0;
    for (;;) {
        if (filled == capacity) {
            if (!keep_tail)
                break;
            // With max_bytes 4 the buffer holds 8: when it is full, bytes 4 to 7 move to the front
            // and reading resumes at offset 4.
            std::memmove(bytes.data(), bytes.data() + max_bytes, max_bytes);
            filled = max_bytes;
            out.cut = true;
        }
        pollfd fds[2] = { { fd, POLLIN, 0 }, { cancel_fd, POLLIN, 0 } };
        int ready = ::poll(fds, cancel_fd >= 0 ? 2 : 1, -1);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        // Checked before the data, so a stop request ends the loop even when a writer keeps the
        // pipe full.
        if (cancel_fd >= 0 && (fds[1].revents & (POLLIN | POLLHUP)))
            break;
        // A hang-up still leads to a read: buffered bytes come out first, and then a read of 0
        // ends the loop.
        if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        ssize_t n = ::read(fd, bytes.data() + filled, capacity - filled);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        filled += static_cast<std::size_t>(n);
    }
    bytes.resize(filled);
    // Closed at once: a program that keeps writing gets a broken pipe instead of blocking.
    ::close(fd);
    return out;
}

} // namespace quorvane::child_run
