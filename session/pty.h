#pragma once

#include "core/unique_fd.h"
#include "session/error.h"
#include "session/integration.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <sys/types.h>

// The platform's pseudo-terminal facility: a primary/secondary pair, a program started as the
// leader of a new session on the secondary side, and handles to read, write, resize, signal and
// wait. Failures carry the platform's error text: `spawn` while the pair is opened and the
// program started, `io` after that.

namespace quorvane::session {

// What to start: the program (a path, or a name looked up in the PATH of the final
// environment), its arguments after the program name, the working folder, and the variables set
// over a copy of this process's environment in order (a later pair replaces an earlier one of
// the same name). SHELL is set to the user's login shell when this process has none.
struct CommandSpec {
    std::string program;
    std::vector<std::string> args;
    EnvPairs env;
    std::string cwd;
};

// Sizes are clamped to 1..1000 cells.
struct WindowSize {
    std::uint16_t cols;
    std::uint16_t rows;
};

// Reads the primary side until the end of the shell's output: 0 once every holder of the
// secondary side has closed it (Linux reports EIO), or, when the shell process itself has
// exited while a descendant keeps the terminal open, once what is readable has been read
// (at most `drain_limit` after the exit).
class PtyReader {
public:
    static constexpr std::chrono::milliseconds drain_limit { 1000 };

    PtyReader(UniqueFd fd, UniqueFd exit_fd) : m_fd(std::move(fd)), m_exit_fd(std::move(exit_fd)) { }
    // Bytes read (> 0), 0 at the end of output, or the failure.
    SessionResult<std::size_t> read(std::span<std::uint8_t> buffer);

private:
    UniqueFd m_fd;
    UniqueFd m_exit_fd; // readable once the shell has exited; invalid when the kernel has no pidfd
    std::optional<std::chrono::steady_clock::time_point> m_drain_deadline;
};

class PtyWriter {
public:
    explicit PtyWriter(UniqueFd fd) : m_fd(std::move(fd)) { }
    // Writes every byte (the terminal's input queue may make this wait for the program).
    SessionResult<void> write_all(std::span<const std::uint8_t> bytes);

private:
    UniqueFd m_fd;
};

// Signals the started program; safe against a reused process id once the kernel has pidfds.
class ProcessKiller {
public:
    // How long a program has to end on the hang-up before it is killed.
    static constexpr std::chrono::seconds hangup_grace { 5 };

    ProcessKiller(pid_t pid, std::shared_ptr<UniqueFd> pidfd) : m_pid(pid), m_pidfd(std::move(pidfd)) { }
    // Sends SIGHUP, the hang-up a closed terminal gives: shells end on it. A program still running
    // `hangup_grace` later gets SIGKILL: one may ignore the hang-up, and bash has been seen to
    // outlive one that came as it went back to its prompt. Only with a pidfd, so a reused
    // process id is safe.
    SessionResult<void> kill();

private:
    pid_t m_pid;
    std::shared_ptr<UniqueFd> m_pidfd;
};

// The started program.
class ChildProcess {
public:
    ChildProcess(pid_t pid, std::shared_ptr<UniqueFd> pidfd) : m_pid(pid), m_pidfd(std::move(pidfd)) { }
    ChildProcess(ChildProcess&&) = default;
    ChildProcess& operator=(ChildProcess&&) = default;

    pid_t pid() const { return m_pid; }
    ProcessKiller killer() const { return ProcessKiller(m_pid, m_pidfd); }
    // A descriptor that becomes readable when the program exits (invalid without pidfds).
    UniqueFd exit_notifier() const;
    // Waits for the program to end: its exit status, 1 when a signal ended it, none when waiting
    // failed. Call once.
    std::optional<std::uint32_t> wait();

private:
    pid_t m_pid;
    std::shared_ptr<UniqueFd> m_pidfd;
};

// The primary side of a pseudo-terminal pair, and its secondary side until `drop_secondary`.
class Pty {
public:
    // Opens a pair of the given size; both ends close on exec.
    static SessionResult<Pty> open(WindowSize size);

    // Starts the program with the secondary side as its controlling terminal and its standard
    // input, output and error, as the leader of a new process session, with the signal mask
    // emptied and every signal (SIGPIPE included) at its default action.
    SessionResult<ChildProcess> spawn(const CommandSpec& command);
    void drop_secondary() { m_secondary.reset(); }

    SessionResult<PtyReader> clone_reader(const ChildProcess& child) const;
    SessionResult<PtyWriter> take_writer() const;
    SessionResult<void> resize(WindowSize size) const;
    // The terminal's foreground process group, or none.
    std::optional<pid_t> foreground_process_group() const;

private:
    Pty(UniqueFd primary, UniqueFd secondary) : m_primary(std::move(primary)), m_secondary(std::move(secondary)) { }
    UniqueFd m_primary;
    UniqueFd m_secondary;
};

// Clamps a requested size into 1..1000 cells each way.
WindowSize clamp_size(std::uint16_t cols, std::uint16_t rows);

} // namespace quorvane::session
