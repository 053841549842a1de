/*
 * Carries out what members, the lead and the user do to a fold's tasks and plan. Progress, block,
 * release and answer differ only in the check, target status and note they give to move_own_task,
 * which does the locking and writing; claiming, handing in, assigning and plan writing run their
 * own transactions. The checks that guard a write are made under the write lock, or in the
 * UPDATE's own WHERE clause. After the commit the mirror is refreshed, and task operations then
 * read the task back for the caller.
 */
#include "memory/fold/work.h"

#include "core/ids.h"
#include "memory/db.h"
#include "memory/fold/git.h"
#include "memory/fold/lifecycle.h"
#include "memory/fold/mirror.h"
#include "memory/fold/model.h"

#include <fmt/format.h>

namespace quorvane::fold::work {

namespace {

using nlohmann::json;

MemoryError only_lead()
{
    return MemoryError::refused("only the lead can do this");
}

MemoryError task_is(const FoldTask& task)
{
    return MemoryError::refused(fmt::format("task {} is {}", task.seq, to_string(task.status)));
}

// Takes the ids as std::string and captures them by copy, so the returned check owns its text and
// does not depend on the caller's string_views staying alive.
TaskCheck own_working(std::string fold_id, std::string member, std::int64_t seq)
{
    return [=](Connection& conn) { return own_working_task(conn, fold_id, member, seq); };
}

} // namespace

// Ownership is tested before status, so a member asking about someone else's blocked task hears
// that it is not theirs, not what state it is in. Takes no lock itself: the answer holds for a
// following write only when the caller already has a transaction open.
MemoryResult<FoldTask> own_working_task(
    Connection& conn, std::string_view fold_id, std::string_view member, std::int64_t seq)
{
    auto task = QV_TRY(model::task_by_seq(conn, fold_id, seq));
    if (!task.owner || *task.owner != member)
        return std::unexpected(MemoryError::refused(fmt::format("task {} is not yours", seq)));
    if (task.status != TaskStatus::working)
        return std::unexpected(task_is(task));
    return task;
}

// Details that are not an object are ignored. For seq 7 and {"commit": c} the entry becomes
// {"task": 7, "commit": c}; a "task" key inside details would replace the number, so callers must
// not pass one.
MemoryResult<void> audit_task_event(Connection& conn, const Identity& identity, std::string_view fold_id,
    std::string_view action, std::int64_t seq, const json& details)
{
    json all { { "task", seq } };
    if (details.is_object()) {
        for (auto it = details.begin(); it != details.end(); ++it)
            all[it.key()] = it.value();
    }
    return model::audit_fold_event(conn, identity, action, fold_id, std::move(all));
}

// Does not test ownership or status itself: whatever `check` accepts is moved. A new caller must
// put each precondition into its check, which runs after the lock is taken.
MemoryResult<FoldTask> move_own_task(Connection& conn, const Identity& identity, std::string_view fold_id,
    const TaskCheck& check, TaskStatus status, bool clear_owner, const std::optional<TaskNote>& note,
    std::string_view action)
{
    // Lives outside the block because the task number is only known from the check, yet is needed
    // for the read after the transaction.
    std::int64_t seq = 0;
    {
        auto tx = QV_TRY(db::begin_immediate(conn));
        const auto task = QV_TRY(check(conn));
        seq = task.seq;
        // Only the fixed owner clause is formatted into the SQL; values are bound. The row is
        // matched by id alone, which is enough because the check has just approved it under this
        // lock.
        auto update
            = QV_TRY(conn.prepare(fmt::format("UPDATE fold_tasks SET status = ?1, updated_at = ?2{} WHERE id = ?3",
                clear_owner ? ", owner = NULL" : "")));
        QV_TRY(update.bind_all(to_string(status), ids::now_timestamp(), task.id));
        QV_TRY(update.run());
        if (note)
            QV_TRY(model::add_note(conn, fold_id, task.id, note->author, note->kind, note->body));
        QV_TRY(model::touch_fold(conn, fold_id));
        // `task` was read before the UPDATE, so its status is still the old one and serves as
        // "from". A progress report therefore logs the same status on both sides.
        QV_TRY(
            audit_task_event(conn, identity, fold_id, action, seq, json { { "from", task.status }, { "to", status } }));
        QV_TRY(tx.commit());
    }
    // Placed after the block so that the transaction is committed and its object gone before the
    // mirror work starts.
    mirror::refresh_mirror(conn, fold_id);
    return model::task_by_seq(conn, fold_id, seq);
}

// The single conditional UPDATE is the claim itself: it tests status and assignee and takes the
// task in one step. If two members claim task 5, the second finds it no longer 'open' and changes
// no row.
MemoryResult<FoldTask> claim_task(
    Connection& conn, const Identity& identity, const Fold& fold, const FoldMember& member, std::int64_t seq)
{
    {
        auto tx = QV_TRY(db::begin_immediate(conn));
        auto update = QV_TRY(conn.prepare("UPDATE fold_tasks SET status = 'working', owner = ?1, updated_at = ?2 "
                                          "WHERE fold_id = ?3 AND seq = ?4 AND status = 'open' AND "
                                          "(assignee IS NULL OR assignee = ?1)"));
        QV_TRY(update.bind_all(member.member, ids::now_timestamp(), fold.id, seq));
        QV_TRY(update.run());
        // The count belongs to the UPDATE just run, so no other write may come between them. Zero
        // rows does not say why, so the transaction is dropped and the task read to choose the
        // message: an open task with an assignee is named as meant for that member, while one
        // already taken gives "task 5 is working".
        if (conn.changes() == 0) {
            tx.rollback();
            const auto task = QV_TRY(model::task_by_seq(conn, fold.id, seq));
            if (task.status == TaskStatus::open && task.assignee)
                return std::unexpected(
                    MemoryError::refused(fmt::format("task {} is meant for {}", seq, *task.assignee)));
            return std::unexpected(task_is(task));
        }
        QV_TRY(model::touch_fold(conn, fold.id));
        QV_TRY(audit_task_event(conn, identity, fold.id, "fold.task.claim", seq, json::object()));
        QV_TRY(tx.commit());
    }
    mirror::refresh_mirror(conn, fold.id);
    return model::task_by_seq(conn, fold.id, seq);
}

// Status goes from working to working: the point is the note and the newer updated_at. The text is
// checked before the lock is taken, so a rejected text never opens a transaction.
MemoryResult<FoldTask> add_progress(Connection& conn, const Identity& identity, std::string_view fold_id,
    std::string_view member, std::int64_t seq, std::string_view text)
{
    const auto body = QV_TRY(check_text("progress", text, max_note_bytes));
    return move_own_task(conn, identity, fold_id, own_working(std::string(fold_id), std::string(member), seq),
        TaskStatus::working, false, TaskNote { std::string(member), "progress", body }, "fold.task.progress");
}

// The owner stays on the task, so that answer_task can return it to the same member without a new
// claim.
MemoryResult<FoldTask> block_task(Connection& conn, const Identity& identity, std::string_view fold_id,
    std::string_view member, std::int64_t seq, std::string_view question)
{
    const auto body = QV_TRY(check_text("question", question, max_note_bytes));
    return move_own_task(conn, identity, fold_id, own_working(std::string(fold_id), std::string(member), seq),
        TaskStatus::blocked, false, TaskNote { std::string(member), "question", body }, "fold.task.block");
}

// Clears the owner but leaves the assignee, so a task meant for one member can still be claimed
// only by that member after its release.
MemoryResult<FoldTask> release_task(
    Connection& conn, const Identity& identity, std::string_view fold_id, std::string_view member, std::int64_t seq)
{
    return move_own_task(conn, identity, fold_id, own_working(std::string(fold_id), std::string(member), seq),
        TaskStatus::open, true, std::nullopt, "fold.task.release");
}

MemoryResult<FoldTask> answer_task(Connection& conn, const Identity& identity, std::string_view fold_id,
    const std::optional<std::string>& member, std::int64_t seq, std::string_view answer)
{
    const auto body = QV_TRY(check_text("answer", answer, max_note_bytes));
    // Without a member the caller is the user, so the role test is skipped and the note is signed
    // "user".
    if (member) {
        const auto lead = QV_TRY(model::find_member(conn, fold_id, *member));
        if (lead.role != "lead")
            return std::unexpected(only_lead());
    }
    // Looks at status and not at the owner, since the one answering is the lead or the user. The
    // fold id is copied into the lambda for it to own.
    const TaskCheck blocked = [fold = std::string(fold_id), seq](Connection& c) -> MemoryResult<FoldTask> {
        auto task = QV_TRY(model::task_by_seq(c, fold, seq));
        if (task.status != TaskStatus::blocked)
            return std::unexpected(
                MemoryError::refused(fmt::format("task {} is {}, not blocked", seq, to_string(task.status))));
        return task;
    };
    return move_own_task(conn, identity, fold_id, blocked, TaskStatus::working, false,
        TaskNote { member.value_or("user"), "answer", body }, "fold.task.answer");
}

// Ownership and status are checked twice: first to refuse early, before any git process is
// started, then again under the lock because the task may have been dropped or changed while git
// ran.
MemoryResult<FoldTask> hand_in_task(Connection& conn, const Identity& identity, const Fold& fold,
    const FoldMember& member, std::int64_t seq, std::string_view summary_text)
{
    const auto summary = QV_TRY(check_text("summary", summary_text, max_note_bytes));
    QV_TRY(own_working_task(conn, fold.id, member.member, seq));

    // git runs before the transaction, so the write lock is never held while it works.
    const std::filesystem::path worktree(member.worktree);
    // Porcelain status prints nothing for a clean worktree, so any output means changes that the
    // recorded commit would not contain.
    if (!QV_TRY(git::run(worktree, { "status", "--porcelain" })).empty())
        return std::unexpected(MemoryError::refused("commit your changes first: the worktree has uncommitted changes"));
    // Counts commits reachable from HEAD but not from the integration branch: two new commits give
    // "2", and work already merged there gives "0". The comparison needs git::run to return the
    // number without a trailing newline.
    if (QV_TRY(git::run(worktree, { "rev-list", "--count", fmt::format("{}..HEAD", fold.integration_branch) }))
        == "0") {
        return std::unexpected(MemoryError::refused(
            fmt::format("nothing to hand in: no commits on {} since {}. If this task's work is already in the fold "
                        "(through other tasks' merges), tell the user so: they can close it with Mark done on the "
                        "task in Quorvane's fold view",
                member.branch, fold.integration_branch)));
    }
    // Read before the lock, so commit_sha names HEAD as it was at this moment; later commits in
    // the worktree are not part of the hand-in.
    const auto commit = QV_TRY(git::run(worktree, { "rev-parse", "HEAD" }));

    {
        auto tx = QV_TRY(db::begin_immediate(conn));
        const auto task = QV_TRY(own_working_task(conn, fold.id, member.member, seq));
        auto update = QV_TRY(conn.prepare(
            "UPDATE fold_tasks SET status = 'review', summary = ?1, commit_sha = ?2, updated_at = ?3 WHERE id = ?4"));
        QV_TRY(update.bind_all(summary, commit, ids::now_timestamp(), task.id));
        QV_TRY(update.run());
        // The summary is kept on the task row and also as a note, so it stays in the note history
        // if the row's summary is replaced.
        QV_TRY(model::add_note(conn, fold.id, task.id, member.member, "summary", summary));
        QV_TRY(model::touch_fold(conn, fold.id));
        QV_TRY(audit_task_event(conn, identity, fold.id, "fold.task.done", seq, json { { "commit", commit } }));
        QV_TRY(tx.commit());
    }
    mirror::refresh_mirror(conn, fold.id);
    return model::task_by_seq(conn, fold.id, seq);
}

// Sets only whom the task is meant for; status and owner stay as they are, and the assignee still
// has to call claim_task.
MemoryResult<FoldTask> assign_task(Connection& conn, const Identity& identity, std::string_view fold_id,
    std::string_view role, std::int64_t seq, std::string_view assignee)
{
    if (role != "lead")
        return std::unexpected(only_lead());
    QV_TRY(check_member_name(assignee));
    QV_TRY(model::find_member(conn, fold_id, assignee));
    {
        auto tx = QV_TRY(db::begin_immediate(conn));
        const auto task = QV_TRY(model::task_by_seq(conn, fold_id, seq));
        // Draft and open are the states before anyone has claimed the task. Later the assignee no
        // longer decides who works on it, so a change is refused.
        if (task.status != TaskStatus::open && task.status != TaskStatus::draft)
            return std::unexpected(task_is(task));
        auto update = QV_TRY(conn.prepare("UPDATE fold_tasks SET assignee = ?1, updated_at = ?2 WHERE id = ?3"));
        QV_TRY(update.bind_all(assignee, ids::now_timestamp(), task.id));
        QV_TRY(update.run());
        QV_TRY(audit_task_event(conn, identity, fold_id, "fold.task.assign", seq, json { { "to", assignee } }));
        QV_TRY(tx.commit());
    }
    mirror::refresh_mirror(conn, fold_id);
    return model::task_by_seq(conn, fold_id, seq);
}

MemoryResult<FoldTask> create_task(Connection& conn, const Identity& identity, const Fold& fold,
    const FoldMember& member, std::string_view title, std::string_view body, const std::optional<std::string>& assignee)
{
    if (member.role != "lead")
        return std::unexpected(only_lead());
    // The task starts as a draft, which claim_task does not accept: members cannot take it until
    // it becomes open.
    return lifecycle::add_task(conn, identity, fold, member.member, title, body, assignee, TaskStatus::draft);
}

MemoryResult<void> write_plan(
    Connection& conn, const Identity& identity, const Fold& fold, const FoldMember& member, std::string_view plan_text)
{
    if (member.role != "lead")
        return std::unexpected(only_lead());
    // Shared by the early test on the caller's copy of the fold and the later one on the stored
    // row, so both refusals read the same.
    const auto approved = [] { return MemoryError::refused("the plan is approved; draft new tasks instead"); };
    if (fold.status != FoldStatus::draft)
        return std::unexpected(approved());
    const auto plan = QV_TRY(check_text("plan", plan_text, max_plan_bytes));
    {
        auto tx = QV_TRY(db::begin_immediate(conn));
        // The status test in the WHERE makes the check and the write one step: an approved fold
        // matches no row and its plan stays untouched.
        auto update = QV_TRY(conn.prepare("UPDATE folds SET plan = ?1, plan_updated_by = ?2, updated_at = ?3 "
                                          "WHERE id = ?4 AND status = 'draft'"));
        QV_TRY(update.bind_all(plan, member.member, ids::now_timestamp(), fold.id));
        QV_TRY(update.run());
        // The user may have approved the plan since the fold was read.
        if (conn.changes() == 0)
            return std::unexpected(approved());
        // The audit entry records the plan's size in bytes, not its text.
        QV_TRY(model::audit_fold_event(conn, identity, "fold.plan.write", fold.id, json { { "bytes", plan.size() } }));
        QV_TRY(tx.commit());
    }
    mirror::refresh_mirror(conn, fold.id);
    return {};
}

// "notes" is present even for a task without notes, as an empty array, so readers need not test
// for the key.
MemoryResult<json> task_with_notes_json(Connection& conn, const FoldTask& task)
{
    auto out = task.to_json();
    json notes = json::array();
    for (const auto& note : QV_TRY(model::task_notes(conn, task.id)))
        notes.push_back(note.to_json());
    out["notes"] = std::move(notes);
    return out;
}

} // namespace quorvane::fold::work
