/*
 * Tests how audit entries are appended, validated, redacted and hashed, against a real database
 * file in a temporary folder. The fixture creates the schema before each test, so the event table
 * starts empty. Tests append through the chain functions, then read the rows back with stored() to
 * compare them with the returned events and to recompute their hashes. The JSON test at the end
 * needs no database and stands outside the fixture.
 */
#include "core/audit/chain.h"

#include "core/canonical.h"
#include "core/store/database.h"
#include "core/store/migrations.h"
#include "core/tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <functional>
#include <regex>

namespace {

using namespace quorvane;
using namespace quorvane::audit;
using nlohmann::json;
using quorvane::testing_support::TempFolder;

class AuditChain : public testing::Test {
protected:
    // The assertions end SetUp at the first failure, and the test body is then skipped, so no test
    // runs without a schema.
    void SetUp() override
    {
        auto db = store::database::open(m_dir / "a.db");
        ASSERT_TRUE(db);
        m_db = std::move(*db);
        ASSERT_TRUE(m_db.exec(store::migrations::init().sql));
    }

    // Reads every stored row back the way verification does.
    std::vector<AuditEvent> stored()
    {
        std::vector<AuditEvent> events;
        // The order of these columns fixes the indexes 0 to 14 read below; a column added or moved
        // here must be moved there too.
        auto st = m_db.prepare("SELECT seq, id, ts, actor_type, actor_id, actor_version, action, target_type, "
                               "target_id, outcome, workspace_id, session_id, details_json, prev_hash, hash "
                               "FROM audit_events ORDER BY seq");
        EXPECT_TRUE(st);
        // The outer result reports errors and the bool inside it says whether there is a row;
        // false ends the loop.
        while (*st->step()) {
            AuditEvent e;
            e.seq = *st->column_int64(0);
            e.id = *st->column_text(1);
            e.ts = *st->column_text(2);
            e.actor
                = Actor { *parse_actor_type(*st->column_text(3)), *st->column_text(4), *st->column_optional_text(5) };
            e.action = *st->column_text(6);
            // The type column decides for the whole target: when it is NULL, the id is not read
            // and the event has no target.
            if (!st->column_is_null(7))
                e.target = AuditTarget { *st->column_text(7), *st->column_text(8) };
            e.outcome = *parse_outcome(*st->column_text(9));
            e.workspace_id = *st->column_optional_text(10);
            e.session_id = *st->column_optional_text(11);
            e.details = json::parse(*st->column_text(12));
            e.prev_hash = *st->column_text(13);
            e.hash = *st->column_text(14);
            events.push_back(std::move(e));
        }
        return events;
    }

    // Declared before the connection, so it is destroyed after it: members go in reverse order,
    // and the database closes while its folder object still exists.
    TempFolder m_dir;
    store::sqlite::Connection m_db;
};

// Appends a bare entry, one with every optional field set, and another bare one, then checks the
// links between them and that the rows read back equal the returned events.
TEST_F(AuditChain, AppendsFormAChainThatRecomputes)
{
    auto first = chain::append_event(m_db, NewAuditEvent(Actor::system(), "app.start"));
    ASSERT_TRUE(first) << first.error().display();
    NewAuditEvent second_event(Actor { ActorType::agent, "claude", "1.2.3" }, "settings.change");
    second_event = std::move(second_event).with_target("setting", "terminal.fontSize");
    second_event.workspace_id = "/repo";
    second_event.session_id = "s-1";
    second_event.outcome = Outcome::denied;
    // An integer, a fraction, a two-byte UTF-8 letter, a tab and a slash are values whose text
    // could change between writing and parsing. If one did, the hash recomputed from the row below
    // would differ.
    second_event.details = { { "from", 13 }, { "to", 14.5 }, { "note", "caf\xc3\xa9 \t/" } };
    auto second = chain::append_event(m_db, second_event);
    ASSERT_TRUE(second) << second.error().display();
    auto third = chain::append_event(m_db, NewAuditEvent(Actor::user(), "ui.help.open"));
    ASSERT_TRUE(third);

    EXPECT_EQ(first->seq, 1);
    EXPECT_EQ(first->prev_hash, chain::genesis_hash);
    EXPECT_EQ(second->seq, 2);
    EXPECT_EQ(second->prev_hash, first->hash);
    EXPECT_EQ(third->prev_hash, second->hash);
    EXPECT_TRUE(std::regex_match(first->hash, std::regex("sha256:[0-9a-f]{64}")));
    // A UTC timestamp with milliseconds, such as 2026-03-01T09:05:07.042Z, has 24 characters.
    EXPECT_EQ(first->ts.size(), 24u);

    auto rows = stored();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], *first);
    EXPECT_EQ(rows[1], *second);
    // Hashes the events rebuilt from the table, not the returned ones, so a loss in storage shows
    // up too.
    for (const auto& row : rows)
        EXPECT_EQ(chain::compute_hash(row), row.hash) << row.seq;
}

// Takes one stored event with all optional fields set and changes one thing at a time. A field
// left out of the hash would give an unchanged digest and fail with the index of its edit.
TEST_F(AuditChain, HashCoversEveryFieldButSeq)
{
    NewAuditEvent event(Actor { ActorType::tile, "acme.pet", "2" }, "tile.sound.play");
    event.set_target("tile", "acme.pet");
    event.workspace_id = "w";
    event.session_id = "s";
    event.details = { { "n", 1 } };
    auto stored = chain::append_event(m_db, event);
    ASSERT_TRUE(stored);
    const AuditEvent base = *stored;

    // The sequence number is not hashed; an entry's place is bound by prev_hash instead.
    AuditEvent moved = base;
    moved.seq = 99;
    EXPECT_EQ(chain::compute_hash(moved), base.hash);

    // Some fields appear twice, once removed and once altered. The two edits of "n" cover a
    // changed value and a changed number type: 1 and 1.0 compare equal as JSON values but must
    // hash differently.
    std::vector<std::function<void(AuditEvent&)>> edits = {
        [](AuditEvent& e) { e.id = "other"; },
        [](AuditEvent& e) { e.ts = "2000-01-01T00:00:00.000Z"; },
        [](AuditEvent& e) { e.actor.type = ActorType::agent; },
        [](AuditEvent& e) { e.actor.id = "x"; },
        [](AuditEvent& e) { e.actor.version.reset(); },
        [](AuditEvent& e) { e.action = "tile.sound.stop"; },
        [](AuditEvent& e) { e.target.reset(); },
        [](AuditEvent& e) { e.target->id = "y"; },
        [](AuditEvent& e) { e.outcome = Outcome::error; },
        [](AuditEvent& e) { e.workspace_id.reset(); },
        [](AuditEvent& e) { e.session_id = "t"; },
        [](AuditEvent& e) { e.details["n"] = 2; },
        [](AuditEvent& e) { e.details["n"] = 1.0; },
        [](AuditEvent& e) { e.prev_hash = "sha256:" + std::string(64, '1'); },
    };
    for (std::size_t i = 0; i < edits.size(); ++i) {
        // Each edit starts from a fresh copy, so the one that writes through the target still
        // finds it after an earlier edit has reset it.
        AuditEvent changed = base;
        edits[i](changed);
        EXPECT_NE(chain::compute_hash(changed), base.hash) << "edit " << i;
    }
}

// Pins the hash to a fixed digest. The other tests compare compute_hash with itself, so they would
// still pass if the member order or the text format changed, although logs already written would
// then stop verifying.
TEST_F(AuditChain, HashIsShaOfPrevHashThenCanonicalMembers)
{
    AuditEvent e;
    e.id = "id-1";
    e.ts = "2026-03-01T09:05:07.042Z";
    e.actor = Actor::user();
    e.action = "ui.test";
    e.details = json::object();
    e.prev_hash = std::string(chain::genesis_hash);
    // The hashed text, without version, target, workspace or session members:
    //   sha256:000...000{"action":"ui.test","actor":{"id":"local","type":"user"},"details":{},
    //   "id":"id-1","outcome":"success","prevHash":"sha256:000...000","ts":"2026-03-01T09:05:07.042Z"}
    // digested independently with sha256sum.
    EXPECT_EQ(chain::compute_hash(e), "sha256:8185ea4e3c06977540aaf1e95afad848f45270d8b385985cef980343104edba8");
}

// Tries each kind of refused entry and checks once, after the last of them, that the table is
// still empty. The entry that must be accepted comes after that check.
TEST_F(AuditChain, ValidationFailuresWriteNothing)
{
    struct Case {
        std::string action;
        std::string message;
    };
    // The messages show the order of the checks: first at least two segments, then a known
    // namespace, then the form of each segment. So "app" fails for its missing verb although its
    // namespace is known, and "APP.start" fails at the namespace because case counts.
    const Case cases[] = {
        { "app", "audit action 'app' needs a namespace and a verb" },
        { "", "audit action '' needs a namespace and a verb" },
        { "terminal.open", "audit action 'terminal.open' uses an unknown namespace" },
        { "APP.start", "audit action 'APP.start' uses an unknown namespace" },
        { "app.re_load", "audit action 'app.re_load' has an invalid segment 're_load'" },
        { "app.start.", "audit action 'app.start.' has an invalid segment ''" },
        { "app..start", "audit action 'app..start' has an invalid segment ''" },
        { "app.Start", "audit action 'app.Start' has an invalid segment 'Start'" },
        { "app.st art", "audit action 'app.st art' has an invalid segment 'st art'" },
        { "app.caf\xc3\xa9", "audit action 'app.caf\xc3\xa9' has an invalid segment 'caf\xc3\xa9'" },
        { "app.9lives", "audit action 'app.9lives' has an invalid segment '9lives'" },
    };
    for (const auto& c : cases) {
        auto failed = chain::append_event(m_db, NewAuditEvent(Actor::user(), c.action));
        ASSERT_FALSE(failed) << c.action;
        EXPECT_EQ(failed.error().kind, CoreErrorKind::invalid_input);
        EXPECT_EQ(failed.error().text, c.message);
    }
    // Accepted forms: a capital after the first letter, digits and hyphens inside a segment, and
    // more than two segments.
    for (const char* good : { "session.reAttach", "settings.change", "ui.x-1.y2", "permission.grant" })
        EXPECT_TRUE(chain::validate_action(good)) << good;

    // The id is a space, a tab and the three-byte ideographic space U+3000, so Unicode blanks
    // count as empty too.
    auto blank_actor
        = chain::append_event(m_db, NewAuditEvent(Actor { ActorType::user, " \t\xe3\x80\x80", {} }, "ui.x"));
    ASSERT_FALSE(blank_actor);
    EXPECT_EQ(blank_actor.error().display(), "invalid input: audit actor id is empty");
    EXPECT_EQ(blank_actor.error().code(), "invalid-input");

    // An empty array and null are refused as well; neither is taken to mean empty details.
    for (json details : { json::array(), json("text"), json(nullptr), json(3) }) {
        NewAuditEvent event(Actor::user(), "ui.x");
        event.details = details;
        auto failed = chain::append_event(m_db, event);
        ASSERT_FALSE(failed);
        EXPECT_EQ(failed.error().text, "audit details must be a JSON object");
    }

    // Deeply nested details are refused before anything walks them recursively.
    json deep = json::array();
    // Moving the value at each step avoids copying the nest, which would recurse through its
    // levels. The event is moved into append_event below for the same reason.
    for (int i = 0; i < 100000; ++i)
        deep = json::array({ std::move(deep) });
    NewAuditEvent nested(Actor::user(), "ui.x");
    nested.details = { { "a", std::move(deep) } };
    auto refused = chain::append_event(m_db, std::move(nested));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text, "audit details are nested too deeply");
    EXPECT_TRUE(stored().empty());

    // Starts with one empty object and wraps it max_details_depth - 1 times, so the nest is
    // exactly as deep as the limit and must pass.
    json shallow = json::object();
    for (std::size_t i = 1; i < chain::max_details_depth; ++i)
        shallow = json { { "n", std::move(shallow) } };
    NewAuditEvent fine(Actor::user(), "ui.x");
    fine.details = std::move(shallow);
    EXPECT_TRUE(chain::append_event(m_db, std::move(fine)));
}

// Covers both grounds for redaction: "abc" is replaced because of its member name, the nested text
// because of how the value looks. The caller's event must stay as it was, and the hash must match
// the redacted details, or the stored row could not be verified.
TEST_F(AuditChain, DetailsAreRedactedBeforeStoringAndHashing)
{
    NewAuditEvent event(Actor::user(), "ui.x");
    event.details = { { "token", "abc" }, { "nested", { { "k", "ghp_0123456789abcdef" } } } };
    const json original = event.details;
    auto appended = chain::append_event(m_db, event);
    ASSERT_TRUE(appended);
    EXPECT_EQ(event.details, original);
    json expected = { { "token", "[redacted]" }, { "nested", { { "k", "[redacted]" } } } };
    EXPECT_EQ(appended->details, expected);
    auto rows = stored();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].details, expected);
    EXPECT_EQ(chain::compute_hash(rows[0]), rows[0].hash);
}

// The ANDed tests give 1 only if all five columns are NULL, so empty text in place of one fails.
TEST_F(AuditChain, MissingOptionalsAreStoredAsNull)
{
    ASSERT_TRUE(chain::append_event(m_db, NewAuditEvent(Actor::system(), "app.start")));
    auto st = m_db.prepare("SELECT actor_version IS NULL AND target_type IS NULL AND target_id IS NULL AND "
                           "workspace_id IS NULL AND session_id IS NULL, details_json FROM audit_events");
    ASSERT_TRUE(st);
    ASSERT_TRUE(*st->step());
    EXPECT_EQ(*st->column_int64(0), 1);
    EXPECT_EQ(*st->column_text(1), "{}");
}

// The action is valid, so the error must come from the missing table and not from validation.
TEST_F(AuditChain, DatabaseFailureIsReported)
{
    ASSERT_TRUE(m_db.exec("DROP TABLE audit_events"));
    auto failed = chain::append_event(m_db, NewAuditEvent(Actor::system(), "app.start"));
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().kind, CoreErrorKind::database);
}

// The captured text is compared whole, so this also proves that the successful append prints
// nothing.
TEST_F(AuditChain, AppendOrLogKeepsTheEntryOrLogsWhyNot)
{
    testing::internal::CaptureStderr();
    chain::append_or_log(m_db, NewAuditEvent(Actor::system(), "app.start"));
    chain::append_or_log(m_db, NewAuditEvent(Actor::system(), "app"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
        "quorvane: audit entry app not recorded: invalid input: audit action 'app' needs a namespace and a verb\n");
    auto events = stored();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].action, "app.start");
}

// Unset workspace, session and target appear here as null, whereas the hashed text leaves them
// out; the two forms must not be swapped.
TEST(AuditEventJson, HasTheInterfaceKeys)
{
    AuditEvent e;
    e.seq = 3;
    e.id = "i";
    e.ts = "t";
    e.actor = Actor { ActorType::agent, "codex", "1" };
    e.action = "ui.x";
    e.prev_hash = "p";
    e.hash = "h";
    EXPECT_EQ(canonical::to_json(to_json(e)),
        R"({"action":"ui.x","actor":{"id":"codex","type":"agent","version":"1"},"details":{},"hash":"h","id":"i",)"
        R"("outcome":"success","prevHash":"p","seq":3,"sessionId":null,"target":null,"ts":"t","workspaceId":null})");
}

} // namespace
