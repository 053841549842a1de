/*
 * Closes tasks without a merge and labels or removes fold members. Each public function loads the
 * fold, checks the request, opens an immediate transaction that settles the decisive checks again,
 * writes the rows with an audit entry, commits, and then refreshes the Markdown copy. Git runs
 * before the transaction opens, so the write lock is not held meanwhile; complete_task therefore
 * compares the task with what it first saw.
 */
#include "memory/fold/members.h"

#include "core/ids.h"
#include "core/unicode.h"
#include "memory/db.h"
#include "memory/fold/git.h"
#include "memory/fold/lifecycle.h"
#include "memory/fold/mirror.h"
#include "memory/fold/model.h"

#include <algorithm>
#include <fmt/format.h>

namespace quorvane::fold::members {

namespace {

using nlohmann::json;

MemoryError task_is(const FoldTask& task)
{
    return MemoryError::refused(fmt::format("task {} is {}", task.seq, to_string(task.status)));
}

MemoryError fold_is(const Fold& fold)
{
    return MemoryError::refused(fmt::format("fold {} is {}", fold.name, to_string(fold.status)));
}

// The statuses complete_task may close. A draft is not among them, nor is a task in review, which
// reaches the integration branch through lifecycle::merge_task.
bool completable(const FoldTask& task)
{
    return task.status == TaskStatus::open || task.status == TaskStatus::working || task.status == TaskStatus::blocked;
}

// The owner's worktree must hold nothing the fold would lose by closing the task unmerged.
MemoryResult<void> check_owner_worktree(const Fold& fold, const FoldMember& owner, std::int64_t seq)
{
    std::error_code ec;
    if (!std::filesystem::is_directory(owner.worktree, ec))
        return {};
    // Porcelain status prints nothing for a clean tree, so any output means uncommitted work.
    // Untracked files count too, unless git ignores them.
    if (!QV_TRY(git::run(owner.worktree, { "status", "--porcelain" })).empty())
        return std::unexpected(MemoryError::refused(
            fmt::format("{} has uncommitted changes: it may still be working on task {}", owner.member, seq)));
    // Counts commits reachable from the owner's HEAD but not from the integration branch: with
    // three on the member's branch and two of them merged, git prints 1 and the task is refused.
    // The comparison is with text, so the output must come without a trailing newline.
    const auto count = QV_TRY(git::run(owner.worktree, { "rev-list", "--count", fold.integration_branch + "..HEAD" }));
    if (count != "0")
        return std::unexpected(MemoryError::refused(fmt::format(
            "{}'s branch has {} commit(s) the fold doesn't have yet: ask {} to hand task {} in, then merge it",
            owner.member, count, owner.member, seq)));
    return {};
}

} // namespace

MemoryResult<std::string> complete_task(
    Connection& conn, const Identity& identity, std::string_view fold_key, std::int64_t seq)
{
    const auto fold = QV_TRY(model::load_live_fold(conn, fold_key));
    if (fold.status != FoldStatus::active)
        return std::unexpected(fold_is(fold));
    const auto task = QV_TRY(model::task_by_seq(conn, fold.id, seq));
    if (!completable(task))
        return std::unexpected(task_is(task));
    // A task without an owner has no worktree to check; that includes the working and blocked
    // tasks remove_member has released.
    if (task.owner)
        QV_TRY(check_owner_worktree(fold, QV_TRY(model::find_member(conn, fold.id, *task.owner)), seq));
    // No merge is made for this task, so merged_sha takes the commit the integration worktree
    // stands on.
    const auto head
        = QV_TRY(git::run(std::filesystem::path(fold.folder) / "wt" / "_integration", { "rev-parse", "HEAD" }));
    {
        auto tx = QV_TRY(db::begin_immediate(conn));
        // What the checks above saw must still hold: an agent may have claimed, handed in or
        // released the task, or the fold may have moved on, while git ran.
        const auto now_fold = QV_TRY(model::resolve_fold(conn, fold.id));
        if (now_fold.status != FoldStatus::active)
            return std::unexpected(fold_is(now_fold));
        const auto now_task = QV_TRY(model::task_by_seq(conn, fold.id, seq));
        // The owner is compared too, because a task can be released and claimed by another member
        // and be working both times. A status that can't be closed is named in the refusal. Open
        // turned working could still be closed, but the new owner's worktree was not checked, so
        // the caller has to start again.
        if (now_task.status != task.status || now_task.owner != task.owner) {
            if (!completable(now_task))
                return std::unexpected(task_is(now_task));
            return std::unexpected(
                MemoryError::refused(fmt::format("task {} changed while it was checked: try again", seq)));
        }
        auto update = QV_TRY(
            conn.prepare("UPDATE fold_tasks SET status = 'merged', merged_sha = ?1, updated_at = ?2 WHERE id = ?3"));
        QV_TRY(update.bind_all(head, ids::now_timestamp(), task.id));
        QV_TRY(update.run());
        QV_TRY(model::touch_fold(conn, fold.id));
        QV_TRY(model::audit_fold_event(conn, identity, "fold.task.complete", fold.id,
            json { { "task", seq }, { "from", task.status }, { "head", head } }));
        QV_TRY(tx.commit());
    }
    // Runs once this task is committed as merged, and before the mirror refresh, so that fold.md
    // shows the fold as done if this was its last unfinished task.
    QV_TRY(lifecycle::complete_if_finished(conn, fold.id));
    mirror::refresh_mirror(conn, fold.id);
    return head;
}

MemoryResult<std::optional<std::string>> rename_member(Connection& conn, const Identity& identity,
    std::string_view fold_key, std::string_view member, std::string_view label)
{
    const auto fold = QV_TRY(model::load_live_fold(conn, fold_key));
    const auto found = QV_TRY(model::find_member(conn, fold.id, member));
    const auto trimmed = unicode::trim(label);
    if (unicode::count_chars(trimmed) > max_label_chars)
        return std::unexpected(
            MemoryError::invalid_input(fmt::format("a member name is at most {} characters", max_label_chars)));
    if (unicode::has_control_chars(trimmed))
        return std::unexpected(MemoryError::invalid_input("a member name has no control characters"));
    // Left empty, this clears the label: blank input and the member's own name, such as "claude-2"
    // for claude-2, both end that way.
    std::optional<std::string> stored;
    if (!trimmed.empty() && trimmed != found.member)
        stored = std::string(trimmed);
    {
        auto tx = QV_TRY(db::begin_immediate(conn));
        auto update = QV_TRY(conn.prepare(
            "UPDATE fold_members SET label = ?1 WHERE fold_id = ?2 AND member = ?3 AND status = 'active'"));
        QV_TRY(update.bind_all(stored, fold.id, found.member));
        QV_TRY(update.run());
        // The status condition in the UPDATE is the check under the write lock: a member removed
        // since the lookup matches no row. The count must be read before another statement
        // replaces it.
        if (conn.changes() == 0)
            return std::unexpected(MemoryError::not_found(fmt::format("member {}", member)));
        QV_TRY(model::touch_fold(conn, fold.id));
        QV_TRY(model::audit_fold_event(conn, identity, "fold.member.rename", fold.id,
            json { { "member", found.member }, { "label", opt_str(stored) } }));
        QV_TRY(tx.commit());
    }
    mirror::refresh_mirror(conn, fold.id);
    return stored;
}

MemoryResult<std::int64_t> remove_member(
    Connection& conn, const Identity& identity, std::string_view fold_key, std::string_view member)
{
    const auto fold = QV_TRY(model::load_live_fold(conn, fold_key));
    const auto lead_refused = [] { return MemoryError::refused("the lead can't be removed from its fold"); };
    if (QV_TRY(model::find_member(conn, fold.id, member)).role == "lead")
        return std::unexpected(lead_refused());
    std::int64_t released = 0;
    {
        const auto now = ids::now_timestamp();
        auto tx = QV_TRY(db::begin_immediate(conn));
        // Looked up again under the write lock: another process may have removed the member or
        // made it the lead since.
        if (QV_TRY(model::find_member(conn, fold.id, member)).role == "lead")
            return std::unexpected(lead_refused());
        // A task in review keeps its owner: with two working, one blocked and one in review, the
        // number released is 3.
        auto release = QV_TRY(conn.prepare("UPDATE fold_tasks SET status = 'open', owner = NULL, updated_at = ?1 "
                                           "WHERE fold_id = ?2 AND owner = ?3 AND status IN ('working', 'blocked')"));
        QV_TRY(release.bind_all(now, fold.id, member));
        QV_TRY(release.run());
        released = conn.changes();
        // Must follow the release: a working task both owned by and assigned to this member is
        // open by now, so its assignee is cleared here too. In the reverse order it would stay
        // meant for a removed member.
        auto unassign = QV_TRY(conn.prepare("UPDATE fold_tasks SET assignee = NULL, updated_at = ?1 "
                                            "WHERE fold_id = ?2 AND assignee = ?3 AND status IN ('draft', 'open')"));
        QV_TRY(unassign.bind_all(now, fold.id, member));
        QV_TRY(unassign.run());
        // The row stays, with a new status, because add_member numbers names past every member the
        // fold ever had.
        auto remove
            = QV_TRY(conn.prepare("UPDATE fold_members SET status = 'removed' WHERE fold_id = ?1 AND member = ?2"));
        QV_TRY(remove.bind_all(fold.id, member));
        QV_TRY(remove.run());
        QV_TRY(model::touch_fold(conn, fold.id));
        QV_TRY(model::audit_fold_event(
            conn, identity, "fold.member.remove", fold.id, json { { "member", member }, { "released", released } }));
        QV_TRY(tx.commit());
    }
    mirror::refresh_mirror(conn, fold.id);
    return released;
}

} // namespace quorvane::fold::members
