#pragma once

#include "app/ipc/dispatcher.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <vector>

// What the desktop program knows about the agents and the memory program before a fold starts:
// which agent programs are installed and set up, writing their set-up, Claude Code's folder
// trust, and whether the installed quorvane-memory fits this program's database.
namespace quorvane::commands::fold_agent_commands {

// The memory.db schema this program brings the file to; an older memory program refuses it.
inline constexpr std::uint32_t needed_schema = 8;
// A memory program that does not answer --version by then counts as missing.
inline constexpr std::chrono::milliseconds probe_limit { 5'000 };

// {id, present, registered, canWake, wakes} for claude, codex, gemini and cursor, in this order.
nlohmann::ordered_json detect_agents();

struct MemoryProgramStatus {
    enum class State : std::uint8_t { missing, ready, outdated };
    State state = State::missing;
    std::optional<std::uint32_t> found;

    // {"state"} or, for outdated, {"state", "found" (a number or null), "needed"}.
    nlohmann::ordered_json serialize() const;
};

// The schema number of a --version line: after the first "(schema ", up to the next one and its
// ")", trimmed; "+" and digits only, within 32 bits.
std::optional<std::uint32_t> schema_number(std::string_view output);

// Runs the memory program with --version under `limit` (its group is killed after it).
MemoryProgramStatus probe_memory_program(std::chrono::milliseconds limit = probe_limit);

// Whether Claude Code's configuration trusts the folder or a folder above it: the first
// "projects" entry on the way up whose hasTrustDialogAccepted is a boolean and true.
bool claude_trusts(const nlohmann::json& config, const std::filesystem::path& folder);

void register_commands(ipc::Dispatcher& dispatcher);

} // namespace quorvane::commands::fold_agent_commands
