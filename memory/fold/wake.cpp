/*
 * Stores an agent's idle or busy state on its active fold_members row and adds an audit entry only
 * when that state differs from the stored one. signal takes the fold and member from the
 * environment, opens the database and hands over to record_state, whose result it discards.
 * record_state looks the member up twice through current_state, once before taking the write lock
 * and once under it, and only the second answer decides what is written.
 */
#include "memory/fold/wake.h"

#include "core/audit/chain.h"
#include "core/ids.h"
#include "memory/audit.h"
#include "memory/db.h"
#include "memory/env.h"
#include "memory/fold/model.h"

#include <fmt/format.h>

namespace quorvane::fold::wake {

namespace {

// An empty optional means no active row, which covers both a removed member and a name never seen;
// an error is left for database failures.
MemoryResult<std::optional<std::string>> current_state(
    store::sqlite::Connection& conn, std::string_view fold_id, std::string_view member)
{
    auto st = QV_TRY(
        conn.prepare("SELECT state FROM fold_members WHERE fold_id = ?1 AND member = ?2 AND status = 'active'"));
    QV_TRY(st.bind_all(fold_id, member));
    if (!QV_TRY(st.step()))
        return std::optional<std::string>();
    return std::optional<std::string>(QV_TRY(st.column_text(0)));
}

} // namespace

MemoryResult<bool> record_state(store::sqlite::Connection& conn, const Identity& identity, std::string_view fold_key,
    std::string_view member, std::string_view state)
{
    // A member reports only the two states of its agent; "unknown" is where it starts.
    if (const auto reported = parse_member_state(state); !reported || *reported == MemberState::unknown)
        return std::unexpected(MemoryError::invalid_input(fmt::format("unknown state '{}'", state)));
    const auto fold = QV_TRY(model::load_live_fold(conn, fold_key));
    const auto not_member
        = [&] { return std::unexpected(MemoryError::refused(fmt::format("{} is not a member of this fold", member))); };
    if (!QV_TRY(current_state(conn, fold.id, member)))
        return not_member();

    auto tx = QV_TRY(db::begin_immediate(conn));
    // Read again under the write lock: two reports of one change arriving together must give
    // one audit entry, not two.
    const auto before = QV_TRY(current_state(conn, fold.id, member));
    if (!before)
        return not_member();
    // Runs even when the state is unchanged, so state_at and last_pane stay current. The WHERE has
    // no status test because the read above, under the same lock, already found the row active.
    auto update = QV_TRY(conn.prepare(
        "UPDATE fold_members SET state = ?1, state_at = ?2, last_pane = ?3 WHERE fold_id = ?4 AND member = ?5"));
    QV_TRY(update.bind_all(state, ids::now_timestamp(), identity.pane, fold.id, member));
    QV_TRY(update.run());
    // With "idle" stored, a first "busy" report gives true and an audit entry; a second "busy"
    // gives false and none.
    const bool changed = *before != state;
    if (changed) {
        auto event = audit::event_for(identity, "fold.member.state").with_target("fold", fold.id);
        event.details = nlohmann::json { { "member", member }, { "state", state } };
        QV_TRY(audit::chain::append_event(conn, event));
    }
    QV_TRY(tx.commit());
    return changed;
}

void signal(const std::filesystem::path& db_path, const std::filesystem::path& workspace, std::string_view state)
{
    const auto fold_id = env::var_trimmed("QUORVANE_FOLD_ID");
    const auto member = env::var_trimmed("QUORVANE_FOLD_MEMBER");
    // Outside a fold's pane these variables are unset or empty, so the hook ends before the
    // database is opened.
    if (!fold_id || fold_id->empty() || !member || member->empty())
        return;
    auto conn = db::open_memory_db(db_path);
    if (!conn)
        return;
    const auto identity = identity::detect(workspace);
    (void)record_state(*conn, identity, *fold_id, *member, state);
}

} // namespace quorvane::fold::wake
