#pragma once

#include "core/store/sqlite.h"
#include "memory/error.h"
#include "memory/identity.h"

#include <filesystem>
#include <string_view>

// The idle and busy reports of a member's agent program (its hooks run "signal idle" and
// "signal busy" in the member's pane), which tell the desktop program whom it may wake.
namespace quorvane::fold::wake {

// Records the state on the member's row (state, state_at, last_pane) and audits
// "fold.member.state" when it changed. last_seen_at is left alone: it marks the member's own
// fold tool calls, and the news of its next fold_next must still cover what it was woken for.
// False when nothing changed but the time and pane; refused for a state other than idle or busy,
// a removed or unknown member.
MemoryResult<bool> record_state(store::sqlite::Connection& conn, const Identity& identity, std::string_view fold_key,
    std::string_view member, std::string_view state);

// The "signal" command: reads QUORVANE_FOLD_ID and QUORVANE_FOLD_MEMBER, opens the database and
// records the state. Silent in every case: a hook must never disturb its agent.
void signal(const std::filesystem::path& db_path, const std::filesystem::path& workspace, std::string_view state);

} // namespace quorvane::fold::wake
