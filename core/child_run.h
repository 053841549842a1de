#pragma once

#include "core/error.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Runs a short-lived helper program under a hard deadline and collects its standard output. The
// child leads its own process group, and the whole group is killed when the run ends, so neither
// a hanging program nor a helper it left behind holding the pipe can hold the caller.
namespace quorvane::child_run {

struct Request {
    // The file started (no PATH search) and its argument list, argv[0] included.
    std::string program;
    std::vector<std::string> argv;
    // Working folder of the child; none keeps the caller's.
    std::optional<std::string> cwd;
    // "NAME=value" entries; none passes this process's environment.
    std::optional<std::vector<std::string>> env;
    std::chrono::milliseconds limit { 2'000 };
    std::chrono::milliseconds poll_interval { 5 };
    // Output past this is not read and the child then gets a broken pipe; with `keep_tail`
    // reading goes on and only about the last max_output_bytes are kept.
    std::size_t max_output_bytes = 262'144;
    enum class Overflow { stop, keep_tail } overflow = Overflow::stop;
};

enum class End { exited, timed_out };

struct Outcome {
    End end = End::exited;
    // The waitpid status when exited.
    int wait_status = 0;
    // Standard output as read until its end, the byte cap or the deadline (on time-out, what
    // came before it).
    std::string output;
    // Earlier output was dropped to keep the tail.
    bool cut = false;

    bool succeeded() const;
};

// Starts the child with standard input and standard error on /dev/null and standard output on a
// pipe read by a thread of its own. The child is waited for (polled) until `limit`; then its group
// gets SIGKILL whether it ended or not, and the child is reaped. Output still held open by a
// descendant that left the group is waited for only until the deadline (with 100 ms of grace to
// drain what is buffered; after a time-out only the grace). Io error with the system's text when
// the child could not be started.
Result<Outcome> run(const Request& request);

// Both ends of a pipe, each closed when the pipe goes out of scope unless closed before.
struct Pipe {
    int read = -1;
    int write = -1;

    Pipe() = default;
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    ~Pipe();
    // Opens both ends close-on-exec.
    Result<void> open();
    void close_read();
    void close_write();
};

struct PipeText {
    std::string bytes;
    bool cut = false;
};

// Reads `fd` until end of file, a read error, or a byte on `cancel_fd` (when not -1), and until
// `max_bytes` with Overflow::stop; keep_tail keeps reading and holds between `max_bytes` and twice
// that of the end once the output is longer. Closes `fd` and answers what was kept.
PipeText read_pipe(
    int fd, std::size_t max_bytes, int cancel_fd = -1, Request::Overflow overflow = Request::Overflow::stop);

} // namespace quorvane::child_run
