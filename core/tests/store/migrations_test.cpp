/*
 * Checks that opening a database brings its schema up to date in numbered steps, refuses a file
 * from a newer build without changing it, and lets threads share one connection. The migration
 * tests prepare a file in a temporary folder, close it, open it again through the application's
 * path and then read the version table, the audit log or the raw bytes. Closing matters, because
 * SQLite folds its log into the main file when the last connection goes. The later tests use a
 * migrated database to check what its tables refuse, and then a shared connection to check locking
 * and the size of the log.
 */
#include "core/store/migrations.h"

#include "core/audit/chain.h"
#include "core/store/database.h"
#include "core/tests/support/temp_folder.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <thread>

namespace {

using namespace quorvane;
using namespace quorvane::store;
using quorvane::testing_support::TempFolder;

std::int64_t count(sqlite::Connection& db, const std::string& sql)
{
    auto st = db.prepare(sql);
    EXPECT_TRUE(st) << st.error().display();
    EXPECT_TRUE(st->step());
    return *st->column_int64(0);
}

// A value that cannot be read as text comes back as its error in angle brackets, so the caller's
// comparison fails and shows the reason.
std::string text(sqlite::Connection& db, const std::string& sql)
{
    auto st = db.prepare(sql);
    EXPECT_TRUE(st) << st.error().display();
    EXPECT_TRUE(st->step());
    auto value = st->column_text(0);
    return value ? *value : "<" + value.error().display() + ">";
}

// Brings a raw file to `version` by hand, the way an older build left it.
sqlite::Connection database_at(const std::filesystem::path& path, std::uint32_t version)
{
    auto db = database::open(path);
    EXPECT_TRUE(db);
    // The table that records versions has to be there before a migration can be entered in it.
    EXPECT_TRUE(migrations::ensure_schema_table(*db));
    // Applies the steps one by one and writes no audit entry, so a test can tell entries made by a
    // later open from the preparation.
    for (const auto& m : migrations::builtin()) {
        if (m.version <= version) {
            EXPECT_TRUE(migrations::apply_one(*db, m));
        }
    }
    // Moves the connection out of the result. A caller that ignores the return value closes the
    // file at once.
    return std::move(*db);
}

TEST(Migrations, FreshFileReachesVersionSevenWithOneMigrateEntry)
{
    TempFolder dir;
    auto db = database::open_app_database(dir.path());
    ASSERT_TRUE(db) << db.error().display();

    EXPECT_EQ(migrations::current_version(*db), Result<std::uint32_t>(7u));
    EXPECT_EQ(text(*db, "SELECT group_concat(name, ',') FROM (SELECT name FROM schema_migrations ORDER BY version)"),
        "init,sessions,ui_state,blocks,block_labels,tiles,app_lock");
    // 24 is the length of a UTC time with milliseconds, such as 2030-01-01T00:00:00.000Z. The
    // app_lock row checked next holds a fixed time without them.
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM schema_migrations WHERE length(applied_at) = 24"), 7);
    EXPECT_EQ(text(*db, "SELECT id || ' ' || updated_at FROM app_lock"), "1 1970-01-01T00:00:00Z");
    EXPECT_EQ(text(*db, "PRAGMA journal_mode"), "wal");
    // SQLite keeps this setting for each connection, not in the file, and it is normally off.
    // Opening has to turn it on every time, or the references between tables would not be
    // enforced.
    EXPECT_EQ(count(*db, "PRAGMA foreign_keys"), 1);

    // All seven steps share one audit entry, which lists the versions applied.
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM audit_events"), 1);
    auto row = db->prepare("SELECT seq, actor_type, actor_id, actor_version, action, target_type, outcome, "
                           "details_json, prev_hash FROM audit_events");
    ASSERT_TRUE(row);
    // Comparing with a true result checks two things: the step did not fail, and it found a row. A
    // plain truth test would see only the first.
    ASSERT_EQ(row->step(), Result<bool>(true));
    EXPECT_EQ(*row->column_int64(0), 1);
    EXPECT_EQ(*row->column_text(1), "system");
    EXPECT_EQ(*row->column_text(2), "quorvane");
    EXPECT_TRUE(row->column_is_null(3));
    EXPECT_EQ(*row->column_text(4), "app.migrate");
    EXPECT_TRUE(row->column_is_null(5));
    EXPECT_EQ(*row->column_text(6), "success");
    EXPECT_EQ(*row->column_text(7), R"({"applied":[1,2,3,4,5,6,7]})");
    // The first entry has no predecessor, so it links to the fixed starting hash of the chain.
    EXPECT_EQ(*row->column_text(8), audit::chain::genesis_hash);
}

TEST(Migrations, DatabaseAtSevenAppliesNothingAndAuditsNothing)
{
    TempFolder dir;
    // The connection is a temporary that closes at the end of this statement, so the next open
    // starts from a file that is already at version 7.
    ASSERT_TRUE(database::open_app_database(dir.path()));
    auto again = database::open_app_database(dir.path());
    ASSERT_TRUE(again) << again.error().display();
    EXPECT_EQ(count(*again, "SELECT COUNT(*) FROM schema_migrations"), 7);
    EXPECT_EQ(count(*again, "SELECT COUNT(*) FROM audit_events"), 1);
}

TEST(Migrations, DatabaseAtThreeAppliesFourToSeven)
{
    TempFolder dir;
    // The returned connection is dropped here, which closes the file before the real open.
    database_at(dir / "quorvane.db", 3);
    auto db = database::open_app_database(dir.path());
    ASSERT_TRUE(db) << db.error().display();
    EXPECT_EQ(migrations::current_version(*db), Result<std::uint32_t>(7u));
    // The entry names only the steps that this open applied. It is also the first in the log,
    // since the three steps made by hand were not audited.
    EXPECT_EQ(text(*db, "SELECT details_json FROM audit_events WHERE seq = 1"), R"({"applied":[4,5,6,7]})");
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM audit_events"), 1);
}

TEST(Migrations, NewerDatabaseIsRefusedUntouched)
{
    TempFolder dir;
    {
        auto db = database_at(dir / "quorvane.db", 7);
        // One version above the newest known step is enough to be refused. The block's end closes
        // the connection before the file is opened again.
        ASSERT_TRUE(db.exec("INSERT INTO schema_migrations VALUES (8, 'future', '2030-01-01T00:00:00.000Z')"));
    }
    auto refused = database::open_app_database(dir.path());
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, CoreErrorKind::migration);
    EXPECT_EQ(refused.error().version, 8u);
    EXPECT_EQ(refused.error().display(), "migration 8 failed: database is at version 8, this build knows up to 7");
    EXPECT_EQ(refused.error().code(), "migration");

    // Opening without a list of migrations does not compare versions, so the refused file can
    // still be inspected.
    auto db = database::open(dir / "quorvane.db");
    ASSERT_TRUE(db);
    // Neither the preparation nor the refused open wrote an audit entry. The eight version rows
    // below are the seven real ones and the made-up one.
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM audit_events"), 0);
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM schema_migrations"), 8);
}

TEST(Migrations, NewerFileIsLeftByteForByteWithoutAJournalChange)
{
    TempFolder dir;
    const auto path = dir / "quorvane.db";
    {
        // Opened through the bare connection to keep SQLite's default journal mode. A switch to
        // WAL rewrites bytes in the file's header, so the comparison below fails if the version is
        // checked only after that switch.
        auto raw = sqlite::Connection::open(path);
        ASSERT_TRUE(raw);
        ASSERT_TRUE(migrations::ensure_schema_table(*raw));
        // The version table alone is enough for this test, as the refusal depends on the highest
        // number in it and not on the other tables.
        ASSERT_TRUE(raw->exec("INSERT INTO schema_migrations VALUES (99, 'future', '2030-01-01T00:00:00.000Z')"));
    }
    auto bytes_of = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Read after the connection has closed, so the bytes are final.
    const std::string before = bytes_of(path);
    auto refused = database::open_app_database(dir.path());
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().display(), "migration 99 failed: database is at version 99, this build knows up to 7");
    EXPECT_EQ(bytes_of(path), before);
    EXPECT_FALSE(std::filesystem::exists(dir / "quorvane.db-wal"));
}

std::string file_bytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A newer build's file in WAL mode: cleanly closed it is the main file alone; still running (or
// killed) its last writes are only in the log beside it.
TEST(Migrations, NewerWalFileAndItsLogAreLeftAsTheyWere)
{
    TempFolder dir;
    const auto closed = dir / "closed.db";
    {
        auto newer = database::open(closed);
        ASSERT_TRUE(newer);
        ASSERT_TRUE(migrations::ensure_schema_table(*newer));
        ASSERT_TRUE(newer->exec("INSERT INTO schema_migrations VALUES (99, 'future', '2030-01-01T00:00:00.000Z')"));
    }
    // The clean close folded the log into the main file and removed it, so a log found after the
    // refused open would have been made by that open.
    ASSERT_FALSE(std::filesystem::exists(dir / "closed.db-wal"));
    const std::string closed_before = file_bytes(closed);
    // Passing the known migrations makes open compare versions, here on a path of the test's
    // choice.
    auto refused = database::open(closed, migrations::builtin());
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().version, 99u);
    EXPECT_EQ(file_bytes(closed), closed_before);
    EXPECT_FALSE(std::filesystem::exists(dir / "closed.db-wal"));
    EXPECT_FALSE(std::filesystem::exists(dir / "closed.db-shm"));

    TempFolder left;
    const auto running = dir / "running.db";
    {
        auto newer = database::open(running);
        ASSERT_TRUE(newer);
        ASSERT_TRUE(migrations::ensure_schema_table(*newer));
        // Moves the version table into the main file and empties the log. With automatic
        // checkpoints off as well, the insert that follows exists only in the log. A reader that
        // looked at the main file alone would find no version and take the database for a new one.
        ASSERT_TRUE(newer->exec("PRAGMA wal_checkpoint(TRUNCATE)"));
        ASSERT_TRUE(newer->exec("PRAGMA wal_autocheckpoint = 0"));
        ASSERT_TRUE(newer->exec("INSERT INTO schema_migrations VALUES (42, 'future', '2030-01-01T00:00:00.000Z')"));
        // Copied while the connection is still open, since closing it would fold the log in and
        // delete it. The copies get the name that open_app_database looks for, in a folder of
        // their own.
        for (const char* suffix : { "", "-wal", "-shm" })
            std::filesystem::copy_file(
                dir / (std::string("running.db") + suffix), left / (std::string("quorvane.db") + suffix));
    }
    const std::string main_before = file_bytes(left / "quorvane.db");
    const std::string log_before = file_bytes(left / "quorvane.db-wal");
    ASSERT_FALSE(log_before.empty());
    auto refused_logged = database::open_app_database(left.path());
    ASSERT_FALSE(refused_logged);
    // 42 can only come from the log, which proves that it was read. The comparisons after it show
    // that reading it did not fold it into the file.
    EXPECT_EQ(refused_logged.error().version, 42u) << "the version in the log counts";
    EXPECT_EQ(file_bytes(left / "quorvane.db"), main_before);
    EXPECT_EQ(file_bytes(left / "quorvane.db-wal"), log_before);
}

TEST(Migrations, CheckVersionAgainstAnyList)
{
    TempFolder dir;
    auto db = database_at(dir / "m.db", 1);
    // The list is cut down to its first step, so a database at version 1 is exactly up to date.
    EXPECT_EQ(migrations::check_version(db, std::span(migrations::builtin().data(), 1)), Result<std::uint32_t>(1u));
    // With no migrations the highest known version is 0, so even version 1 counts as newer.
    auto empty = migrations::check_version(db, {});
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error().text, "database is at version 1, this build knows up to 0");
}

TEST(Migrations, CurrentVersionRefusesValuesThatAreNotSmallWholeNumbers)
{
    TempFolder dir;
    auto db = database::open(dir / "m.db");
    ASSERT_TRUE(db);
    ASSERT_TRUE(migrations::ensure_schema_table(*db));
    // A version table without rows means version 0, not an error.
    EXPECT_EQ(migrations::current_version(*db), Result<std::uint32_t>(0u));
    // 4,294,967,296 is one more than 32 bits can hold. Cut down to 32 bits it would become 0, and
    // a database from a far newer build would pass for an empty one.
    ASSERT_TRUE(db->exec("INSERT INTO schema_migrations VALUES (4294967296, 'big', 'x')"));
    auto big = migrations::current_version(*db);
    ASSERT_FALSE(big);
    EXPECT_EQ(big.error().kind, CoreErrorKind::database);

    auto other = database::open(dir / "n.db");
    ASSERT_TRUE(other);
    // The columns have no declared type, so SQLite stores 'seven' as text and the version read has
    // to notice the wrong type itself.
    ASSERT_TRUE(other->exec("CREATE TABLE schema_migrations (version, name, applied_at)"));
    ASSERT_TRUE(other->exec("INSERT INTO schema_migrations VALUES ('seven', 'x', 'y')"));
    auto wrong_type = migrations::current_version(*other);
    ASSERT_FALSE(wrong_type);
    EXPECT_EQ(wrong_type.error().kind, CoreErrorKind::database);
}

TEST(Migrations, FailingMigrationIsRolledBackAloneAndRetriedLater)
{
    TempFolder dir;
    auto db = database::open(dir / "m.db");
    ASSERT_TRUE(db);
    ASSERT_TRUE(migrations::ensure_schema_table(*db));
    // Step 2 first creates a table that is fine and then one that already exists. It therefore
    // fails halfway, with something to undo.
    const migrations::Migration list[] = {
        { 1, "one", "CREATE TABLE one (x);" },
        { 2, "two", "CREATE TABLE two (x); CREATE TABLE one (x);" },
    };
    auto failed = migrations::apply_pending(*db, list, 0, sqlite::TransactionMode::deferred);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().kind, CoreErrorKind::migration);
    EXPECT_EQ(failed.error().version, 2u);
    EXPECT_EQ(failed.error().text, "database error: table one already exists");
    // Autocommit is on again when no transaction is left open.
    EXPECT_TRUE(db->autocommit());
    // Step 1 was committed on its own and stays. Step 2 is undone as a whole, so the table it had
    // managed to create is gone as well.
    EXPECT_EQ(migrations::current_version(*db), Result<std::uint32_t>(1u));
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'two'"), 0);

    const migrations::Migration fixed[] = { list[0], { 2, "two", "CREATE TABLE two (x);" } };
    // Starting from version 1 skips the first step. Running it again would fail, because its table
    // exists, so the returned list holds only 2.
    auto retried = migrations::apply_pending(*db, fixed, 1, sqlite::TransactionMode::immediate);
    ASSERT_TRUE(retried) << retried.error().display();
    EXPECT_EQ(*retried, std::vector<std::uint32_t> { 2 });
}

class MigratedDatabase : public testing::Test {
protected:
    void SetUp() override
    {
        auto db = database::open_app_database(m_dir.path());
        ASSERT_TRUE(db) << db.error().display();
        m_db = std::move(*db);
        // Parents come before the rows that refer to them, because foreign keys are enforced: a
        // session before its block, a block before its output, a tile before its storage. The
        // audit log and app_lock need no insert, as the migrations already put a row in each.
        ASSERT_TRUE(m_db.exec(
            "INSERT INTO workspaces (id, path, name, created_at, updated_at) VALUES ('w', '/p', 'p', 't', 't');"
            "INSERT INTO sessions (id, shell, cwd, started_at, updated_at) VALUES ('s', 'bash', '/', 't', 't');"
            "INSERT INTO ui_state (key, value_json, updated_at) VALUES ('k', '1', 't');"
            "INSERT INTO blocks (id, session_id, seq, command, started_at, updated_at) VALUES ('b', 's', 1, 'ls', 't', "
            "'t');"
            "INSERT INTO block_output (block_id, part, seq, bytes) VALUES ('b', 'head', 0, x'00');"
            "INSERT INTO tiles (id, version, source, created_at, updated_at) VALUES ('a.b', '1', 'local', 't', 't');"
            "INSERT INTO tile_storage (tile_id, scope, key, value_json, updated_at) VALUES ('a.b', 'store', 'k', '1', "
            "'t');"
            "INSERT INTO blocks_fts (rowid, command, output_text) VALUES (1, 'ls', 'out');"));
    }

    // Declared before the connection, so it is destroyed after it and the database is closed
    // before its folder goes.
    TempFolder m_dir;
    sqlite::Connection m_db;
};

TEST_F(MigratedDatabase, EveryDataTableRefusesDeleteWithItsText)
{
    struct Case {
        const char* table;
        const char* message;
    };
    // The texts are compared whole, so a changed message in the schema has to be changed here too.
    const Case cases[] = {
        { "workspaces", "workspaces rows are soft-deleted, never removed" },
        { "audit_events", "audit_events is append-only" },
        { "sessions", "sessions rows are soft-deleted, never removed" },
        { "ui_state", "ui_state rows are soft-deleted, never removed" },
        { "blocks", "blocks rows are soft-deleted, never removed" },
        { "block_output", "block_output rows are never removed" },
        { "tiles", "tiles rows are soft-deleted, never removed" },
        { "tile_storage", "tile_storage rows are soft-deleted, never removed" },
        { "app_lock", "the app_lock row is never removed" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        // Such a refusal comes for a row about to be deleted, so a DELETE on an empty table would
        // succeed. This is why the fixture puts data in the tables.
        auto deleted = m_db.exec(std::string("DELETE FROM ") + c.table);
        ASSERT_FALSE(deleted);
        EXPECT_EQ(deleted.error().kind, CoreErrorKind::database);
        EXPECT_EQ(deleted.error().text, c.message);
        EXPECT_GE(count(m_db, std::string("SELECT COUNT(*) FROM ") + c.table), 1);
    }
    // The audit log refuses changes as well as deletes. Other tables have to accept updates, since
    // a soft delete is one.
    auto update = m_db.exec("UPDATE audit_events SET action = 'app.other'");
    ASSERT_FALSE(update);
    EXPECT_EQ(update.error().text, "audit_events is append-only");
}

TEST_F(MigratedDatabase, ConstraintsHold)
{
    // Among these are a second app_lock row, a block in an unknown session, a second block with
    // seq 1 in session 's', output for an unknown block, and a session status and a tile source
    // outside the allowed values.
    const char* refused[] = {
        "INSERT INTO app_lock (id, updated_at) VALUES (2, 't')",
        "INSERT INTO blocks (id, session_id, seq, command, started_at, updated_at) VALUES ('x', 'nope', 1, 'ls', 't', "
        "'t')",
        "INSERT INTO blocks (id, session_id, seq, command, started_at, updated_at) VALUES ('x', 's', 1, 'ls', 't', "
        "'t')",
        "INSERT INTO block_output (block_id, part, seq, bytes) VALUES ('nope', 'head', 0, x'00')",
        "INSERT INTO sessions (id, workspace_id, shell, cwd, started_at, updated_at) VALUES ('t', 'nope', 'sh', '/', "
        "'t', 't')",
        "INSERT INTO sessions (id, shell, cwd, started_at, updated_at, status) VALUES ('t', 'sh', '/', 't', 't', "
        "'gone')",
        "INSERT INTO tiles (id, version, source, created_at, updated_at) VALUES ('c.d', '1', 'web', 't', 't')",
        "INSERT INTO tile_storage (tile_id, scope, key, value_json, updated_at) VALUES ('a', 'other', 'k', '1', 't')",
    };
    for (const char* sql : refused)
        EXPECT_FALSE(m_db.exec(sql)) << sql;
    EXPECT_TRUE(m_db.exec("UPDATE blocks SET label = 'mine' WHERE id = 'b'"));
    // The refused list tried the id 't' twice. This insert shows that those attempts left no row
    // behind and that a known workspace is accepted.
    EXPECT_TRUE(m_db.exec("INSERT INTO sessions (id, workspace_id, shell, cwd, started_at, updated_at) "
                          "VALUES ('t', 'w', 'sh', '/', 't', 't')"));
    EXPECT_TRUE(m_db.exec("DELETE FROM schema_migrations WHERE version = 99"));
    EXPECT_EQ(count(m_db, "SELECT COUNT(*) FROM blocks_fts WHERE blocks_fts MATCH 'out'"), 1);
}

TEST(Migrations, RollbackIfOpenOnlyActsInsideATransaction)
{
    TempFolder dir;
    auto db = database::open(dir / "m.db");
    ASSERT_TRUE(db);
    // No transaction is open yet, where a plain ROLLBACK would be an error, so this call must do
    // nothing.
    rollback_if_open(*db);
    // The table is created before BEGIN and so is already committed. The rollback takes back only
    // the insert, and the count at the end still has a table to read.
    ASSERT_TRUE(db->exec("CREATE TABLE t (x); BEGIN DEFERRED; INSERT INTO t VALUES (1)"));
    EXPECT_FALSE(db->autocommit());
    rollback_if_open(*db);
    EXPECT_TRUE(db->autocommit());
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM t"), 0);
}

TEST(Database, SharedConnectionSerialisesHolders)
{
    TempFolder dir;
    auto db = database::open_app_database(dir.path());
    ASSERT_TRUE(db);
    database::SharedConnection shared(std::move(*db));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&shared] {
            for (int i = 0; i < 25; ++i) {
                // Held until the end of the loop body, so the append runs from start to finish
                // without another thread using the connection.
                auto lock = shared.lock();
                auto appended
                    = audit::chain::append_event(*lock, audit::NewAuditEvent(audit::Actor::user(), "ui.test"));
                // A failed ASSERT leaves only this lambda: its thread ends early and the others go
                // on. The total below then comes out short.
                ASSERT_TRUE(appended) << appended.error().display();
            }
        });
    for (auto& t : threads)
        t.join();
    auto lock = shared.lock();
    // 4 threads with 25 appends each, plus the entry from the migration. The highest seq is the
    // same number, so no seq was skipped.
    EXPECT_EQ(count(*lock, "SELECT COUNT(*) FROM audit_events"), 101);
    EXPECT_EQ(count(*lock, "SELECT MAX(seq) FROM audit_events"), 101);
}

// A new database in dir with the table t, for the shared connection's tests.
sqlite::Connection blob_table(const TempFolder& dir)
{
    // A failed open throws from value(), which fails the calling test.
    auto db = database::open(dir / "c.db").value();
    EXPECT_TRUE(db.exec("CREATE TABLE t (b BLOB)"));
    return db;
}

// Commits one row of 64 KiB into the table t of the shared connection's database.
void commit_blob(database::SharedConnection& shared)
{
    auto lock = shared.lock();
    // With no transaction around it the insert commits by itself. The statement is declared after
    // the lock and so is released before it, while the connection is still held.
    auto insert = lock->prepare("INSERT INTO t VALUES (zeroblob(65536))");
    ASSERT_TRUE(insert);
    ASSERT_TRUE(insert->run());
}

TEST(Database, SharedConnectionLogIsFoldedInWhileCommitsGoOn)
{
    // 16 MiB in 256 commits: most of it reaches the file itself while the connection stays open.
    TempFolder dir;
    database::SharedConnection shared(blob_table(dir));
    // An ASSERT inside commit_blob ends only that function. This macro passes the failure on and
    // stops the test.
    for (int i = 0; i < 256; ++i)
        ASSERT_NO_FATAL_FAILURE(commit_blob(shared));
    // A checkpoint is due once the log holds 1000 pages (4 MiB) past the last one, so up to that
    // much of the end may still wait in the log, depending on when the checkpoints ran.
    const std::uintmax_t folded = 12 * 1'048'576;
    // The file may reach its size some time after the last commit, so the test polls, without
    // holding the lock. The time limit keeps a checkpoint that never comes from hanging the run,
    // and the check after the loop then reports it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::filesystem::file_size(dir / "c.db") < folded && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(std::filesystem::file_size(dir / "c.db"), folded);
    auto lock = shared.lock();
    EXPECT_EQ(count(*lock, "SELECT COUNT(*) FROM t"), 256);
}

TEST(Database, SharedConnectionLogStartsAnewForAWriterThatWaitsForCheckpoints)
{
    // 32 MiB in 512 commits: a writer that lets each due checkpoint run before its next commit
    // keeps rewriting the same few MiB of log instead of growing it by all it writes.
    TempFolder dir;
    database::SharedConnection shared(blob_table(dir));
    for (int i = 0; i < 512; ++i) {
        // Called before commit_blob takes the lock. SQLite can write from the start of the log
        // again only when all of it has been copied into the database and no reader still uses it.
        shared.wait_for_checkpoint();
        ASSERT_NO_FATAL_FAILURE(commit_blob(shared));
    }
    // A restarted log is overwritten in place and does not shrink, so its size shows the most it
    // ever held: under 8 MiB, although 32 MiB went through it.
    EXPECT_LT(std::filesystem::file_size(dir / "c.db-wal"), 8 * 1'048'576);
    auto lock = shared.lock();
    EXPECT_EQ(count(*lock, "SELECT COUNT(*) FROM t"), 512);
}

} // namespace
