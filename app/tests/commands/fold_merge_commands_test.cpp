/*
 * Checks how handed-in tasks are merged into a fold's integration worktree, and how a done fold is
 * merged into the user's own branch. hand_in brings a task to review by acting as its member,
 * directly on the memory database and the member's worktree; merge then goes through the
 * fold_merge command. Conflicts come from different README edits on the two sides, other failures
 * from an uncommitted edit or a git hook. Afterwards the tests look at HEAD, the task's status and
 * the audit records, because an attempt that fails must leave the branch and the task as they
 * were.
 */
#include "app/tests/commands/fold_command_fixture.h"

#include "memory/fold/work.h"

namespace quorvane::testing_support {
namespace {

using nlohmann::json;

// Starts with an approved fold named Login, whose members are claude and codex and whose tasks are
// 1, Add parser, and 2, Change readme. Those titles and the fold's name come back in the expected
// commit and error messages.
class FoldMerges : public FoldCommandTest {
public:
    void SetUp() override
    {
        FoldCommandTest::SetUp();
        const auto created = create({ "claude", "codex" }, json { { "name", "Login" } });
        slug = created[0]["fold"]["slug"];
        integration = std::filesystem::path(std::string(created[0]["fold"]["folder"])) / "wt" / "_integration";
        for (const char* title : { "Add parser", "Change readme" })
            ASSERT_TRUE(value("fold_add_task", json { { "key", slug }, { "title", title }, { "body", "" } }).is_null());
        // Approval comes after the tasks are added, since a plan without tasks is refused.
        ASSERT_TRUE(value("fold_approve", json { { "key", slug } }).is_null());
    }

    // The member claims the task, commits a file in its worktree and hands the task in, as its
    // agent would through its fold tools.
    std::string hand_in(const std::string& name, std::int64_t seq, const std::string& file, const std::string& text)
    {
        // The name must be a member of the fold and seq a task that member can claim. Claim,
        // commit and hand-in run in this order, so the work is on the member's branch when the
        // task goes to review. The commit's ID is returned for comparison with the audit record.
        auto conn = memory();
        const auto fold = fold::model::resolve_fold(conn, slug);
        const auto member = fold::model::find_member(conn, fold->id, name);
        const Identity agent { name, "quorvane:" + name, repo.string() };
        EXPECT_TRUE(fold::work::claim_task(conn, agent, *fold, *member, seq));
        Files::write(std::filesystem::path(member->worktree) / file, text);
        const auto commit = Files::commit_all(member->worktree, "work on " + file);
        auto handed = fold::work::hand_in_task(conn, agent, *fold, *member, seq, "done");
        // An ASSERT can't be used here because the function returns a value, so a failed hand-in
        // is reported and the test goes on.
        EXPECT_TRUE(handed) << handed.error().display();
        return commit;
    }

    // A conflict is also a normal reply, with kind conflict, so this serves both outcomes. Merges
    // that must fail are sent through error() instead.
    json merge(int seq) { return value("fold_merge", json { { "key", slug }, { "task", seq } }); }

    std::string task_status(int seq)
    {
        // Task numbers start at 1 and the array at 0, so task 2 is read from tasks[1].
        return value("fold_detail", json { { "key", slug } })["tasks"][seq - 1]["status"];
    }

    std::string slug;
    std::filesystem::path integration;
};

TEST_F(FoldMerges, MergeAndConflict)
{
    // Both tasks are handed in before either is merged, so task 2 is based on a state that lacks
    // the later README edit.
    const auto commit = hand_in("codex", 1, "parser.txt", "parse\n");
    hand_in("claude", 2, "README.md", "claude's words\n");

    const auto merged = merge(1);
    EXPECT_EQ(merged, (json { { "kind", "merged" }, { "head", git(integration, { "rev-parse", "HEAD" }) } }));
    EXPECT_EQ(git(integration, { "log", "-1", "--format=%s" }), "Merge task 1 (Add parser) from codex");
    EXPECT_EQ(app_details("ui.fold.merge"), R"({"fold":")" + slug + R"(","result":"merged","task":1})");
    // commit is what the member handed in, head the merge commit made from it on the integration
    // branch.
    EXPECT_EQ(memory_details("fold.merge"),
        R"({"commit":")" + commit + R"(","head":")" + std::string(merged["head"]) + R"(","task":1})");

    // The integration branch moved on under the second task: its README conflicts.
    Files::write(integration / "README.md", "integration's words\n");
    Files::commit_all(integration, "edit readme");
    // Taken after the edit is committed, so finding the same HEAD after the conflict shows that
    // the merge attempt left no commit behind.
    const auto head = git(integration, { "rev-parse", "HEAD" });
    EXPECT_EQ(merge(2), (json { { "kind", "conflict" }, { "files", { "README.md" } } }));
    EXPECT_EQ(git(integration, { "rev-parse", "HEAD" }), head);
    EXPECT_EQ(git(integration, { "status", "--porcelain" }), "");
    EXPECT_EQ(task_status(2), "review");
    EXPECT_EQ(app_details("ui.fold.merge"), R"({"fold":")" + slug + R"(","result":"conflict","task":2})");
    EXPECT_EQ(memory_details("fold.merge.conflict"), R"({"files":["README.md"],"task":2})");
    // The conflict is recorded under a longer action name, so this exact match counts just the
    // merge of task 1.
    EXPECT_EQ(memory_count("SELECT COUNT(*) FROM audit_events WHERE action = 'fold.merge'"), 1);
    EXPECT_EQ(error("fold_merge", json { { "key", slug }, { "task", 1 } }),
        (ipc::CommandError { "refused", "not allowed: task 1 is merged" }));
    expect_chains_verify();
}

TEST_F(FoldMerges, FailedMergeWithoutConflictsIsTheMergesOwnError)
{
    hand_in("claude", 1, "README.md", "claude's words\n");
    // Left uncommitted on purpose: git refuses to start a merge that would overwrite a local edit,
    // so there is neither an open merge nor a list of conflicting files.
    Files::write(integration / "README.md", "local edit\n");
    const auto entries = app_entries();
    const auto failed = error("fold_merge", json { { "key", slug }, { "task", 1 } });
    EXPECT_EQ(failed.code, "git");
    EXPECT_TRUE(failed.message.starts_with("git: git merge --no-ff --no-edit -m Merge task 1")) << failed.message;
    // With no merge open, an abort would fail too. The reply must carry the merge's own error and
    // not that second one.
    EXPECT_EQ(failed.message.find("merge --abort"), std::string::npos) << failed.message;
    EXPECT_EQ(task_status(1), "review");
    EXPECT_EQ(app_entries(), entries);
    // The pattern covers fold.merge and fold.merge.conflict alike, so the failure may not be
    // logged as a conflict either.
    EXPECT_EQ(memory_count("SELECT COUNT(*) FROM audit_events WHERE action LIKE 'fold.merge%'"), 0);

    // A hook that refuses merge commits stops the bring-in the same way.
    git(integration, { "checkout", "--", "README.md" });
    // With the local edit gone, the same task merges without being handed in again. Merging task 1
    // and dropping task 2 makes the fold done, which bring-in demands before it tries git.
    ASSERT_EQ(merge(1)["kind"], "merged");
    ASSERT_TRUE(value("fold_drop", json { { "key", slug }, { "task", 2 } }).is_null());
    const auto hooks = tmp.path() / "hooks";
    std::filesystem::create_directories(hooks);
    // Git runs this hook once a merge has succeeded in the worktree but before its commit is made.
    // A non-zero exit stops the commit and leaves the merge open, so the command has to abort it.
    // The echoed text goes to stderr and is expected in the error message.
    Files::write(hooks / "pre-merge-commit", "#!/bin/sh\necho 'no merges on main' >&2\nexit 1\n");
    // Git skips a hook file that isn't executable, and the merge would then go through.
    std::filesystem::permissions(hooks / "pre-merge-commit", std::filesystem::perms::owner_all);
    // Set only now, because the hook would have stopped the merge of task 1 above as well.
    git(repo, { "config", "core.hooksPath", hooks.string() });
    const auto head = git(repo, { "rev-parse", "HEAD" });
    const auto hook_entries = app_entries();
    const auto refused = error("fold_bring_in", json { { "key", slug } });
    EXPECT_EQ(refused.code, "git");
    EXPECT_TRUE(refused.message.starts_with("git: git merge --no-ff --no-edit -m Merge fold")) << refused.message;
    EXPECT_NE(refused.message.find("no merges on main"), std::string::npos) << refused.message;
    EXPECT_EQ(git(repo, { "rev-parse", "HEAD" }), head);
    EXPECT_FALSE(fold::git::merge_in_progress(repo));
    EXPECT_EQ(git(repo, { "status", "--porcelain", "--untracked-files=no" }), "");
    EXPECT_EQ(app_entries(), hook_entries);
    EXPECT_EQ(memory_count("SELECT COUNT(*) FROM audit_events WHERE action LIKE 'fold.bring-in%'"), 0);
}

TEST_F(FoldMerges, MergeRefusedByAHookLeavesNoMergeOpenAndTheNextGoesThrough)
{
    const auto hooks = tmp.path() / "hooks";
    std::filesystem::create_directories(hooks);
    Files::write(hooks / "pre-merge-commit", "#!/bin/sh\necho 'merges need a review' >&2\nexit 1\n");
    std::filesystem::permissions(hooks / "pre-merge-commit", std::filesystem::perms::owner_all);
    // The setting is made in the user's repository but also acts on merges in the integration
    // worktree, because linked worktrees share one configuration.
    const auto hook = [&](bool on) {
        if (on)
            git(repo, { "config", "core.hooksPath", hooks.string() });
        else
            git(repo, { "config", "--unset", "core.hooksPath" });
    };
    hand_in("codex", 1, "parser.txt", "parse\n");
    const auto head = git(integration, { "rev-parse", "HEAD" });

    hook(true);
    const auto refused = error("fold_merge", json { { "key", slug }, { "task", 1 } });
    EXPECT_EQ(refused.code, "git");
    EXPECT_TRUE(refused.message.starts_with("git: git merge --no-ff --no-edit -m Merge task 1")) << refused.message;
    EXPECT_NE(refused.message.find("merges need a review"), std::string::npos) << refused.message;
    // These three checks together show a full abort: no merge open, no changed files and HEAD
    // where it was.
    EXPECT_FALSE(fold::git::merge_in_progress(integration));
    EXPECT_EQ(git(integration, { "status", "--porcelain" }), "");
    EXPECT_EQ(git(integration, { "rev-parse", "HEAD" }), head);
    EXPECT_EQ(task_status(1), "review");
    EXPECT_EQ(memory_count("SELECT COUNT(*) FROM audit_events WHERE action LIKE 'fold.merge%'"), 0);

    hook(false);
    // The refused task stayed in review, so it can be merged again without a new hand-in.
    EXPECT_EQ(merge(1)["kind"], "merged");

    // A merge that an earlier run left open in the integration worktree is cleared first.
    const auto commit = hand_in("claude", 2, "README.md", "claude's words\n");
    hook(true);
    // Plain git is used here to leave a merge open: the hook makes it fail before the commit, and
    // nothing aborts it as the command would.
    EXPECT_FALSE(fold::git::run(integration, { "merge", "--no-ff", "--no-edit", commit }));
    ASSERT_TRUE(fold::git::merge_in_progress(integration));
    hook(false);
    EXPECT_EQ(merge(2)["kind"], "merged");
    EXPECT_EQ(git(integration, { "log", "-1", "--format=%s" }), "Merge task 2 (Change readme) from claude");
}

TEST_F(FoldMerges, BringInMergesADoneFoldIntoTheUsersBranch)
{
    hand_in("codex", 1, "parser.txt", "parse\n");
    hand_in("claude", 2, "README.md", "claude's words\n");
    ASSERT_EQ(merge(1)["kind"], "merged");
    // Uses call and not value, because most of these replies are refusals that the test wants to
    // read.
    const auto bring_in = [&] { return call("fold_bring_in", json { { "key", slug } }); };
    // Task 1 is merged but task 2 is still in review, so the fold isn't done.
    EXPECT_EQ(bring_in().command_error(),
        (ipc::CommandError { "refused", "not allowed: fold Login isn't done yet: merge or drop every task first" }));
    ASSERT_EQ(merge(2)["kind"], "merged");

    git(repo, { "checkout", "-q", "-b", "feature" });
    EXPECT_EQ(
        bring_in().command_error().message, "not allowed: your folder is on feature, not main: switch to main first");
    // A detached HEAD sits on main's commit but on no branch, and that isn't accepted as being on
    // main.
    git(repo, { "checkout", "-q", "--detach", "main" });
    EXPECT_EQ(
        bring_in().command_error().message, "not allowed: your folder is on no branch, not main: switch to main first");
    git(repo, { "checkout", "-q", "main" });
    // An edit to a tracked file is enough for a refusal, although nothing is staged. The untracked
    // scratch.txt further down isn't.
    Files::write(repo / "README.md", "user's edit\n");
    EXPECT_EQ(bring_in().command_error().message,
        "not allowed: your folder has uncommitted changes: commit or stash them first");

    // A commit of the user's own conflicts: aborted, the checkout as it was.
    const auto before = Files::commit_all(repo, "user's readme");
    auto conflict = bring_in();
    ASSERT_EQ(conflict.kind(), ipc::Reply::Kind::json);
    EXPECT_EQ(conflict.value(), (json { { "kind", "conflict" }, { "files", { "README.md" } } }));
    EXPECT_EQ(git(repo, { "rev-parse", "HEAD" }), before);
    EXPECT_EQ(git(repo, { "status", "--porcelain" }), "");
    EXPECT_EQ(memory_details("fold.bring-in.conflict"), R"({"base":"main","files":["README.md"]})");
    EXPECT_EQ(app_details("ui.fold.bring-in"), R"({"fold":")" + slug + R"(","result":"conflict"})");
    // A conflict is logged, but must not mark the fold as brought in.
    EXPECT_TRUE(value("fold_detail", json { { "key", slug } })["fold"]["broughtInAt"].is_null());

    // Takes the user's conflicting commit away again, so that the next attempt can merge.
    git(repo, { "reset", "-q", "--hard", "HEAD~1" });
    Files::write(repo / "scratch.txt", "untracked\n");
    const auto merged = value("fold_bring_in", json { { "key", slug } });
    const auto head = git(repo, { "rev-parse", "HEAD" });
    EXPECT_EQ(merged, (json { { "kind", "merged" }, { "head", head } }));
    EXPECT_EQ(git(repo, { "log", "-1", "--format=%s" }), "Merge fold \"Login\" (fold/" + slug + "/integration)");
    EXPECT_EQ(git(repo, { "show", "HEAD:parser.txt" }), "parse");
    const auto first = value("fold_detail", json { { "key", slug } })["fold"];
    EXPECT_EQ(first["broughtInHead"], head);
    EXPECT_EQ(memory_details("fold.bring-in"), R"({"base":"main","head":")" + head + R"("})");

    // Bringing in a second time finds nothing new to merge: the reply and HEAD stay the same, yet
    // the call is recorded again, which makes two records. The earlier conflict isn't among them,
    // having its own action name.
    const auto again = value("fold_bring_in", json { { "key", slug } });
    EXPECT_EQ(again, merged);
    EXPECT_EQ(git(repo, { "rev-parse", "HEAD" }), head);
    EXPECT_EQ(memory_count("SELECT COUNT(*) FROM audit_events WHERE action = 'fold.bring-in'"), 2);
    // The times are compared as text, which relies on a format whose text order is time order.
    // Equal values are allowed, since both calls may fall within the clock's resolution.
    EXPECT_GE(std::string(value("fold_detail", json { { "key", slug } })["fold"]["broughtInAt"]),
        std::string(first["broughtInAt"]));
    expect_chains_verify();
}

} // namespace
} // namespace quorvane::testing_support
