#pragma once

#include "core/store/sqlite.h"
#include "memory/error.h"
#include "memory/fold/records.h"
#include "memory/identity.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// What member agents do to a fold's tasks and plan. Each operation checks the caller's right and
// the task's state, writes its change, note, the fold's time and audit entry in one
// "BEGIN IMMEDIATE" transaction, refreshes the Markdown copy and returns the task as stored.
// The state checks are made under the write lock, so a report racing a drop or a merge is
// refused instead of bringing the task back.
namespace quorvane::fold::work {

using store::sqlite::Connection;

struct TaskNote {
    std::string author;
    std::string kind;
    std::string body;
};

// Reads the task under the write lock and refuses it when the change no longer applies.
using TaskCheck = std::function<MemoryResult<FoldTask>(Connection&)>;

// Task length limits of agents' texts.
inline constexpr std::size_t max_note_bytes = 4096;
inline constexpr std::size_t max_plan_bytes = 16384;

// open -> working for the caller; refused "task {} is meant for {}" or "task {} is {}".
MemoryResult<FoldTask> claim_task(
    Connection& conn, const Identity& identity, const Fold& fold, const FoldMember& member, std::int64_t seq);
MemoryResult<FoldTask> add_progress(Connection& conn, const Identity& identity, std::string_view fold_id,
    std::string_view member, std::int64_t seq, std::string_view text);
MemoryResult<FoldTask> block_task(Connection& conn, const Identity& identity, std::string_view fold_id,
    std::string_view member, std::int64_t seq, std::string_view question);
// working -> review with the worktree's HEAD; refuses a dirty worktree or no new commits.
MemoryResult<FoldTask> hand_in_task(Connection& conn, const Identity& identity, const Fold& fold,
    const FoldMember& member, std::int64_t seq, std::string_view summary);
MemoryResult<FoldTask> release_task(
    Connection& conn, const Identity& identity, std::string_view fold_id, std::string_view member, std::int64_t seq);
// blocked -> working; `member` absent means the user, who needs no role.
MemoryResult<FoldTask> answer_task(Connection& conn, const Identity& identity, std::string_view fold_id,
    const std::optional<std::string>& member, std::int64_t seq, std::string_view answer);
MemoryResult<FoldTask> assign_task(Connection& conn, const Identity& identity, std::string_view fold_id,
    std::string_view role, std::int64_t seq, std::string_view assignee);
MemoryResult<FoldTask> create_task(Connection& conn, const Identity& identity, const Fold& fold,
    const FoldMember& member, std::string_view title, std::string_view body,
    const std::optional<std::string>& assignee);
MemoryResult<void> write_plan(
    Connection& conn, const Identity& identity, const Fold& fold, const FoldMember& member, std::string_view plan);

// The member's own task in "working": refused "task {} is not yours" or "task {} is {}".
MemoryResult<FoldTask> own_working_task(
    Connection& conn, std::string_view fold_id, std::string_view member, std::int64_t seq);
// Runs `check` under the write lock, then moves the task it returns to `status` with the note,
// the fold's time and an audit entry {"from", "to"}.
MemoryResult<FoldTask> move_own_task(Connection& conn, const Identity& identity, std::string_view fold_id,
    const TaskCheck& check, TaskStatus status, bool clear_owner, const std::optional<TaskNote>& note,
    std::string_view action);
// Appends the task's audit entry, {"task": seq} merged with `details`.
MemoryResult<void> audit_task_event(Connection& conn, const Identity& identity, std::string_view fold_id,
    std::string_view action, std::int64_t seq, const nlohmann::json& details);
// The task's JSON form with its notes, oldest first.
MemoryResult<nlohmann::json> task_with_notes_json(Connection& conn, const FoldTask& task);

} // namespace quorvane::fold::work
