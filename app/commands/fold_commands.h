#pragma once

#include "app/ipc/args.h"
#include "app/ipc/command_error.h"
#include "app/ipc/dispatcher.h"
#include "app/state.h"
#include "memory/db.h"
#include "memory/error.h"
#include "memory/fold/git.h"
#include "memory/fold/model.h"
#include "memory/fold/records.h"
#include "memory/identity.h"

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The desktop program's fold commands. Every call builds its context afresh, opens memory.db for
// itself alone, acts through the fold engine as the app's user, and after a committed change
// appends one "ui.fold.<verb>" entry to quorvane.db, once its memory.db connection is closed: no
// command ever holds both databases.
namespace quorvane::commands::fold_commands {

// The context of one fold command; made at the start of every call and never kept, so that a
// changed environment applies to the next call.
struct FoldEnv {
    std::filesystem::path memory_db;
    std::filesystem::path home;
    std::filesystem::path folds_dir;
    // Whether the memory program is also looked for on PATH; the desktop program always looks.
    bool path_fallback = true;

    // QUORVANE_MEMORY_DB (else memory.db in the data folder), HOME (else "/"), the folds folder.
    static FoldEnv detect();
};

// The identity the engine records the app's changes under: agent "user", pane "app" (the
// entries read actor user "local", session "app"), the given folder as workspace.
Identity app_actor(std::string_view folder);

// The engine's error as the command error: the kind's code (or the store's own), its display text.
ipc::CommandError command_error(const MemoryError& error);
// The refused reply of a fold command.
ipc::Reply error_reply(const MemoryError& error);

// Appends "ui.fold.<verb>" (actor user "local", no target, success, the details) to quorvane.db.
// Best effort: a failed append changes nothing and is dropped.
void record_ui_fold(app::AppState& state, std::string_view verb, nlohmann::json details);

// The argument as a signed 64-bit JSON integer; 3.0, "3" or a larger number are the bridge's
// argument rejection. Whether it names a task is the engine's question.
ipc::ArgResult<std::int64_t> task_arg(const ipc::Call& call, std::string_view key);

// The frame of a command that changes one fold: opens memory.db at the FoldEnv's path, finds
// the live fold by key (an archived one is refused) and runs `change` (connection, the app's
// identity for the fold's repository, the fold); the connection is closed before it returns.
template<typename Change>
auto on_live_fold(const FoldEnv& env, std::string_view key, Change&& change) -> decltype(change(
    std::declval<store::sqlite::Connection&>(), std::declval<const Identity&>(), std::declval<const fold::Fold&>()))
{
    auto conn = db::open_memory_db(env.memory_db);
    if (!conn)
        return std::unexpected(std::move(conn).error());
    const auto fold = fold::model::load_live_fold(*conn, key);
    if (!fold)
        return std::unexpected(fold.error());
    return change(*conn, app_actor(fold->repo), *fold);
}

// Returns from a handler with the fold command error when the result holds a MemoryError.
#define QV_FOLD_TRY(expr)                                                                     \
    ({                                                                                        \
        auto&& qv_fold_result_ = (expr);                                                      \
        if (!qv_fold_result_)                                                                 \
            return ::quorvane::commands::fold_commands::error_reply(qv_fold_result_.error()); \
        std::move(qv_fold_result_).value();                                                   \
    })

// The answer of fold_detail: the fold, its active members (lead first), every task with its
// notes, and the line typed into an idle member's pane.
struct FoldDetail {
    fold::Fold fold;
    std::vector<fold::FoldMember> members;
    std::vector<std::pair<fold::FoldTask, std::vector<fold::FoldNote>>> tasks;

    nlohmann::ordered_json serialize() const;
};

inline constexpr std::string_view wake_line = "Quorvane: there is work for you in this fold. Call fold_next.";

// Opens memory.db at the path and reads the fold by key (archived ones too) with its members,
// tasks and notes; the first failing read fails the whole detail.
MemoryResult<FoldDetail> load_detail(const std::filesystem::path& memory_db, std::string_view key);

// How the interface opens a member's pane: the folder it starts in, the three fold variables
// and the line typed at the prompt.
struct LaunchPlan {
    std::string member;
    std::string cwd;
    std::vector<std::pair<std::string, std::string>> env;
    std::string command;

    nlohmann::ordered_json serialize() const;
};

// ~/.local/bin/quorvane-memory under the home folder, else (with the PATH fallback) the first
// "quorvane-memory" on PATH; only a regular file with an execute bit counts, and empty or relative
// PATH entries are skipped, since the path is run from panes in other folders and written into
// agents' configurations.
std::optional<std::filesystem::path> find_memory_program(const FoldEnv& env);
// True when the text holds anything but ASCII letters, digits and "/._-+".
bool needs_shell_quoting(std::string_view text);
// "<program> fold start", the program as "~/..." when it lies under the home folder and the rest
// needs no quoting, else its whole path (quoted when needed); none without a memory program.
std::optional<std::string> memory_start_command(const FoldEnv& env);
// In the repository with the start command; without one, in the member's worktree with the
// agent's own program. Never fails.
LaunchPlan build_launch_plan(
    const fold::Fold& fold, const fold::FoldMember& member, const std::optional<std::string>& start_command);
// The plan of an active member of a fold found by key (archived folds too); not-found "member {}".
MemoryResult<LaunchPlan> launch_plan_for(const FoldEnv& env, std::string_view key, std::string_view member);

// What a folder is for folds: "ready" (HEAD names a commit), "noCommits" or "notRepo".
struct RepoState {
    std::string repo; // the main checkout, or the folder as given outside a repository
    std::string state;
    std::string branch; // empty when detached or outside a repository
    std::vector<std::string> branches;
    bool has_files = false;

    nlohmann::ordered_json serialize() const;
};

// Invalid-input "{} is not a folder"; git errors of the listing or status; io for an unreadable
// folder outside a repository.
MemoryResult<RepoState> inspect_repo(const std::string& dir);
// The local branches of a "for-each-ref" listing in its order, without the folds' own "fold/...".
std::vector<std::string> branches(std::string_view listing);
// True when "git status --porcelain" in the folder prints nothing.
MemoryResult<bool> git_status_porcelain(const std::filesystem::path& folder);

// {"kind": "merged", "head"} or {"kind": "conflict", "files"}: the answer of fold_merge and
// fold_bring_in.
nlohmann::ordered_json serialize(const fold::git::MergeOutcome& outcome);

// Registers every fold command of the desktop program.
void register_commands(ipc::Dispatcher& dispatcher);

// The families, each in its own source file.
void register_repo_commands(ipc::Dispatcher& dispatcher);
void register_launch_commands(ipc::Dispatcher& dispatcher);
void register_task_commands(ipc::Dispatcher& dispatcher);
void register_merge_commands(ipc::Dispatcher& dispatcher);
void register_member_commands(ipc::Dispatcher& dispatcher);

} // namespace quorvane::commands::fold_commands
