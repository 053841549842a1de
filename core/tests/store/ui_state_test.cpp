/*
 * Runs the UI state store against a real migrated database: which keys it accepts, how JSON values
 * are stored and read back, where the size limit lies, and what clearing a key does to its row and
 * to the audit log. The tests on the fixture each start from a fresh database and mix store calls
 * with direct SQL, so that stored rows and audit entries are checked along with the returned
 * results. The key rule needs no database and is tested without the fixture.
 */
#include "core/store/ui_state.h"

#include "core/tests/support/app_db.h"

#include <gtest/gtest.h>

namespace {

using namespace quorvane;
using namespace quorvane::store;
using quorvane::testing_support::AppDbTest;

class UiStateStore : public AppDbTest {
protected:
    // The action filter keeps the migration entry out of the count. A failed query gives -1, which
    // matches no expected number.
    std::int64_t softdelete_entries()
    {
        return count("SELECT COUNT(*) FROM audit_events WHERE action = 'data.softdelete'");
    }
};

TEST(UiStateKeys, KeyRule)
{
    const std::string longest(64, 'k');
    for (const std::string& key : { std::string("workspace.snapshot"), std::string("a-b_c.9"), longest })
        EXPECT_TRUE(ui_state::check_key(key)) << key;
    // Refused in turn: an empty key, one of 65 characters, an upper-case letter, a space, a slash
    // and a non-ASCII letter.
    for (const std::string& key : { std::string(), longest + "k", std::string("Workspace"), std::string("a b"),
             std::string("a/b"), std::string("caf\xC3\xA9") }) {
        auto checked = ui_state::check_key(key);
        ASSERT_FALSE(checked) << key;
        EXPECT_EQ(checked.error().display(), "invalid input: invalid ui state key '" + key + "'");
    }
}

TEST_F(UiStateStore, SetGetAndCanonicalText)
{
    EXPECT_EQ(ui_state::get(m_db, "never.set"), Result<std::optional<nlohmann::json>>(std::nullopt));
    // The log is not empty after migration, so the count is compared with its earlier value and
    // not with zero.
    auto before = count("SELECT COUNT(*) FROM audit_events");
    ASSERT_TRUE(ui_state::set(m_db, "workspace.snapshot", nlohmann::json::parse(R"({ "b": 1,  "a": [true, null] })")));
    EXPECT_EQ(count("SELECT COUNT(*) FROM audit_events"), before) << "setting a value is not audited";
    auto stmt = m_db.prepare("SELECT value_json FROM ui_state WHERE key = 'workspace.snapshot'");
    ASSERT_TRUE(stmt && stmt->step().value_or(false));
    // The stored text has its members sorted by name and its spacing removed, whatever the input
    // looked like.
    EXPECT_EQ(stmt->column_text(0), Result<std::string>(R"({"a":[true,null],"b":1})"));

    ASSERT_TRUE(ui_state::set(m_db, "null.value", nullptr));
    auto null_value = ui_state::get(m_db, "null.value");
    // Two layers are checked: the call succeeded, and the optional holds a value. A key that was
    // never set gives an empty optional instead.
    ASSERT_TRUE(null_value && *null_value);
    EXPECT_TRUE((*null_value)->is_null()) << "a stored null reads back as null";
}

TEST_F(UiStateStore, ValueSizeLimitIsInclusive)
{
    // A JSON string's text is its content plus two quotes.
    std::string exact(ui_state::max_value_bytes - 2, 'x');
    ASSERT_TRUE(ui_state::set(m_db, "big", exact));
    // One more character makes the JSON text one byte longer than the limit.
    auto too_big = ui_state::set(m_db, "big", exact + "y");
    ASSERT_FALSE(too_big);
    EXPECT_EQ(too_big.error().text, "ui state 'big' is larger than 8388608 bytes");
    EXPECT_EQ(ui_state::get(m_db, "big").value()->get<std::string>().size(), exact.size()) << "the old value stays";
}

TEST_F(UiStateStore, ClearIsAuditedOnceAndSetRevives)
{
    ASSERT_TRUE(ui_state::set(m_db, "k", 1));
    // The first clear finds an active value. The second finds it already cleared and the third
    // finds no such key, so both return false and add no entry, which is why the count below is 1.
    EXPECT_EQ(ui_state::clear(m_db, "k", audit::Actor::user()), Result<bool>(true));
    EXPECT_EQ(ui_state::clear(m_db, "k", audit::Actor::user()), Result<bool>(false));
    EXPECT_EQ(ui_state::clear(m_db, "unknown", audit::Actor::user()), Result<bool>(false));
    EXPECT_EQ(softdelete_entries(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM audit_events WHERE action = 'data.softdelete' AND target_type = 'ui_state' "
                    "AND target_id = 'k' AND details_json = '{\"table\":\"ui_state\"}' AND actor_id = 'local'"),
        1);
    EXPECT_EQ(ui_state::get(m_db, "k"), Result<std::optional<nlohmann::json>>(std::nullopt));
    // The row stays in the table, marked as deleted, and both time columns hold the same value.
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM ui_state WHERE key = 'k' AND status = 'deleted' AND deleted_by = 'user:local' "
              "AND deleted_at = updated_at"),
        1);

    ASSERT_TRUE(ui_state::set(m_db, "k", "again"));
    EXPECT_EQ(ui_state::get(m_db, "k").value(), nlohmann::json("again"));
    // Setting a cleared key makes it active again and empties both deletion columns.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ui_state WHERE key = 'k' AND status = 'active' AND deleted_at IS NULL "
                    "AND deleted_by IS NULL"),
        1);
}

TEST_F(UiStateStore, FailedAuditUndoesTheClear)
{
    ASSERT_TRUE(ui_state::set(m_db, "k", 1));
    // An audit log that refuses every insert: the clear must not happen without its entry.
    exec("CREATE TRIGGER refuse_audit BEFORE INSERT ON audit_events BEGIN SELECT RAISE(ABORT, 'no audit'); END");
    auto cleared = ui_state::clear(m_db, "k", audit::Actor::user());
    ASSERT_FALSE(cleared);
    EXPECT_EQ(cleared.error().code(), "database");
    // The old value still reads back, so the change to the row did not outlive the refused audit
    // entry.
    EXPECT_EQ(ui_state::get(m_db, "k").value(), nlohmann::json(1));
}

TEST_F(UiStateStore, UnparsableStoredTextIsAJsonError)
{
    // The broken text goes in through SQL because set() takes a JSON value, not raw text.
    exec("INSERT INTO ui_state (key, value_json, updated_at) VALUES ('bad', '{oops', '2026-01-01T00:00:00.000Z')");
    auto got = ui_state::get(m_db, "bad");
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().code(), "json");
}

} // namespace
