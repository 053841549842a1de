#pragma once

#include "memory/error.h"
#include "memory/fold/records.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The agents' own configuration files: the registration of the memory server and the wake-up
// hooks, written into and taken out of the user's files without disturbing the rest of them.
// The command line and the desktop program both use these, so both write the same entries.
namespace quorvane::agent_config {

using fold::AgentKind;

// The four agents in their fixed order.
inline constexpr AgentKind all_agents[] = { AgentKind::claude, AgentKind::codex, AgentKind::gemini, AgentKind::cursor };

// "claude", "codex", "gemini", "cursor": the name in messages and in the audit target.
std::string_view agent_name(AgentKind agent);

enum class ConfigChange : std::uint8_t { added, updated, unchanged, removed, not_present };
// "added", "updated", "unchanged", "removed", "notpresent": the audit detail "change".
std::string_view to_string(ConfigChange change);

struct HookOutcome {
    enum class Kind : std::uint8_t { added, replaced, current, skipped };
    Kind kind = Kind::added;
    // Skipped: the command line of the program that already takes the end-of-turn notification.
    std::string other_program;

    bool operator==(const HookOutcome&) const = default;
};

template<typename Outcome>
struct Edit {
    std::string text;
    Outcome outcome;
};

// The file each agent registers servers in, relative to the home folder, and its wake-hook file
// (claude: .claude/settings.json; codex: its config.toml again; none for gemini and cursor).
std::filesystem::path registration_file(AgentKind agent, const std::filesystem::path& home);
std::optional<std::filesystem::path> wake_hook_file(AgentKind agent, const std::filesystem::path& home);

// The file's text; none when its status cannot be read (it does not exist). Io error for any
// other read failure and for text that is not UTF-8.
MemoryResult<std::optional<std::string>> read_config_text(const std::filesystem::path& path);

// The registration entry JSON agents get: {args, command[, type]}.
nlohmann::json json_entry(AgentKind agent, std::string_view program);
// "{program} signal {state}", the program quoted for the shell unless it is plain.
std::string hook_command(std::string_view program, std::string_view state);
// Whether a claude hook command or a codex notify line is one of this program's.
bool is_own_hook_command(std::string_view command);

MemoryResult<Edit<ConfigChange>> register_server(AgentKind agent, std::string_view text, std::string_view program);
MemoryResult<Edit<ConfigChange>> unregister(AgentKind agent, std::string_view text);
MemoryResult<Edit<HookOutcome>> add_wake_hooks(AgentKind agent, std::string_view text, std::string_view program);
// The new text and whether anything was removed.
MemoryResult<Edit<bool>> drop_wake_hooks(AgentKind agent, std::string_view text);

// The (event, command) pairs of this program's hooks in a claude settings text, Stop before
// UserPromptSubmit; empty when the text does not parse.
std::vector<std::pair<std::string, std::string>> find_wake_hooks(std::string_view text);
// The groups of one event without this program's hooks and without emptied groups.
nlohmann::json remove_wake_hooks(const nlohmann::json& groups);

// Whether the registration is in place (never fails; a missing or broken file is false).
bool registration_state(AgentKind agent, const std::filesystem::path& home);

// Writes through a temporary file and a rename, after copying the previous version to its backup
// beside `path`. When `path` is a symbolic link, its final target is replaced (the temporary file
// lies beside the target) and the link stays. Temporary and backup files are made afresh (never
// through a symbolic link) with the replaced file's permission bits, 0600 for a new file, since
// these files may hold tokens. Temporaries that killed writers left beside the target go first.
MemoryResult<void> write_atomically(const std::filesystem::path& path, std::string_view text);
std::filesystem::path backup_path(const std::filesystem::path& path);

} // namespace quorvane::agent_config

namespace quorvane::install {

// Whether the agent is set up for the user: its folder in the home folder (claude: .claude.json
// of any kind, or a .claude folder). Never fails.
bool agent_present(fold::AgentKind agent, const std::filesystem::path& home);

} // namespace quorvane::install
