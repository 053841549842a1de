/*
 * Checks how a folder is classed as notRepo, noCommits or ready, and how it is turned into a
 * repository with a first commit. fold_repo only reports; fold_prepare_repo commits where there is
 * no commit yet, replies with the resulting state in the same shape and logs the state it found.
 * The tests build small folders under the temporary directory and compare replies with what git
 * itself says. The helper functions for branch lists and for a clean worktree are also called
 * directly.
 */
#include "app/tests/commands/fold_command_fixture.h"

namespace quorvane::testing_support {
namespace {

using nlohmann::json;
namespace fc = commands::fold_commands;

// The folders made here are separate from the fixture's repo, so a test can start from a directory
// that git knows nothing about.
class FoldRepo : public FoldCommandTest {
public:
    std::filesystem::path folder(const std::string& name)
    {
        const auto dir = tmp.path() / name;
        std::filesystem::create_directories(dir);
        return dir;
    }

    json state(const std::filesystem::path& dir) { return value("fold_repo", json { { "dir", dir.string() } }); }
};

TEST_F(FoldRepo, InspectionTellsWhatAFolderIs)
{
    const auto empty = folder("empty");
    const auto finder = folder("finder");
    // This file alone doesn't count as content, so the folder must look just like the empty one.
    Files::write(finder / ".DS_Store", "x");
    const auto hidden = folder("hidden");
    // Another dotfile does count, so hidden files aren't skipped in general.
    Files::write(hidden / ".env", "x");
    const auto unborn = folder("unborn");
    // The first branch has a name before it has a commit: it is reported as branch, while branches
    // stays empty.
    git(unborn, { "init", "-q", "-b", "trunk" });
    Files::write(unborn / "a.txt", "a");
    // An ordinary init without files, not a bare repository. The .git folder must not make
    // hasFiles true.
    const auto bare_init = folder("bare-init");
    git(bare_init, { "init", "-q", "-b", "main" });

    struct Case {
        std::filesystem::path dir;
        json expected;
    };
    const std::vector<Case> cases {
        { empty,
            { { "repo", empty.string() }, { "state", "notRepo" }, { "branch", "" }, { "branches", json::array() },
                { "hasFiles", false } } },
        { finder,
            { { "repo", finder.string() }, { "state", "notRepo" }, { "branch", "" }, { "branches", json::array() },
                { "hasFiles", false } } },
        { hidden,
            { { "repo", hidden.string() }, { "state", "notRepo" }, { "branch", "" }, { "branches", json::array() },
                { "hasFiles", true } } },
        { unborn,
            { { "repo", unborn.string() }, { "state", "noCommits" }, { "branch", "trunk" },
                { "branches", json::array() }, { "hasFiles", true } } },
        { bare_init,
            { { "repo", bare_init.string() }, { "state", "noCommits" }, { "branch", "main" },
                { "branches", json::array() }, { "hasFiles", false } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dir.string());
        EXPECT_EQ(state(c.dir), c.expected);
    }

    const auto missing = error("fold_repo", json { { "dir", (tmp.path() / "nowhere").string() } });
    EXPECT_EQ(missing,
        (ipc::CommandError {
            "invalid-input", "invalid input: " + (tmp.path() / "nowhere").string() + " is not a folder" }));
    // Comparing JSON objects ignores the order of their keys, so the dumped text is checked here
    // to fix the field order too.
    const fc::RepoState ready { "r", "ready", "main", { "main" }, false };
    EXPECT_EQ(ready.serialize().dump(),
        R"({"repo":"r","state":"ready","branch":"main","branches":["main"],"hasFiles":false})");
}

TEST_F(FoldRepo, ReadyRepositoryListsItsOwnBranchesFromAnyWorktree)
{
    // The name starts with fold but isn't under fold/, so a filter that left out the slash would
    // lose it. The next branch is one that must be hidden.
    git(repo, { "branch", "folder" });
    git(repo, { "branch", "fold/x/integration" });
    // The side worktree has folder checked out, yet the reply must name the main repository and
    // its branch, main.
    git(repo, { "worktree", "add", "-q", (tmp.path() / "side").string(), "folder" });
    // A ready repository reports hasFiles as false even with an untracked file in it.
    Files::write(repo / "untracked.txt", "u");
    EXPECT_EQ(state(tmp.path() / "side"),
        (json { { "repo", repo.string() }, { "state", "ready" }, { "branch", "main" },
            { "branches", { "folder", "main" } }, { "hasFiles", false } }));

    git(repo, { "checkout", "-q", "--detach" });
    EXPECT_EQ(state(repo)["branch"], "");
    // The carriage return is cut off, the fold/ entry dropped and the input order kept: main still
    // comes before folder.
    EXPECT_EQ(fc::branches("main\r\nfold/a/b\nfolder\n"), (std::vector<std::string> { "main", "folder" }));
    // True means clean: side has no changes, while repo holds untracked.txt.
    EXPECT_EQ(fc::git_status_porcelain(tmp.path() / "side"), true);
    EXPECT_EQ(fc::git_status_porcelain(repo), false);
}

TEST_F(FoldRepo, PreparingCommitsEverythingOrAnEmptyTree)
{
    const auto plain = folder("plain");
    Files::write(plain / "notes.txt", "n");
    // The folder isn't a repository yet, so this one call has to both initialise it and commit its
    // file.
    const auto all = value("fold_prepare_repo", json { { "dir", plain.string() }, { "includeFiles", true } });
    EXPECT_EQ(all["state"], "ready");
    EXPECT_EQ(git(plain, { "ls-files" }), "notes.txt");
    EXPECT_EQ(git(plain, { "log", "--format=%s" }), "Initial commit");
    EXPECT_EQ(app_details("ui.fold.repo.prepare"),
        R"({"dir":")" + plain.string() + R"(","includeFiles":true,"was":"notRepo"})");

    const auto unborn = folder("unborn");
    git(unborn, { "init", "-q", "-b", "trunk" });
    Files::write(unborn / "a.txt", "a");
    // Without includeFiles the first commit is empty and a.txt stays in place as untracked. The
    // branch keeps its name, trunk, and now appears in branches because it has a commit.
    const auto empty_tree = value("fold_prepare_repo", json { { "dir", unborn.string() }, { "includeFiles", false } });
    EXPECT_EQ(empty_tree,
        (json { { "repo", unborn.string() }, { "state", "ready" }, { "branch", "trunk" }, { "branches", { "trunk" } },
            { "hasFiles", false } }));
    // This is the ID that git gives to a tree with no entries under SHA-1.
    EXPECT_EQ(git(unborn, { "rev-parse", "HEAD^{tree}" }), "4b825dc642cb6eb9a060e54bf8d69288fbee4904");
    EXPECT_EQ(git(unborn, { "status", "--porcelain" }), "?? a.txt");

    // Preparing a ready repository makes no commit, even with includeFiles set, but the call is
    // still recorded, with was set to ready.
    const auto head = git(repo, { "rev-parse", "HEAD" });
    EXPECT_EQ(
        value("fold_prepare_repo", json { { "dir", repo.string() }, { "includeFiles", true } })["state"], "ready");
    EXPECT_EQ(git(repo, { "rev-parse", "HEAD" }), head);
    EXPECT_EQ(
        app_details("ui.fold.repo.prepare"), R"({"dir":")" + repo.string() + R"(","includeFiles":true,"was":"ready"})");
}

TEST_F(FoldRepo, FailedCommitIsTheGitErrorAndRecordsNothing)
{
    const auto plain = folder("plain");
    git(plain, { "init", "-q" });
    // Keeps git from making up an identity from the user and host names. The empty name and email
    // override any global setting, and the environment variables are removed because they would
    // win over the configuration. The commit then has no author and must fail.
    git(plain, { "config", "user.useConfigOnly", "true" });
    git(plain, { "config", "user.name", "" });
    git(plain, { "config", "user.email", "" });
    ::unsetenv("GIT_AUTHOR_NAME");
    ::unsetenv("GIT_AUTHOR_EMAIL");
    ::unsetenv("GIT_COMMITTER_NAME");
    ::unsetenv("GIT_COMMITTER_EMAIL");
    const auto entries = app_entries();
    const auto failed = error("fold_prepare_repo", json { { "dir", plain.string() }, { "includeFiles", true } });
    EXPECT_EQ(failed.code, "git");
    // The prefix pins the failure to the commit step, and git's own explanation follows it.
    EXPECT_TRUE(failed.message.starts_with("git: git commit -q --allow-empty -m Initial commit: ")) << failed.message;
    EXPECT_EQ(app_entries(), entries);
    EXPECT_EQ(state(plain)["state"], "noCommits"); // the init stays
}

} // namespace
} // namespace quorvane::testing_support
