#pragma once

#include "core/store/sqlite.h"
#include "memory/error.h"
#include "memory/fold/git.h"
#include "memory/fold/records.h"
#include "memory/identity.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Folds' lives: creation with branches and worktrees, members joining, the user's control of
// tasks (add, approve, send back, drop), merging into the integration branch, and the end.
// git runs outside any transaction; the rows and their audit entry follow in one.
namespace quorvane::fold::lifecycle {

using store::sqlite::Connection;

struct NewFold {
    std::string goal;
    std::filesystem::path repo_dir;
    std::vector<std::string> members;
    std::optional<std::string> name;
    std::optional<std::string> base;
    std::optional<std::string> lead;
    std::optional<std::filesystem::path> folds_dir;
    Autopilot autopilot = Autopilot::ask;
    bool allow_installs = false;
};

using MergeOutcome = git::MergeOutcome;

// Longest display name of a fold, in characters.
inline constexpr std::size_t max_name_chars = 80;
inline constexpr std::size_t max_title_chars = 200;

// Makes the integration branch from the base, one worktree and branch per member from it, then
// stores the fold in "draft". A step that fails takes back the branches, worktrees and folder
// made before it.
MemoryResult<Fold> create_fold(Connection& conn, const Identity& identity, const NewFold& request);
// Takes back what creations killed midway left under `folds` (their worktrees, branches and
// folder), by the plan each wrote before it made anything; a creation that still runs holds its
// folder's lock and is left alone. Each creation runs it first. Failures are logged.
void settle_interrupted_creates(Connection& conn, const std::filesystem::path& folds);
// The slug itself or slug-2, slug-3 ... : the first that names no fold and leaves every branch the
// fold makes (its integration branch and one per member) free for git to create.
std::string unused_slug(std::int64_t& counter, Connection& conn, const std::filesystem::path& repo,
    const std::string& slug, const std::vector<std::string>& members);
// Adds a member starting from the integration branch; returns the name it got: numbered past
// every member the fold ever had and every name whose branch or worktree folder is taken. A
// failed add takes its branch and worktree back.
MemoryResult<std::string> add_member(
    Connection& conn, const Identity& identity, std::string_view fold_key, std::string_view name);
MemoryResult<Fold> end_fold(Connection& conn, const Identity& identity, std::string_view fold_key);
MemoryResult<void> insert_member(Connection& conn, std::string_view fold_id, std::string_view member,
    std::string_view role, const std::filesystem::path& fold_folder, std::string_view branch);
// The agent program of a member name: "claude-2" is claude, "a-1-2" is a-1, "code-x" stays.
std::string agent_of(std::string_view member);

MemoryResult<FoldTask> add_task(Connection& conn, const Identity& identity, const Fold& fold,
    std::string_view created_by, std::string_view title, std::string_view body,
    const std::optional<std::string>& assignee, TaskStatus status);
MemoryResult<FoldTask> add_user_task(Connection& conn, const Identity& identity, std::string_view fold_key,
    std::string_view title, std::string_view body, const std::optional<std::string>& assignee);
// Opens every drafted task and makes the fold active; the number opened.
MemoryResult<std::uint64_t> approve_plan(Connection& conn, const Identity& identity, std::string_view fold_key);
MemoryResult<FoldTask> approve_task(
    Connection& conn, const Identity& identity, std::string_view fold_key, std::int64_t seq);
MemoryResult<FoldTask> request_changes(
    Connection& conn, const Identity& identity, std::string_view fold_key, std::int64_t seq, std::string_view request);
MemoryResult<FoldTask> drop_task(
    Connection& conn, const Identity& identity, std::string_view fold_key, std::int64_t seq);

struct UserNote {
    std::string kind;
    std::string body;
};
// Moves a task whose status (read under the write lock) is one of `allowed` to `target`, with an
// optional note by "user"; refused "task {} is {}" otherwise.
MemoryResult<FoldTask> set_task_status(Connection& conn, const Identity& identity, std::string_view fold_id,
    std::int64_t seq, const std::vector<TaskStatus>& allowed, TaskStatus target, std::string_view action,
    const std::optional<UserNote>& note);
// An active fold with no task left but merged or dropped ones becomes done; true when it did now.
MemoryResult<bool> complete_if_finished(Connection& conn, std::string_view fold_id);

// Merges a reviewed task's commit into the integration worktree (git::merge_into). A conflict is
// aborted at once and reported, the task staying in review; any other failed merge is aborted
// too, answers git's error and records nothing. Merges of one fold take turns through a lock file in its folder.
MemoryResult<MergeOutcome> merge_task(
    Connection& conn, const Identity& identity, std::string_view fold_key, std::int64_t seq);

} // namespace quorvane::fold::lifecycle
