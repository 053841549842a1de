/*
 * Checks how current_branch() finds a branch name by walking up from a folder to a .git entry and
 * reading HEAD. One test runs the real git program to make a repository and a linked worktree. The
 * others write .git files by hand, which gives exact control over the contents of HEAD, the form
 * of a link and the depth of the walk.
 */
#include "core/git.h"

#include "core/tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace quorvane::git {
namespace {

namespace fs = std::filesystem;

class GitBranch : public testing::Test {
protected:
    static void run(const std::string& command)
    {
        // The user's and the system's git settings are switched off so that hooks, signing or
        // aliases set there cannot change the outcome.
        const std::string quiet = "GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1 " + command + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(quiet.c_str()), 0) << command;
    }
    // TempFolder takes paths relative to its root, while the tests build full ones from m_root.
    void write(const fs::path& path, const std::string& text) { m_folder.write(fs::relative(path, m_root), text); }
    void make_repo(const fs::path& repo)
    {
        run("git init -q -b main " + repo.string());
        // The empty commit gives HEAD something to point at, which the worktree and the detached
        // checkout need. The name and address are passed here because no settings are read.
        run("git -C " + repo.string() + " -c user.name=t -c user.email=t@t commit -q --allow-empty -m init");
    }

    testing_support::TempFolder m_folder;
    // Members are initialised in the order they are declared, so this must stay below m_folder.
    const fs::path m_root = m_folder.path();
};

TEST_F(GitBranch, RealRepositoryAndLinkedWorktree)
{
    const fs::path repo = m_root / "repo";
    make_repo(repo);
    fs::create_directories(repo / "src" / "deep");
    EXPECT_EQ(current_branch(repo / "src" / "deep"), "main");
    EXPECT_EQ(current_branch(repo.string() + "/"), "main");

    run("git -C " + repo.string() + " worktree add -q -b feature/x " + (m_root / "wt1").string());
    EXPECT_EQ(current_branch(m_root / "wt1"), "feature/x");
    EXPECT_EQ(current_branch(repo), "main");

    run("git -C " + repo.string() + " checkout -q --detach");
    const auto detached = current_branch(repo);
    ASSERT_TRUE(detached);
    EXPECT_EQ(detached->size(), 7u);
}

TEST_F(GitBranch, HeadContents)
{
    // The prefix refs/heads/ is cut off, other references are kept whole, and surrounding blanks
    // are ignored. A bare hash is shortened to its first seven digits, but only if it is long
    // enough and entirely hexadecimal: the "g" in one case rules it out.
    const struct {
        const char* head;
        std::optional<std::string> branch;
    } cases[] = {
        { "ref: refs/heads/main\n", "main" },
        { "ref: refs/heads/feature/x", "feature/x" },
        { "ref:   refs/remotes/origin/main  ", "refs/remotes/origin/main" },
        { "ref: main", "main" },
        { "ref: refs/heads/", std::nullopt },
        { "ref:", std::nullopt },
        { "ref:    ", std::nullopt },
        { "0123456789abcdef0123456789abcdef01234567\n", "0123456" },
        { "0123456789abcdeg0123456789abcdef01234567", std::nullopt },
        { "abcdef", std::nullopt },
        { "abc", std::nullopt },
        { "\xff\xfe", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.head);
        write(m_root / "r" / ".git" / "HEAD", c.head);
        EXPECT_EQ(current_branch(m_root / "r"), c.branch);
    }
}

TEST_F(GitBranch, GitFileLinks)
{
    write(m_root / "repo" / ".git" / "worktrees" / "wt1" / "HEAD", "ref: refs/heads/wt-branch\n");
    write(m_root / "repo" / ".git" / "HEAD", "ref: refs/heads/main\n");

    write(m_root / "abs" / ".git", "gitdir: " + (m_root / "repo/.git/worktrees/wt1").string() + "\n");
    EXPECT_EQ(current_branch(m_root / "abs"), "wt-branch");

    // A relative link starts from the folder that holds the .git file: repo/rel with
    // ../.git/worktrees/wt1 leads to repo/.git/worktrees/wt1.
    write(m_root / "repo" / "rel" / ".git", "  gitdir:   ../.git/worktrees/wt1 \n");
    EXPECT_EQ(current_branch(m_root / "repo" / "rel"), "wt-branch");

    // Any other content ends the walk, although the parent is a repository.
    write(m_root / "repo" / "odd" / ".git", "not a link");
    EXPECT_EQ(current_branch(m_root / "repo" / "odd"), std::nullopt);
    write(m_root / "repo" / "short" / ".git", "gitdir");
    EXPECT_EQ(current_branch(m_root / "repo" / "short"), std::nullopt);
}

TEST_F(GitBranch, OutsideRepositoriesAndDepthLimit)
{
    // Nothing here holds a .git, so the walk goes on above m_root, and the result relies on the
    // temporary folder not lying inside a repository.
    EXPECT_EQ(current_branch(m_root / "does" / "not" / "exist"), std::nullopt);
    write(m_root / "repo" / ".git" / "HEAD", "ref: refs/heads/main\n");
    fs::path deep = m_root / "repo";
    // These folders are not created: the walk goes by the path alone. 63 levels plus the
    // repository make the 64 that are examined, and one more puts the repository out of reach.
    for (int i = 0; i < 63; ++i)
        deep /= "d";
    EXPECT_EQ(current_branch(deep), "main"); // 64 folders examined, the last is the root
    EXPECT_EQ(current_branch(deep / "d"), std::nullopt);
}

} // namespace
} // namespace quorvane::git
