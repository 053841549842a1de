#pragma once

#include "memory/agents/agent_config.h"

#include <toml++/toml.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

// codex's config.toml: the [mcp_servers.quorvane-memory] table and the top-level `notify`, edited
// in place so that the user's comments, order and spacing outside those lines stay.
namespace quorvane::agent_config::codex {

// The variables codex passes through to the server, so that it knows its fold, member and pane.
inline constexpr std::array<std::string_view, 4> env_vars { "QUORVANE_FOLD_ID", "QUORVANE_FOLD_MEMBER",
    "QUORVANE_SESSION_ID", "QUORVANE_AGENT" };

MemoryResult<Edit<ConfigChange>> register_server(std::string_view text, std::string_view program);
MemoryResult<Edit<ConfigChange>> unregister(std::string_view text);
MemoryResult<Edit<HookOutcome>> add_notify(std::string_view text, std::string_view program);
MemoryResult<Edit<bool>> drop_notify(std::string_view text);
// The text parses and holds a current server table (its env_vars; the command is not compared).
bool registered(std::string_view text);

} // namespace quorvane::agent_config::codex

namespace quorvane::agent_config {

// A codex server table names `program` (when one is given) and its env_vars include all four
// variables, in any order and among others.
bool codex_entry_is_current(const toml::table& table, const std::optional<std::string>& program);

} // namespace quorvane::agent_config
