#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace quorvane::testing_support {

// The quorvane-memory executable that CTest points the tests at.
inline std::filesystem::path memory_tool_path()
{
    const char* dir = std::getenv("QUORVANE_BIN_DIR");
    return std::filesystem::path(dir ? dir : "bin") / "quorvane-memory";
}

struct ToolRun {
    int exit_code = -1; // the exit status, or 128 + signal
    std::string out;
    std::string err;
    bool timed_out = false;
};

struct ToolOptions {
    std::vector<std::string> args { "serve" };
    std::string input;
    // Variables set for the child (over the test's own environment); none unsets one.
    std::map<std::string, std::optional<std::string>> env;
    std::optional<std::filesystem::path> cwd;
    // Closes the read end of the child's standard output before any input is written.
    bool close_stdout = false;
    // How long the run may take before the child is killed.
    std::chrono::seconds timeout { 60 };
};

// Starts quorvane-memory with `options` and the three given descriptors as its standard input,
// output and error; answers posix_spawn's result. The fold and pane variables of the test's own
// environment are dropped so that every run starts from the same identity.
inline int spawn_memory_tool(const ToolOptions& options, int in, int out, int err, pid_t& pid)
{
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry(*e);
        auto eq = entry.find('=');
        if (eq != std::string::npos)
            env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const char* name : { "QUORVANE_FOLD_ID", "QUORVANE_FOLD_MEMBER", "QUORVANE_WORKSPACE", "QUORVANE_SESSION_ID" })
        env.erase(name);
    for (const auto& [name, value] : options.env) {
        if (value)
            env[name] = *value;
        else
            env.erase(name);
    }
    std::vector<std::string> env_text;
    for (const auto& [name, value] : env)
        env_text.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& e : env_text)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    std::string program = memory_tool_path().string();
    std::vector<std::string> words { program };
    words.insert(words.end(), options.args.begin(), options.args.end());
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in, 0);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_adddup2(&actions, err, 2);
    std::string cwd_text = options.cwd ? options.cwd->string() : std::string();
    if (options.cwd)
        posix_spawn_file_actions_addchdir_np(&actions, cwd_text.c_str());
    int const rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc;
}

// Runs quorvane-memory with `options`, feeding the whole input and then closing it, and collects
// both outputs. Waits at most `options.timeout`, then kills the child and reports a timeout.
inline ToolRun run_memory_tool(const ToolOptions& options)
{
    // A child that exits before reading all its input must not take the test down with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    ToolRun run;
    int in[2], out[2], err[2];
    if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC)) {
        ADD_FAILURE() << "pipe failed";
        return run;
    }
    pid_t pid = -1;
    int const rc = spawn_memory_tool(options, in[0], out[1], err[1], pid);
    close(in[0]);
    close(out[1]);
    close(err[1]);
    if (rc != 0) {
        ADD_FAILURE() << "cannot start " << memory_tool_path();
        close(in[1]);
        close(out[0]);
        close(err[0]);
        return run;
    }
    if (options.close_stdout) {
        close(out[0]);
        out[0] = -1;
    }

    // Writing never blocks the loop: the input end is non-blocking and written as poll allows.
    fcntl(in[1], F_SETFL, O_NONBLOCK);
    std::size_t written = 0;
    int in_fd = in[1];
    if (options.input.empty()) {
        close(in_fd);
        in_fd = -1;
    }
    auto const deadline = std::chrono::steady_clock::now() + options.timeout;
    char buffer[65536];
    while (out[0] >= 0 || err[0] >= 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            run.timed_out = true;
            kill(pid, SIGKILL);
            break;
        }
        pollfd fds[3];
        int n = 0;
        int out_index = -1, err_index = -1, in_index = -1;
        if (out[0] >= 0) {
            out_index = n;
            fds[n++] = { out[0], POLLIN, 0 };
        }
        if (err[0] >= 0) {
            err_index = n;
            fds[n++] = { err[0], POLLIN, 0 };
        }
        if (in_fd >= 0) {
            in_index = n;
            fds[n++] = { in_fd, POLLOUT, 0 };
        }
        if (poll(fds, static_cast<nfds_t>(n), 1000) < 0 && errno != EINTR)
            break;
        auto drain = [&](int index, int& fd, std::string& into) {
            if (index < 0 || !(fds[index].revents & (POLLIN | POLLHUP | POLLERR)))
                return;
            ssize_t got = read(fd, buffer, sizeof buffer);
            if (got > 0) {
                into.append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                close(fd);
                fd = -1;
            }
        };
        drain(out_index, out[0], run.out);
        drain(err_index, err[0], run.err);
        if (in_index >= 0 && (fds[in_index].revents & (POLLOUT | POLLERR | POLLHUP))) {
            ssize_t put = write(in_fd, options.input.data() + written, options.input.size() - written);
            if (put > 0)
                written += static_cast<std::size_t>(put);
            if ((put < 0 && errno != EAGAIN && errno != EINTR) || written == options.input.size()) {
                close(in_fd);
                in_fd = -1;
            }
        }
    }
    if (in_fd >= 0)
        close(in_fd);
    for (int fd : { out[0], err[0] }) {
        if (fd >= 0)
            close(fd);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

// The lines of a text, without their line feeds; a last line without one counts.
inline std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

} // namespace quorvane::testing_support

namespace quorvane::testing_support {

// A running `quorvane-memory serve` spoken to one line at a time, as an MCP client does.
class ServeSession {
public:
    explicit ServeSession(const ToolOptions& options)
    {
        std::signal(SIGPIPE, SIG_IGN);
        int in[2], out[2], err[2];
        if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC))
            return;
        int const rc = spawn_memory_tool(options, in[0], out[1], err[1], m_pid);
        close(in[0]);
        close(out[1]);
        close(err[1]);
        m_in = in[1];
        m_out = out[0];
        m_err = err[0];
        if (rc != 0)
            m_pid = -1;
        // Standard error is read only at the end; make it non-blocking so it never stalls us.
        fcntl(m_err, F_SETFL, O_NONBLOCK);
    }
    ~ServeSession() { finish(); }
    ServeSession(const ServeSession&) = delete;
    ServeSession& operator=(const ServeSession&) = delete;

    bool started() const { return m_pid > 0; }

    // Sends one line (a line feed is added).
    void send(const std::string& line)
    {
        std::string bytes = line + "\n";
        std::string_view rest = bytes;
        while (!rest.empty()) {
            ssize_t n = write(m_in, rest.data(), rest.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return;
            rest.remove_prefix(static_cast<std::size_t>(n));
        }
    }

    // The next line the server writes, or none when it ends or 30 s pass.
    std::optional<std::string> read_line()
    {
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;) {
            drain_err();
            if (auto feed = m_buffer.find('\n'); feed != std::string::npos) {
                std::string line = m_buffer.substr(0, feed);
                m_buffer.erase(0, feed + 1);
                return line;
            }
            if (m_out < 0 || std::chrono::steady_clock::now() > deadline)
                return std::nullopt;
            pollfd fd { m_out, POLLIN, 0 };
            if (poll(&fd, 1, 200) <= 0)
                continue;
            char chunk[65536];
            ssize_t n = read(m_out, chunk, sizeof chunk);
            if (n > 0)
                m_buffer.append(chunk, static_cast<std::size_t>(n));
            else if (n == 0 || errno != EINTR) {
                close(m_out);
                m_out = -1;
            }
        }
    }

    // Sends a request and parses its one answer line (null JSON when none came).
    nlohmann::json request(const nlohmann::json& message)
    {
        send(message.dump());
        auto line = read_line();
        if (!line)
            return nullptr;
        return nlohmann::json::parse(*line, nullptr, false);
    }

    // Closes standard input and waits for the exit status; the rest of the output is kept.
    int finish()
    {
        if (m_pid <= 0)
            return m_status;
        if (m_in >= 0) {
            close(m_in);
            m_in = -1;
        }
        while (m_out >= 0) {
            if (!read_line())
                break;
        }
        int status = 0;
        while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) { }
        m_pid = -1;
        fcntl(m_err, F_SETFL, 0);
        drain_err();
        if (m_err >= 0)
            close(m_err);
        m_err = -1;
        if (m_out >= 0)
            close(m_out);
        m_out = -1;
        m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return m_status;
    }

    const std::string& err() const { return m_err_text; }
    // Output lines left unread when the session finished.
    const std::string& unread() const { return m_buffer; }

private:
    void drain_err()
    {
        if (m_err < 0)
            return;
        char chunk[4096];
        for (;;) {
            ssize_t n = read(m_err, chunk, sizeof chunk);
            if (n > 0) {
                m_err_text.append(chunk, static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n == 0) {
                close(m_err);
                m_err = -1;
            }
            return;
        }
    }

    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    int m_err = -1;
    int m_status = -1;
    std::string m_buffer;
    std::string m_err_text;
};

} // namespace quorvane::testing_support
