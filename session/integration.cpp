/*
 * Installs the shell integration scripts and works out the arguments and environment that make
 * each shell load them. Installation compares every script with its built-in text and rewrites
 * only those that differ. The plan then points the chosen shell at a script in the same folder, so
 * the scripts must be installed there before the shell starts. Paths are first made valid UTF-8
 * and then, where they become part of a command, quoted by the rules of that shell.
 */
#include "session/integration.h"

#include "core/files.h"
#include "core/unicode.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace quorvane::session {

namespace {

// Two spawns of the same process would otherwise share a temporary file name.
std::mutex install_mutex;

bool installed_copy_matches(const std::filesystem::path& target, std::string_view text)
{
    int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::string current;
    char buffer[16384];
    ssize_t n;
    // Reading stops once more than the expected size has been collected. In that case n is still
    // positive, and after a read error it is negative, so the test for n == 0 below accepts only a
    // copy read to its end.
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0 && current.size() <= text.size())
        current.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return n == 0 && current == text;
}

// quorvane.bash becomes quorvane.tmp-<pid>; .zshenv, which has no extension, .zshenv.tmp-<pid>.
std::filesystem::path temporary_name(const std::filesystem::path& target)
{
    // The temporary file stays in the target's folder, and the process id keeps two processes from
    // writing to the same one.
    std::filesystem::path temp = target;
    auto suffix = fmt::format("tmp-{}", ::getpid());
    if (target.has_extension())
        temp.replace_extension(suffix);
    else
        temp += "." + suffix;
    return temp;
}

Result<void> write_file(const std::filesystem::path& target, std::string_view text)
{
    // The scripts live in the data folder, private to the user like everything in it.
    QV_TRY(files::create_private_folders(target.parent_path()));
    const auto temp = temporary_name(target);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return std::unexpected(io_error_from_errno(errno, temp.string()));
    return files::replace_with_temp(fd, temp.string(), target, text);
}

} // namespace

Result<void> install_integration(const std::filesystem::path& dir)
{
    // Held across both the comparison and the write, so a second thread sees finished files and
    // finds nothing to do.
    std::lock_guard lock(install_mutex);
    for (const auto& file : integration_files) {
        const auto target = dir / file.name;
        if (installed_copy_matches(target, file.text))
            continue;
        // The first failure ends the installation; scripts already replaced stay, and the next
        // call skips them as matching.
        QV_TRY(write_file(target, file.text));
    }
    return {};
}

namespace {

// Paths go into arguments and variables as text; bytes that are not UTF-8 become U+FFFD.
std::string lossy_text(const std::filesystem::path& path)
{
    const std::string& raw = path.native();
    if (unicode::is_valid_utf8(raw))
        return raw;
    std::string out;
    for (std::size_t i = 0; i < raw.size();) {
        // The lead byte gives the expected length, and the validity check then judges the whole
        // sequence.
        std::size_t len = 1;
        unsigned char c = static_cast<unsigned char>(raw[i]);
        if (c >= 0xF0)
            len = 4;
        else if (c >= 0xE0)
            len = 3;
        else if (c >= 0xC0)
            len = 2;
        if (c >= 0x80 && (i + len > raw.size() || !unicode::is_valid_utf8(std::string_view(raw).substr(i, len)))) {
            out += "\xEF\xBF\xBD";
            // Only one byte is skipped, so valid text right after a bad byte survives: 41 FF 42
            // becomes A, U+FFFD, B.
            ++i;
            continue;
        }
        out.append(raw, i, len);
        i += len;
    }
    return out;
}

std::string replace_all(std::string text, std::string_view from, std::string_view to)
{
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        // Continues behind the inserted text. When a quote is replaced by two quotes, searching
        // from the same place would find the new ones again and never end.
        at += to.size();
    }
    return text;
}

std::string fish_quote(const std::string& path)
{
    // Backslashes are doubled first; in the other order, those added before quotes would be
    // doubled too and the quote would end the string. The path it's becomes 'it\'s'.
    return "'" + replace_all(replace_all(path, "\\", "\\\\"), "'", "\\'") + "'";
}

std::string powershell_quote(const std::string& path)
{
    // In a single-quoted PowerShell string a quote is written twice and backslashes are literal,
    // so nothing else needs escaping.
    return "'" + replace_all(path, "'", "''") + "'";
}

std::string nu_quote(const std::string& path)
{
    return "\"" + replace_all(replace_all(path, "\\", "\\\\"), "\"", "\\\"") + "\"";
}

} // namespace

IntegrationPlan integration_plan(
    ShellKind kind, const std::filesystem::path& dir, const std::optional<std::string>& user_zdotdir)
{
    switch (kind) {
    // ZDOTDIR makes zsh read its startup files from the integration folder, so the user's own
    // value travels in a separate variable, which is left out when there is none.
    case ShellKind::zsh: {
        IntegrationPlan plan { { "-l" },
            { { "ZDOTDIR", lossy_text(dir / "zsh") }, { "QUORVANE_INTEGRATION_DIR", lossy_text(dir) } } };
        if (user_zdotdir)
            plan.env.emplace_back("QUORVANE_USER_ZDOTDIR", *user_zdotdir);
        return plan;
    }
    case ShellKind::bash:
        // Bash reads --rcfile only in an interactive shell that is not a login shell, hence -i
        // without -l; the variable carries the login request. The path is an argument of its own
        // and needs no quoting.
        return { { "--rcfile", lossy_text(dir / "quorvane.bash"), "-i" }, { { "QUORVANE_BASH_LOGIN", "1" } } };
    case ShellKind::fish:
        return { { "-l", "--init-command", "source " + fish_quote(lossy_text(dir / "quorvane.fish")) }, {} };
    case ShellKind::powershell:
        // Without -NoExit, PowerShell would leave as soon as the -Command text had run.
        return { { "-NoLogo", "-NoExit", "-Command", ". " + powershell_quote(lossy_text(dir / "quorvane.ps1")) }, {} };
    case ShellKind::nu:
        return { { "-l", "-e", "source " + nu_quote(lossy_text(dir / "quorvane.nu")) }, {} };
    }
    return {};
}

std::optional<std::string> user_zdotdir(const EnvPairs& request_env)
{
    // Searched from the back so that the last of several entries wins. The process's own
    // environment is consulted only when the request has no entry, and a value there that is not
    // UTF-8 counts as unset.
    for (auto it = request_env.rbegin(); it != request_env.rend(); ++it)
        if (it->first == "ZDOTDIR")
            return it->second;
    const char* own = std::getenv("ZDOTDIR");
    if (own && unicode::is_valid_utf8(own))
        return std::string(own);
    return std::nullopt;
}

std::vector<std::string> login_args(std::string_view shell)
{
    const std::string name = shell_name(shell);
    for (std::string_view posix : { "sh", "nu", "zsh", "ksh", "csh", "bash", "fish", "mksh", "dash", "tcsh" })
        if (name == posix)
            return { "-l" };
    if (name == "pwsh" || name == "powershell")
        return { "-NoLogo" };
    // An unrecognised shell gets no arguments, since it might reject a login flag.
    return {};
}

EnvPairs terminal_env(std::string_view app_version)
{
    return {
        { "TERM", "xterm-256color" },
        { "COLORTERM", "truecolor" },
        { "TERM_PROGRAM", "Quorvane" },
        { "TERM_PROGRAM_VERSION", std::string(app_version) },
    };
}

EnvPairs session_env(std::string_view session_id)
{
    return { { "QUORVANE_SESSION_ID", std::string(session_id) } };
}

} // namespace quorvane::session
