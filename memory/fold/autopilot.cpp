/*
 * Works out how to start one fold member's agent: the program, the folder it starts in and its
 * arguments. The fold's autopilot word selects a mode, and agent_command turns mode and agent kind
 * into command-line options, with the rules written as JSON settings for Claude and as TOML
 * overrides for Codex. The instruction text states the same limits in words, so a change to a mode
 * usually has to be made in both places. Claude and Codex are given "Start." as their first
 * message, which the instructions tell them to answer by calling the fold tools.
 */
#include "memory/fold/autopilot.h"

#include <filesystem>
#include <fmt/format.h>

namespace quorvane::fold::autopilot {

namespace {

using nlohmann::json;

constexpr std::string_view start_sentence
    = "When the user says \"Start.\", begin your part of the fold: call fold_status, then fold_next, "
      "and follow the fold instructions (work only in your own worktree).";

constexpr std::string_view full_sentence
    = "You run without asking the user and without a sandbox, so take care: stay in your worktree, "
      "and never delete, push or publish anything unless your task says so.";

// A stored word that does not parse falls back to ask, not to a mode that runs without asking.
Autopilot mode_of(const Fold& fold)
{
    return parse_autopilot_word(fold.autopilot).value_or(Autopilot::ask);
}

// The network wording has to agree with host_array and with the Codex network override, which
// depend on the same flag.
std::string hands_off_sentence(bool allow_installs)
{
    return fmt::format("You run without asking the user: your shell commands run in a sandbox that "
                       "can write only to your worktree and temporary folders, {}. If the sandbox "
                       "blocks something you need, do not try to get around it: call task_block "
                       "and say what was blocked.",
        allow_installs ? "and reach only package registries and GitHub (to install dependencies)"
                       : "with no network access");
}

std::string path_rule(std::string_view verb, std::string_view path)
{
    while (!path.empty() && path.back() == '/')
        path.remove_suffix(1);
    return fmt::format("{}(/{}/**)", verb, path);
}

std::string mcp_rule()
{
    return fmt::format("mcp__{}", mcp_server_name);
}

// With installs off the list is empty, and together with strictAllowlist that leaves no domain
// allowed.
json host_array(bool allow_installs)
{
    return allow_installs ? string_list(install_hosts()) : json::array();
}

std::string claude_settings(Autopilot mode, const Fold& fold, const FoldMember& member)
{
    json settings;
    switch (mode) {
    case Autopilot::ask:
        // Edits in the worktree and the fold tools run without a prompt, and edits in the user's
        // checkout are denied.
        settings = json { { "permissions",
            json { { "allow", json::array({ path_rule("Edit", member.worktree), mcp_rule() }) },
                { "deny", json::array({ path_rule("Edit", fold.repo) }) } } } };
        break;
    case Autopilot::hands_off:
        // This goes with the dontAsk permission mode, which refuses what is not listed instead of
        // prompting, so reading, editing, Bash and the fold tools each need an entry. Bash is
        // allowed without a pattern because the sandbox block is what limits its commands.
        settings = json {
            { "permissions",
                json { { "allow",
                    json::array({ path_rule("Edit", member.worktree), path_rule("Read", member.worktree),
                        path_rule("Read", fold.repo), "Bash", mcp_rule() }) } } },
            { "sandbox",
                json {
                    { "enabled", true },
                    { "autoAllowBashIfSandboxed", true },
                    { "allowUnsandboxedCommands", false },
                    { "failIfUnavailable", true },
                    { "network",
                        json { { "allowedDomains", host_array(fold.allow_installs) }, { "strictAllowlist", true } } },
                } },
        };
        break;
    case Autopilot::full:
        // Needs no allow list, since agent_command pairs it with bypassPermissions; the deny rule
        // on edits in the checkout is the one restriction written here.
        settings = json {
            { "permissions", json { { "deny", json::array({ path_rule("Edit", fold.repo) }) } } },
            { "sandbox", json { { "enabled", false } } },
        };
        break;
    }
    // Paths may hold bytes that are not UTF-8. The default error handler would throw on them,
    // while replace writes a substitution character and the launch goes on.
    return settings.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Codex reads the text after the equals sign as TOML, so the instructions must be quoted and
// escaped to stay one string.
std::string developer_override(const std::string& instructions)
{
    return fmt::format("developer_instructions={}", json_quote(instructions));
}

// Used in all three modes, so the fold tools run without a prompt even in ask.
std::string approval_override()
{
    return fmt::format("mcp_servers.{}.default_tools_approval_mode=\"approve\"", mcp_server_name);
}

// Doubled braces are fmt's escape for single ones, so the worktree "/w/a" yields projects={ "/w/a"
// = { trust_level = "trusted" } }. Keeping the path inside the value keeps its dots out of the
// dotted key. Only the modes that start Codex in the worktree pass this.
std::string trust_override(const FoldMember& member)
{
    return fmt::format("projects={{ {} = {{ trust_level = \"trusted\" }} }}", json_quote(member.worktree));
}

std::string joined_path(const std::string& base, std::string_view part)
{
    return (std::filesystem::path(base) / part).string();
}

std::vector<std::string> codex_hands_off(const Fold& fold, const FoldMember& member, const std::string& instructions,
    const std::string& worktree_git_dir, const std::string& common_git_dir)
{
    // A commit in a linked worktree writes outside that folder: its index and HEAD are in the
    // worktree's own Git directory, and objects, refs and reflogs are in the common one. Without
    // these write entries the agent could not commit. The user's checkout gets read access only.
    const auto filesystem
        = fmt::format("permissions.quorvane-fold.filesystem={{ {} = \"read\", {} = \"write\", {} = \"write\", "
                      "{} = \"write\", {} = \"write\" }}",
            json_quote(fold.repo), json_quote(worktree_git_dir), json_quote(joined_path(common_git_dir, "objects")),
            json_quote(joined_path(common_git_dir, "refs")), json_quote(joined_path(common_git_dir, "logs")));
    std::vector<std::string> overrides {
        developer_override(instructions),
        approval_override(),
        "default_permissions=\"quorvane-fold\"",
        "permissions.quorvane-fold.extends=\":workspace\"",
        filesystem,
    };
    // Builds a TOML table from the host list, such as "pypi.org" = "allow", with a comma between
    // entries. Without installs no network override is passed at all.
    if (fold.allow_installs) {
        std::string domains;
        for (const auto& host : install_hosts()) {
            if (!domains.empty())
                domains += ", ";
            domains += fmt::format("{} = \"allow\"", json_quote(host));
        }
        overrides.push_back("features.network_proxy=true");
        overrides.push_back(
            fmt::format("permissions.quorvane-fold.network={{ enabled = true, domains = {{ {} }} }}", domains));
    }
    overrides.push_back("approval_policy=\"never\"");
    overrides.push_back(trust_override(member));

    std::vector<std::string> args;
    // Codex expects a separate -c before each override, and the closing "Start." is the prompt.
    for (auto& o : overrides) {
        args.push_back("-c");
        args.push_back(std::move(o));
    }
    args.push_back("Start.");
    return args;
}

} // namespace

// Built on the first call and then shared, so the returned reference stays valid. Both the Claude
// and the Codex rules use these entries, so each must be in a form both accept. A wildcard covers
// subdomains, which is why "github.com" is listed beside "*.github.com".
const std::vector<std::string>& install_hosts()
{
    static const std::vector<std::string> hosts {
        "registry.npmjs.org",
        "registry.yarnpkg.com",
        "github.com",
        "*.github.com",
        "*.githubusercontent.com",
        "pypi.org",
        "files.pythonhosted.org",
        "crates.io",
        "*.crates.io",
        "static.rust-lang.org",
        "proxy.golang.org",
        "sum.golang.org",
        "rubygems.org",
        "repo.maven.apache.org",
        "repo1.maven.org",
        "plugins.gradle.org",
        "services.gradle.org",
    };
    return hosts;
}

// Chooses between two texts by where the agent starts. For Claude and Codex this must match the
// folder agent_command sets: the user's checkout in ask, the worktree otherwise. Only the worktree
// text carries a sentence about running without asking.
std::string agent_instructions(const Fold& fold, const FoldMember& member)
{
    const auto mode = mode_of(fold);
    const auto kind = parse_agent_kind(member.agent);
    const auto header = fmt::format("Quorvane fold \"{}\": you are {} ({}).", fold.name, member.member, member.role);
    const auto quoted = shell_quote(member.worktree);
    const bool own_worktree = mode != Autopilot::ask && (kind == AgentKind::claude || kind == AgentKind::codex);
    if (own_worktree) {
        const auto sentence
            = mode == Autopilot::hands_off ? hands_off_sentence(fold.allow_installs) : std::string(full_sentence);
        return fmt::format("{} You were started in your own workspace, the Git worktree {} on branch {}: "
                           "make every change there, and run builds, tests and git commands there "
                           "(start shell commands with cd {} &&). The user's checkout {} is read-only: "
                           "read files there if useful, but never edit, create, delete or commit "
                           "anything in it. Commit your work in your worktree before you call "
                           "task_done. {} {}",
            header, member.worktree, member.branch, quoted, fold.repo, sentence, start_sentence);
    }
    return fmt::format("{} You were started in the user's checkout {}. Treat it as read-only: read files "
                       "there if useful, but never edit, create, delete or commit anything in it. Your "
                       "own workspace is the Git worktree {} on branch {}: make every change there (use "
                       "absolute paths under it), and run builds, tests and git commands there (start "
                       "shell commands with cd {} &&). Commit your work in that worktree before you "
                       "call task_done. {}",
        header, fold.repo, member.worktree, member.branch, quoted, start_sentence);
}

// An unknown kind runs member.agent as the program, in the worktree and without arguments. The
// kind should be the one member.agent parses to, because agent_instructions parses that field
// itself and could otherwise describe a different starting folder.
AgentLaunch agent_command(const Fold& fold, const FoldMember& member, std::optional<AgentKind> kind,
    const std::string& worktree_git_dir, const std::string& common_git_dir)
{
    AgentLaunch launch { member.worktree, member.agent, {} };
    if (!kind)
        return launch;
    switch (*kind) {
    case AgentKind::gemini:
        launch.program = "gemini";
        return launch;
    case AgentKind::cursor:
        launch.program = "cursor-agent";
        return launch;
    case AgentKind::claude:
        launch.program = "claude";
        break;
    case AgentKind::codex:
        launch.program = "codex";
        break;
    }

    const auto mode = mode_of(fold);
    const auto instructions = agent_instructions(fold, member);
    auto& args = launch.args;
    if (*kind == AgentKind::claude) {
        switch (mode) {
        case Autopilot::ask:
            // In ask mode the agent starts in the user's checkout, so the worktree has to be added
            // as a further directory it may work in.
            launch.cwd = fold.repo;
            args = { "--add-dir", member.worktree };
            break;
        case Autopilot::hands_off:
            args = { "--permission-mode", "dontAsk" };
            break;
        case Autopilot::full:
            args = { "--permission-mode", "bypassPermissions" };
            break;
        }
        // Every option is followed directly by its value, and the prompt comes last as the
        // positional argument.
        args.insert(args.end(),
            { "--append-system-prompt", instructions, "--settings", claude_settings(mode, fold, member), "Start." });
        return launch;
    }

    switch (mode) {
    case Autopilot::ask:
        launch.cwd = fold.repo;
        args = { "--add-dir", member.worktree, "-c", developer_override(instructions), "-c", approval_override(),
            "Start." };
        break;
    case Autopilot::hands_off:
        args = codex_hands_off(fold, member, instructions, worktree_git_dir, common_git_dir);
        break;
    case Autopilot::full:
        args = { "--dangerously-bypass-approvals-and-sandbox", "-c", developer_override(instructions), "-c",
            approval_override(), "-c", trust_override(member), "Start." };
        break;
    }
    return launch;
}

// Wraps the path in single quotes, inside which a POSIX shell treats nothing else as special. A
// quote in the path closes the string, adds an escaped quote and opens it again: it's becomes
// 'it'\''s'. An empty path gives '', still one word.
std::string shell_quote(std::string_view path)
{
    std::string out = "'";
    for (char c : path) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    out += '\'';
    return out;
}

} // namespace quorvane::fold::autopilot
