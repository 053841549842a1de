/*
 * Produces completion candidates from package.json scripts, from makefile targets or from the
 * output of a fixed set of commands. run picks the source by the generator's kind. The two file
 * sources answer an empty list when nothing usable is found, while the script source reports
 * errors. A script passes the program list, then the exact argument list, then the PATH search,
 * and only then is started through child_run, without a shell. Each source stops at
 * max_candidates.
 */
#include "core/complete/generators.h"

#include "core/child_run.h"
#include "core/complete/text.h"
#include "core/files.h"
#include "core/unicode.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

namespace quorvane::complete::generators {

namespace {

// Being listed here is not enough to run: npm is allowed by name, but known_argvs has no entry for
// it, so a script generator naming it is still refused. A new command needs both lists, and the
// array's size has to follow.
constexpr std::array<std::string_view, 14> allowed_programs = {
    "gh",
    "go",
    "git",
    "npm",
    "pip",
    "pnpm",
    "yarn",
    "brew",
    "tmux",
    "pip3",
    "cargo",
    "docker",
    "rustup",
    "kubectl",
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
        // Tested after blank lines are dropped, so they do not use up the limit.
        if (out.size() == max_candidates)
            break;
    }
    return out;
}

// The program's path by the rules of execvp over this process's PATH: the first regular,
// executable file; an io error of EACCES when only non-executable ones exist, else of ENOENT.
Result<std::string> find_on_path(const std::string& program)
{
    const char* path_env = std::getenv("PATH");
    std::string_view path = path_env ? path_env : "/bin:/usr/bin";
    int err = ENOENT;
    std::size_t start = 0;
    // The <= lets an empty element after a trailing colon be visited too. For "/bin:/usr/bin", 13
    // characters long, start goes 0, 5, 14, and 14 ends the loop.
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
        // Folders usually carry execute permission as well, so the file type has to be checked
        // before access.
        if (::stat(candidate.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        // Only remembered: a later folder may still hold an executable file of that name.
        err = EACCES;
    }
    return std::unexpected(io_error_from_errno(err));
}

// Copies this process's environment but drops its own settings of two git variables before adding
// them as 0, so each occurs once. They keep git from asking for credentials on the terminal, which
// would use up the time limit, and from taking locks it can do without while the user works in the
// same repository.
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

Result<std::vector<std::string>> run_script(
    const std::string& cwd, const std::vector<std::string>& argv, std::uint64_t timeout_ms)
{
    if (argv.empty())
        return std::unexpected(CoreError::invalid_input("empty generator"));
    const auto& program = argv.front();
    // Both checks come before the PATH search, so a refused generator causes no file access.
    if (!is_allowed_program(program))
        return std::unexpected(CoreError::invalid_input(fmt::format("generator program '{}' is not allowed", program)));
    if (!is_known_argv(argv))
        return std::unexpected(
            CoreError::invalid_input(fmt::format("generator arguments '{}' are not allowed", fmt::join(argv, " "))));

    auto cannot_run = [&](const CoreError& error) {
        return std::unexpected(CoreError::invalid_input(fmt::format("cannot run {}: {}", program, error.text)));
    };
    auto executable = find_on_path(program);
    if (!executable)
        return cannot_run(executable.error());

    child_run::Request request;
    // The resolved path is what gets started, while argv[0] stays the bare name from the
    // generator.
    request.program = *executable;
    request.argv = argv;
    request.cwd = cwd;
    request.env = child_environment();
    // A request for 5000 ms gets 2000, one for 300 ms keeps 300. With 0, the child counts as
    // finished only if it has already exited at the first check.
    request.limit = std::chrono::milliseconds(std::min(timeout_ms, max_timeout_ms));
    request.poll_interval = poll_interval;
    request.max_output_bytes = max_output_bytes;
    auto outcome = child_run::run(request);
    if (!outcome)
        return cannot_run(outcome.error());
    if (outcome->end == child_run::End::timed_out)
        return std::unexpected(CoreError::invalid_input(fmt::format("{} timed out", program)));
    // The exit status is not consulted: git branch outside a repository prints only to standard
    // error, which is discarded, so it gives an empty list and not an error.
    return output_lines(outcome->output);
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
    // Goes through to_string so that the names are spelled in one place; a new kind must be added
    // to this list to be parsed. The comparison is case-sensitive.
    for (auto kind : { GeneratorKind::npm_scripts, GeneratorKind::make_targets, GeneratorKind::script })
        if (text == to_string(kind))
            return kind;
    return std::nullopt;
}

nlohmann::json to_json(const Generator& generator)
{
    nlohmann::json out = nlohmann::json::object();
    out["kind"] = std::string(to_string(generator.kind));
    // Arguments left on a file generator do not show up, so they cannot make two otherwise equal
    // generators look different here.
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
    // Compares whole lists: git branch -r without its --format argument is refused, and so is the
    // same set of arguments in another order.
    return std::find(table.begin(), table.end(), argv) != table.end();
}

// Walks from cwd towards the root and takes the nearest package.json that can be read and is valid
// UTF-8. The search ends at that file even if it is malformed or has no scripts; parents are not
// tried after it.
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
        // The root is its own parent, so /a/b goes to /a, then /, and stops. A relative path runs
        // out to an empty one instead, which the loop condition catches.
        if (parent == folder)
            break;
        folder = parent;
    }
    if (!text)
        return {};
    // The false turns off exceptions: malformed text comes back as a discarded value.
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
    // The order GNU make itself uses, so the targets come from the file it would read. Only cwd is
    // searched, not its parents.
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
        // Leaves out recipe lines, indented lines, comments and special targets such as .PHONY.
        if (line.empty() || line.front() == '\t' || line.front() == ' ' || line.front() == '#' || line.front() == '.')
            continue;
        auto colon = line.find(':');
        // An assignment such as CC := gcc has its first colon right before an equals sign.
        if (colon == std::string_view::npos || (colon + 1 < line.size() && line[colon + 1] == '='))
            continue;
        auto target_part = line.substr(0, colon);
        if (target_part.find_first_of("=%$") != std::string_view::npos)
            continue;
        // One rule may name several targets: "build test: deps" gives build and test. Repeats are
        // dropped and the file's order is kept.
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
