/*
 * Tests how open_memory_db brings a SQLite file to schema version 8, when it refuses one, and
 * where memory_db_path places it. A typical test prepares a file, through open_memory_db or by
 * hand through a raw Connection, closes it by ending a block, opens it again and reads
 * schema_migrations and audit_events back. After a refused or failed open the file is inspected
 * through Connection::open, because open_memory_db would run its checks and migrations again. Some
 * tests change the working directory or the environment, which belong to the whole process.
 */
#include "memory/db.h"

#include "core/store/migrations.h"
#include "core/tests/support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>

namespace quorvane::db {
namespace {

using store::sqlite::Connection;
using testing_support::ScopedEnv;
using testing_support::TempFolder;

std::vector<std::int64_t> versions(Connection& db)
{
    // The sort lets callers compare with ElementsAre, which checks order as well as content.
    auto st = db.prepare("SELECT version FROM schema_migrations ORDER BY version").value();
    std::vector<std::int64_t> out;
    // step() yields true for a row and false past the last one, so an empty table gives an empty
    // list.
    while (st.step().value())
        out.push_back(st.column_int64(0).value());
    return out;
}

// (action, actor_type, actor_id, details_json) of every audit entry in order.
std::vector<std::string> audit_rows(Connection& db)
{
    auto st
        = db.prepare("SELECT seq, action, actor_type, actor_id, details_json FROM audit_events ORDER BY seq").value();
    // Each row becomes one string, such as `1 app.migrate system:quorvane {...}`. With seq in it,
    // a test can prove that an entry is the first in the file, not just that it is there.
    std::vector<std::string> out;
    while (st.step().value())
        out.push_back(std::to_string(st.column_int64(0).value()) + " " + st.column_text(1).value() + " "
            + st.column_text(2).value() + ":" + st.column_text(3).value() + " " + st.column_text(4).value());
    return out;
}

// A file as a build that knew only the first three migrations left it.
void make_version_three(const std::filesystem::path& path)
{
    // Goes round open_memory_db, which would apply the later steps too. Nothing done here is
    // audited: the first open that follows gets seq 1 for its own entry.
    auto raw = Connection::open(path).value();
    // The table has to exist before the loop, since each applied step is recorded in it. The
    // helper returns void because the ASSERT macros contain a plain return.
    ASSERT_TRUE(store::migrations::ensure_schema_table(raw));
    for (std::size_t i = 0; i < 3; ++i)
        ASSERT_TRUE(store::migrations::apply_one(raw, memory_migrations()[i]));
}

// One open writes one audit entry that lists all the steps it applied, so eight migrations give a
// single row, not eight.
TEST(MemoryDb, FreshFileReachesTheNewestVersionWithOneMigrateEntry)
{
    TempFolder tmp;
    // Neither a nor b exists yet, so the open has to create both levels.
    auto path = tmp.path() / "a" / "b" / "memory.db";
    {
        auto db = open_memory_db(path);
        // The text after << is evaluated only when the assertion fails, so error() is not called
        // on a good result.
        ASSERT_TRUE(db) << db.error().display();
        EXPECT_THAT(versions(*db), ::testing::ElementsAre(1, 2, 3, 4, 5, 6, 7, 8));
        EXPECT_THAT(audit_rows(*db),
            ::testing::ElementsAre(
                R"(1 app.migrate system:quorvane {"applied":[1,2,3,4,5,6,7,8],"database":"memory"})"));
        // The inner ORDER BY hands the names to group_concat in version order, so the joined
        // string checks the order as well.
        auto names
            = db->prepare("SELECT group_concat(name, ',') FROM (SELECT name FROM schema_migrations ORDER BY version)")
                  .value();
        ASSERT_TRUE(names.step().value());
        EXPECT_EQ(names.column_text(0).value(),
            "init,memory,folds,fold_wake,fold_name,fold_bring_in,fold_member_label,fold_autopilot");

        // The folders it made are private to the user.
        for (auto folder : { tmp.path() / "a", tmp.path() / "a" / "b" }) {
            // The struct keyword is needed because the function stat hides the type of the same
            // name.
            struct stat st;
            ASSERT_EQ(::stat(folder.c_str(), &st), 0);
            // The mask drops the file type bits, which st_mode carries beside the permissions.
            EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
        }
        auto mode = db->prepare("PRAGMA journal_mode").value();
        ASSERT_TRUE(mode.step().value());
        EXPECT_EQ(mode.column_text(0).value(), "wal");
    }
    // A second open applies and audits nothing.
    auto again = open_memory_db(path);
    ASSERT_TRUE(again);
    EXPECT_EQ(audit_rows(*again).size(), 1u);
}

// Steps already recorded are skipped: from 1, 2, 3 the open runs 4 to 8, and its audit entry lists
// just those five.
TEST(MemoryDb, VersionThreeFileAppliesTheRest)
{
    TempFolder tmp;
    auto path = tmp.path() / "memory.db";
    make_version_three(path);
    auto db = open_memory_db(path);
    ASSERT_TRUE(db) << db.error().display();
    EXPECT_THAT(versions(*db), ::testing::ElementsAre(1, 2, 3, 4, 5, 6, 7, 8));
    EXPECT_THAT(audit_rows(*db),
        ::testing::ElementsAre(R"(1 app.migrate system:quorvane {"applied":[4,5,6,7,8],"database":"memory"})"));
}

bool has_list_index(Connection& db)
{
    auto st = db.prepare("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = 'memory_entries_list'").value();
    return st.step().value();
}

// The list's index is no schema step: a file at 8 without it gets it at the next open, and a file
// an earlier build took to 9 for it is brought back to 8 with the index kept, so the tools of
// schema 8 open it again. A ninth step of another name is still refused.
TEST(MemoryDb, TheListIndexIsMadeAtOpenAndAFileLeftAtNineComesBackToEight)
{
    TempFolder tmp;
    auto path = tmp.path() / "memory.db";
    {
        auto db = open_memory_db(path).value();
        ASSERT_TRUE(has_list_index(db));
        // Leaves a file at version 8 with no step pending, so the index can only come back through
        // work done apart from the migrations.
        ASSERT_TRUE(db.exec("DROP INDEX memory_entries_list"));
    }
    {
        auto db = open_memory_db(path).value();
        EXPECT_TRUE(has_list_index(db));
        // Still the one entry of the first open: making the index again is not audited.
        EXPECT_EQ(audit_rows(db).size(), 1u);
        // The name matters as much as the number. Version 9 under this name is taken back at the
        // next open, while version 9 named 'other' further down is refused.
        ASSERT_TRUE(
            db.exec("INSERT INTO schema_migrations VALUES (9, 'memory_list_order', '2026-12-01T00:00:00.000Z')"));
    }
    {
        auto db = open_memory_db(path);
        ASSERT_TRUE(db) << db.error().display();
        EXPECT_THAT(versions(*db), ::testing::ElementsAre(1, 2, 3, 4, 5, 6, 7, 8));
        EXPECT_TRUE(has_list_index(*db));
        ASSERT_TRUE(db->exec("INSERT INTO schema_migrations VALUES (9, 'other', '2026-12-01T00:00:00.000Z')"));
    }
    auto refused = open_memory_db(path);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().display(), "migration 9 failed: database is at version 9, this build knows up to 8");
    // A raw connection shows what the refused open left: the eight steps and the row for 9, which
    // was not removed this time.
    auto raw = Connection::open(path).value();
    EXPECT_EQ(versions(raw).size(), 9u);
}

TEST(MemoryDb, RefusesANewerFileUntouched)
{
    TempFolder tmp;
    auto path = tmp.path() / "memory.db";
    {
        auto db = open_memory_db(path).value();
        // There is no row for 9, so the refusal has to come from the highest version found, not
        // from a count of rows.
        ASSERT_TRUE(db.exec("INSERT INTO schema_migrations VALUES (10, 'future', '2030-01-01T00:00:00.000Z')"));
    }
    auto refused = open_memory_db(path);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code(), "migration");
    EXPECT_EQ(refused.error().display(), "migration 10 failed: database is at version 10, this build knows up to 9");
    auto db = Connection::open(path).value();
    // One audit entry from the first open, and nine versions made of the eight applied steps and
    // the added 10: the refused open wrote to neither table.
    EXPECT_EQ(audit_rows(db).size(), 1u);
    EXPECT_EQ(versions(db).size(), 9u);
}

TEST(MemoryDb, AFailingMigrationLeavesNothingOfThatOpen)
{
    TempFolder tmp;
    auto path = tmp.path() / "memory.db";
    make_version_three(path);
    // Migration 4 adds this column; finding it already there makes it fail.
    ASSERT_TRUE(Connection::open(path).value().exec("ALTER TABLE fold_members ADD COLUMN state_at TEXT"));
    auto failed = open_memory_db(path);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().code(), "migration");
    EXPECT_THAT(failed.error().display(), ::testing::StartsWith("migration 4 failed: "));
    // Step 4 is the first one pending, and its failure fails the whole open. The file stays at 3
    // and gets no app.migrate entry, so the audit log never claims a migration that did not
    // happen.
    auto db = Connection::open(path).value();
    EXPECT_THAT(versions(db), ::testing::ElementsAre(1, 2, 3));
    EXPECT_TRUE(audit_rows(db).empty());
}

TEST(MemoryDb, DataTablesRefuseDeletesAndTheAuditLogEdits)
{
    TempFolder tmp;
    // This open also writes the app.migrate entry, which gives the two audit_events cases below a
    // row to fire on. The other tables start empty.
    auto db = open_memory_db(tmp.path() / "memory.db").value();
    // A trigger fires only for rows that exist, so every table gets one.
    ASSERT_TRUE(db.exec(
        "INSERT INTO memory_entries (id, workspace, body, author_agent, author_pane, updated_by, created_at, "
        "updated_at) "
        "VALUES ('e', '/w', 'b', 'a', 'p', 'a@p', 't', 't');"
        "INSERT INTO folds (id, slug, goal, repo, base_branch, integration_branch, folder, created_by, created_at, "
        "updated_at) VALUES ('f', 's', 'g', '/r', 'main', 'fold/s/integration', '/f', 'user', 't', 't');"
        "INSERT INTO fold_members (fold_id, member, agent, worktree, branch, created_at) "
        "VALUES ('f', 'codex', 'codex', '/wt', 'fold/s/codex', 't');"
        "INSERT INTO fold_tasks (id, fold_id, seq, title, created_by, created_at, updated_at) "
        "VALUES ('t1', 'f', 1, 'task', 'user', 't', 't');"
        "INSERT INTO fold_notes (id, fold_id, task_id, author, kind, body, created_at) "
        "VALUES ('n', 'f', 't1', 'user', 'answer', 'b', 't');"));
    struct Case {
        const char* sql;
        const char* message;
    };
    // The list type is spelled out because the compiler cannot deduce it from nested braces.
    for (auto c : std::initializer_list<Case> {
             { "DELETE FROM memory_entries", "memory_entries rows are soft-deleted, never removed" },
             { "DELETE FROM folds", "folds rows are archived, never removed" },
             { "DELETE FROM fold_members", "fold_members rows are marked removed, never removed" },
             { "DELETE FROM fold_tasks", "fold_tasks rows are dropped, never removed" },
             { "DELETE FROM fold_notes", "fold_notes rows are kept, never removed" },
             { "DELETE FROM audit_events", "audit_events is append-only" },
             { "UPDATE audit_events SET action = 'x.y'", "audit_events is append-only" },
         }) {
        SCOPED_TRACE(c.sql);
        auto result = db.exec(c.sql);
        ASSERT_FALSE(result);
        // Only the trigger's own text is matched, since display() may put more around it.
        EXPECT_THAT(result.error().display(), ::testing::HasSubstr(c.message));
    }
}

std::string bytes_of(const std::filesystem::path& path)
{
    // Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(MemoryDb, ANewerFileIsLeftByteForByteAsItWas)
{
    TempFolder tmp;
    auto path = tmp.path() / "memory.db";
    {
        // Built by hand with nothing but the version table, so the file has not been through
        // open_memory_db before the snapshot is taken.
        auto raw = Connection::open(path).value();
        ASSERT_TRUE(store::migrations::ensure_schema_table(raw));
        ASSERT_TRUE(raw.exec("INSERT INTO schema_migrations VALUES (99, 'future', '2030-01-01T00:00:00.000Z')"));
    }
    // Taken after the block has closed the connection, so no write is still pending.
    const std::string before = bytes_of(path);
    auto refused = open_memory_db(path);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().display(), "migration 99 failed: database is at version 99, this build knows up to 9");
    EXPECT_EQ(bytes_of(path), before);
    // Switching a database to WAL rewrites its header and is kept in the file, so the version
    // check has to come before that switch. A leftover -wal file would show the wrong order.
    EXPECT_FALSE(std::filesystem::exists(tmp.path() / "memory.db-wal"));
}

TEST(MemoryDb, AUriLookingPathIsAPlainFileName)
{
    TempFolder tmp;
    auto const before = std::filesystem::current_path();
    // The name under test is relative, so the file lands in whatever folder is current when it is
    // opened.
    std::filesystem::current_path(tmp.path());
    {
        // With URI names turned on, SQLite would read this as a request for a database in memory,
        // and everything written would be gone at close.
        ScopedEnv db("QUORVANE_MEMORY_DB", "file:notes.db?mode=memory");
        auto opened = open_memory_db(memory_db_path());
        ASSERT_TRUE(opened) << opened.error().display();
        // Gives the file some content that can be looked for after closing.
        ASSERT_TRUE(opened->exec("CREATE TABLE kept (x)"));
    }
    std::filesystem::current_path(before);
    auto const file = tmp.path() / "file:notes.db?mode=memory";
    ASSERT_TRUE(std::filesystem::is_regular_file(file));
    // This path is absolute and so does not begin with `file:`, which means it cannot be taken for
    // a URI however the connection is opened.
    auto reopened = Connection::open(file).value();
    auto st = reopened.prepare("SELECT COUNT(*) FROM sqlite_master WHERE name = 'kept'").value();
    ASSERT_TRUE(st.step().value());
    EXPECT_EQ(st.column_int64(0).value(), 1);
}

TEST(MemoryDb, TheDataFolderAndTheFilesArePrivate)
{
    TempFolder tmp;
    ScopedEnv xdg("XDG_DATA_HOME", tmp.path().string());
    // The variable names the file directly and would win over XDG_DATA_HOME, so it must not leak
    // in from the caller's environment.
    ScopedEnv unset("QUORVANE_MEMORY_DB", std::nullopt);
    auto const folder = tmp.path() / "dev.quorvane.app";
    std::filesystem::create_directories(folder);
    // Set by chmod because the mode from create_directories depends on the umask. The folder
    // starts out open to others, so the open has to tighten one it did not create.
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    auto db = open_memory_db(memory_db_path());
    ASSERT_TRUE(db) << db.error().display();
    auto mode_of = [](const std::filesystem::path& path) {
        // Zeroed, so a failed stat reports mode 0 instead of leftover memory.
        struct stat st { };
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
        return st.st_mode & 0777;
    };
    EXPECT_EQ(mode_of(folder), 0700u);
    // Needs db still open: SQLite normally deletes the -wal and -shm files when the last
    // connection closes.
    for (const char* name : { "memory.db", "memory.db-wal", "memory.db-shm" }) {
        SCOPED_TRACE(name);
        EXPECT_EQ(mode_of(folder / name), 0600u);
    }
}

TEST(MemoryDb, LocationFollowsTheEnvironment)
{
    ScopedEnv home("HOME", "/home/someone");
    ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    {
        // An explicit location is returned as given, even a relative one.
        ScopedEnv db("QUORVANE_MEMORY_DB", "rel/memory.db");
        EXPECT_EQ(memory_db_path(), "rel/memory.db");
    }
    // An empty value counts as unset, so the default below HOME applies.
    ScopedEnv empty("QUORVANE_MEMORY_DB", "");
    EXPECT_EQ(memory_db_path(), "/home/someone/.local/share/dev.quorvane.app/memory.db");
    {
        ScopedEnv data("XDG_DATA_HOME", "/data");
        EXPECT_EQ(memory_db_path(), "/data/dev.quorvane.app/memory.db");
    }
    {
        // A relative XDG_DATA_HOME is ignored rather than resolved against the current folder.
        ScopedEnv relative("XDG_DATA_HOME", "data");
        EXPECT_EQ(memory_db_path(), "/home/someone/.local/share/dev.quorvane.app/memory.db");
    }
    // With an empty HOME nothing stands before /.local, so the path starts at the root.
    ScopedEnv no_home("HOME", "");
    EXPECT_EQ(memory_db_path(), "/.local/share/dev.quorvane.app/memory.db");
}

TEST(MemoryDb, RelativePathCreatesItsFolderBelowTheCurrentOne)
{
    TempFolder tmp;
    auto const before = std::filesystem::current_path();
    std::filesystem::current_path(tmp.path());
    auto db = open_memory_db("data/memory.db");
    // A bare name has no parent folder, so the step that creates folders has to cope with an empty
    // parent path.
    auto bare = open_memory_db("bare.db");
    // Restored before the assertions, as a failing ASSERT returns at once and would leave later
    // tests in the temporary folder.
    std::filesystem::current_path(before);
    ASSERT_TRUE(db);
    ASSERT_TRUE(bare);
    EXPECT_TRUE(std::filesystem::exists(tmp.path() / "data" / "memory.db"));
    EXPECT_TRUE(std::filesystem::exists(tmp.path() / "bare.db"));
}

} // namespace
} // namespace quorvane::db
