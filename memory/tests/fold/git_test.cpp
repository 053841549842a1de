/*
 * Runs the git wrapper against the real repository the fixture makes, then works out the folds
 * folder from environment variables. The git half moves from running a plain command, through
 * lookups of checkouts, refs and names, to making branches and worktrees. The folder half needs no
 * repository, but it changes variables of the whole process, so it clears or restores them at its
 * end.
 */
#include "memory/fold/git.h"

#include "memory/tests/fold/fold_fixture.h"

namespace quorvane::fold::git {
namespace {

using test::FoldFixture;

using FoldGit = FoldFixture;

TEST_F(FoldGit, RunnerPinsTheFolderAndNeverPrompts)
{
    ::setenv("GIT_TERMINAL_PROMPT", "1", 1);
    // An alias that starts with "!" runs as a shell command, so it prints the variable as git
    // received it: the 1 set above must arrive as 0.
    ASSERT_TRUE(run(repo, { "config", "alias.prompt", "!printenv GIT_TERMINAL_PROMPT" }));
    EXPECT_EQ(*run(repo, { "prompt" }), "0");
    ::unsetenv("GIT_TERMINAL_PROMPT");

    const auto head = *run(repo, { "rev-parse", "HEAD" });
    EXPECT_EQ(head.size(), 40u); // trailing line feed trimmed

    auto missing = run(tmp.path() / "nowhere", { "status", "--short" });
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code(), "git");
    EXPECT_EQ(missing.error().text.rfind("git status --short: fatal: cannot change to", 0), 0u) << missing.error().text;

    // With --quiet git fails without a word, so the text ends right after the colon and space.
    auto quiet = run(repo, { "rev-parse", "--verify", "--quiet", "nope" });
    ASSERT_FALSE(quiet);
    EXPECT_EQ(quiet.error().text, "git rev-parse --verify --quiet nope: ");
}

TEST_F(FoldGit, CommonDirBranchesAndWorktrees)
{
    const auto side = tmp.path() / "side";
    ASSERT_TRUE(worktree_add_branch(repo, "side", side, "main"));
    EXPECT_EQ(*common_dir(side), repo);
    EXPECT_EQ(*common_dir(repo / "."), repo);
    EXPECT_EQ(common_dir(tmp.path()).error().code(), "git");

    // A bare repository has no working tree, so this is refused with the wrapper's own message,
    // not git's.
    git(repo, { "init", "-q", "--bare", (tmp.path() / "bare.git").string() });
    EXPECT_EQ(common_dir(tmp.path() / "bare.git").error().text,
        (tmp.path() / "bare.git").string() + " is not inside a checkout");

    git(repo, { "tag", "v1" });
    EXPECT_TRUE(ref_exists(repo, "side"));
    // v1 exists, but as a tag: only branches count.
    EXPECT_FALSE(ref_exists(repo, "v1"));
    EXPECT_FALSE(ref_exists(tmp.path() / "nowhere", "main"));
    EXPECT_TRUE(valid_branch_name(repo, "feature/x"));
    for (const auto* bad : { "-x", "", "a..b", "a b", "x.lock" })
        EXPECT_FALSE(valid_branch_name(repo, bad)) << bad;

    ASSERT_TRUE(create_branch(repo, "other", "refs/heads/main"));
    EXPECT_EQ(create_branch(repo, "other", "main").error().code(), "git");
    ASSERT_TRUE(worktree_add(repo, tmp.path() / "other-wt", "other"));
    EXPECT_EQ(git(tmp.path() / "other-wt", { "symbolic-ref", "--short", "HEAD" }), "other");
}

TEST(FoldsDir, FromTheEnvironmentOrTheHome)
{
    ::unsetenv("QUORVANE_FOLDS_DIR");
    EXPECT_EQ(folds_dir(std::filesystem::path("/h")), "/h/.quorvane/folds");
    ::setenv("QUORVANE_FOLDS_DIR", "   ", 1);
    EXPECT_EQ(folds_dir(std::filesystem::path("/h")), "/h/.quorvane/folds");
    ::setenv("QUORVANE_FOLDS_DIR", " /tmp/folds ", 1);
    // A value that is all blanks counts as unset, but others are not trimmed. The leading space
    // makes this path relative, so it is joined to the current folder.
    EXPECT_EQ(folds_dir().string(), std::filesystem::current_path().string() + "/ /tmp/folds ");
    ::setenv("QUORVANE_FOLDS_DIR", "/tmp/folds ", 1);
    EXPECT_EQ(folds_dir().string(), "/tmp/folds ");
    ::setenv("QUORVANE_FOLDS_DIR", "rel", 1);
    EXPECT_EQ(folds_dir(), std::filesystem::current_path() / "rel");
    ::unsetenv("QUORVANE_FOLDS_DIR");
    const char* home = std::getenv("HOME");
    const std::string saved = home ? home : "";
    ::unsetenv("HOME");
    EXPECT_EQ(folds_dir(), "/.quorvane/folds");
    if (home)
        ::setenv("HOME", saved.c_str(), 1);
}

} // namespace
} // namespace quorvane::fold::git
