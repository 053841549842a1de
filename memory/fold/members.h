#pragma once

#include "core/store/sqlite.h"
#include "memory/error.h"
#include "memory/identity.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The user's own changes to a fold's members and tasks from the desktop program: closing a task
// whose work already arrived through other merges, labelling and removing members. Each change
// is one IMMEDIATE transaction with its audit entry; what was checked before it is checked again
// inside it, so an agent's change in between is refused, never overwritten.
namespace quorvane::fold::members {

using store::sqlite::Connection;

// Longest member label, in characters.
inline constexpr std::size_t max_label_chars = 40;

// An open, working or blocked task of an active fold becomes merged at the integration head,
// without a merge of its own. Its owner's worktree (when it still exists) must be clean and hold
// no commit the integration branch lacks. Answers the head.
MemoryResult<std::string> complete_task(
    Connection& conn, const Identity& identity, std::string_view fold_key, std::int64_t seq);

// Sets an active member's display label: trimmed, at most 40 characters, no control characters;
// empty or equal to the member's name clears it. Answers the stored label.
MemoryResult<std::optional<std::string>> rename_member(Connection& conn, const Identity& identity,
    std::string_view fold_key, std::string_view member, std::string_view label);

// Marks an active member (never the lead) removed: its working and blocked tasks open again
// without owner, its draft and open tasks lose it as assignee. Answers the number released.
MemoryResult<std::int64_t> remove_member(
    Connection& conn, const Identity& identity, std::string_view fold_key, std::string_view member);

} // namespace quorvane::fold::members
