/*
 * The tests insert command blocks into the app database and check how the history summary groups,
 * orders and limits them. One Summary object lives through a whole test, so later calls to recent
 * show whether it keeps up with rows added or changed since the call before. A grouping query over
 * the same table serves as the reference for that. The last test uses SharedSummary, which opens
 * the database file itself and reads while the fixture's connection has a write open.
 */
#include "core/complete/history.h"

#include "core/tests/support/app_db.h"

#include <gtest/gtest.h>

namespace {

using namespace quorvane;
using namespace quorvane::complete::history;
using quorvane::testing_support::AppDbTest;

class CommandHistory : public AppDbTest {
protected:
    void SetUp() override
    {
        // The base class has to run first, because it provides the open database that exec writes
        // to.
        AppDbTest::SetUp();
        // Every block inserted below names session 's', so that row has to be there before them.
        exec("INSERT INTO sessions (id, shell, cwd, started_at, updated_at) VALUES ('s', 'zsh', '/', 't', 't')");
    }
    // One block; `minute` orders the start times.
    void block(const std::string& command, const std::string& cwd, int minute, const std::string& actor = "user",
        const std::string& status = "active")
    {
        auto stmt
            = m_db.prepare("INSERT INTO blocks (id, session_id, seq, command, cwd, started_at, actor_type, status, "
                           "updated_at) VALUES (?1, 's', ?2, ?3, ?4, ?5, ?6, ?7, 't')");
        ASSERT_TRUE(stmt);
        char started[32];
        // Two-digit minutes make the text order of the timestamps equal to their time order, as
        // long as minute stays between 0 and 59.
        std::snprintf(started, sizeof started, "2026-03-01T10:%02d:00.000Z", minute);
        // One counter gives every block its own id and its own seq.
        ++m_seq;
        ASSERT_TRUE(
            stmt->bind_all("b" + std::to_string(m_seq), m_seq, command, cwd, std::string(started), actor, status));
        ASSERT_TRUE(stmt->run());
    }
    std::vector<std::string> commands(const std::optional<std::string>& cwd, std::uint32_t limit = 100)
    {
        std::vector<std::string> out;
        auto items = m_history.recent(m_db, cwd, limit).value();
        for (const auto& item : items)
            out.push_back(item.command);
        return out;
    }
    std::int64_t m_seq = 0;
    // Kept across the calls within a test on purpose: a new object for each call would not show
    // whether changes to the table are picked up.
    Summary m_history;
};

TEST_F(CommandHistory, RunHereFirstThenNewest)
{
    for (int i = 0; i < 3; ++i)
        block("make", "/a", i);
    block("make", "/b", 3);
    block("make", "/b", 4);
    block("git status", "/a", 20);
    block("ls", "/c", 30);

    auto items = m_history.recent(m_db, std::string("/b"), 100).value();
    ASSERT_EQ(items.size(), 3u);
    // The five uses count all folders, three in /a and two in /b. One run in /b is enough to set
    // here, which puts make ahead of the newer ls.
    EXPECT_EQ(items[0], (HistoryItem { "make", "2026-03-01T10:04:00.000Z", 5, true }));
    EXPECT_EQ(items[1].command, "ls");
    EXPECT_FALSE(items[1].here);
    EXPECT_EQ(
        to_json(items[0]).dump(), R"({"command":"make","lastUsedAt":"2026-03-01T10:04:00.000Z","uses":5,"here":true})");

    // Without a folder no command counts as run here, so only the time of last use decides:
    // minutes 30, 20 and 4.
    EXPECT_EQ(commands(std::nullopt), (std::vector<std::string> { "ls", "git status", "make" }));
    EXPECT_EQ(commands(std::string("/b/")), commands(std::nullopt)) << "the folder text is compared exactly";
}

TEST_F(CommandHistory, OnlyLiveUserCommandsThatAreNotBlank)
{
    block("agent thing", "/a", 1, "agent");
    block("deleted", "/a", 2, "user", "deleted");
    block("   ", "/a", 3);
    block("\tindented", "/a", 4);
    block("spaced  ", "/a", 5);
    block("spaced", "/a", 6);
    // Blank means white space only. Other commands keep their text exactly, so "spaced" and
    // "spaced  " are two entries and the leading tab survives.
    EXPECT_EQ(commands(std::nullopt), (std::vector<std::string> { "spaced", "spaced  ", "\tindented" }));
}

TEST_F(CommandHistory, LimitIsClamped)
{
    // Every command is different, so grouping does not shrink the list and the size below is the
    // cap itself. The modulo keeps the minutes within two digits.
    for (int i = 0; i < 1'100; ++i)
        block("cmd " + std::to_string(i), "/a", i % 60);
    EXPECT_EQ(commands(std::nullopt, 5'000).size(), max_items);
    EXPECT_TRUE(commands(std::nullopt, 0).empty());
    EXPECT_EQ(commands(std::nullopt, 7).size(), 7u);
}

// The summary follows the table between calls: blocks added since, soft deletions set and lifted
// (a command's newest block among them), and after each step it answers what the grouping query
// over the same rows answers.
TEST_F(CommandHistory, SummaryFollowsTheTableAndAgreesWithTheGroupingQuery)
{
    block("make", "/a", 1);
    block("ls", "/b", 2);
    EXPECT_EQ(commands(std::string("/b")), (std::vector<std::string> { "ls", "make" }));
    block("make", "/b", 3);
    block("agent thing", "/b", 4, "agent");
    block("vim", "/c", 5);
    // make and ls were both run in /b and come first, newest first. vim is newer than both but was
    // run elsewhere, and the agent's command in /b does not appear.
    EXPECT_EQ(commands(std::string("/b")), (std::vector<std::string> { "make", "ls", "vim" }));
    // This changes a row that the summary has already read and adds none, so looking for new rows
    // alone would miss it.
    exec("UPDATE blocks SET status = 'deleted' WHERE command = 'ls'");
    EXPECT_EQ(commands(std::string("/b")), (std::vector<std::string> { "make", "vim" }));
    exec("UPDATE blocks SET status = 'archived' WHERE command = 'vim'");
    EXPECT_EQ(commands(std::nullopt), (std::vector<std::string> { "vim", "make" })) << "archived blocks still count";

    // Commands repeat every 37 blocks and folders every 3, so each command is spread over all
    // three folders. cmd 5, for example, falls on i = 5, 42, 79 and so on, in /d2, /d0 and /d1.
    // Every eleventh block is an agent's and must not be counted.
    for (int i = 0; i < 300; ++i)
        block("cmd " + std::to_string(i % 37), "/d" + std::to_string(i % 3), i % 60, i % 11 == 0 ? "agent" : "user");
    // The steps build on one another: each statement runs on the table as the earlier ones left
    // it, so their order matters. After the first one, cmd 5 falls back from its block at minute
    // 56 to the one at minute 47.
    const std::vector<std::pair<const char*, std::string>> steps {
        { "as built", "" },
        { "the newest block of a command deleted",
            "UPDATE blocks SET status = 'deleted' WHERE rowid = "
            "(SELECT rowid FROM blocks WHERE command = 'cmd 5' AND actor_type = 'user' "
            "ORDER BY started_at DESC LIMIT 1)" },
        { "its next newest deleted too",
            "UPDATE blocks SET status = 'deleted' WHERE rowid = (SELECT rowid FROM blocks WHERE "
            "command = 'cmd 5' AND actor_type = 'user' AND status != 'deleted' ORDER BY started_at DESC LIMIT 1)" },
        { "more of a command's newest blocks deleted at once than are kept",
            "UPDATE blocks SET status = 'deleted' WHERE rowid IN "
            "(SELECT rowid FROM blocks WHERE command = 'cmd 9' AND actor_type = 'user' "
            "ORDER BY started_at DESC LIMIT 5)" },
        { "every block of a command in one folder deleted",
            "UPDATE blocks SET status = 'deleted' WHERE command = 'cmd 7' AND cwd = '/d1'" },
        { "a deletion lifted", "UPDATE blocks SET status = 'active' WHERE command = 'ls'" },
        { "new blocks, one of them deleted",
            "INSERT INTO blocks (id, session_id, seq, command, cwd, started_at, status, "
            "updated_at) VALUES ('n1', 's', 900, 'cmd 7', '/d1', '2026-03-02T00:00:00.000Z', "
            "'deleted', 't'), ('n2', 's', 901, 'cmd 8', '/d1', '2026-03-02T00:00:01.000Z', 'active', 't')" },
        { "a deletion of a row read as deleted lifted, another set",
            "UPDATE blocks SET status = CASE id WHEN 'n1' THEN 'active' "
            "ELSE 'deleted' END WHERE id IN ('n1', 'n2')" },
    };
    for (const auto& [what, sql] : steps) {
        SCOPED_TRACE(what);
        if (!sql.empty())
            exec(sql);
        for (const auto& cwd :
            { std::optional<std::string>(), std::optional<std::string>("/d1"), std::optional<std::string>("/b") }) {
            SCOPED_TRACE(cwd.value_or("null"));
            // The reference answer, worked out from the whole table each time. COALESCE turns the
            // null that MAX gives for a null folder into 0, so here is false for every command.
            auto stmt
                = m_db.prepare("SELECT command, MAX(started_at) AS last, COUNT(*) AS uses, COALESCE(MAX(cwd = ?1), 0) "
                               "AS here FROM blocks WHERE status != 'deleted' AND actor_type = 'user' AND "
                               "TRIM(command) != '' GROUP BY command ORDER BY here DESC, last DESC, command LIMIT ?2");
            ASSERT_TRUE(stmt);
            // The limit is far above the number of different commands, so it cannot cut through a
            // group of ties and make the two lists differ.
            ASSERT_TRUE(stmt->bind_all(cwd, 1'000));
            std::vector<HistoryItem> expected;
            while (stmt->step().value())
                expected.push_back({ stmt->column_text(0).value(), stmt->column_text(1).value(),
                    stmt->column_int64(2).value(), stmt->column_int64(3).value() != 0 });
            auto got = m_history.recent(m_db, cwd, 1'000).value();
            // Equal here and start time leave the order open: compare with ties broken by the text.
            std::stable_sort(got.begin(), got.end(), [](const HistoryItem& a, const HistoryItem& b) {
                // a and b are swapped for the first two members, which sorts here and time in
                // descending order, while the command stays ascending. This matches the query's
                // ORDER BY.
                return std::tie(b.here, b.last_used_at, a.command) < std::tie(a.here, a.last_used_at, b.command);
            });
            EXPECT_EQ(got, expected);
        }
    }
}

// The shared summary reads the file over its own connection: it sees what the program's
// connection committed, and answers while that connection is in the middle of a write.
TEST_F(CommandHistory, SharedSummaryReadsBesideTheWriter)
{
    block("make", "/a", 1);
    SharedSummary shared(m_dir.path() / store::database::file_name);
    // IMMEDIATE takes the write lock at once, so the read below takes place beside an active
    // writer.
    exec("BEGIN IMMEDIATE");
    block("ls", "/a", 2);
    // The result is kept and checked only after COMMIT, because a failed ASSERT leaves the test
    // and would leave the transaction open.
    auto during = shared.recent(std::string("/a"), 10);
    exec("COMMIT");
    ASSERT_TRUE(during) << during.error().display();
    ASSERT_EQ(during->size(), 1u);
    EXPECT_EQ(during->front().command, "make") << "an open write is not seen";
    // The same object is asked again, so the newly committed row has to reach a summary that was
    // already built.
    auto after = shared.recent(std::string("/a"), 10).value();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after.front(), (HistoryItem { "ls", "2026-03-01T10:02:00.000Z", 1, true }));

    // Constructing a summary for a file that does not exist is allowed. The failure shows in what
    // warm returns.
    SharedSummary missing(m_dir.path() / "nothing-here.db");
    EXPECT_FALSE(missing.warm());
}

} // namespace
