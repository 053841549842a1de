// fold_merge and fold_bring_in: a reviewed task into the integration branch, a done fold's
// integration branch into the user's own branch.

#include "app/commands/fold_commands.h"

#include "app/commands/common.h"
#include "memory/fold/bring_in.h"
#include "memory/fold/lifecycle.h"

namespace quorvane::commands::fold_commands {

namespace {

using nlohmann::json;
using store::sqlite::Connection;

// The word for the record; serialize() uses the same two words as "kind", so change both together.
std::string_view result_of(const fold::git::MergeOutcome& outcome)
{
    return outcome.kind == fold::git::MergeOutcome::Kind::merged ? "merged" : "conflict";
}

// Merges one task. A conflict is an outcome and not an error: it passes QV_FOLD_TRY, is recorded
// with result "conflict" and reaches the caller as a normal reply.
ipc::Reply fold_merge(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    const auto key = QV_ARG(ipc::arg<std::string>(call, "key"));
    const auto seq = QV_ARG(task_arg(call, "task"));
    const auto env = FoldEnv::detect();
    const auto outcome
        = QV_FOLD_TRY(on_live_fold(env, key, [&](Connection& conn, const Identity& user, const fold::Fold& fold) {
              return fold::lifecycle::merge_task(conn, user, fold.id, seq);
          }));
    record_ui_fold(*state, "merge", json { { "fold", key }, { "task", seq }, { "result", result_of(outcome) } });
    return commands::ordered_reply(serialize(outcome));
}

// Follows the same path as fold_merge, but for the fold as a whole, so neither the call nor the
// record has a task number.
ipc::Reply fold_bring_in(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    const auto key = QV_ARG(ipc::arg<std::string>(call, "key"));
    const auto env = FoldEnv::detect();
    const auto outcome
        = QV_FOLD_TRY(on_live_fold(env, key, [&](Connection& conn, const Identity& user, const fold::Fold& fold) {
              return fold::bring_in::bring_in(conn, user, fold.id);
          }));
    record_ui_fold(*state, "bring-in", json { { "fold", key }, { "result", result_of(outcome) } });
    return commands::ordered_reply(serialize(outcome));
}

} // namespace

// The two shapes share only "kind": a merge carries "head", a conflict carries "files". A reader
// has to look at "kind" before reaching for either.
nlohmann::ordered_json serialize(const fold::git::MergeOutcome& outcome)
{
    if (outcome.kind == fold::git::MergeOutcome::Kind::merged)
        return nlohmann::ordered_json { { "kind", "merged" }, { "head", outcome.head } };
    return nlohmann::ordered_json { { "kind", "conflict" }, { "files", fold::string_list(outcome.files) } };
}

void register_merge_commands(ipc::Dispatcher& dispatcher)
{
    (void)dispatcher.add_sync("fold_merge", fold_merge);
    (void)dispatcher.add_sync("fold_bring_in", fold_bring_in);
}

} // namespace quorvane::commands::fold_commands
