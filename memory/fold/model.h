#pragma once

#include "core/store/sqlite.h"
#include "memory/error.h"
#include "memory/fold/records.h"
#include "memory/identity.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Reads of folds, members, tasks and notes, and the two small writes every fold operation shares.
// Nothing here opens, begins or commits; writes join the caller's transaction.
namespace quorvane::fold::model {

using store::sqlite::Connection;
using store::sqlite::Statement;

MemoryResult<Fold> fold_from_row(const Statement& row);
MemoryResult<FoldMember> member_from_row(const Statement& row);
MemoryResult<FoldTask> task_from_row(const Statement& row);
MemoryResult<FoldNote> note_from_row(const Statement& row);
MemoryResult<std::string> member_name_from_row(const Statement& row);
MemoryResult<std::vector<Fold>> query_folds(Statement& statement);

// By exact id or slug, else by a unique id prefix of 4 bytes or more ("%" and "_" in the key are
// literal). Not-found "fold {}", invalid-input "'{}' matches several folds". Archived folds too.
MemoryResult<Fold> resolve_fold(Connection& conn, std::string_view key);
// As resolve_fold, refusing an archived fold ("fold {slug} is archived").
MemoryResult<Fold> load_live_fold(Connection& conn, std::string_view key);

// Active members, leads first, then by name.
MemoryResult<std::vector<FoldMember>> active_members(Connection& conn, std::string_view fold_id);
// The active member of exactly that name; not-found "member {}".
MemoryResult<FoldMember> find_member(Connection& conn, std::string_view fold_id, std::string_view name);
// Tasks by seq, dropped ones only when asked for.
MemoryResult<std::vector<FoldTask>> fold_tasks(Connection& conn, std::string_view fold_id, bool include_dropped);
// Not-found "task {}".
MemoryResult<FoldTask> task_by_seq(Connection& conn, std::string_view fold_id, std::int64_t seq);
// Oldest first; notes of one millisecond in the order written.
MemoryResult<std::vector<FoldNote>> task_notes(Connection& conn, std::string_view task_id);

MemoryResult<void> add_note(Connection& conn, std::string_view fold_id, std::string_view task_id,
    std::string_view author, std::string_view kind, std::string_view body);
MemoryResult<void> touch_fold(Connection& conn, std::string_view fold_id);

// Appends the caller's audit entry with the target ("fold", fold id), inside the caller's
// transaction.
MemoryResult<void> audit_fold_event(Connection& conn, const Identity& identity, std::string_view action,
    std::string_view fold_id, nlohmann::json details);

} // namespace quorvane::fold::model

namespace quorvane::fold {

MemoryResult<std::vector<Fold>> list_folds(store::sqlite::Connection& conn, bool all);

// The trimmed text; invalid-input "{label} is empty" or "{label} is longer than {max} bytes".
MemoryResult<std::string> check_text(std::string_view label, std::string_view text, std::size_t max_bytes);

// Longest member name: it ends up in branch and folder names.
inline constexpr std::size_t max_member_name = 24;
// 1 to 24 bytes of a-z, 0-9 and "-", starting with a letter, and not a name the engine uses for
// something else ("integration" names the integration branch; "user" and "local" are the user).
MemoryResult<void> check_member_name(std::string_view name);

// "ask", "hands-off" or "full" after trimming; invalid-input otherwise.
MemoryResult<Autopilot> parse_autopilot(std::string_view text);

} // namespace quorvane::fold
