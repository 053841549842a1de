#include "memory/identity.h"

#include "memory/env.h"

#include "core/complete/text.h"
#include "core/files.h"
#include "core/unicode.h"

#include <fmt/format.h>

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace quorvane::identity {

namespace {

std::optional<std::string> run_ps(long pid, std::string_view field)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return std::nullopt;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    std::string field_text(field);
    std::string pid_text = std::to_string(pid);
    std::vector<char*> argv { const_cast<char*>("ps"), const_cast<char*>("-o"), field_text.data(),
        const_cast<char*>("-p"), pid_text.data(), nullptr };
    pid_t child = 0;
    int const rc = posix_spawnp(&child, "ps", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return std::nullopt;
    }

    std::string output;
    char buffer[4096];
    for (;;) {
        ssize_t const n = read(fds[0], buffer, sizeof buffer);
        if (n > 0) {
            output.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    close(fds[0]);

    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return std::nullopt;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    std::string value(unicode::trim(files::utf8_lossy(output)));
    if (value.empty())
        return std::nullopt;
    return value;
}

std::optional<std::string> read_small_file(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// Terminal name from the tty_nr field of /proc/<pid>/stat, in the form ps prints it.
std::optional<std::string> proc_tty(long pid)
{
    auto stat = read_small_file(fmt::format("/proc/{}/stat", pid));
    if (!stat)
        return std::nullopt;
    // The command name in parentheses may itself hold ") ", so fields start after the last ')'.
    auto const close_paren = stat->rfind(')');
    if (close_paren == std::string::npos)
        return std::nullopt;
    std::istringstream fields(stat->substr(close_paren + 1));
    std::string state;
    long ppid = 0, pgrp = 0, session = 0;
    unsigned long tty_nr = 0;
    if (!(fields >> state >> ppid >> pgrp >> session >> tty_nr))
        return std::nullopt;
    if (tty_nr == 0)
        return std::string("?");
    unsigned long const major = (tty_nr >> 8) & 0xfff;
    unsigned long const minor = (tty_nr & 0xff) | ((tty_nr >> 12) & 0xfff00);
    if (major >= 136 && major <= 143)
        return fmt::format("pts/{}", (major - 136) * 256 + minor);
    if (major == 4 && minor < 64)
        return fmt::format("tty{}", minor);
    if (major == 4)
        return fmt::format("ttyS{}", minor - 64);
    return std::nullopt;
}

std::optional<std::string> proc_field(long pid, std::string_view field)
{
    if (field == "tty=")
        return proc_tty(pid);
    if (field == "comm=") {
        auto comm = read_small_file(fmt::format("/proc/{}/comm", pid));
        if (!comm)
            return std::nullopt;
        std::string value(unicode::trim(files::utf8_lossy(*comm)));
        if (value.empty())
            return std::nullopt;
        return value;
    }
    return std::nullopt;
}

bool is_only_question_marks(std::string_view tty)
{
    return tty.find_first_not_of('?') == std::string_view::npos;
}

} // namespace

std::optional<std::string> ps_field(long pid, std::string_view field)
{
    if (auto value = run_ps(pid, field))
        return value;
    return proc_field(pid, field);
}

Inputs gather()
{
    Inputs inputs;
    inputs.parent_pid = static_cast<long>(getppid());
    inputs.session = env::var_nonempty("QUORVANE_SESSION_ID");
    inputs.agent = env::var_nonempty("QUORVANE_AGENT");
    inputs.tty = ps_field(inputs.parent_pid, "tty=");
    inputs.comm = ps_field(inputs.parent_pid, "comm=");
    return inputs;
}

Identity compose(const Inputs& inputs, const std::filesystem::path& folder)
{
    Identity identity;
    if (inputs.session)
        identity.pane = "quorvane:" + *inputs.session;
    else if (inputs.tty && !is_only_question_marks(*inputs.tty))
        identity.pane = "tty:" + *inputs.tty;
    else
        identity.pane = fmt::format("pid:{}", inputs.parent_pid);

    if (inputs.agent) {
        identity.agent = *inputs.agent;
    } else if (inputs.comm) {
        std::string_view name = *inputs.comm;
        if (auto slash = name.rfind('/'); slash != std::string_view::npos)
            name.remove_prefix(slash + 1);
        name = unicode::trim(name);
        // A login shell names itself with a leading "-".
        if (!name.empty() && name.front() == '-')
            name.remove_prefix(1);
        identity.agent = name.empty() ? std::string("unknown") : complete::text::unicode_lower(name);
    } else {
        identity.agent = "unknown";
    }

    identity.workspace = files::utf8_lossy(mcp::git_root(folder).native());
    return identity;
}

Identity detect(const std::filesystem::path& folder)
{
    return compose(gather(), folder);
}

Identity detect_user(const std::filesystem::path& folder)
{
    Identity identity = detect(folder);
    identity.agent = "user";
    return identity;
}

} // namespace quorvane::identity

namespace quorvane::mcp {

std::filesystem::path git_root(const std::filesystem::path& folder)
{
    std::error_code ec;
    std::filesystem::path start = std::filesystem::canonical(folder, ec);
    if (ec)
        start = folder;
    for (std::filesystem::path dir = start;;) {
        struct stat st;
        if (::stat((dir / ".git").c_str(), &st) == 0 || ::lstat((dir / ".git").c_str(), &st) == 0)
            return dir;
        std::filesystem::path parent = dir.parent_path();
        if (parent.empty() || parent == dir)
            break;
        dir = parent;
    }
    return start;
}

} // namespace quorvane::mcp
