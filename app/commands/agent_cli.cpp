/*
 * Resolves program names to paths in two stages. locate starts the user's login shell once for all
 * the names and has parse_lookup read its answer, then searches candidate_folders for each name
 * still without a path. A missing, failing or overlong shell counts as no answer at all, so the
 * folders then serve every name. SHELL, PATH and the nvm folder are read afresh when needed, and
 * nothing is kept between calls.
 */
#include "app/commands/agent_cli.h"

#include "core/child_run.h"
#include "core/unicode.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <sys/stat.h>

namespace quorvane::commands::agent_cli {

namespace {

// `command -v` for every name, one "name<TAB>path" line each; POSIX, so that bash, zsh and dash
// all run it (fish refuses it and the folder search answers).
constexpr std::string_view lookup_script
    = "for n in \"$@\"; do printf '%s\\t%s\\n' \"$n\" \"$(command -v \"$n\" 2>/dev/null)\"; done";

std::optional<std::string> login_shell()
{
    const char* shell = std::getenv("SHELL");
    if (shell == nullptr || !unicode::is_valid_utf8(shell) || unicode::trim(shell).empty())
        return std::nullopt;
    return std::string(shell);
}

std::optional<Lookup> ask_login_shell(const std::vector<std::string>& names)
{
    auto shell = login_shell();
    if (!shell)
        return std::nullopt;
    child_run::Request request;
    request.program = *shell;
    // With -c, the argument after the script becomes $0, so "quorvane" fills that place and the
    // names start at $1. Without it the first name would be missing from "$@".
    request.argv = { *shell, "-l", "-c", std::string(lookup_script), "quorvane" };
    request.argv.insert(request.argv.end(), names.begin(), names.end());
    request.limit = login_shell_limit;
    request.poll_interval = login_shell_poll;
    auto outcome = child_run::run(request);
    if (!outcome || !outcome->succeeded())
        return std::nullopt;
    return parse_lookup(outcome->output, names);
}

bool is_executable_file(const std::filesystem::path& path)
{
    // stat follows symbolic links, so a link to a program counts, while a folder of the same name
    // does not. One execute bit of the three is enough.
    struct stat st { };
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0111) != 0;
}

} // namespace

Lookup parse_lookup(std::string_view output, const std::vector<std::string>& names)
{
    Lookup found;
    // Each requested name gets its empty entry first, so a name missing from the map marks a line
    // that was not asked for, such as text a profile prints.
    for (const auto& name : names)
        found[name];
    while (!output.empty()) {
        auto feed = output.find('\n');
        auto line = output.substr(0, feed);
        // A last line without a line feed is still parsed: find gives npos, the line takes the
        // rest, and the emptied output ends the loop.
        output = feed == std::string_view::npos ? std::string_view() : output.substr(feed + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        auto tab = line.find('\t');
        if (tab == std::string_view::npos)
            continue;
        auto it = found.find(std::string(line.substr(0, tab)));
        auto path = unicode::trim(line.substr(tab + 1));
        // "node<TAB>/usr/bin/node" is stored, "ls<TAB>alias ls=..." is not. A later line without a
        // path leaves an earlier path standing.
        if (it != found.end() && path.starts_with('/'))
            it->second = std::string(path);
    }
    return found;
}

std::vector<std::filesystem::path> nvm_bin_dirs(const std::filesystem::path& versions)
{
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    std::filesystem::directory_iterator it(versions, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        out.push_back(it->path() / "bin");
    return out;
}

std::vector<std::filesystem::path> candidate_folders(const std::filesystem::path& home)
{
    std::vector<std::filesystem::path> out;
    if (const char* path = std::getenv("PATH")) {
        std::string_view rest = path;
        for (;;) {
            auto colon = rest.find(':');
            out.emplace_back(std::string(rest.substr(0, colon)));
            // The break comes after the add, so the last component is kept too: "/a::/b" gives
            // "/a", an empty path and "/b".
            if (colon == std::string_view::npos)
                break;
            rest.remove_prefix(colon + 1);
        }
    }
    for (const char* folder : { ".local/bin", ".npm-global/bin", ".bun/bin", ".volta/bin", ".cargo/bin" })
        out.push_back(home / folder);
    auto nvm = nvm_bin_dirs(home / ".nvm" / "versions" / "node");
    // Listing order is unspecified, so the sort makes the search repeatable. Paths compare as
    // text: v22.1.0 comes before v20.3.0.
    std::sort(nvm.begin(), nvm.end(), [](const auto& a, const auto& b) { return b < a; });
    out.insert(out.end(), nvm.begin(), nvm.end());
    out.emplace_back("/opt/homebrew/bin");
    out.emplace_back("/usr/local/bin");
    return out;
}

Lookup locate(const std::vector<std::string>& names, const std::filesystem::path& home)
{
    Lookup found = ask_login_shell(names).value_or(Lookup {});
    std::optional<std::vector<std::filesystem::path>> folders;
    for (const auto& name : names) {
        auto& value = found[name];
        if (!value.empty())
            continue;
        // Built once, at the first name the shell left open, so a full answer costs no folder
        // listing.
        if (!folders)
            folders = candidate_folders(home);
        for (const auto& folder : *folders) {
            auto candidate = folder / name;
            if (is_executable_file(candidate)) {
                value = candidate.string();
                break;
            }
        }
    }
    return found;
}

} // namespace quorvane::commands::agent_cli
