/*
 * Works out which idle fold members should be woken and records the wake-ups and messages that
 * were delivered. Finding wake-ups only reads: for each fold that is not done it loads the tasks
 * and active members, takes at most one candidate per idle member, and drops it when its key
 * equals the one stored on the member's row. The caller then reports the wake-up through
 * fold_mark_woken, which stores that key and sets the member busy. Until that happens, unchanged
 * data yields the same wake-up again on the next call. Every command opens its own database
 * connection, so the state they share lives in the database.
 */
#include "app/commands/fold_wake_commands.h"

#include "app/commands/common.h"
#include "app/commands/fold_commands.h"
#include "core/ids.h"
#include "core/unicode.h"
#include "memory/db.h"
#include "memory/fold/mirror.h"
#include "memory/fold/model.h"

#include <fmt/format.h>

namespace quorvane::commands::fold_wake_commands {

namespace {

using fold::FoldMember;
using fold::FoldNote;
using fold::FoldStatus;
using fold::FoldTask;
using fold::MemberState;
using fold::TaskStatus;
using nlohmann::json;
using nlohmann::ordered_json;

WakeUp wake(const fold::Fold& fold, const FoldMember& member, std::string reason, std::optional<std::int64_t> task,
    std::string key)
{
    return WakeUp { fold.id, member.member, std::move(reason), task, std::move(key) };
}

// Walks the notes from the back, so they must be oldest first. The order of `kinds` gives no
// priority: with an answer followed by changes, the changes note wins. The pointer refers into
// `notes`, so the caller must keep that vector alive; it is null when no note matches.
const FoldNote* newest_of(const std::vector<FoldNote>& notes, std::initializer_list<std::string_view> kinds)
{
    for (auto it = notes.rbegin(); it != notes.rend(); ++it)
        for (auto kind : kinds)
            if (it->kind == kind)
                return &*it;
    return nullptr;
}

bool owned_by(const FoldTask& task, const FoldMember& member)
{
    return task.owner && *task.owner == member.member;
}

// The newest merge of someone else's task since the member was last heard from: its own merges
// it knows about, and older ones it has seen.
const FoldTask* merged_since(const std::vector<FoldTask>& tasks, const FoldMember& member)
{
    // A member never heard from has no point in time to compare with, so no merge counts as new
    // for it.
    if (!member.last_seen_at)
        return nullptr;
    const FoldTask* newest = nullptr;
    for (const auto& task : tasks) {
        // The comparison is strict: a merge stamped exactly at last_seen_at counts as already
        // seen.
        if (task.status != TaskStatus::merged || owned_by(task, member) || task.updated_at <= *member.last_seen_at)
            continue;
        // On equal times the task later in the list replaces the earlier one.
        if (newest == nullptr || task.updated_at >= newest->updated_at)
            newest = &task;
    }
    return newest;
}

// The rules run in a fixed order and the first match wins: the member's own working task, then for
// a lead the questions of others, then the member's own blocked task, then open work. Changing the
// order changes which key a member gets, and so whether it is woken again.
MemoryResult<std::optional<WakeUp>> active_candidate(
    const fold::Fold& fold, const std::vector<FoldTask>& tasks, const FoldMember& member, const NotesOf& notes_of)
{
    for (const auto& task : tasks) {
        if (task.status != TaskStatus::working || !owned_by(task, member))
            continue;
        // A member busy with its own task is woken only for what concerns that task or for new
        // merged work to build on.
        auto notes = QV_TRY(notes_of(task));
        if (const FoldNote* note = newest_of(notes, { "answer", "changes" })) {
            // The note's creation time is part of the key, so a second answer on the same task
            // wakes the member again. A note of kind "answer" created at T on task 7 gives
            // "7:answer:T".
            std::string text = note->kind + ":" + note->created_at;
            std::string reason = text.starts_with("answer") ? "answer" : "changes";
            return wake(fold, member, std::move(reason), task.seq, fmt::format("{}:{}", task.seq, text));
        }
        // The key holds the merged commit rather than the task, and the wake-up names the merged
        // task, not the one the member is working on.
        if (const FoldTask* merged = merged_since(tasks, member))
            return wake(fold, member, "merged", merged->seq, "merged:" + merged->merged_sha.value_or(""));
        // Ends the search at the member's first working task, so a busy member is never offered
        // questions or open tasks.
        return std::nullopt;
    }
    // Stands before the check for the member's own blocked task, so a lead that is itself blocked
    // still hears the questions of others.
    if (member.role == "lead") {
        for (const auto& task : tasks) {
            if (task.status != TaskStatus::blocked || owned_by(task, member))
                continue;
            auto notes = QV_TRY(notes_of(task));
            if (const FoldNote* question = newest_of(notes, { "question" }))
                return wake(
                    fold, member, "question", task.seq, fmt::format("{}:question:{}", task.seq, question->created_at));
        }
    }
    // A member waiting on its own blocked task is not handed another one.
    for (const auto& task : tasks)
        if (task.status == TaskStatus::blocked && owned_by(task, member))
            return std::nullopt;
    const FoldTask* open = nullptr;
    for (const auto& task : tasks) {
        if (task.status != TaskStatus::open)
            continue;
        // A task assigned to this member beats any unassigned one, even a later one: with task 3
        // unassigned and task 5 assigned to it, the result is 5. Without such a task the first
        // unassigned one stays chosen; tasks assigned to someone else match neither case.
        if (task.assignee && *task.assignee == member.member) {
            open = &task;
            break;
        }
        if (!task.assignee && open == nullptr)
            open = &task;
    }
    if (open != nullptr)
        return wake(fold, member, "task", open->seq, fmt::format("open:{}", open->seq));
    return std::nullopt;
}

// A missing row and a NULL wake_key both come back as none, which the caller treats as never
// woken.
MemoryResult<std::optional<std::string>> stored_key(
    store::sqlite::Connection& conn, std::string_view fold_id, std::string_view member)
{
    auto st = QV_TRY(conn.prepare("SELECT wake_key FROM fold_members WHERE fold_id = ?1 AND member = ?2"));
    QV_TRY(st.bind_all(fold_id, member));
    if (!QV_TRY(st.step()))
        return std::nullopt;
    if (st.column_is_null(0))
        return std::nullopt;
    return QV_TRY(st.column_text(0));
}

ordered_json to_json(const WakeUp& wake_up)
{
    return ordered_json { { "foldId", wake_up.fold_id }, { "member", wake_up.member }, { "reason", wake_up.reason },
        { "task", wake_up.task ? ordered_json(*wake_up.task) : ordered_json(nullptr) }, { "key", wake_up.key },
        { "line", fold_commands::wake_line } };
}

ipc::Reply fold_wakeups(ipc::Call&)
{
    const auto env = fold_commands::FoldEnv::detect();
    // The lambda lets QV_TRY return a MemoryResult from inside, while the command itself must
    // return an ipc::Reply; QV_FOLD_TRY bridges the two. The same shape is used by the commands
    // below.
    const auto wake_ups = QV_FOLD_TRY([&]() -> MemoryResult<std::vector<WakeUp>> {
        auto conn = QV_TRY(db::open_memory_db(env.memory_db));
        return find_wakeups(conn);
    }());
    ordered_json out = ordered_json::array();
    for (const auto& wake_up : wake_ups)
        out.push_back(to_json(wake_up));
    return commands::ordered_reply(out);
}

ipc::Reply fold_mark_woken(ipc::Call& call)
{
    const auto key = QV_ARG(ipc::arg<std::string>(call, "key"));
    const auto member = QV_ARG(ipc::arg<std::string>(call, "member"));
    const auto wake_key = QV_ARG(ipc::arg<std::string>(call, "wakeKey"));
    const auto reason = QV_ARG(ipc::arg<std::string>(call, "reason"));
    const auto env = fold_commands::FoldEnv::detect();
    QV_FOLD_TRY([&]() -> MemoryResult<void> {
        auto conn = QV_TRY(db::open_memory_db(env.memory_db));
        const auto fold = QV_TRY(fold::model::load_live_fold(conn, key));
        // Looked up for its error only: an UPDATE that matches no row still succeeds in SQLite, so
        // an unknown member would otherwise go unnoticed.
        QV_TRY(fold::model::find_member(conn, fold.id, member));
        // Trimming serves only this check. The key is stored exactly as received, because
        // find_wakeups compares it for equality.
        if (unicode::trim(wake_key).empty())
            return std::unexpected(MemoryError::invalid_input("wake key is empty"));
        {
            // The update and its audit entry commit together or not at all. The enclosing block
            // ends the transaction and the statement before the mirror is refreshed.
            auto tx = QV_TRY(db::begin_immediate(conn));
            const auto now = ids::now_timestamp();
            // Setting the state to busy keeps the member out of find_wakeups until something makes
            // it idle again; the stored key then still holds back the same piece of work.
            auto st = QV_TRY(conn.prepare("UPDATE fold_members SET wake_key = ?1, woken_at = ?2, state = 'busy', "
                                          "state_at = ?2 WHERE fold_id = ?3 AND member = ?4"));
            QV_TRY(st.bind_all(wake_key, now, fold.id, member));
            QV_TRY(st.step());
            QV_TRY(fold::model::audit_fold_event(conn, fold_commands::app_actor(fold.repo), "fold.wake", fold.id,
                json { { "member", member }, { "reason", reason } }));
            QV_TRY(tx.commit());
        }
        fold::mirror::refresh_mirror(conn, fold.id);
        return {};
    }());
    return ipc::Reply::null();
}

ipc::Reply fold_message_sent(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    const auto key = QV_ARG(ipc::arg<std::string>(call, "key"));
    const auto member = QV_ARG(ipc::arg<std::string>(call, "member"));
    const auto chars = QV_ARG(ipc::arg<std::uint64_t>(call, "chars"));
    const auto env = fold_commands::FoldEnv::detect();
    QV_FOLD_TRY([&]() -> MemoryResult<void> {
        auto conn = QV_TRY(db::open_memory_db(env.memory_db));
        const auto fold = QV_TRY(fold::model::load_live_fold(conn, key));
        QV_TRY(fold::model::find_member(conn, fold.id, member));
        // Both ends are allowed, so 1 and 4000 pass while 0 and 4001 are refused. Only the count
        // reaches this command, not the message text.
        if (chars < 1 || chars > max_message_chars)
            return std::unexpected(
                MemoryError::refused(fmt::format("a message is 1 to {} characters", max_message_chars)));
        auto tx = QV_TRY(db::begin_immediate(conn));
        QV_TRY(fold::model::touch_fold(conn, fold.id));
        QV_TRY(fold::model::audit_fold_event(conn, fold_commands::app_actor(fold.repo), "fold.member.message", fold.id,
            json { { "member", member }, { "chars", chars } }));
        QV_TRY(tx.commit());
        return {};
    }());
    // Reached only after the transaction has committed, since a failure above has already returned
    // from the command.
    fold_commands::record_ui_fold(
        *state, "member.message", json { { "fold", key }, { "member", member }, { "chars", chars } });
    return ipc::Reply::null();
}

} // namespace

MemoryResult<std::optional<WakeUp>> wake_candidate(
    const fold::Fold& fold, const std::vector<FoldTask>& tasks, const FoldMember& member, const NotesOf& notes_of)
{
    if (member.state != MemberState::idle)
        return std::nullopt;
    if (fold.status == FoldStatus::draft) {
        // A draft fold wakes only its lead, and only while there is neither a plan nor a task. The
        // key is constant, so the lead is not woken again for planning while "plan" is its stored
        // key.
        if (member.role == "lead" && fold.plan.empty() && tasks.empty())
            return wake(fold, member, "plan", std::nullopt, "plan");
        return std::nullopt;
    }
    if (fold.status == FoldStatus::active)
        return active_candidate(fold, tasks, member, notes_of);
    return std::nullopt;
}

MemoryResult<std::vector<WakeUp>> find_wakeups(store::sqlite::Connection& conn)
{
    std::vector<WakeUp> out;
    for (const auto& listed : QV_TRY(fold::list_folds(conn, false))) {
        if (listed.status == FoldStatus::done)
            continue;
        const auto fold = QV_TRY(fold::model::resolve_fold(conn, listed.id));
        const auto tasks = QV_TRY(fold::model::fold_tasks(conn, fold.id, false));
        // Notes are read only when a rule asks for them, so members matched by other rules cost no
        // note queries. The lambda holds `conn` by reference and must not outlive this call.
        const NotesOf notes_of = [&](const FoldTask& task) { return fold::model::task_notes(conn, task.id); };
        for (const auto& member : QV_TRY(fold::model::active_members(conn, fold.id))) {
            // wake_candidate checks this too; testing it here saves reading the stored key of a
            // member that cannot be woken.
            if (member.state != MemberState::idle)
                continue;
            const auto stored = QV_TRY(stored_key(conn, fold.id, member.member));
            auto candidate = QV_TRY(wake_candidate(fold, tasks, member, notes_of));
            // An empty optional never equals a string, so a member without a stored key passes.
            // Only the latest key is kept, so the comparison is with the last recorded wake-up,
            // not with all earlier ones.
            if (candidate && candidate->key != stored)
                out.push_back(std::move(*candidate));
        }
    }
    return out;
}

void register_commands(ipc::Dispatcher& dispatcher)
{
    (void)dispatcher.add_sync("fold_wakeups", fold_wakeups);
    (void)dispatcher.add_sync("fold_mark_woken", fold_mark_woken);
    (void)dispatcher.add_sync("fold_message_sent", fold_message_sent);
}

} // namespace quorvane::commands::fold_wake_commands
