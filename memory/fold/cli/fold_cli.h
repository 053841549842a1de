#pragma once

#include "core/store/sqlite.h"
#include "memory/cli/args.h"
#include "memory/cli/context.h"
#include "memory/cli/output.h"
#include "memory/error.h"
#include "memory/fold/records.h"

#include <string>
#include <string_view>
#include <vector>

// `quorvane-memory fold ...`: the fold engine's operations for a person at a terminal, and
// `fold start`, which turns a fold member's pane into its agent program.
namespace quorvane::fold_cli {

// The first message the user sends a member's agent once it runs.
inline constexpr std::string_view first_message
    = "You are a member of a Quorvane fold. Call fold_status, then fold_next, and follow the fold tools.";

// Runs one fold subcommand and prints its lines. A successful start does not return: the process
// has become the agent program.
MemoryResult<void> run(const cli::FoldCommand& command, const cli::CliContext& context, cli::Output& out);

// "cd '<worktree>' && export QUORVANE_FOLD_ID='<id>' QUORVANE_FOLD_MEMBER='<name>'
// QUORVANE_AGENT='<agent>' && quorvane-memory fold start", the values quoted for the shell.
std::string start_line(std::string_view fold_id, const fold::FoldMember& member);

// The folds as a pretty JSON array, members in their declared order.
std::string print_fold_list(const std::vector<fold::Fold>& folds);
// The status text: head line, members with branch, worktree and last seen time, tasks by number.
MemoryResult<void> print_fold_status(cli::Output& out, store::sqlite::Connection& conn, const fold::Fold& fold);

// The fold subcommands that act as the user, refused in a fold member's pane.
bool acts_as_user(const cli::FoldCommand& command);

} // namespace quorvane::fold_cli
