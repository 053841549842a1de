/*
 * Checks that a session leaves the right rows in sessions and in audit_events from its start to
 * its end. The tests call the store functions on a real database, then read both tables back with
 * the db helpers, so a change that updates one table without the other shows up. They also cover
 * refused calls, which must leave both tables as they were, and the bulk ending of sessions that
 * are still open.
 */
#include "core/store/sessions.h"

#include "core/tests/store/store_fixture.h"

#include <gtest/gtest.h>

namespace quorvane::store::sessions {
namespace {

class SessionsStore : public testing::Test {
protected:
    testing_support::AppDatabase db;
    // Bound to the connection inside db, so calls through c and queries through db see the same
    // state.
    sqlite::Connection& c = db.connection;
};

TEST_F(SessionsStore, StartAndEndAreAuditedOnce)
{
    ASSERT_TRUE(start_session(c, "s1", "/bin/zsh", "/tmp", true));
    EXPECT_EQ(
        db.text("SELECT shell || '|' || cwd || '|' || status FROM sessions WHERE id = 's1'"), "/bin/zsh|/tmp|active");
    EXPECT_EQ(db.text("SELECT details_json FROM audit_events WHERE action = 'session.start'"),
        R"({"cwd":"/tmp","shell":"/bin/zsh","shellIntegration":true})");
    EXPECT_EQ(
        db.text("SELECT actor_type || ':' || actor_id || ':' || session_id || ':' || target_type || ':' || target_id "
                "FROM audit_events WHERE action = 'session.start'"),
        "user:local:s1:session:s1");

    ASSERT_TRUE(end_session(c, "s1", 0));
    // count returns -1 for NULL as well as for a missing row, so 0 here means that the exit code
    // was really stored.
    EXPECT_EQ(db.count("SELECT exit_code FROM sessions WHERE id = 's1'"), 0);
    EXPECT_EQ(db.text("SELECT details_json FROM audit_events WHERE action = 'session.end'"), R"({"exitCode":0})");
    EXPECT_EQ(db.text("SELECT actor_type || ':' || actor_id FROM audit_events WHERE action = 'session.end'"),
        "system:quorvane");

    // A session ends once: the second call finds no running s1, and its exit code of 1 adds no
    // audit row.
    const auto again = end_session(c, "s1", 1);
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error(), CoreError::not_found("running session s1"));
    EXPECT_EQ(db.count("SELECT count(*) FROM audit_events WHERE action = 'session.end'"), 1);
    EXPECT_EQ(end_session(c, "missing", std::nullopt).error().display(), "not found: running session missing");
}

TEST_F(SessionsStore, RefusedStartsWriteNothing)
{
    EXPECT_EQ(start_session(c, " ", "/bin/sh", "/", false).error(),
        CoreError::invalid_input("session id and shell are required"));
    // A lone tab is as good as empty: whitespace does not count as a shell name.
    EXPECT_EQ(
        start_session(c, "s", "\t", "/", false).error(), CoreError::invalid_input("session id and shell are required"));
    ASSERT_TRUE(start_session(c, "dup", "/bin/sh", "/", false));
    const auto duplicate = start_session(c, "dup", "/bin/sh", "/", false);
    ASSERT_FALSE(duplicate);
    EXPECT_EQ(duplicate.error().kind, CoreErrorKind::database);
    // Autocommit is back on, so the failed start left no transaction open for later calls to fall
    // into.
    EXPECT_TRUE(c.autocommit());
    EXPECT_EQ(db.count("SELECT count(*) FROM sessions"), 1);
    EXPECT_EQ(db.count("SELECT count(*) FROM audit_events WHERE action = 'session.start'"), 1);
}

TEST_F(SessionsStore, StartUpEndsOpenSessionsOldestFirst)
{
    for (const char* id : { "a", "b", "c", "done" })
        ASSERT_TRUE(start_session(c, id, "/bin/bash", "/", true));
    ASSERT_TRUE(end_session(c, "done", 3));
    // The fraction becomes .003 for a, .001 for b and .002 for c, so oldest first is b, c, a,
    // which differs from the order of insertion.
    db.exec("UPDATE sessions SET started_at = '2026-01-01T00:00:00.00' || CASE id WHEN 'a' THEN '3' WHEN 'b' THEN '1' "
            "ELSE '2' END || 'Z'");
    // c has not ended, so it still counts as open although its status is not active.
    db.exec("UPDATE sessions SET status = 'archived' WHERE id = 'c'");

    const auto open = open_sessions(c);
    ASSERT_TRUE(open);
    ASSERT_EQ(open->size(), 3u);
    EXPECT_EQ((*open)[0].id, "b");
    EXPECT_EQ((*open)[1].id, "c");
    EXPECT_EQ((*open)[2].status, "active");

    EXPECT_EQ(end_open_sessions(c), 3u);
    EXPECT_EQ(db.count("SELECT count(*) FROM sessions WHERE ended_at IS NULL"), 0);
    // a, b and c end with no exit code; done keeps its 3.
    EXPECT_EQ(db.count("SELECT count(*) FROM sessions WHERE exit_code IS NULL"), 3);
    auto ends
        = c.prepare("SELECT session_id, details_json FROM audit_events WHERE action = 'session.end' ORDER BY seq");
    ASSERT_TRUE(ends);
    std::vector<std::string> order;
    while (ends->step().value_or(false)) {
        order.push_back(*ends->column_text(0));
        EXPECT_EQ(*ends->column_text(1), order.back() == "done" ? R"({"exitCode":3})" : R"({"exitCode":null})");
    }
    // done was ended by itself before the bulk call, so its event has the lowest seq.
    EXPECT_EQ(order, (std::vector<std::string> { "done", "b", "c", "a" }));
}

TEST_F(SessionsStore, MalformedRowIsSkippedNotFatal)
{
    ASSERT_TRUE(start_session(c, "good", "/bin/sh", "/", false));
    ASSERT_TRUE(start_session(c, "bad", "/bin/sh", "/", false));
    // The CHECK constraint keeps such a row out; an older or edited file may still hold one.
    db.exec("PRAGMA ignore_check_constraints = ON");
    db.exec("UPDATE sessions SET status = 'weird' WHERE id = 'bad'");

    auto select = c.prepare("SELECT id, workspace_id, shell, cwd, title, started_at, ended_at, exit_code, status, "
                            "updated_at FROM sessions WHERE id = 'bad'");
    ASSERT_TRUE(select && select->step().value_or(false));
    // Read directly, the row is an error; open_sessions below drops it and still returns the good
    // one.
    EXPECT_EQ(session_from_row(*select).error().text, "bad status");

    const auto open = open_sessions(c);
    ASSERT_TRUE(open);
    ASSERT_EQ(open->size(), 1u);
    EXPECT_EQ((*open)[0].id, "good");
}

} // namespace
} // namespace quorvane::store::sessions
