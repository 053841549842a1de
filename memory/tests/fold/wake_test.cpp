/*
 * Checks how a pane's idle or busy signal reaches its member row. record_state gets the pane and
 * the fold directly, while signal reads them from environment variables and takes a database path.
 * Both must leave last_seen_at alone, because the news of fold_next is counted from it. The
 * variables belong to the whole process, so each test unsets the ones it has set.
 */
#include "memory/fold/wake.h"

#include "memory/tests/fold/fold_fixture.h"

namespace quorvane::fold::wake {
namespace {

using test::FoldFixture;

using FoldWake = FoldFixture;

TEST_F(FoldWake, RecordsStateAuditsChangesOnlyAndLeavesLastSeenAlone)
{
    const auto fold = create({ "claude", "codex" });
    ASSERT_TRUE(conn.exec("UPDATE fold_members SET last_seen_at = '2026-01-01T00:00:00.000Z'"));
    const auto pane = agent("claude");

    // True means the state changed; repeating it below gives false and adds no audit event.
    EXPECT_EQ(record_state(conn, pane, fold.slug, "claude", "idle"), true);
    auto m = member(fold, "claude");
    EXPECT_EQ(to_string(m.state), "idle");
    EXPECT_EQ(m.last_pane, "quorvane:claude");
    EXPECT_TRUE(m.state_at);
    EXPECT_EQ(m.last_seen_at, "2026-01-01T00:00:00.000Z");
    EXPECT_EQ(last_details("fold.member.state"), "{\"member\":\"claude\",\"state\":\"idle\"}");
    // The first 8 characters of the id find the fold too, as do the slug above and the full id
    // below.
    EXPECT_EQ(record_state(conn, pane, fold.id.substr(0, 8), "claude", "idle"), false);
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM audit_events WHERE action = 'fold.member.state' AND target_id = '" + fold.id + "'"),
        1);
    EXPECT_EQ(record_state(conn, pane, fold.id, "claude", "busy"), true);

    // The words must match exactly, with no trimming or case folding.
    for (const auto* word : { "Idle", "", " idle", "unknown" }) {
        SCOPED_TRACE(word);
        EXPECT_FALSE(record_state(conn, pane, fold.id, "claude", word));
    }
    ASSERT_TRUE(conn.exec("UPDATE fold_members SET status = 'removed' WHERE member = 'codex'"));
    EXPECT_FALSE(record_state(conn, pane, fold.id, "codex", "idle"));
    EXPECT_EQ(to_string(member(fold, "claude").state), "busy");
    ASSERT_TRUE(lifecycle::end_fold(conn, user, fold.id));
    EXPECT_FALSE(record_state(conn, pane, fold.id, "claude", "idle"));
    // The two changes, to idle and then to busy; the refused calls left no event.
    EXPECT_EQ(count("SELECT COUNT(*) FROM audit_events WHERE action = 'fold.member.state'"), 2);
}

TEST_F(FoldWake, SignalOutsideAFoldPaneTouchesNothing)
{
    const auto fresh = tmp.path() / "other" / "memory.db";
    ::setenv("QUORVANE_FOLD_ID", "  ", 1);
    ::setenv("QUORVANE_FOLD_MEMBER", "claude", 1);
    // A blank fold id counts as none, although the member is set.
    signal(fresh, tmp.path(), "idle");
    ::unsetenv("QUORVANE_FOLD_ID");
    signal(fresh, tmp.path(), "idle");
    ::unsetenv("QUORVANE_FOLD_MEMBER");
    // Looks at the folder, so that not even an empty one may have been created.
    EXPECT_FALSE(std::filesystem::exists(fresh.parent_path()));
}

TEST_F(FoldWake, SignalFromAMemberPaneRecordsIt)
{
    const auto fold = create({ "claude" });
    ::setenv("QUORVANE_FOLD_ID", (" " + fold.slug + " ").c_str(), 1);
    ::setenv("QUORVANE_FOLD_MEMBER", "claude", 1);
    ::setenv("QUORVANE_SESSION_ID", "s-42", 1);
    // The blanks around the slug are trimmed, and the session id becomes part of the pane name.
    signal(db_path, tmp.path(), "idle");
    ::unsetenv("QUORVANE_FOLD_ID");
    ::unsetenv("QUORVANE_FOLD_MEMBER");
    ::unsetenv("QUORVANE_SESSION_ID");
    const auto m = member(fold, "claude");
    EXPECT_EQ(to_string(m.state), "idle");
    EXPECT_EQ(m.last_pane, "quorvane:s-42");
    EXPECT_FALSE(m.last_seen_at);
}

} // namespace
} // namespace quorvane::fold::wake
