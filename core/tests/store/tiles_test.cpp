/*
 * Tests the tile store against a real database: which ids, versions and keys it accepts, how a
 * tile is installed, updated, switched, removed and restored, and how much it may log and store.
 * The usual pattern is to call a tiles function and then read tiles, tile_storage or audit_events
 * back through plain SQL, since the number of audit rows shows whether a call changed a tile. Many
 * limits are tried on both sides, at the last accepted value and one past it. Malformed rows and
 * large numbers of rows go in through SQL instead of the tiles functions.
 */
#include "core/store/tiles.h"

#include "core/tests/store/store_fixture.h"
#include "core/tests/support/app_db.h"

#include <gtest/gtest.h>

namespace {

using namespace quorvane;
using namespace quorvane::store;
using nlohmann::json;
using quorvane::testing_support::AppDbTest;
using tiles::TileSource;
using tiles::TileStorageScope;

const audit::Actor user = audit::Actor::user();

// Builds an id segment of exactly the given length: part(64) is an a and 63 b's. bytes must be at
// least 1, since 0 would wrap round to a huge count.
std::string part(std::size_t bytes)
{
    return "a" + std::string(bytes - 1, 'b');
}

class TileStore : public AppDbTest {
protected:
    std::int64_t entries(const std::string& action)
    {
        return count("SELECT COUNT(*) FROM audit_events WHERE action = '" + action + "'");
    }
    // Tells a NULL from a missing row: "<null>" also covers a failed read, and "<no row>" a
    // statement that could not be prepared or stepped.
    std::string text(const std::string& sql)
    {
        auto stmt = m_db.prepare(sql);
        EXPECT_TRUE(stmt);
        if (!stmt || !stmt->step().value_or(false))
            return "<no row>";
        auto value = stmt->column_optional_text(0);
        return value && *value ? **value : "<null>";
    }
    // Creates the tile at 1.0.0 from a local source. ASSERT_TRUE leaves only this helper, so the
    // calling test goes on after a failure.
    void install(const std::string& id)
    {
        auto record = tiles::found(m_db, id, "1.0.0", TileSource::local);
        ASSERT_TRUE(record) << record.error().display();
    }
};

// The accepted and refused lists together give the rules: an id has two segments joined by one
// dot, each of 1 to 64 characters, beginning with a lower-case letter and going on with lower-case
// letters, digits or hyphens.
TEST(TileRules, IdsVersionsAndKeysAtTheirEdges)
{
    const std::string part64 = part(64);
    for (const std::string& id :
        { std::string("acme.clock"), std::string("a.b"), std::string("a1-.b-2"), part64 + "." + part64 })
        EXPECT_TRUE(tiles::validate_id(id)) << id;
    for (const std::string& id : { std::string("Acme.clock"), std::string("acme.Clock"), std::string("acmeclock"),
             std::string("a.b.c"), std::string("a..b"), std::string(".b"), std::string("a."), std::string("1a.b"),
             std::string("-a.b"), std::string("a_b.c"), part(65) + ".b", std::string() }) {
        auto checked = tiles::validate_id(id);
        ASSERT_FALSE(checked) << id;
        EXPECT_EQ(checked.error().display(), "invalid input: invalid tile id '" + id + "'");
    }

    testing_support::AppDatabase db;
    // Versions are checked inside found, so they need a database. The id is the same throughout:
    // the first version installs the tile and the next two update it.
    for (const std::string& version : { std::string("1.0.0"), std::string("2024-05-01+build.7"), std::string(64, 'v') })
        EXPECT_TRUE(tiles::found(db.connection, "acme.clock", version, TileSource::local)) << version;
    for (const std::string& version :
        { std::string(), std::string("1 0"), std::string(65, 'v'), std::string("1.\xC3\xA9"), std::string("1\t0") }) {
        auto refused = tiles::found(db.connection, "acme.clock", version, TileSource::local);
        ASSERT_FALSE(refused) << version;
        EXPECT_EQ(refused.error().display(), "invalid input: invalid tile version");
    }

    // '~' is the last printable ASCII character, so this is the longest key at the top of the
    // allowed range.
    EXPECT_TRUE(tiles::validate_key(std::string(128, '~')));
    for (const std::string& key :
        { std::string(129, 'k'), std::string(), std::string("a b"), std::string("caf\xC3\xA9") }) {
        auto refused = tiles::validate_key(key);
        ASSERT_FALSE(refused) << key;
        EXPECT_EQ(refused.error().display(), "invalid input: invalid tile storage key");
    }

    // Names must match exactly: a capital letter or a plural is enough to be refused.
    EXPECT_EQ(tiles::parse_source("Local").error().text, "unknown tile source 'Local'");
    EXPECT_EQ(tiles::parse_scope("settings").error().text, "unknown storage scope 'settings'");
}

TEST_F(TileStore, FoundInstallsUpdatesAndLeavesRemovedTilesAlone)
{
    auto first = tiles::found(m_db, "acme.clock", "1.0.0", TileSource::bundled);
    ASSERT_TRUE(first);
    // A new tile starts enabled, with no permissions, no consent fingerprint and not removed.
    EXPECT_EQ(
        *first, (tiles::TileRecord { "acme.clock", "1.0.0", TileSource::bundled, true, {}, std::nullopt, false }));
    EXPECT_EQ(
        text("SELECT actor_type || ' ' || actor_id || ' ' || target_type || ' ' || target_id || ' ' || details_json "
             "FROM audit_events WHERE action = 'tile.install'"),
        R"(system quorvane tile acme.clock {"source":"bundled"})");
    ASSERT_TRUE(tiles::found(m_db, "acme.clock", "1.0.0", TileSource::bundled));
    EXPECT_EQ(entries("tile.install"), 1);
    EXPECT_EQ(entries("tile.update"), 0) << "an unchanged tile writes nothing";

    auto moved = tiles::found(m_db, "acme.clock", "1.0.0", TileSource::local);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->source, TileSource::local);
    EXPECT_EQ(entries("tile.update"), 1) << "a new source alone is an update";

    ASSERT_TRUE(tiles::remove(m_db, "acme.clock", user));
    // Finding a newer version of a removed tile succeeds but returns the stored record unchanged,
    // so a tile the user removed does not come back when it is found again.
    auto removed = tiles::found(m_db, "acme.clock", "2.0.0", TileSource::bundled);
    ASSERT_TRUE(removed);
    EXPECT_TRUE(removed->removed);
    EXPECT_EQ(removed->version, "1.0.0");
    EXPECT_EQ(entries("tile.update"), 1);
}

TEST_F(TileStore, EnableAndDisableOnlyWhatChanges)
{
    install("acme.clock");
    ASSERT_TRUE(tiles::set_enabled(m_db, "acme.clock", true, user));
    EXPECT_EQ(entries("tile.enable"), 0);
    ASSERT_TRUE(tiles::set_enabled(m_db, "acme.clock", false, user));
    ASSERT_TRUE(tiles::set_enabled(m_db, "acme.clock", false, user));
    EXPECT_EQ(entries("tile.disable"), 1);
    EXPECT_FALSE(tiles::get(m_db, "acme.clock").value()->enabled);

    EXPECT_EQ(tiles::set_enabled(m_db, "acme.none", false, user).error().display(), "not found: tile acme.none");
    EXPECT_EQ(tiles::set_enabled(m_db, "Bad", false, user).error().text, "invalid tile id 'Bad'");
    ASSERT_TRUE(tiles::remove(m_db, "acme.clock", user));
    // A removed tile still has its row, so the error is invalid input and not "not found".
    EXPECT_EQ(tiles::set_enabled(m_db, "acme.clock", true, user).error().display(),
        "invalid input: tile acme.clock is removed");
}

TEST_F(TileStore, ConsentLimitsAndAnAuditOfTheCountOnly)
{
    install("acme.clock");
    const std::vector<std::string> sixty_four(64, "window.curtain");
    const std::string hex128 = std::string(64, 'a') + std::string(64, 'F');
    ASSERT_TRUE(tiles::set_consent(m_db, "acme.clock", sixty_four, hex128, user));
    ASSERT_TRUE(tiles::set_consent(m_db, "acme.clock", { "sound.play", std::string(256, 'p') }, "09afAF", user));
    auto record = tiles::get(m_db, "acme.clock").value();
    // The second consent replaced the first: two permissions are left, not 66.
    EXPECT_EQ(record->granted, (std::vector<std::string> { "sound.play", std::string(256, 'p') }));
    EXPECT_EQ(record->consent_hash, "09afAF") << "the fingerprint keeps its case";
    EXPECT_EQ(text("SELECT details_json FROM audit_events WHERE action = 'tile.consent' ORDER BY seq DESC"),
        R"({"permissions":2})");
    // Neither the names nor the fingerprint may reach the audit log, only how many permissions
    // were granted.
    EXPECT_EQ(count("SELECT COUNT(*) FROM audit_events WHERE details_json LIKE '%sound.play%' OR details_json LIKE "
                    "'%09afAF%'"),
        0);

    struct Case {
        std::vector<std::string> permissions;
        std::string fingerprint;
        std::string error;
    };
    // Each case breaks one rule. The list fails on 65 entries, an empty name or a name of 257
    // characters; the fingerprint fails on no digits, 129 digits or a letter that is not
    // hexadecimal.
    const Case cases[] = {
        { std::vector<std::string>(65, "p"), "ab", "invalid permission list" },
        { { "" }, "ab", "invalid permission list" },
        { { std::string(257, 'p') }, "ab", "invalid permission list" },
        { {}, "", "invalid consent fingerprint" },
        { {}, std::string(129, 'a'), "invalid consent fingerprint" },
        { {}, "abg", "invalid consent fingerprint" },
    };
    for (const auto& c : cases) {
        auto refused = tiles::set_consent(m_db, "acme.clock", c.permissions, c.fingerprint, user);
        ASSERT_FALSE(refused) << c.error;
        EXPECT_EQ(refused.error().text, c.error);
    }
    EXPECT_EQ(entries("tile.consent"), 2) << "a refused consent writes nothing";
    EXPECT_EQ(tiles::set_consent(m_db, "acme.none", std::vector<std::string>(65, "p"), "", user).error().text,
        "tile acme.none")
        << "the tile is checked first";
}

TEST_F(TileStore, RemoveAndRestoreAreSoftAndSilentWhenNothingChanges)
{
    // With no row to change, remove and restore succeed without effect, and remove does so even
    // for text that is no valid id.
    ASSERT_TRUE(tiles::remove(m_db, "acme.none", user));
    ASSERT_TRUE(tiles::restore(m_db, "acme.none", user));
    ASSERT_TRUE(tiles::remove(m_db, "Not an id", user));
    install("acme.clock");
    ASSERT_TRUE(tiles::restore(m_db, "acme.clock", user));
    EXPECT_EQ(entries("tile.restore"), 0);

    ASSERT_TRUE(tiles::remove(m_db, "acme.clock", user));
    ASSERT_TRUE(tiles::remove(m_db, "acme.clock", user));
    EXPECT_EQ(entries("tile.remove"), 1);
    EXPECT_EQ(text("SELECT status || ' ' || deleted_by FROM tiles"), "deleted user:local");
    EXPECT_EQ(tiles::require_active(m_db, "acme.clock").error().text, "tile acme.clock is removed");
    ASSERT_TRUE(tiles::restore(m_db, "acme.clock", user));
    EXPECT_EQ(entries("tile.restore"), 1);
    EXPECT_EQ(text("SELECT status FROM tiles"), "active");
    // Restoring must clear both deletion columns, not just the status.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tiles WHERE deleted_at IS NULL AND deleted_by IS NULL"), 1);

    // Plain SQL goes past the tiles functions, so this shows that the database itself refuses to
    // lose a row.
    auto refused = m_db.exec("DELETE FROM tiles");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, CoreErrorKind::database);
    EXPECT_NE(refused.error().text.find("tiles rows are soft-deleted, never removed"), std::string::npos);
}

TEST_F(TileStore, TileEventsAsTheTileItself)
{
    install("acme.clock");
    tiles::EventBudget budget;
    // The version logged is the caller's 1.2.0, not the installed 1.0.0, and the action is built
    // from tile, the id and the given segment, joined by dots.
    ASSERT_TRUE(tiles::record_event(m_db, "acme.clock", "1.2.0", "shown", json { { "count", 3 } }, budget));
    EXPECT_EQ(text("SELECT actor_type || ' ' || actor_id || ' ' || actor_version || ' ' || target_id || ' ' || "
                   "details_json FROM audit_events WHERE action = 'tile.acme.clock.shown'"),
        R"(tile acme.clock 1.2.0 acme.clock {"count":3})");

    // {"k":"..."} is eight bytes around the text.
    ASSERT_TRUE(tiles::record_event(m_db, "acme.clock", "1", "big", json { { "k", std::string(4'088, 'x') } }, budget));
    struct Case {
        std::string action;
        json details;
        std::string error;
    };
    // One byte more than the entry above gives 4,097 bytes, past the limit of 4,096. A dot in the
    // action is refused because it would add a segment to the full name.
    const Case cases[] = {
        { "big", json { { "k", std::string(4'089, 'x') } }, "tile audit details are too large" },
        { "a.b", json::object(), "tile audit action must be one segment" },
        { "", json::object(), "audit action 'tile.acme.clock.' has an invalid segment ''" },
        { "Shown", json::object(), "audit action 'tile.acme.clock.Shown' has an invalid segment 'Shown'" },
        { "clicked", json::array({ 1 }), "audit details must be a JSON object" },
    };
    for (const auto& c : cases) {
        auto refused = tiles::record_event(m_db, "acme.clock", "1", c.action, c.details, budget);
        ASSERT_FALSE(refused) << c.action;
        EXPECT_EQ(refused.error().text, c.error);
    }
    EXPECT_EQ(
        tiles::record_event(m_db, "acme.none", "1", "shown", json::object(), budget).error().text, "tile acme.none");
}

TEST_F(TileStore, TileEventsHaveAnHourlyBudgetPerTile)
{
    install("acme.clock");
    install("acme.other");
    tiles::EventBudget budget;
    const json details { { "k", std::string(4'000, 'x') } };
    int recorded = 0;
    // recorded grows only after a successful call, so at the break it is the number of entries
    // written.
    for (;; ++recorded) {
        auto entry = tiles::record_event(m_db, "acme.clock", "1", "big", details, budget);
        if (!entry) {
            EXPECT_EQ(entry.error().text, "the tile's audit entries are limited to 1048576 bytes an hour");
            break;
        }
        ASSERT_LT(recorded, 1000) << "no budget";
    }
    // Each entry counts its details and its row, 4,534 bytes: 231 fit, and the bucket refills
    // by under 300 bytes a second while the loop runs.
    EXPECT_GE(recorded, 231);
    // A 241st entry would bring the total to 1,092,694 bytes, 44,118 beyond a full bucket, which
    // takes about 150 seconds to refill.
    EXPECT_LE(recorded, 240);
    EXPECT_EQ(count("SELECT COUNT(*) FROM audit_events WHERE action = 'tile.acme.clock.big'"), recorded);
    EXPECT_TRUE(tiles::record_event(m_db, "acme.other", "1", "big", details, budget)) << "each tile has its own";

    // The bucket refills at its hourly rate, and never beyond a full one.
    const auto start = tiles::EventBudget::Clock::now();
    tiles::EventBudget bucket;
    EXPECT_TRUE(bucket.charge("acme.clock", tiles::max_event_bytes_per_hour, start));
    EXPECT_FALSE(bucket.charge("acme.clock", 1, start));
    // Half an hour earns half the hourly limit, 524,288 bytes, and this charge takes all of it;
    // the next one finds the bucket empty.
    EXPECT_TRUE(bucket.charge("acme.clock", tiles::max_event_bytes_per_hour / 2, start + std::chrono::minutes(30)));
    EXPECT_FALSE(bucket.charge("acme.clock", 1'000, start + std::chrono::minutes(30)));
    // A day of refill is still capped at one full bucket, so one byte more is refused. The refused
    // charge costs nothing, or the full one below would fail.
    EXPECT_FALSE(bucket.charge("acme.clock", tiles::max_event_bytes_per_hour + 1, start + std::chrono::hours(24)));
    EXPECT_TRUE(bucket.charge("acme.clock", tiles::max_event_bytes_per_hour, start + std::chrono::hours(24)));
}

TEST_F(TileStore, StorageKeepsNoValueOnceDeletedAndABudgetInAll)
{
    const auto store = TileStorageScope::store;
    const audit::Actor tile { audit::ActorType::tile, "acme.clock", std::nullopt };
    // Store, then delete, in a loop: what the tile keeps stays one value's size.
    const std::string value(262'000, 'v');
    for (int n = 0; n < 50; ++n) {
        const auto key = "k" + std::to_string(n);
        ASSERT_TRUE(tiles::storage_set(m_db, "acme.clock", store, key, value));
        ASSERT_EQ(tiles::storage_delete(m_db, "acme.clock", store, key, tile), Result<bool>(true));
    }
    // A deleted row keeps its key but its value becomes null, four characters, so 50 rows hold 200
    // bytes instead of about 13 million.
    EXPECT_EQ(count("SELECT SUM(LENGTH(value_json)) FROM tile_storage WHERE status = 'deleted'"), 50 * 4);
    EXPECT_EQ(text("SELECT DISTINCT value_json FROM tile_storage"), "null");
    ASSERT_TRUE(tiles::storage_set(m_db, "acme.clock", store, "k3", 1)) << "a deleted key comes back";
    EXPECT_EQ(tiles::storage_list(m_db, "acme.clock", store)->size(), 1u);

    // Near the budget in the other scope: a value that would pass it is refused, in either scope.
    const std::size_t rows = tiles::max_storage_bytes / 262'144 - 1;
    exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(rows)
        + ") "
          "INSERT INTO tile_storage (tile_id, scope, key, value_json, updated_at) "
          "SELECT 'acme.clock', 'setting', 's' || i, '\"' || replace(hex(zeroblob(131070)), '0', 'x') || '\"', 't' "
          "FROM n");
    // Counting value text alone, live and deleted, this would come to 16,777,145 bytes, 71 under
    // the limit, so the refusal depends on the budget counting more than that.
    auto over = tiles::storage_set(m_db, "acme.clock", store, "last", value);
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error().text, "tile storage is limited to 16777216 bytes in all");
    EXPECT_FALSE(tiles::storage_set(m_db, "acme.clock", TileStorageScope::setting, "new", value));
    EXPECT_TRUE(tiles::storage_set(m_db, "acme.clock", store, "last", std::string(1'000, 'v')));
    // The old value's 262,142 bytes are released by the overwrite, so the total falls by 140
    // although the budget is nearly used up.
    EXPECT_TRUE(tiles::storage_set(m_db, "acme.clock", TileStorageScope::setting, "s1", value))
        << "a smaller value in place of a larger one";
    EXPECT_TRUE(tiles::storage_set(m_db, "acme.other", store, "k", value)) << "each tile has its own";
}

TEST_F(TileStore, RowsReadLeniently)
{
    exec("INSERT INTO tiles (id, version, source, granted_json, created_at, updated_at, status) VALUES "
         "('acme.a', '1', 'bundled', 'not json', 't', 't', 'archived'), "
         "('acme.b', '1', 'local', '[\"x\", 2]', 't', 't', 'deleted'), "
         "('acme.c', '1', 'local', '[\"x\",\"y\"]', 't', 't', 'active')");
    auto all = tiles::list(m_db);
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 3u);
    // A damaged permission list reads as an empty one, so a bad row grants nothing and does not
    // stop the whole listing.
    EXPECT_EQ((*all)[0].granted, std::vector<std::string> {});
    EXPECT_FALSE((*all)[0].removed) << "an archived tile counts as live";
    EXPECT_EQ((*all)[1].granted, std::vector<std::string> {}) << "an array with a number is no list of permissions";
    EXPECT_TRUE((*all)[1].removed);
    EXPECT_EQ((*all)[2].granted, (std::vector<std::string> { "x", "y" }));
    // nlohmann::json keeps object keys sorted, which makes this text stable; consentHash is null
    // until a consent is given.
    EXPECT_EQ(json((*all)[2].to_json()).dump(),
        R"({"consentHash":null,"enabled":true,"granted":["x","y"],"id":"acme.c","removed":false,"source":"local","version":"1"})");
}

TEST_F(TileStore, StorageValuesKeysAndRevival)
{
    const auto store = TileStorageScope::store;
    // A JSON string's text is its content and two quotes.
    ASSERT_TRUE(tiles::storage_set(m_db, "acme.clock", store, "big", std::string(tiles::max_value_bytes - 2, 'x')));
    auto too_big = tiles::storage_set(m_db, "acme.clock", store, "big", std::string(tiles::max_value_bytes - 1, 'x'));
    ASSERT_FALSE(too_big);
    EXPECT_EQ(too_big.error().text, "tile storage values are limited to 262144 bytes");

    // The name is refused at the top level and inside nested arrays and objects, whatever its
    // value; as a plain string value, below, it is allowed.
    for (const char* proto : { R"({"__proto__":{"x":1},"a":2})", R"([1,{"b":[{"__proto__":null}]}])" }) {
        auto refused = tiles::storage_set(m_db, "acme.clock", store, "proto", json::parse(proto));
        ASSERT_FALSE(refused) << proto;
        EXPECT_EQ(refused.error().text, "tile storage values may not have a member named __proto__");
    }
    EXPECT_TRUE(tiles::storage_set(m_db, "acme.clock", store, "proto", json::parse(R"({"proto":"__proto__"})")));
    // With proto deleted, only big and obj are live when the keys are listed below.
    ASSERT_TRUE(tiles::storage_delete(
        m_db, "acme.clock", store, "proto", { audit::ActorType::tile, "acme.clock", std::nullopt }));

    // The members go in as b, a and are stored as a, b; the null member is kept.
    ASSERT_TRUE(tiles::storage_set(m_db, "acme.clock", store, "obj", json::parse(R"({"b":1,"a":null})")));
    EXPECT_EQ(text("SELECT value_json FROM tile_storage WHERE key = 'obj'"), R"({"a":null,"b":1})");
    EXPECT_EQ(count("SELECT COUNT(*) FROM audit_events WHERE action LIKE 'tile.%'"), 0) << "storage is bulk data";

    const audit::Actor tile { audit::ActorType::tile, "acme.clock", std::nullopt };
    // true means that a live key was deleted, false that there was none.
    EXPECT_EQ(tiles::storage_delete(m_db, "acme.clock", store, "obj", tile), Result<bool>(true));
    EXPECT_EQ(tiles::storage_delete(m_db, "acme.clock", store, "obj", tile), Result<bool>(false));
    EXPECT_EQ(
        text("SELECT status || ' ' || deleted_by FROM tile_storage WHERE key = 'obj'"), "deleted tile:acme.clock");
    // Setting a deleted key revives its row and clears both deletion columns.
    ASSERT_TRUE(tiles::storage_set(m_db, "acme.clock", store, "obj", 5));
    EXPECT_EQ(text("SELECT status || value_json FROM tile_storage WHERE key = 'obj' AND deleted_at IS NULL AND "
                   "deleted_by IS NULL"),
        "active5");
    auto listed = tiles::storage_list(m_db, "acme.clock", store);
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->size(), 2u);
    EXPECT_EQ(listed->back(), (std::pair<std::string, json>("obj", 5)));
    EXPECT_EQ(tiles::storage_list(m_db, "acme.clock", TileStorageScope::setting)->size(), 0u);

    exec("UPDATE tile_storage SET value_json = '{' WHERE key = 'obj'");
    EXPECT_EQ(tiles::storage_list(m_db, "acme.clock", store).error().kind, CoreErrorKind::json);
    // Unlike a damaged permission list, a stored value that is not JSON is an error for reading
    // and even for overwriting the key.
    EXPECT_EQ(tiles::storage_set(m_db, "acme.clock", store, "obj", 1).error().kind, CoreErrorKind::json);
    auto refused = m_db.exec("DELETE FROM tile_storage");
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().text.find("tile_storage rows are soft-deleted, never removed"), std::string::npos);
}

TEST_F(TileStore, AThousandLiveKeysPerTileAndScope)
{
    const auto store = TileStorageScope::store;
    // Inserts k0 to k999, 1,000 live keys, which is the full number.
    exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999) "
         "INSERT INTO tile_storage (tile_id, scope, key, value_json, updated_at) "
         "SELECT 'acme.clock', 'store', 'k' || i, '0', 't' FROM n");
    ASSERT_TRUE(tiles::storage_set(m_db, "acme.clock", store, "k7", 1)) << "overwriting a key adds none";
    auto full = tiles::storage_set(m_db, "acme.clock", store, "new", 1);
    ASSERT_FALSE(full);
    EXPECT_EQ(full.error().text, "tile storage is limited to 1000 keys");
    // The limit applies to one scope of one tile, so another scope or another tile still has room.
    EXPECT_TRUE(tiles::storage_set(m_db, "acme.clock", TileStorageScope::setting, "new", 1));
    EXPECT_TRUE(tiles::storage_set(m_db, "acme.other", store, "new", 1));

    const audit::Actor tile { audit::ActorType::tile, "acme.clock", std::nullopt };
    // 999 live keys remain after this, so the new one brings the count back to 1,000; the deleted
    // row is not counted.
    ASSERT_TRUE(tiles::storage_delete(m_db, "acme.clock", store, "k0", tile));
    EXPECT_TRUE(tiles::storage_set(m_db, "acme.clock", store, "new", 1)) << "a deleted key frees its place";
    EXPECT_EQ(tiles::storage_count(m_db, "acme.clock", store), Result<std::size_t>(1000));
}

} // namespace
