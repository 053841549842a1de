/*
 * Works out who is calling and from where: an agent name, a pane and a workspace. gather()
 * collects environment variables and the parent process's terminal and command name, and compose()
 * ranks them, so that a set variable wins over what the process shows. ps_field() answers from
 * /proc first and starts ps only when that gives nothing. Lookups that fail travel as empty
 * optionals, which compose() turns into fallbacks. git_root() supplies the workspace by walking up
 * from the folder.
 */
#include "memory/identity.h"

#include "memory/env.h"

#include "core/complete/text.h"
#include "core/files.h"
#include "core/unicode.h"

#include <fmt/format.h>

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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
    // argv points into field_text and pid_text, so both must live until the spawn call has
    // returned.
    std::vector<char*> argv { const_cast<char*>("ps"), const_cast<char*>("-o"), field_text.data(),
        const_cast<char*>("-p"), pid_text.data(), nullptr };
    pid_t child = 0;
    int const rc = posix_spawnp(&child, "ps", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end has to go before reading, or read() would never see the end of the
    // output.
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
    // The child is waited for only after the pipe is drained; waiting first could hang both sides
    // once the output fills the pipe.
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
    // Streams to the end instead of asking for a size, since files under /proc report a size of
    // zero.
    content << file.rdbuf();
    if (file.bad())
        return std::nullopt;
    return content.str();
}

// The two fields of /proc/<pid>/stat the identity needs.
struct ProcStat {
    std::string comm;
    unsigned long tty_nr = 0;
};

std::optional<ProcStat> read_proc_stat(long pid)
{
    auto stat = read_small_file(fmt::format("/proc/{}/stat", pid));
    if (!stat)
        return std::nullopt;
    // The command name in parentheses may itself hold ") ", so fields start after the last ')'.
    auto const open_paren = stat->find('(');
    // For "42 (a) b) S 1 42 42 34819" the first '(' and the last ')' give the name "a) b", and the
    // text after it reads as state S, ppid 1, pgrp 42, session 42 and tty_nr 34819.
    auto const close_paren = stat->rfind(')');
    if (open_paren == std::string::npos || close_paren == std::string::npos || close_paren < open_paren)
        return std::nullopt;
    std::istringstream fields(stat->substr(close_paren + 1));
    std::string state;
    long ppid = 0, pgrp = 0, session = 0;
    ProcStat out;
    if (!(fields >> state >> ppid >> pgrp >> session >> out.tty_nr))
        return std::nullopt;
    out.comm = stat->substr(open_paren + 1, close_paren - open_paren - 1);
    return out;
}

bool is_char_device(const std::string& path, unsigned major, unsigned minor)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode) && ::major(st.st_rdev) == major
        && ::minor(st.st_rdev) == minor;
}

std::string without_dev(std::string path)
{
    if (path.starts_with("/dev/") && path.size() > 5)
        path.erase(0, 5);
    return path;
}

// The device's name from the kernel's list of terminal drivers, checked against /dev, the way ps
// looks it up first.
std::optional<std::string> driver_name(unsigned major, unsigned minor)
{
    auto drivers = read_small_file("/proc/tty/drivers");
    if (!drivers)
        return std::nullopt;
    std::istringstream lines(*drivers);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name, path, range;
        unsigned driver_major = 0;
        if (!(fields >> name >> path >> driver_major >> range) || driver_major != major)
            continue;
        // The minors as "first-last" or a single number.
        unsigned first = 0, last = 0;
        char const* const end = range.data() + range.size();
        auto parsed = std::from_chars(range.data(), end, first);
        // A single number is a range of one; a number after '-' overwrites last, and trailing
        // characters make the line unusable.
        last = first;
        if (parsed.ec == std::errc() && parsed.ptr != end && *parsed.ptr == '-')
            parsed = std::from_chars(parsed.ptr + 1, end, last);
        if (parsed.ec != std::errc() || parsed.ptr != end || minor < first || minor > last)
            continue;
        // For a line "serial /dev/ttyS 4 64-111 serial" and minor 65, this tries /dev/ttyS65,
        // /dev/ttyS/65, /dev/ttyS1 and /dev/ttyS. The names are guesses, so a node counts only
        // when its own numbers match; an existing /dev/ttyS65 with another minor is passed over.
        for (const auto& candidate : { fmt::format("{}{}", path, minor), fmt::format("{}/{}", path, minor),
                 fmt::format("{}{}", path, minor - first), path }) {
            if (is_char_device(candidate, major, minor))
                return without_dev(candidate);
        }
    }
    return std::nullopt;
}

// The device one of the process's standard descriptors has open, when it is this terminal.
std::optional<std::string> descriptor_name(long pid, unsigned major, unsigned minor)
{
    // A pipe's link reads like "pipe:[123]", which names no device, so it fails the check and the
    // next descriptor is tried.
    for (int fd : { 2, 0, 1, 255 }) {
        std::error_code ec;
        auto const target = std::filesystem::read_symlink(fmt::format("/proc/{}/fd/{}", pid, fd), ec);
        if (!ec && is_char_device(target.string(), major, minor))
            return without_dev(target.string());
    }
    return std::nullopt;
}

// The terminal's name as ps prints it ("pts/3", "tty1", "?" for none), from the tty_nr field;
// none when the device cannot be named from here.
std::optional<std::string> tty_name(long pid, unsigned long tty_nr)
{
    if (tty_nr == 0)
        return std::string("?");
    // The major is bits 8 to 19; the minor is split into bits 0 to 7 and 20 to 31. 34819 is
    // 0x8803, so major 136 and minor 3.
    auto const major = static_cast<unsigned>((tty_nr >> 8) & 0xfff);
    auto const minor = static_cast<unsigned>((tty_nr & 0xff) | ((tty_nr >> 12) & 0xfff00));
    // Each of these eight majors covers 256 terminals: 136 with minor 3 is "pts/3", 137 with minor
    // 4 is "pts/260". No lookup in /dev is needed.
    if (major >= 136 && major <= 143)
        return fmt::format("pts/{}", (major - 136) * 256 + minor);
    if (auto name = driver_name(major, minor))
        return name;
    return descriptor_name(pid, major, minor);
}

// ps shows a control character of a command name as "?".
std::string printable_comm(std::string_view comm)
{
    std::string out(unicode::trim(files::utf8_lossy(comm)));
    // The cast keeps bytes of 0x80 and above, which are negative where char is signed, from being
    // taken for control characters, so multi-byte UTF-8 survives.
    for (auto& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    return out;
}

// The field read from /proc; none when /proc cannot answer, so that ps is asked instead.
std::optional<std::string> proc_field(long pid, std::string_view field)
{
    auto const stat = read_proc_stat(pid);
    if (!stat)
        return std::nullopt;
    if (field == "tty=")
        return tty_name(pid, stat->tty_nr);
    if (field == "comm=") {
        std::string value = printable_comm(stat->comm);
        if (value.empty())
            return std::nullopt;
        return value;
    }
    return std::nullopt;
}

bool is_only_question_marks(std::string_view tty)
{
    // True for empty text as well, which makes compose() fall back to the process id.
    return tty.find_first_not_of('?') == std::string_view::npos;
}

} // namespace

std::optional<std::string> ps_field(long pid, std::string_view field)
{
    // Reading /proc costs microseconds where starting ps costs tens of milliseconds at every
    // start of the server.
    if (auto value = proc_field(pid, field))
        return value;
    return run_ps(pid, field);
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
    // The session is the first choice, then the terminal, then the parent's id. The prefix keeps
    // the sources apart: session "7" gives "quorvane:7", process 7 gives "pid:7".
    if (inputs.session)
        identity.pane = "quorvane:" + *inputs.session;
    else if (inputs.tty && !is_only_question_marks(*inputs.tty))
        identity.pane = "tty:" + *inputs.tty;
    else
        identity.pane = fmt::format("pid:{}", inputs.parent_pid);

    if (inputs.agent) {
        identity.agent = *inputs.agent;
    } else if (inputs.comm) {
        // The view points into inputs.comm and is only narrowed: "/opt/bin/-Bash" loses the
        // folder, then the dash, and comes out as "bash". A name of just "-" ends up empty and
        // gives "unknown".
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

    // Bytes that are not UTF-8 are replaced here, so for such a folder the workspace is a label
    // that no longer opens as a path.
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
    // Overrides even a QUORVANE_AGENT from the environment.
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
        // Any kind of entry counts, since .git is a plain file in a linked worktree or submodule.
        // lstat() also accepts a .git link whose target is missing.
        if (::stat((dir / ".git").c_str(), &st) == 0 || ::lstat((dir / ".git").c_str(), &st) == 0)
            return dir;
        std::filesystem::path parent = dir.parent_path();
        // The root is its own parent, which ends the walk; a relative path runs out into an empty
        // one.
        if (parent.empty() || parent == dir)
            break;
        dir = parent;
    }
    return start;
}

} // namespace quorvane::mcp
