#include "memory/identity.h"

#include "core/tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace quorvane::identity {
namespace {

TEST(IdentityCompose, PaneAndAgentFallBackInOrder)
{
    struct Case {
        Inputs inputs;
        std::string agent;
        std::string pane;
    };
    std::vector<Case> const cases {
        { { 42, "4f2a", "Claude", "pts/1", "bash" }, "Claude", "quorvane:4f2a" },
        { { 42, std::nullopt, std::nullopt, "ttys004", "/usr/local/bin/Claude" }, "claude", "tty:ttys004" },
        { { 42, std::nullopt, std::nullopt, "??", "-zsh" }, "zsh", "pid:42" },
        { { 42, std::nullopt, std::nullopt, "?", "-" }, "unknown", "pid:42" },
        { { 42, std::nullopt, std::nullopt, std::nullopt, "/opt/bin/" }, "unknown", "pid:42" },
        { { 7, std::nullopt, std::nullopt, std::nullopt, std::nullopt }, "unknown", "pid:7" },
        { { 7, std::nullopt, std::nullopt, std::nullopt, "CODEX" }, "codex", "pid:7" },
    };
    testing_support::TempFolder tmp;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.agent + " " + c.pane);
        Identity const id = compose(c.inputs, tmp.path());
        EXPECT_EQ(id.agent, c.agent);
        EXPECT_EQ(id.pane, c.pane);
    }
}

TEST(IdentityDetect, ReadsTheEnvironmentTrimmedAndTheUserStaysUser)
{
    testing_support::TempFolder tmp;
    testing_support::ScopedEnv session("QUORVANE_SESSION_ID", "  4f2a \t");
    testing_support::ScopedEnv agent("QUORVANE_AGENT", " Claude ");
    Identity const id = detect(tmp.path());
    EXPECT_EQ(id.pane, "quorvane:4f2a");
    EXPECT_EQ(id.agent, "Claude");
    EXPECT_EQ(detect_user(tmp.path()).agent, "user");
    {
        testing_support::ScopedEnv blank("QUORVANE_SESSION_ID", "   ");
        EXPECT_NE(detect(tmp.path()).pane.rfind("quorvane:", 0), 0u);
    }
}

TEST(IdentityPs, ReadsTheCommandOfAProcess)
{
    // The parent of this test is whatever started it; our own process has a known name.
    auto comm = ps_field(static_cast<long>(getpid()), "comm=");
    ASSERT_TRUE(comm);
    EXPECT_EQ(comm->substr(0, 8), "quorvane");
    EXPECT_FALSE(ps_field(0x7ffffff0, "comm="));
}

TEST(GitRoot, FindsTheNearestCheckoutOrWorktree)
{
    testing_support::TempFolder tmp;
    auto const base = std::filesystem::canonical(tmp.path());
    tmp.mkdir("repo/.git");
    tmp.mkdir("repo/src/deep");
    tmp.mkdir("wt/sub");
    tmp.write("wt/.git", "gitdir: /elsewhere\n");
    tmp.mkdir("plain");
    EXPECT_EQ(mcp::git_root(base / "repo/src/deep"), base / "repo");
    EXPECT_EQ(mcp::git_root(base / "repo/src/../src"), base / "repo");
    EXPECT_EQ(mcp::git_root(base / "wt/sub"), base / "wt");
    // Outside any repository (assuming the temporary folder is not inside one).
    EXPECT_EQ(mcp::git_root(base / "plain"), base / "plain");
    EXPECT_EQ(mcp::git_root(base / "plain/missing/x"), base / "plain/missing/x");
}

} // namespace
} // namespace quorvane::identity
