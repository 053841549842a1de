#include "core/complete/generators.h"

#include "core/complete/text.h"
#include "core/files.h"
#include "core/unicode.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fmt/format.h>
#include <future>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace quorvane::complete::generators {

namespace {

constexpr std::array<std::string_view, 14> allowed_programs = {
    "gh", "go", "git", "npm", "pip", "pnpm", "yarn", "brew", "tmux", "pip3", "cargo", "docker", "rustup", "kubectl",
};

// Every script generator the command specs carry.
const std::vector<std::vector<std::string>>& known_argvs()
{
    static const std::vector<std::vector<std::string>> table = {
        { "brew", "list", "-1" },
        { "brew", "outdated", "--quiet" },
        { "docker", "images", "--format", "{{.Repository}}:{{.Tag}}" },
        { "docker", "ps", "-a", "--format", "{{.Names}}" },
        { "docker", "ps", "--format", "{{.Names}}" },
        { "docker", "ps", "-a", "--filter", "status=exited", "--format", "{{.Names}}" },
        { "git", "remote" },
        { "git", "branch", "--format=%(refname:short)" },
        { "git", "branch", "-r", "--format=%(refname:lstrip=3)" },
        { "git", "branch", "-a", "--format=%(refname:short)" },
        { "git", "tag" },
        { "kubectl", "config", "get-contexts", "-o", "name" },
        { "rustup", "target", "list", "--quiet" },
        { "rustup", "target", "list", "--installed" },
        { "tmux", "list-sessions", "-F", "#{session_name}" },
    };
    return table;
}

// Candidate texts of program output: lossy UTF-8, lines trimmed, blank ones dropped, repeats kept.
std::vector<std::string> output_lines(std::string_view bytes)
{
    auto decoded = files::utf8_lossy(bytes);
    std::vector<std::string> out;
    for (auto line : text::split_lines(decoded)) {
        auto trimmed = unicode::trim(line);
        if (trimmed.empty())
            continue;
        out.emplace_back(trimmed);
        if (out.size() == max_candidates)
            break;
    }
    return out;
}

// The program's path by the rules of execvp over this process's PATH: the first regular,
// executable file; EACCES when only non-executable ones exist, else ENOENT.
std::expected<std::string, int> find_on_path(const std::string& program)
{
    const char* path_env = std::getenv("PATH");
    std::string_view path = path_env ? path_env : "/bin:/usr/bin";
    int err = ENOENT;
    std::size_t start = 0;
    while (start <= path.size()) {
        auto colon = path.find(':', start);
        auto folder = path.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start);
        start = colon == std::string_view::npos ? path.size() + 1 : colon + 1;
        // An empty element would mean the working folder, that is the repository being completed
        // in: a program planted there must not run.
        if (folder.empty())
            continue;
        std::string candidate = std::string(folder) + (folder.back() == '/' ? "" : "/") + program;
        struct stat st { };
        if (::stat(candidate.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        err = EACCES;
    }
    return std::unexpected(err);
}

std::vector<std::string> child_environment()
{
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        std::string_view entry = *e;
        if (entry.starts_with("GIT_TERMINAL_PROMPT=") || entry.starts_with("GIT_OPTIONAL_LOCKS="))
            continue;
        env.emplace_back(entry);
    }
    env.emplace_back("GIT_TERMINAL_PROMPT=0");
    env.emplace_back("GIT_OPTIONAL_LOCKS=0");
    return env;
}

void sleep_for(std::chrono::nanoseconds duration)
{
    timespec request { static_cast<time_t>(duration.count() / 1'000'000'000),
        static_cast<long>(duration.count() % 1'000'000'000) };
    timespec remaining { };
    while (::nanosleep(&request, &remaining) != 0 && errno == EINTR)
        request = remaining;
}

void wait_for(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
}

struct Pipe {
    int read = -1;
    int write = -1;
    bool open()
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return false;
        read = fds[0];
        write = fds[1];
        return true;
    }
    void close_read()
    {
        if (read >= 0)
            ::close(read);
        read = -1;
    }
    void close_write()
    {
        if (write >= 0)
            ::close(write);
        write = -1;
    }
    ~Pipe()
    {
        close_read();
        close_write();
    }
};

Result<std::vector<std::string>> run_script(const std::string& cwd, const std::vector<std::string>& argv,
    std::uint64_t timeout_ms)
{
    if (argv.empty())
        return std::unexpected(CoreError::invalid_input("empty generator"));
    const auto& program = argv.front();
    if (!is_allowed_program(program))
        return std::unexpected(CoreError::invalid_input(fmt::format("generator program '{}' is not allowed", program)));
    if (!is_known_argv(argv))
        return std::unexpected(CoreError::invalid_input(
            fmt::format("generator arguments '{}' are not allowed", fmt::join(argv, " "))));

    auto cannot_run = [&](int err) {
        return std::unexpected(CoreError::invalid_input(
            fmt::format("cannot run {}: {} (os error {})", program, std::strerror(err), err)));
    };
    auto executable = find_on_path(program);
    if (!executable)
        return cannot_run(executable.error());

    Pipe output;
    Pipe cancel;
    if (!output.open() || !cancel.open())
        return cannot_run(errno);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attrs;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attrs);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output.write, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    // Its own process group, so that a time-out ends the program together with every helper it
    // started (a grandchild holding the pipe open would otherwise outlive the run).
    posix_spawnattr_setpgroup(&attrs, 0);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int sig : { SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD })
        sigaddset(&defaults, sig);
    posix_spawnattr_setsigdefault(&attrs, &defaults);
    sigset_t empty_mask;
    sigemptyset(&empty_mask);
    posix_spawnattr_setsigmask(&attrs, &empty_mask);
    posix_spawnattr_setflags(&attrs, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<char*> args;
    for (const auto& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    auto env_strings = child_environment();
    std::vector<char*> env;
    for (auto& entry : env_strings)
        env.push_back(entry.data());
    env.push_back(nullptr);

    pid_t pid = -1;
    int spawn_error = ::posix_spawn(&pid, executable->c_str(), &actions, &attrs, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attrs);
    output.close_write();
    if (spawn_error != 0)
        return cannot_run(spawn_error);

    std::promise<std::string> bytes_promise;
    auto bytes_future = bytes_promise.get_future();
    int read_fd = std::exchange(output.read, -1);
    std::thread reader([&bytes_promise, read_fd, cancel_fd = cancel.read] {
        try {
            bytes_promise.set_value(read_pipe(read_fd, cancel_fd));
        } catch (...) {
            bytes_promise.set_value(std::string());
        }
    });
    auto start = std::chrono::steady_clock::now();
    auto limit = std::chrono::milliseconds(std::min(timeout_ms, max_timeout_ms));
    auto stop_reader = [&] {
        char byte = 1;
        while (::write(cancel.write, &byte, 1) < 0 && errno == EINTR) { }
        reader.join();
    };

    bool exited = false;
    for (;;) {
        // WNOWAIT keeps the exited child unreaped, so its pid still names the process group
        // when the group is signalled below.
        siginfo_t info { };
        int rc = ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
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
        if (elapsed >= limit)
            break;
        sleep_for(std::min<std::chrono::nanoseconds>(poll_interval, limit - elapsed));
    }

    // The group goes in both cases: helpers that outlive the program would keep the pipe open.
    ::kill(-pid, SIGKILL);
    wait_for(pid);
    if (!exited) {
        stop_reader();
        return std::unexpected(CoreError::invalid_input(fmt::format("{} timed out", program)));
    }

    // A descendant that left the group may still hold the pipe: wait for the end of its output
    // only until the time limit (with a short grace to drain what is already buffered).
    auto deadline = std::max(start + limit, std::chrono::steady_clock::now() + std::chrono::milliseconds(100));
    bytes_future.wait_until(deadline);
    stop_reader();
    return output_lines(bytes_future.get());
}

} // namespace

std::string_view to_string(GeneratorKind kind)
{
    switch (kind) {
    case GeneratorKind::npm_scripts:
        return "npmScripts";
    case GeneratorKind::make_targets:
        return "makeTargets";
    case GeneratorKind::script:
        return "script";
    }
    return "script";
}

std::optional<GeneratorKind> parse_generator_kind(std::string_view text)
{
    for (auto kind : { GeneratorKind::npm_scripts, GeneratorKind::make_targets, GeneratorKind::script })
        if (text == to_string(kind))
            return kind;
    return std::nullopt;
}

nlohmann::json to_json(const Generator& generator)
{
    nlohmann::json out = nlohmann::json::object();
    out["kind"] = std::string(to_string(generator.kind));
    if (generator.kind == GeneratorKind::script)
        out["argv"] = generator.argv;
    return out;
}

bool is_allowed_program(std::string_view program)
{
    if (program.find_first_of("/\\") != std::string_view::npos)
        return false;
    return std::find(allowed_programs.begin(), allowed_programs.end(), program) != allowed_programs.end();
}

bool is_known_argv(const std::vector<std::string>& argv)
{
    const auto& table = known_argvs();
    return std::find(table.begin(), table.end(), argv) != table.end();
}

std::string read_pipe(int fd, int cancel_fd)
{
    std::string out;
    out.resize(max_output_bytes);
    std::size_t filled = 0;
    while (filled < max_output_bytes) {
        pollfd fds[2] = { { fd, POLLIN, 0 }, { cancel_fd, POLLIN, 0 } };
        int ready = ::poll(fds, cancel_fd >= 0 ? 2 : 1, -1);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (cancel_fd >= 0 && (fds[1].revents & (POLLIN | POLLHUP)))
            break;
        if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        ssize_t n = ::read(fd, out.data() + filled, max_output_bytes - filled);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        filled += static_cast<std::size_t>(n);
    }
    out.resize(filled);
    // Closed at once: a program that keeps writing gets a broken pipe instead of blocking.
    ::close(fd);
    return out;
}

std::vector<std::string> npm_scripts(const std::string& cwd)
{
    if (cwd.empty())
        return {};
    std::filesystem::path folder(cwd);
    std::optional<std::string> text;
    for (int i = 0; i < package_json_search_depth && !folder.empty(); ++i) {
        auto bytes = files::read_file(folder / "package.json");
        if (bytes && files::check_utf8(*bytes) == files::Utf8Check::valid) {
            text = std::move(*bytes);
            break;
        }
        auto parent = folder.parent_path();
        if (parent == folder)
            break;
        folder = parent;
    }
    if (!text)
        return {};
    auto parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        return {};
    auto scripts = parsed.find("scripts");
    if (scripts == parsed.end() || !scripts->is_object())
        return {};
    std::vector<std::string> names;
    // nlohmann's object is a std::map: names come out in byte order and once each.
    for (auto it = scripts->begin(); it != scripts->end() && names.size() < max_candidates; ++it)
        names.push_back(it.key());
    return names;
}

std::vector<std::string> make_targets(const std::string& cwd)
{
    std::optional<std::string> text;
    for (const char* name : { "GNUmakefile", "makefile", "Makefile" }) {
        auto bytes = files::read_file(std::filesystem::path(cwd) / name);
        if (bytes && files::check_utf8(*bytes) == files::Utf8Check::valid) {
            text = std::move(*bytes);
            break;
        }
    }
    if (!text)
        return {};
    std::vector<std::string> targets;
    for (auto line : text::split_lines(*text)) {
        if (line.empty() || line.front() == '\t' || line.front() == ' ' || line.front() == '#' || line.front() == '.')
            continue;
        auto colon = line.find(':');
        if (colon == std::string_view::npos || (colon + 1 < line.size() && line[colon + 1] == '='))
            continue;
        auto target_part = line.substr(0, colon);
        if (target_part.find_first_of("=%$") != std::string_view::npos)
            continue;
        for (auto word : text::split_unicode_space(target_part)) {
            if (std::find(targets.begin(), targets.end(), word) == targets.end())
                targets.emplace_back(word);
            if (targets.size() == max_candidates)
                return targets;
        }
    }
    return targets;
}

Result<std::vector<std::string>> run(const std::string& cwd, const Generator& generator, std::uint64_t timeout_ms)
{
    switch (generator.kind) {
    case GeneratorKind::npm_scripts:
        return npm_scripts(cwd);
    case GeneratorKind::make_targets:
        return make_targets(cwd);
    case GeneratorKind::script:
        return run_script(cwd, generator.argv, timeout_ms);
    }
    return std::vector<std::string> {};
}

} // namespace quorvane::complete::generators
