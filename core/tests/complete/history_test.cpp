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
        AppDbTest::SetUp();
        exec("INSERT INTO sessions (id, shell, cwd, started_at, updated_at) VALUES ('s', 'zsh', '/', 't', 't')");
    }
    // One block; `minute` orders the start times.
    void block(const std::string& command, const std::string& cwd, int minute, const std::string& actor = "user",
        const std::string& status = "active")
    {
        auto stmt = m_db.prepare("INSERT INTO blocks (id, session_id, seq, command, cwd, started_at, actor_type, status, "
                                 "updated_at) VALUES (?1, 's', ?2, ?3, ?4, ?5, ?6, ?7, 't')");
        ASSERT_TRUE(stmt);
        char started[32];
        std::snprintf(started, sizeof started, "2026-03-01T10:%02d:00.000Z", minute);
        ++m_seq;
        ASSERT_TRUE(stmt->bind_all("b" + std::to_string(m_seq), m_seq, command, cwd, std::string(started), actor, status));
        ASSERT_TRUE(stmt->run());
    }
    std::vector<std::string> commands(const std::optional<std::string>& cwd, std::uint32_t limit = 100)
    {
        std::vector<std::string> out;
        auto items = recent(m_db, cwd, limit).value();
        for (const auto& item : items)
            out.push_back(item.command);
        return out;
    }
    std::int64_t m_seq = 0;
};

TEST_F(CommandHistory, RunHereFirstThenNewest)
{
    for (int i = 0; i < 3; ++i)
        block("make", "/a", i);
    block("make", "/b", 3);
    block("make", "/b", 4);
    block("git status", "/a", 20);
    block("ls", "/c", 30);

    auto items = recent(m_db, std::string("/b"), 100).value();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0], (HistoryItem { "make", "2026-03-01T10:04:00.000Z", 5, true }));
    EXPECT_EQ(items[1].command, "ls");
    EXPECT_FALSE(items[1].here);
    EXPECT_EQ(to_json(items[0]).dump(), R"({"command":"make","lastUsedAt":"2026-03-01T10:04:00.000Z","uses":5,"here":true})");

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
    EXPECT_EQ(commands(std::nullopt), (std::vector<std::string> { "spaced", "spaced  ", "\tindented" }));
}

TEST_F(CommandHistory, LimitIsClamped)
{
    for (int i = 0; i < 1'100; ++i)
        block("cmd " + std::to_string(i), "/a", i % 60);
    EXPECT_EQ(commands(std::nullopt, 5'000).size(), max_items);
    EXPECT_TRUE(commands(std::nullopt, 0).empty());
    EXPECT_EQ(commands(std::nullopt, 7).size(), 7u);
}

} // namespace
