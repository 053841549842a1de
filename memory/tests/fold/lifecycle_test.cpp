/*
 * Creates, extends and archives folds on a real repository and database, then checks the places a
 * fold leaves traces: its rows, its branches and worktrees, its folder with the mirror, and the
 * audit log. Creation is tested hardest, because it spans git, the disk and the database: a
 * refused request must leave nothing, a failed step must be undone, and a creation killed midway
 * must be cleaned up by the next one. Later tests start from a finished fold and add members or
 * end it.
 */
#include "memory/fold/lifecycle.h"

#include "memory/tests/fold/fold_fixture.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

namespace quorvane::fold::lifecycle {
namespace {

using test::FoldFixture;

using FoldCreate = FoldFixture;

TEST_F(FoldCreate, MakesIntegrationBranchAndOneWorktreePerMemberFromTheBase)
{
    const auto base = git(repo, { "rev-parse", "HEAD" });
    // The lead is listed second on purpose: the members read back below start with codex, while
    // the audit entry keeps the order of the request.
    auto r = request({ "claude", "codex" }, "codex");
    r.autopilot = Autopilot::full;
    r.allow_installs = true; // only hands-off folds keep it
    // The stored repository path must come back without the trailing dot, as the comparison with
    // repo below shows.
    r.repo_dir = repo / ".";
    auto made = create_fold(conn, user, r);
    ASSERT_TRUE(made) << made.error().display();
    const auto& fold = *made;

    EXPECT_EQ(to_string(fold.status), "draft");
    EXPECT_EQ(fold.plan, "");
    EXPECT_EQ(fold.slug, "rework-the-login");
    EXPECT_EQ(fold.name, "Rework the login");
    EXPECT_EQ(fold.repo, repo.string());
    EXPECT_EQ(fold.base_branch, "main");
    EXPECT_EQ(fold.integration_branch, "fold/rework-the-login/integration");
    EXPECT_EQ(fold.folder, (folds / fold.id).string());
    EXPECT_EQ(fold.created_by, "user");
    EXPECT_EQ(fold.autopilot, "full");
    EXPECT_FALSE(fold.allow_installs);

    const std::filesystem::path folder(fold.folder);
    // The integration branch and each member's branch start at the same commit, the head of the
    // base branch before the fold was made.
    EXPECT_EQ(git(repo, { "rev-parse", "fold/rework-the-login/integration" }), base);
    EXPECT_EQ(git(folder / "wt" / "_integration", { "symbolic-ref", "--short", "HEAD" }), fold.integration_branch);
    for (const auto* name : { "claude", "codex" }) {
        SCOPED_TRACE(name);
        const auto wt = folder / "wt" / name;
        EXPECT_EQ(git(wt, { "rev-parse", "HEAD" }), base);
        EXPECT_EQ(git(wt, { "symbolic-ref", "--short", "HEAD" }), std::string("fold/rework-the-login/") + name);
    }

    const auto members = *model::active_members(conn, fold.id);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].member, "codex");
    EXPECT_EQ(members[0].role, "lead");
    EXPECT_EQ(members[1].role, "member");
    EXPECT_EQ(members[1].worktree, (folder / "wt" / "claude").string());
    EXPECT_EQ(to_string(members[1].state), "unknown");

    // The entry is compared as one exact string, so the order of its keys matters too. It records
    // the settings the fold ended up with: installs are false here although the request asked for
    // them.
    EXPECT_EQ(last_details("fold.create"),
        "{\"allowInstalls\":false,\"autopilot\":\"full\",\"base\":\"main\",\"lead\":\"codex\",\"members\":"
        "[\"claude\",\"codex\"],\"name\":\"Rework the login\",\"repo\":\""
            + repo.string() + "\",\"slug\":\"rework-the-login\"}");

    // The mirror is written and read-only.
    struct stat st { };
    ASSERT_EQ(::stat((folder / "fold.md").c_str(), &st), 0);
    // 0222 covers the write bits of owner, group and others, so a result of zero means nobody has
    // write permission by mode.
    EXPECT_EQ(st.st_mode & 0222, 0u);
}

TEST_F(FoldCreate, FromALinkedWorktreeFindsTheMainCheckout)
{
    git(repo, { "worktree", "add", "-q", (tmp.path() / "side").string(), "-b", "side" });
    auto r = request({ "claude" });
    // The request comes from a linked worktree, but the fold must record the main checkout as its
    // repository. The base is still the branch that was asked for.
    r.repo_dir = tmp.path() / "side";
    r.base = "side";
    auto made = create_fold(conn, user, r);
    ASSERT_TRUE(made) << made.error().display();
    EXPECT_EQ(made->repo, repo.string());
    EXPECT_EQ(made->base_branch, "side");
    EXPECT_EQ(last_details("fold.create").find("\"lead\":null") != std::string::npos, true);
}

TEST_F(FoldCreate, RefusesBadRequestsBeforeMakingAnything)
{
    // Each case spoils one otherwise valid request and names the error it must give. An empty
    // message means that only the code is compared, as for the folder that is no repository, where
    // the words are git's own.
    const struct {
        std::string what;
        std::function<void(NewFold&)> change;
        std::string code;
        std::string message;
    } cases[] = {
        { "blank goal", [](NewFold& r) { r.goal = " \n "; }, "invalid-input", "goal is empty" },
        { "long goal", [](NewFold& r) { r.goal = std::string(4097, 'g'); }, "invalid-input",
            "goal is longer than 4096 bytes" },
        { "long name", [](NewFold& r) { r.name = std::string(40, 'n') + "\t" + std::string(40, 'n'); }, "invalid-input",
            "name is longer than 80 characters" },
        { "control in name", [](NewFold& r) { r.name = "a\tb"; }, "invalid-input", "name has control characters" },
        { "c1 control in name", [](NewFold& r) { r.name = "a\u0085b"; }, "invalid-input",
            "name has control characters" },
        { "no member", [](NewFold& r) { r.members.clear(); }, "invalid-input", "a fold needs at least one member" },
        { "twice",
            [](NewFold& r) {
                r.members = { "claude", "codex", "claude" };
            },
            "invalid-input", "member claude is listed twice" },
        { "bad name", [](NewFold& r) { r.members = { "Claude" }; }, "invalid-input",
            "member name 'Claude' must be lowercase letters, digits or hyphens, starting with a letter" },
        { "lead with a space", [](NewFold& r) { r.lead = "claude "; }, "invalid-input",
            "lead claude  is not a member" },
        { "not a repository", [](NewFold& r) { r.repo_dir = r.folds_dir->parent_path(); }, "git", "" },
        { "option as base", [](NewFold& r) { r.base = "-D"; }, "invalid-input", "'-D' is not a valid branch name" },
        { "bad ref as base", [](NewFold& r) { r.base = "a..b"; }, "invalid-input",
            "'a..b' is not a valid branch name" },
        { "missing base", [](NewFold& r) { r.base = "nope"; }, "git", "branch nope does not exist" },
    };
    // Two inputs sit just past a limit. The goal has 4097 bytes against 4096. The long name has 40
    // + 1 + 40 = 81 characters against 80 and holds a tab as well, so its expected message also
    // fixes that length is checked before control characters.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = request({ "claude" });
        c.change(r);
        auto made = create_fold(conn, user, r);
        ASSERT_FALSE(made);
        EXPECT_EQ(made.error().code(), c.code);
        if (!c.message.empty()) {
            EXPECT_EQ(made.error().text, c.message);
        }
    }
    // The cases share one repository and database, so checking once after the loop covers them
    // all. Not even the parent folder of the folds may have been made.
    EXPECT_FALSE(std::filesystem::exists(folds));
    EXPECT_EQ(count("SELECT COUNT(*) FROM folds"), 0);
    EXPECT_EQ(git(repo, { "branch", "--list", "fold/*" }), "");
}

TEST_F(FoldCreate, NamesAndSlugs)
{
    const std::string words100
        = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi rho sigma tau up";
    // The name comes from the first line of the goal when none is given or it is blank. The slug
    // comes from the name, but from the goal when the name yields nothing usable: "!!!" has no
    // letters, "fold" equals the fallback word, and one word of 80 letters is too long. If the
    // goal yields nothing either, the slug is "fold".
    const struct {
        std::string goal;
        std::optional<std::string> name;
        std::string want_name;
        std::string want_slug;
    } cases[] = {
        { "First line\r\nsecond", std::nullopt, "First line", "first-line" },
        { "Goal", std::string(" \t "), "Goal", "goal" },
        { "Goal two", std::string("!!!"), "!!!", "goal-two" },
        { "Goal three", std::string("fold"), "fold", "goal-three" },
        { std::string(100, 'x'), std::nullopt, std::string(79, 'x') + "\u2026", "fold" },
        { words100, std::nullopt, "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi\u2026",
            "alpha-beta-gamma-delta-epsilon-zeta-eta" },
        { "Named", std::string(" " + std::string(80, 'n') + " "), std::string(80, 'n'), "named" },
    };
    // A name has at most 80 characters, the ellipsis included: 100 letters x become 79 and the
    // ellipsis. Text with spaces is cut at a word: up to "xi" it has 72 characters, and with
    // "omicron" it would have 80, leaving no room for the ellipsis. The slug also ends at a whole
    // word, here after 39 characters.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.goal);
        auto r = request({ "claude" });
        r.goal = c.goal;
        r.name = c.name;
        auto made = create_fold(conn, user, r);
        ASSERT_TRUE(made) << made.error().display();
        EXPECT_EQ(made->name, c.want_name);
        EXPECT_EQ(made->slug, c.want_slug);
    }
}

TEST_F(FoldCreate, SlugAvoidsFoldsAndBranchesAlreadyThere)
{
    // The branch alone takes the number 2, though no fold has that slug. The first fold gets the
    // plain slug and the second skips to 3.
    git(repo, { "branch", "fold/rework-the-login-2/integration" });
    EXPECT_EQ(create({ "claude" }).slug, "rework-the-login");
    EXPECT_EQ(create({ "claude" }).slug, "rework-the-login-3");
    auto r = request({ "claude" });
    r.goal = "%%%%"; // literal characters: they must not match every fold's id as a prefix
    r.name = "rework";
    EXPECT_EQ(create_fold(conn, user, r)->slug, "rework");
}

TEST_F(FoldCreate, RelativeFoldsFolderIsMadeAbsolute)
{
    const auto cwd = std::filesystem::current_path();
    // The current folder and the variable belong to the whole process. Both are put back before
    // the first ASSERT, so a failure cannot leave later tests in the wrong place.
    std::filesystem::current_path(tmp.path());
    ::setenv("QUORVANE_FOLDS_DIR", "rel-folds", 1);
    auto r = request({ "claude" });
    // Without a folder in the request, creation falls back to the environment variable set above.
    r.folds_dir.reset();
    auto made = create_fold(conn, user, r);
    std::filesystem::current_path(cwd);
    ::unsetenv("QUORVANE_FOLDS_DIR");
    ASSERT_TRUE(made) << made.error().display();
    EXPECT_EQ(made->folder, (tmp.path() / "rel-folds" / made->id).string());
    EXPECT_TRUE(std::filesystem::is_directory(tmp.path() / "rel-folds" / made->id / "wt" / "claude"));
}

TEST_F(FoldCreate, SlugLeavesRoomForEveryBranchTheFoldMakes)
{
    // A member's branch, a branch where the fold's folder of branches would go, and one below
    // the integration branch's name each take the slug; none of them is touched.
    git(repo, { "branch", "fold/rework-the-login/claude" });
    git(repo, { "branch", "fold/rework-the-login-2" });
    git(repo, { "branch", "fold/rework-the-login-3/integration/old" });
    // Each line holds a branch and its commit, so finding the old lines again later proves that no
    // branch was deleted or moved.
    const auto before = git(repo, { "for-each-ref", "--format=%(refname) %(objectname)", "refs/heads/" });
    // Git cannot keep a branch and a folder of branches under the same name. The plain slug is
    // taken by claude's branch, 2 by the branch where the folder would go, and 3 because
    // "integration" is already a folder, which leaves 4.
    EXPECT_EQ(create({ "codex", "claude" }).slug, "rework-the-login-4");
    // Without claude among the members, the existing claude branch is no obstacle, so the plain
    // slug is free.
    EXPECT_EQ(create({ "codex" }).slug, "rework-the-login");
    const auto after = git(repo, { "for-each-ref", "--format=%(refname) %(objectname)", "refs/heads/" });
    for (const auto& line : git::lines_of(before))
        EXPECT_NE(after.find(line), std::string::npos) << line;
}

TEST_F(FoldCreate, FailedStepTakesBackBranchesWorktreesAndFolder)
{
    // git makes the branch and the worktree of codex, then its post-checkout hook fails.
    const auto hooks = tmp.path() / "hooks";
    std::filesystem::create_directories(hooks);
    // Git runs this hook inside the new worktree once its files are there. Matching on the folder
    // lets the other worktrees through and fails only codex's, and the echoed words must turn up
    // in the error.
    write(hooks / "post-checkout",
        "#!/bin/sh\ncase \"$PWD\" in */wt/codex) echo 'no checkout here' >&2; exit 1;; esac\n");
    std::filesystem::permissions(hooks / "post-checkout", std::filesystem::perms::owner_all);
    git(repo, { "config", "core.hooksPath", hooks.string() });
    // Taken before the attempt, so that the list afterwards can be compared with it in full.
    const auto worktrees = git(repo, { "worktree", "list", "--porcelain" });

    auto made = create_fold(conn, user, request({ "claude", "codex" }));
    ASSERT_FALSE(made);
    EXPECT_EQ(made.error().code(), "git");
    EXPECT_NE(made.error().text.find("no checkout here"), std::string::npos) << made.error().text;
    EXPECT_EQ(git(repo, { "for-each-ref", "refs/heads/fold/" }), "");
    EXPECT_EQ(git(repo, { "worktree", "list", "--porcelain" }), worktrees);
    // The fold's own folder must be gone, while the parent that holds all folds may stay.
    EXPECT_TRUE(std::filesystem::is_empty(folds));
    EXPECT_EQ(count("SELECT COUNT(*) FROM folds"), 0);

    git(repo, { "config", "--unset", "core.hooksPath" });
    // Getting the plain slug again shows that no branch or row of the failed attempt still holds
    // it.
    EXPECT_EQ(create({ "claude", "codex" }).slug, "rework-the-login");
}

TEST_F(FoldCreate, ACreationKilledMidwayIsTakenBackByTheNext)
{
    // The post-checkout hook of codex's worktree kills the creating process, as a SIGKILL would
    // at that moment: its branches, worktrees and folder are made, its row is not.
    const auto hooks = tmp.path() / "hooks";
    std::filesystem::create_directories(hooks);
    write(hooks / "post-checkout", "#!/bin/sh\ncase \"$PWD\" in */wt/codex) kill -9 \"$QV_TEST_KILL\";; esac\n");
    std::filesystem::permissions(hooks / "post-checkout", std::filesystem::perms::owner_all);
    git(repo, { "config", "core.hooksPath", hooks.string() });
    const auto worktrees = git(repo, { "worktree", "list", "--porcelain" });

    // Creation runs in a child process because the hook kills it with SIGKILL, which no handler or
    // destructor can answer. The parent survives to look at what is left.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv("QV_TEST_KILL", std::to_string(::getpid()).c_str(), 1);
        // The child opens its own connection, since an SQLite connection must not be carried
        // across a fork. It leaves through _exit, so it never returns into the test framework's
        // code.
        auto own = db::open_memory_db(db_path);
        if (!own)
            ::_exit(3);
        (void)lifecycle::create_fold(*own, user, request({ "claude", "codex" }));
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child must have died by the signal. An exit with 3 (database not opened) or 4 (creation
    // returned) would mean that the hook never struck.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    // Leftovers without a row have to exist at this point, or the cleanup checked below would
    // prove nothing.
    EXPECT_NE(git(repo, { "for-each-ref", "refs/heads/fold/" }), "");
    EXPECT_FALSE(std::filesystem::is_empty(folds));
    EXPECT_EQ(count("SELECT COUNT(*) FROM folds"), 0);

    // The hook has to go first, or it would run again when the next fold checks out codex's
    // worktree.
    git(repo, { "config", "--unset", "core.hooksPath" });
    const auto made = create({ "claude", "codex" });
    EXPECT_EQ(made.slug, "rework-the-login");
    std::vector<std::filesystem::path> left;
    for (const auto& entry : std::filesystem::directory_iterator(folds))
        left.push_back(entry.path());
    // Only the new fold's folder may remain, so the one from the killed attempt was removed.
    EXPECT_EQ(left, std::vector<std::filesystem::path> { made.folder });
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(made.folder) / "create.json"));
    // The porcelain list has one line starting with "worktree " for each worktree. Counts are
    // compared, not texts, because the new fold rightly adds entries of its own.
    const auto listed = [](const std::string& porcelain) {
        std::size_t n = 0;
        for (const auto& line : git::lines_of(porcelain))
            n += line.starts_with("worktree ");
        return n;
    };
    EXPECT_EQ(listed(git(repo, { "worktree", "list", "--porcelain" })), listed(worktrees) + 3)
        << "the fold's three worktrees beside the checkout, no more";
}

using FoldMembers = FoldFixture;

TEST_F(FoldMembers, AddMemberNumbersOverEveryMemberEver)
{
    const auto fold = create({ "claude" }, "claude");
    EXPECT_EQ(*add_member(conn, user, fold.id, "claude"), "claude-2");
    // The row is marked removed straight in the database. Its number stays used, so the next
    // claude becomes 3 and not 2 again.
    ASSERT_TRUE(conn.exec("UPDATE fold_members SET status = 'removed' WHERE member = 'claude-2'"));
    EXPECT_EQ(*add_member(conn, user, fold.slug, "claude"), "claude-3");
    EXPECT_EQ(*add_member(conn, user, fold.id, "codex2"), "codex2");
    // The first codex2 is taken as it stands. When it comes again, its trailing digit is dropped
    // before the number is added, which gives codex-2 and not codex2-2.
    EXPECT_EQ(*add_member(conn, user, fold.id, "codex2"), "codex-2");

    const std::string long_name(24, 'a');
    EXPECT_EQ(*add_member(conn, user, fold.id, long_name), long_name);
    const auto second = *add_member(conn, user, fold.id, long_name);
    // The name is shortened to make room for the suffix: 22 letters and "-2" make 24 characters,
    // the length of the name asked for.
    EXPECT_EQ(second, std::string(22, 'a') + "-2");
    const std::string dashed = std::string(21, 'b') + "-cd";
    ASSERT_TRUE(add_member(conn, user, fold.id, dashed));
    EXPECT_EQ(
        *add_member(conn, user, fold.id, dashed), std::string(21, 'b') + "-2"); // "b…b-c" cut, no "-" left at the end
    const auto third = *add_member(conn, user, fold.id, long_name);
    EXPECT_EQ(third, std::string(22, 'a') + "-3");
    const auto all = *model::active_members(conn, fold.id);
    for (const auto& m : all) {
        SCOPED_TRACE(m.member);
        // Names built by cutting and numbering must pass the same check as names typed by a user.
        EXPECT_TRUE(check_member_name(m.member));
    }

    const auto m = member(fold, "claude-3");
    EXPECT_EQ(m.role, "member");
    EXPECT_EQ(m.agent, "claude");
    EXPECT_EQ(m.branch, "fold/" + fold.slug + "/claude-3");
    EXPECT_EQ(last_details("fold.member.add"), "{\"member\":\"" + third + "\"}");
}

TEST_F(FoldMembers, NewMemberStartsFromTheIntegrationBranch)
{
    const auto fold = create({ "claude" });
    const auto integration = std::filesystem::path(fold.folder) / "wt" / "_integration";
    write(integration / "merged.txt", "merged so far\n");
    // This commit moves the integration branch past the base, so the new member's head shows which
    // of the two it started from.
    const auto head = commit_all(integration, "merged work");
    ASSERT_TRUE(add_member(conn, user, fold.id, "codex"));
    EXPECT_EQ(git(member(fold, "codex").worktree, { "rev-parse", "HEAD" }), head);
}

TEST_F(FoldMembers, RefusalsAndAgentNames)
{
    const auto fold = create({ "claude" });
    // The first three are well formed but reserved. A member called integration, for one, would
    // need the same branch name as the fold's integration branch. The others break the rule for
    // names: a capital, a leading digit, and no letters at all.
    for (const auto* bad : { "user", "local", "integration", "Bad", "2x", "" }) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(add_member(conn, user, fold.id, bad));
    }
    EXPECT_FOLD_ERROR(add_member(conn, user, "nothing", "codex"), "not-found", "fold nothing");
    EXPECT_EQ(agent_of("claude-2"), "claude");
    // Only the last hyphen and the digits after it are cut, so a-1-2 keeps its "-1". A tail with a
    // letter stays, and a hyphen with nothing after it is dropped.
    EXPECT_EQ(agent_of("a-1-2"), "a-1");
    EXPECT_EQ(agent_of("code-x"), "code-x");
    EXPECT_EQ(agent_of("codex"), "codex");
    EXPECT_EQ(agent_of("x-"), "x");
}

using FoldEnd = FoldFixture;

TEST_F(FoldEnd, ArchivesOnceAndKeepsEverything)
{
    const auto fold = create({ "claude" });
    // The status is set directly, to see that the audit entry names the state the fold was in
    // before it was archived.
    ASSERT_TRUE(conn.exec("UPDATE folds SET status = 'done'"));
    auto ended = end_fold(conn, user, fold.slug);
    ASSERT_TRUE(ended) << ended.error().display();
    EXPECT_EQ(to_string(ended->status), "archived");
    EXPECT_EQ(count("SELECT COUNT(*) FROM folds WHERE archived_at IS NOT NULL"), 1);
    EXPECT_EQ(last_details("fold.archive"), "{\"from\":\"done\"}");
    // An archived fold can be neither ended again nor given members. The message names it by slug
    // even though it was asked for by id.
    EXPECT_FOLD_ERROR(end_fold(conn, user, fold.id), "refused", "fold " + fold.slug + " is archived");
    EXPECT_FOLD_ERROR(add_member(conn, user, fold.id, "codex"), "refused", "fold " + fold.slug + " is archived");
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(fold.folder) / "wt" / "claude"));
    EXPECT_NE(read(std::filesystem::path(fold.folder) / "fold.md").find("- Status: archived\n"), std::string::npos);
}

} // namespace
} // namespace quorvane::fold::lifecycle
