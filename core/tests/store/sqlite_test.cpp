/*
 * Pins the behaviour of the SQLite wrapper: binding and reading values, error details,
 * transactions, the reuse of prepared statements and how long a connection lives. Each test works
 * on a fresh file with one table t. Calls return a Result, so a step has three outcomes: true for
 * a row, false at the end, or an error. Much of the code concerns statements that are dropped and
 * prepared again from the same text, where no binding, pending row or borrowed buffer may carry
 * over.
 */
#include "core/store/sqlite.h"
#include "core/tests/support/temp_folder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using namespace quorvane;
using namespace quorvane::store::sqlite;

class SqliteTest : public testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests can take an open
    // connection and table t for granted.
    void SetUp() override
    {
        auto db = Connection::open(m_dir / "t.db");
        ASSERT_TRUE(db) << db.error().display();
        m_db = std::move(*db);
        ASSERT_TRUE(m_db.exec("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, score REAL)"));
    }
    // Declared first, so the connection closes before its folder goes.
    testing_support::TempFolder m_dir;
    Connection m_db;
};

TEST_F(SqliteTest, BindsAndReadsEveryColumnKind)
{
    auto insert = m_db.prepare("INSERT INTO t (id, name, score) VALUES (?1, ?2, ?3)");
    ASSERT_TRUE(insert);
    ASSERT_TRUE(insert->bind_all(std::int64_t { 7 }, std::string("seven"), 7.5));
    ASSERT_TRUE(insert->run());
    // SQLite refuses new bindings on a statement that was stepped and not reset.
    ASSERT_TRUE(insert->reset());
    ASSERT_TRUE(insert->bind_all(std::int64_t { 8 }, nullptr, std::optional<double> {}));
    ASSERT_TRUE(insert->run());

    auto select = m_db.prepare("SELECT id, name, score FROM t ORDER BY id");
    ASSERT_TRUE(select);
    ASSERT_EQ(select->step(), Result<bool>(true));
    EXPECT_EQ(select->column_int64(0), Result<std::int64_t>(7));
    EXPECT_EQ(select->column_text(1), Result<std::string>("seven"));
    EXPECT_EQ(select->column_double(2), Result<double>(7.5));
    ASSERT_EQ(select->step(), Result<bool>(true));
    // NULL reads as nullopt through the optional getter; the plain getters return an error instead
    // of an empty string or 0.
    EXPECT_EQ(select->column_optional_text(1), Result<std::optional<std::string>>(std::nullopt));
    EXPECT_FALSE(select->column_text(1)) << "NULL is not text";
    EXPECT_FALSE(select->column_int64(1)) << "NULL is not an integer";
    ASSERT_EQ(select->step(), Result<bool>(false));
}

TEST_F(SqliteTest, ErrorsCarryExtendedCodeAndMessage)
{
    auto bad = m_db.prepare("SELEC 1");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().kind, CoreErrorKind::database);
    EXPECT_NE(bad.error().text.find("syntax error"), std::string::npos);

    ASSERT_TRUE(m_db.exec("INSERT INTO t (id) VALUES (1)"));
    auto dup = m_db.exec("INSERT INTO t (id) VALUES (1)");
    ASSERT_FALSE(dup);
    // 1555 is 19 | (6 << 8): the primary code for a constraint in the low byte, the kind of
    // constraint above it.
    EXPECT_EQ(dup.error().sqlite_code, 1555) << "SQLITE_CONSTRAINT_PRIMARYKEY";
    EXPECT_EQ(dup.error().display().rfind("database error: ", 0), 0u);
}

TEST_F(SqliteTest, TransactionRollsBackUnlessCommitted)
{
    {
        auto tx = Transaction::begin(m_db);
        ASSERT_TRUE(tx);
        ASSERT_TRUE(m_db.exec("INSERT INTO t (id) VALUES (1)"));
        EXPECT_FALSE(m_db.autocommit());
    }
    // tx was destroyed without a commit, which rolled the insert back and closed the transaction.
    EXPECT_TRUE(m_db.autocommit());
    {
        auto tx = Transaction::begin(m_db, TransactionMode::immediate);
        ASSERT_TRUE(tx);
        ASSERT_TRUE(m_db.exec("INSERT INTO t (id) VALUES (2)"));
        ASSERT_TRUE(tx->commit());
    }
    auto count = m_db.prepare("SELECT group_concat(id) FROM t");
    ASSERT_TRUE(count);
    ASSERT_EQ(count->step(), Result<bool>(true));
    // One query covers both blocks: a surviving row 1 would add its id, and a lost row 2 would
    // give NULL.
    EXPECT_EQ(count->column_text(0), Result<std::string>("2"));
}

TEST_F(SqliteTest, ReusedStatementsStartAfresh)
{
    ASSERT_TRUE(m_db.exec("INSERT INTO t (id, name) VALUES (1, 'one'), (2, 'two')"));
    constexpr std::string_view by_id = "SELECT id, name FROM t WHERE id >= ?1 ORDER BY id";
    {
        auto select = m_db.prepare(by_id);
        ASSERT_TRUE(select);
        ASSERT_TRUE(select->bind(1, std::int64_t { 2 }));
        ASSERT_EQ(select->step(), Result<bool>(true));
        // Dropped with a row pending and a value bound.
    }
    // A second statement of the same text while one is in use is a statement of its own.
    auto first = m_db.prepare(by_id);
    // Nothing is bound here, so a value left over from the dropped statement, 2, would make the
    // step below find a row.
    auto second = m_db.prepare(by_id);
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(first->bind(1, std::int64_t { 1 }));
    ASSERT_EQ(first->step(), Result<bool>(true));
    ASSERT_EQ(second->step(), Result<bool>(false)) << "the old binding is cleared: id >= NULL matches nothing";
    EXPECT_EQ(first->column_int64(0), Result<std::int64_t>(1));
    ASSERT_EQ(first->step(), Result<bool>(true));
    EXPECT_EQ(first->column_text(1), Result<std::string>("two"));

    // A schema change reaches a statement kept from before it.
    {
        auto all = m_db.prepare("SELECT * FROM t");
        ASSERT_TRUE(all);
    }
    // first still stands on a row; an empty statement in its place ends that read before the table
    // changes.
    first = decltype(first) {};
    ASSERT_TRUE(m_db.exec("ALTER TABLE t ADD COLUMN extra TEXT DEFAULT 'x'"));
    auto all = m_db.prepare("SELECT * FROM t");
    ASSERT_TRUE(all);
    ASSERT_EQ(all->step(), Result<bool>(true));
    // Read after the step, because SQLite prepares a stale statement again when it is stepped.
    // Three columns come from SetUp and one from ALTER TABLE.
    EXPECT_EQ(all->column_count(), 4);
    EXPECT_EQ(all->column_text(3), Result<std::string>("x"));

    // More texts than are kept, each still answers its own query.
    for (int round = 0; round < 2; ++round) {
        for (int n = 0; n < 100; ++n) {
            auto numbered = m_db.prepare("SELECT " + std::to_string(n));
            ASSERT_TRUE(numbered);
            ASSERT_EQ(numbered->step(), Result<bool>(true));
            EXPECT_EQ(numbered->column_int64(0), Result<std::int64_t>(n));
        }
    }
}

TEST_F(SqliteTest, BlobViewsAreStoredAsBoundAcrossReuse)
{
    ASSERT_TRUE(m_db.exec("CREATE TABLE b (id INTEGER PRIMARY KEY, bytes BLOB)"));
    constexpr std::string_view insert_sql = "INSERT INTO b (id, bytes) VALUES (?1, ?2)";
    std::vector<std::uint8_t> buffer(70'000, 0xAB);
    {
        auto insert = m_db.prepare(insert_sql);
        ASSERT_TRUE(insert);
        // bind_all fills the parameters from ?1 on, so one argument leaves ?2 for bind_blob_view.
        ASSERT_TRUE(insert->bind_all(std::int64_t { 1 }));
        ASSERT_TRUE(insert->bind_blob_view(2, buffer));
        ASSERT_TRUE(insert->run());
        // The same statement, the buffer refilled after the reset: the new bytes are stored.
        ASSERT_TRUE(insert->reset());
        std::fill(buffer.begin(), buffer.end(), std::uint8_t { 0xCD });
        ASSERT_TRUE(insert->bind_all(std::int64_t { 2 }));
        ASSERT_TRUE(insert->bind_blob_view(2, std::span(buffer).first(10)));
        ASSERT_TRUE(insert->run());
    }
    // The buffer goes; the kept statement of the same text holds no view of it.
    buffer = {};
    auto again = m_db.prepare(insert_sql);
    ASSERT_TRUE(again);
    ASSERT_TRUE(again->bind_all(std::int64_t { 3 }));
    ASSERT_TRUE(again->run());

    auto select = m_db.prepare("SELECT id, bytes FROM b ORDER BY id");
    ASSERT_TRUE(select);
    ASSERT_EQ(select->step(), Result<bool>(true));
    // The first row keeps its 70,000 bytes of 0xAB although the buffer was refilled: once run has
    // returned, the database holds its own copy.
    EXPECT_EQ(select->column_blob(1), std::vector<std::uint8_t>(70'000, 0xAB));
    ASSERT_EQ(select->step(), Result<bool>(true));
    EXPECT_EQ(select->column_blob(1), std::vector<std::uint8_t>(10, 0xCD));
    ASSERT_EQ(select->step(), Result<bool>(true));
    EXPECT_TRUE(select->column_is_null(1)) << "a reused statement's view is cleared";
}

TEST_F(SqliteTest, StatementMayOutliveItsConnection)
{
    auto kept = m_db.prepare("SELECT name FROM t");
    ASSERT_TRUE(kept);
    {
        // This statement is dropped before the move, so the connection is closed after one
        // statement has gone and while another is still in use.
        auto dropped = m_db.prepare("SELECT id FROM t");
        ASSERT_TRUE(dropped);
    }
    Connection moved = std::move(m_db);
    moved = Connection();
    EXPECT_FALSE(moved.is_open());
    // t is empty, so false is the normal end of the rows and not a failure.
    EXPECT_EQ(kept->step(), Result<bool>(false)) << "the connection stays usable until its last statement goes";
}

} // namespace
