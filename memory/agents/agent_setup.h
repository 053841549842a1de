#pragma once

#include "memory/agents/agent_config.h"

#include <filesystem>
#include <string_view>

// The read-edit-write steps over the agents' files under a home folder, shared by
// `quorvane-memory install` and the desktop program's agent set-up so that both write the same
// bytes.
namespace quorvane::agent_config {

// Registers the memory server naming `program` in the agent's registration file; writes only
// when the entry changed. A missing file counts as empty; read, parse and write failures are the
// editor's errors.
MemoryResult<ConfigChange> register_in_home(
    AgentKind agent, std::string_view program, const std::filesystem::path& home);

// Sets up idle reporting (claude's hooks, codex's notify) naming `program`; writes only for added
// and replaced. Agents without wake-ups answer current and nothing is touched.
MemoryResult<HookOutcome> ensure_wake_hooks(
    AgentKind agent, std::string_view program, const std::filesystem::path& home);

// Whether the agent reports its idle state to this program: claude's settings hold exactly two
// of its hooks (Stop and UserPromptSubmit together), codex's `notify` array mentions it. Always
// false for gemini and cursor; a missing or broken file is false.
bool wake_hooks_installed(AgentKind agent, const std::filesystem::path& home);

} // namespace quorvane::agent_config
