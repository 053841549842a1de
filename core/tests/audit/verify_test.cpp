/*
 * The tests append events to a hash-chained audit log, change stored rows behind the program's
 * back and check what verify, recent and serialize make of the result. The fixture's database
 * already holds the migration's own entry at seq 1, so events added by a test start at seq 2.
 * Tampering is plain SQL run after the append-only trigger is dropped, and it changes only the
 * columns it names, so later rows keep the links they were stored with. Expected hashes and ids
 * are read straight from the table rather than from the report under test.
 */
#include "core/audit/verify.h"

#include "core/audit/chain.h"
#include "core/tests/support/app_db.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace quorvane;
using namespace quorvane::audit;
using quorvane::testing_support::AppDbTest;
using quorvane::testing_support::TempFolder;

// ordered_json iterates in insertion order, so the result shows the order in which serialize added
// the members.
std::vector<std::string> keys_of(const nlohmann::ordered_json& object)
{
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

// The helpers are public because the case table in TamperingBreaksTheChainAtThatRow calls tamper
// through an AuditVerify reference. A TEST_F body belongs to a derived class, which cannot reach
// protected members of its base through a reference of the base type.
class AuditVerify : public AppDbTest {
public:
    // Eight events after the migration's entry: seq 1 to 9.
    void fill()
    {
        for (int i = 0; i < 8; ++i)
            append("ui.test.event", { { "n", i } });
    }
    std::string stored_hash(int seq)
    {
        auto stmt = m_db.prepare("SELECT hash FROM audit_events WHERE seq = " + std::to_string(seq));
        EXPECT_TRUE(stmt && stmt->step().value_or(false));
        return stmt->column_text(0).value_or("");
    }
    std::string stored_id(int seq)
    {
        auto stmt = m_db.prepare("SELECT id FROM audit_events WHERE seq = " + std::to_string(seq));
        EXPECT_TRUE(stmt && stmt->step().value_or(false));
        return stmt->column_text(0).value_or("");
    }
    // Changes made outside the program: the append-only trigger is dropped first.
    void tamper(const std::string& set_clause, int seq)
    {
        // IF EXISTS lets one test call tamper several times.
        exec("DROP TRIGGER IF EXISTS audit_events_no_update");
        // The clause is pasted in as SQL, so text values must bring their own quotes. The row's
        // hash stays as it was unless the clause sets it too.
        exec("UPDATE audit_events SET " + set_clause + " WHERE seq = " + std::to_string(seq));
    }
};

TEST_F(AuditVerify, EmptyLogIsIntactAtGenesis)
{
    TempFolder dir;
    // A separate database is needed here, since the fixture's log is never empty. Applying the
    // init migration directly leaves audit_events without the entry that m_db starts with.
    auto db = store::sqlite::Connection::open(dir.path() / "empty.db");
    ASSERT_TRUE(db);
    ASSERT_TRUE(store::migrations::ensure_schema_table(*db));
    ASSERT_TRUE(store::migrations::apply_one(*db, store::migrations::init()));
    auto report = verify(*db);
    ASSERT_TRUE(report) << report.error().display();
    // With no rows there is no stored hash to report, so the head is the genesis hash.
    EXPECT_EQ(*report, (VerifyReport { 0, true, std::nullopt, std::nullopt, std::string(chain::genesis_hash) }));
    EXPECT_EQ(to_json(*report).dump(),
        R"({"total":0,"intact":true,"firstBrokenSeq":null,"firstBrokenId":null,"head":"sha256:)" + std::string(64, '0')
            + "\"}");
}

TEST_F(AuditVerify, IntactLogReportsItsHead)
{
    fill();
    auto report = verify(m_db);
    ASSERT_TRUE(report);
    EXPECT_EQ(*report, (VerifyReport { 9, true, std::nullopt, std::nullopt, stored_hash(9) }));
}

TEST_F(AuditVerify, EveryFieldKindVerifiesAndOnlyTheHashedTextProvesDetails)
{
    // The values hold quotes, backslashes, control characters and multi-byte UTF-8, so any
    // difference between how the text is escaped when hashed and when verified would break the
    // chain.
    NewAuditEvent full(Actor { ActorType::agent, "claude \"x\"\t\x01", "2.0" }, "agent.run.start");
    full.set_target("pane", "p\\1\n");
    full.workspace_id = "/home/me/caf\xC3\xA9";
    full.session_id = "s-1";
    full.details = { { "text", "quote \" backslash \\ tab \t bell \x07 \xE2\x82\xAC" }, { "n", 1.5 },
        { "list", { nullptr, true } } };
    ASSERT_TRUE(chain::append_event(m_db, full));
    append("ui.plain", { { "k", "v" } });
    auto report = verify(m_db);
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->intact);
    // The migration's entry, the full event and ui.plain make three, which puts ui.plain at seq 3.
    EXPECT_EQ(report->total, 3u);

    // The same value written with spaces: it parses to what was hashed, but the stored text is not
    // the text the hash was computed over.
    tamper(R"(details_json = '{ "k" : "v" }')", 3);
    report = verify(m_db);
    ASSERT_TRUE(report);
    EXPECT_FALSE(report->intact);
    EXPECT_EQ(report->first_broken_seq, 3);
    // The change touched details_json alone, so the last row's stored hash is still the head.
    EXPECT_EQ(report->head, stored_hash(3));
}

TEST_F(AuditVerify, DuplicatedKeyAndEverySingleByteChangeOfDetailsAreCaught)
{
    append("app.start", { { "version", "0.1.5" } });
    fill();
    exec("DROP TRIGGER IF EXISTS audit_events_no_update");
    // The text is bound, not pasted into the statement, so quotes and backslashes reach the column
    // byte for byte. The ASSERT macros leave only this lambda, not the test.
    auto set_details = [&](std::string_view text) {
        auto update = m_db.prepare("UPDATE audit_events SET details_json = ?1 WHERE seq = 2");
        ASSERT_TRUE(update);
        ASSERT_TRUE(update->bind(1, text));
        ASSERT_TRUE(update->run());
    };
    auto expect_caught = [&] {
        auto report = verify(m_db);
        if (!report)
            return; // details that no longer parse fail the whole walk: not passed as intact
        EXPECT_FALSE(report->intact);
        EXPECT_EQ(report->first_broken_seq, 2);
    };

    // SQLite's JSON functions, and any reader, take the first of two equal keys.
    set_details(R"({"version":"9.9.9","version":"0.1.5"})");
    // The JSON library keeps the last of two equal keys, here 0.1.5, so a check of the parsed
    // value alone would match what was hashed while an SQL reader sees 9.9.9.
    expect_caught();

    const std::string original = R"({"version":"0.1.5"})";
    // The text has 19 bytes and 7 replacements are tried at each, 133 in all. Six of them equal
    // the byte already there (four quotes, one zero, one closing brace), which leaves 127 changed
    // texts.
    for (std::size_t at = 0; at < original.size(); ++at) {
        for (char replacement : { ' ', '0', '"', 'x', '}', ',', '\\' }) {
            // An unchanged text would verify as intact and make expect_caught fail.
            if (original[at] == replacement)
                continue;
            std::string changed = original;
            changed[at] = replacement;
            SCOPED_TRACE(changed);
            set_details(changed);
            expect_caught();
        }
    }
    // Putting the exact bytes back makes the log intact again, which shows that the failures above
    // came from the details text and not from the dropped trigger.
    set_details(original);
    auto restored = verify(m_db);
    ASSERT_TRUE(restored);
    EXPECT_TRUE(restored->intact);
}

TEST_F(AuditVerify, TamperingBreaksTheChainAtThatRow)
{
    struct Case {
        const char* name;
        std::function<void(AuditVerify&)> change;
        std::int64_t broken_seq;
    };
    // The first two cases leave a row whose stored hash does not fit its content. In the third,
    // row 5 agrees with its own hash and only the link to row 4 is wrong, so it is caught by
    // comparing prev_hash with the row before.
    const Case cases[] = {
        { "details changed", [](AuditVerify& t) { t.tamper(R"(details_json = '{"n":99}')", 3); }, 3 },
        { "stored hash changed", [](AuditVerify& t) { t.tamper("hash = 'sha256:" + std::string(64, 'f') + "'", 4); },
            4 },
        { "prev hash changed and own hash recomputed",
            [](AuditVerify& t) {
                auto events = recent(t.m_db, 500).value();
                // recent returns the newest event first, so the event is looked up by seq and not
                // by position.
                auto event = *std::find_if(events.begin(), events.end(), [](auto& e) { return e.seq == 5; });
                // This must come before compute_hash below, so that the new hash is taken over the
                // changed event.
                event.prev_hash = "sha256:" + std::string(64, 'a');
                t.tamper("prev_hash = '" + event.prev_hash + "', hash = '" + chain::compute_hash(event) + "'", 5);
            },
            5 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own database, because verify reports the first break: the change at
        // seq 3 would still be reported when the case for seq 4 runs.
        TempFolder dir;
        auto fresh = store::database::open_app_database(dir.path());
        ASSERT_TRUE(fresh);
        // fill, tamper and the stored_ helpers all work on m_db, so the fresh database takes its
        // place.
        m_db = std::move(*fresh);
        fill();
        c.change(*this);
        auto report = verify(m_db);
        ASSERT_TRUE(report) << report.error().display();
        EXPECT_FALSE(report->intact);
        EXPECT_EQ(report->first_broken_seq, c.broken_seq);
        EXPECT_EQ(report->first_broken_id, stored_id(static_cast<int>(c.broken_seq)));
        // The walk goes on past the break and counts all nine rows.
        EXPECT_EQ(report->total, 9u);
        EXPECT_EQ(report->head, stored_hash(9)) << "the head is the last stored hash, broken or not";
    }
}

TEST_F(AuditVerify, UnmappableRowFailsTheWholeWalk)
{
    fill();
    tamper(R"(details_json = '{"n":99}')", 2);
    // The CHECK constraint stands in the way of a bad actor type, as it would for the program.
    exec("PRAGMA ignore_check_constraints = ON");
    tamper("actor_type = 'robot'", 7);
    auto report = verify(m_db);
    ASSERT_FALSE(report) << "a bad row past a broken link still fails the verification";
    // Row 2 already breaks the chain, yet the error names row 7, so the walk maps the later rows
    // too instead of stopping at the first break.
    EXPECT_EQ(report.error().display(), "invalid input: event 7: bad actor type");

    tamper("outcome = 'maybe'", 8);
    // The three newest rows are 9, 8 and 7. Row 9 is still good, and row 8 is met before the bad
    // actor type in row 7, so the error names event 8.
    EXPECT_EQ(recent(m_db, 3).error().display(), "invalid input: event 8: bad outcome");
    tamper("details_json = '{broken'", 9);
    // Only row 9 is read, and unparsable details give the json error code instead of invalid
    // input.
    EXPECT_EQ(recent(m_db, 1).error().code(), "json");
    EXPECT_TRUE(recent(m_db, 0)) << "rows outside the limit are not read";
}

TEST_F(AuditVerify, RecentIsNewestFirstAndCapped)
{
    for (int i = 0; i < 520; ++i)
        append("ui.test.event", { { "n", i } });
    EXPECT_TRUE(recent(m_db, 0).value().empty());
    auto events = recent(m_db, 10'000).value();
    ASSERT_EQ(events.size(), max_recent_events);
    // 520 events and the migration's entry make 521 rows. The newest 500 of them run from seq 521
    // down to seq 22.
    EXPECT_EQ(events.front().seq, 521);
    EXPECT_EQ(events.back().seq, 22);
}

TEST_F(AuditVerify, JsonFormOrderAndOptionalMembers)
{
    NewAuditEvent with_all(Actor { ActorType::tile, "acme.tile", "1.2.0" }, "tile.run");
    with_all.set_target("tile", "acme.tile");
    with_all.workspace_id = "ws";
    // The keys are given out of order at both levels, so the dump below shows that they come out
    // sorted.
    with_all.details = { { "z", 1 }, { "a", { { "y", 2 }, { "b", 3 } } } };
    ASSERT_TRUE(chain::append_event(m_db, with_all));
    append("ui.plain");
    exec("DROP TRIGGER audit_events_no_update");
    exec("UPDATE audit_events SET target_type = 'orphan', target_id = NULL WHERE seq = 3");

    auto events = recent(m_db, 2).value();
    ASSERT_EQ(events.size(), 2u);
    // The newest event comes first, so events[0] is ui.plain at seq 3 and events[1] is the full
    // event at seq 2.
    auto plain = serialize(events[0]);
    auto full = serialize(events[1]);
    const std::vector<std::string> order = { "seq", "id", "ts", "actor", "action", "target", "outcome", "workspaceId",
        "sessionId", "details", "prevHash", "hash" };
    EXPECT_EQ(keys_of(full), order);
    // Members without a value are written as null and not left out, so both events have the same
    // twelve keys.
    EXPECT_EQ(keys_of(plain), order);
    EXPECT_EQ(full["actor"].dump(), R"({"type":"tile","id":"acme.tile","version":"1.2.0"})");
    EXPECT_EQ(full["target"].dump(), R"({"type":"tile","id":"acme.tile"})");
    EXPECT_EQ(full["details"].dump(), R"({"a":{"b":3,"y":2},"z":1})");
    EXPECT_EQ(full["workspaceId"], "ws");
    EXPECT_TRUE(full["sessionId"].is_null());
    EXPECT_EQ(plain["actor"].dump(), R"({"type":"user","id":"local"})") << "no version key when none is set";
    EXPECT_TRUE(plain["target"].is_null()) << "a target needs both type and id";
    EXPECT_TRUE(plain["workspaceId"].is_null());
}

} // namespace
