/*
 * Checks the fold and the user's checkout, lets git do the merge, and opens the database
 * transaction only afterwards to record the result. The git work is therefore not undone when
 * recording fails. A repeated call then finds the branch already contained in HEAD, gets a merged
 * outcome without a second merge and records it.
 */
#include "memory/fold/bring_in.h"

#include "core/ids.h"
#include "memory/db.h"
#include "memory/fold/mirror.h"
#include "memory/fold/model.h"

#include <fmt/format.h>

namespace quorvane::fold::bring_in {

using nlohmann::json;

MemoryResult<git::MergeOutcome> bring_in(
    store::sqlite::Connection& conn, const Identity& identity, std::string_view fold_key)
{
    const auto fold = QV_TRY(model::load_live_fold(conn, fold_key));
    if (fold.status != FoldStatus::done)
        return std::unexpected(
            MemoryError::refused(fmt::format("fold {} isn't done yet: merge or drop every task first", fold.name)));
    const auto checkout = QV_TRY(git::common_dir(fold.repo));
    // Checked right before the merge: the user works in this checkout at the same time.
    const auto branch = git::run(checkout, { "symbolic-ref", "--short", "HEAD" });
    // On a detached HEAD symbolic-ref fails, so a missing value means that no branch is checked
    // out and is refused like a wrong one.
    if (!branch || *branch != fold.base_branch)
        return std::unexpected(MemoryError::refused(fmt::format("your folder is on {}, not {}: switch to {} first",
            branch ? *branch : std::string("no branch"), fold.base_branch, fold.base_branch)));
    if (!QV_TRY(git::run(checkout, { "status", "--porcelain", "--untracked-files=no" })).empty())
        return std::unexpected(MemoryError::refused("your folder has uncommitted changes: commit or stash them first"));

    const auto message = fmt::format("Merge fold \"{}\" ({})", fold.name, fold.integration_branch);
    auto outcome = QV_TRY(git::merge_into(checkout, fold.integration_branch, message));
    auto tx = QV_TRY(db::begin_immediate(conn));
    // A conflict is returned as a value and not as an error, so that its audit event is committed.
    // The fold's row stays untouched.
    if (outcome.kind == git::MergeOutcome::Kind::conflict) {
        QV_TRY(model::audit_fold_event(conn, identity, "fold.bring-in.conflict", fold.id,
            json { { "base", fold.base_branch }, { "files", string_list(outcome.files) } }));
        QV_TRY(tx.commit());
        return outcome;
    }
    const auto now = ids::now_timestamp();
    // ?1 fills both time columns, so they are equal. A repeated call overwrites the earlier time
    // and head.
    auto update = QV_TRY(
        conn.prepare("UPDATE folds SET brought_in_at = ?1, brought_in_head = ?2, updated_at = ?1 WHERE id = ?3"));
    QV_TRY(update.bind_all(now, outcome.head, fold.id));
    QV_TRY(update.run());
    QV_TRY(model::audit_fold_event(
        conn, identity, "fold.bring-in", fold.id, json { { "base", fold.base_branch }, { "head", outcome.head } }));
    QV_TRY(tx.commit());
    // Comes after the commit, so a rollback cannot leave the mirror ahead of the database.
    mirror::refresh_mirror(conn, fold.id);
    return outcome;
}

} // namespace quorvane::fold::bring_in
