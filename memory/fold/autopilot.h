#pragma once

#include "memory/fold/records.h"

#include <optional>
#include <string>
#include <vector>

// How a fold member's agent program is started: folder, program, arguments and the instruction
// text that tells it its part, chosen by the fold's autopilot mode. Pure: reads and writes nothing.
namespace quorvane::fold::autopilot {

struct AgentLaunch {
    std::string cwd;
    std::string program;
    std::vector<std::string> args;

    bool operator==(const AgentLaunch&) const = default;
};

// The name the memory tool is registered under in the agents' configuration.
inline constexpr std::string_view mcp_server_name = "quorvane-memory";

// Package registries and GitHub, the only hosts a hands-off fold that allows installs may reach.
const std::vector<std::string>& install_hosts();

// Who the member is, where it may write and how to begin. An autopilot text that does not parse
// counts as "ask".
std::string agent_instructions(const Fold& fold, const FoldMember& member);

// The launch of the member's agent program; `worktree_git_dir` and `common_git_dir` are the
// member worktree's own git folder and the repository's common one (codex's sandbox writes there).
AgentLaunch agent_command(const Fold& fold, const FoldMember& member, std::optional<AgentKind> kind,
    const std::string& worktree_git_dir, const std::string& common_git_dir);

// POSIX single quoting: the text as one shell word, for the commands the user is told to run.
std::string shell_quote(std::string_view path);

} // namespace quorvane::fold::autopilot
