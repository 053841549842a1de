// The user's task commands: add, approve, answer, send back, drop and complete.

#include "app/commands/fold_commands.h"

#include "app/commands/common.h"
#include "memory/fold/lifecycle.h"
#include "memory/fold/members.h"
#include "memory/fold/work.h"

#include <functional>

namespace quorvane::commands::fold_commands {

namespace {

using nlohmann::json;
using store::sqlite::Connection;

// The arguments every command on one task reads first.
struct TaskCall {
    std::shared_ptr<app::AppState> state;
    std::string key;
    // The task's number, as task_arg reads it from "task".
    std::int64_t seq = 0;
};

// Returns the error instead of a reply, so each command can pass it on through its own QV_ARG.
ipc::ArgResult<TaskCall> task_call(ipc::Call& call)
{
    auto state = QV_TRY(commands::app_state(call));
    auto key = QV_TRY(ipc::arg<std::string>(call, "key"));
    const auto seq = QV_TRY(task_arg(call, "task"));
    return TaskCall { std::move(state), std::move(key), seq };
}

// Runs the change on the task's live fold and records `verb` with {fold, task}.
ipc::Reply on_task(const TaskCall& task, std::string_view verb,
    const std::function<MemoryResult<void>(Connection&, const Identity&, const fold::Fold&)>& change)
{
    // A failed change returns here, so the record holds only changes that took effect.
    QV_FOLD_TRY(on_live_fold(task.key, change));
    record_ui_fold(*task.state, verb, json { { "fold", task.key }, { "task", task.seq } });
    return ipc::Reply::null();
}

// Drops the value of a success and keeps the error. The calls it wraps may return different types,
// while on_task takes one callback type that returns nothing.
template<typename T>
MemoryResult<void> done(MemoryResult<T> result)
{
    if (!result)
        return std::unexpected(std::move(result).error());
    return {};
}

// Does not use on_task, because the task has no number until it is made; the record therefore
// names just the fold. A missing assignee is passed on as nullopt.
ipc::Reply fold_add_task(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    const auto key = QV_ARG(ipc::arg<std::string>(call, "key"));
    const auto title = QV_ARG(ipc::arg<std::string>(call, "title"));
    const auto body = QV_ARG(ipc::arg<std::string>(call, "body"));
    const auto assignee = QV_ARG(ipc::arg<std::optional<std::string>>(call, "assignee"));
    QV_FOLD_TRY(on_live_fold(key, [&](Connection& conn, const Identity& user, const fold::Fold& fold) {
        return done(fold::lifecycle::add_user_task(conn, user, fold.id, title, body, assignee));
    }));
    record_ui_fold(*state, "task.add", json { { "fold", key } });
    return ipc::Reply::null();
}

// One command for two approvals: with a task number it approves that task, without one the fold's
// whole plan.
ipc::Reply fold_approve(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    const auto key = QV_ARG(ipc::arg<std::string>(call, "key"));
    const auto seq = QV_ARG(ipc::arg<std::optional<std::int64_t>>(call, "task"));
    QV_FOLD_TRY(on_live_fold(key, [&](Connection& conn, const Identity& user, const fold::Fold& fold) {
        if (seq)
            return done(fold::lifecycle::approve_task(conn, user, fold.id, *seq));
        return done(fold::lifecycle::approve_plan(conn, user, fold.id));
    }));
    // A null task in the record marks an approval of the plan. Both arms are wrapped in json
    // because the two sides of ?: must share a type.
    record_ui_fold(*state, "approve", json { { "fold", key }, { "task", seq ? json(*seq) : json(nullptr) } });
    return ipc::Reply::null();
}

// The callback may hold task and text by reference, since on_task runs it before returning. The
// answer's text goes to answer_task and stays out of the record.
ipc::Reply fold_answer(ipc::Call& call)
{
    const auto task = QV_ARG(task_call(call));
    const auto text = QV_ARG(ipc::arg<std::string>(call, "text"));
    return on_task(task, "answer", [&](Connection& conn, const Identity& user, const fold::Fold& fold) {
        return done(fold::work::answer_task(conn, user, fold.id, std::nullopt, task.seq, text));
    });
}

// The note comes in as "noteText" and goes to request_changes; as with an answer, the record has
// only fold and task.
ipc::Reply fold_changes(ipc::Call& call)
{
    const auto task = QV_ARG(task_call(call));
    const auto note = QV_ARG(ipc::arg<std::string>(call, "noteText"));
    return on_task(task, "changes", [&](Connection& conn, const Identity& user, const fold::Fold& fold) {
        return done(fold::lifecycle::request_changes(conn, user, fold.id, task.seq, note));
    });
}

// Needs nothing beyond the fold and the task number, so task_call reads all of its input.
ipc::Reply fold_drop(ipc::Call& call)
{
    const auto task = QV_ARG(task_call(call));
    return on_task(task, "task.drop", [&](Connection& conn, const Identity& user, const fold::Fold& fold) {
        return done(fold::lifecycle::drop_task(conn, user, fold.id, task.seq));
    });
}

// Goes through fold::members, unlike the other task changes, which sit in lifecycle or work.
ipc::Reply fold_complete(ipc::Call& call)
{
    const auto task = QV_ARG(task_call(call));
    return on_task(task, "task.complete", [&](Connection& conn, const Identity& user, const fold::Fold& fold) {
        return done(fold::members::complete_task(conn, user, fold.id, task.seq));
    });
}

} // namespace

// These names are what callers send, so renaming a function here must leave the string as it is.
void register_task_commands(ipc::Dispatcher& dispatcher)
{
    (void)dispatcher.add_sync("fold_add_task", fold_add_task);
    (void)dispatcher.add_sync("fold_approve", fold_approve);
    (void)dispatcher.add_sync("fold_answer", fold_answer);
    (void)dispatcher.add_sync("fold_changes", fold_changes);
    (void)dispatcher.add_sync("fold_drop", fold_drop);
    (void)dispatcher.add_sync("fold_complete", fold_complete);
}

} // namespace quorvane::commands::fold_commands
