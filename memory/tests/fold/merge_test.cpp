/*
 * Merges handed-in tasks into a fold's integration branch and checks the three ways this can end:
 * merged, stopped by a conflict, or failed with git's own error. Members commit in their own
 * worktrees and hand the task in, and merge_task then works in the integration worktree. Each test
 * compares git's state with the task's status and the audit log, because a merge that did not
 * happen must leave the first two as they were.
 */
#include "memory/fold/lifecycle.h"
#include "memory/fold/work.h"

#include "memory/tests/fold/fold_fixture.h"

namespace quorvane::fold::lifecycle {
namespace {

using test::FoldFixture;

class FoldMerge : public FoldFixture {
public:
    void SetUp() override
    {
        FoldFixture::SetUp();
        fold = create({ "claude", "codex" });
        // Two tasks are needed so that the first merge leaves the fold active and the second
        // completes it.
        open_tasks(fold, { "Add parser", "Change readme" });
        integration = std::filesystem::path(fold.folder) / "wt" / "_integration";
    }

    // The member claims the task, commits a file in its worktree and hands it in.
    std::string hand_in(const std::string& name, std::int64_t seq, const std::string& file, const std::string& text)
    {
        const auto m = member(fold, name);
        // EXPECT is used because the helper returns a value, and ASSERT works only in functions
        // that return nothing.
        EXPECT_TRUE(work::claim_task(conn, agent(name), fold, m, seq));
        write(std::filesystem::path(m.worktree) / file, text);
        const auto commit = commit_all(m.worktree, "work on " + file);
        auto handed = work::hand_in_task(conn, agent(name), fold, m, seq, "done");
        EXPECT_TRUE(handed) << handed.error().display();
        return commit;
    }

    Fold fold;
    std::filesystem::path integration;
};

TEST_F(FoldMerge, CleanMergeMakesAMergeCommitAndCompletesTheFold)
{
    const auto commit = hand_in("codex", 1, "parser.txt", "parse\n");
    auto outcome = merge_task(conn, user, fold.slug, 1);
    ASSERT_TRUE(outcome) << outcome.error().display();
    ASSERT_EQ(outcome->kind, MergeOutcome::Kind::merged);
    EXPECT_EQ(outcome->head, git(integration, { "rev-parse", "HEAD" }));
    EXPECT_EQ(git(integration, { "log", "-1", "--format=%s" }), "Merge task 1 (Add parser) from codex");
    // The second parent is the commit that was merged in. It exists only because a real merge
    // commit was made; a fast-forward would have left a single parent.
    EXPECT_EQ(git(integration, { "rev-parse", "HEAD^2" }), commit);
    const auto task = *model::task_by_seq(conn, fold.id, 1);
    EXPECT_EQ(to_string(task.status), "merged");
    EXPECT_EQ(task.merged_sha, outcome->head);
    EXPECT_EQ(task.owner, "codex");
    EXPECT_EQ(
        last_details("fold.merge"), "{\"commit\":\"" + commit + "\",\"head\":\"" + outcome->head + "\",\"task\":1}");
    // Task 2 is still open, so the fold is not done yet.
    EXPECT_EQ(to_string(model::resolve_fold(conn, fold.id)->status), "active");

    // The second task has no owner: "?" in the message; merging it completes the fold.
    ASSERT_TRUE(conn.exec(
        "UPDATE fold_tasks SET status = 'review', owner = NULL, commit_sha = '" + commit + "' WHERE seq = 2"));
    const auto before = git(integration, { "rev-parse", "HEAD" });
    auto again = merge_task(conn, user, fold.id, 2);
    ASSERT_TRUE(again) << again.error().display();
    // Already contained: no new commit, the task takes the current head.
    EXPECT_EQ(again->head, before);
    EXPECT_EQ(git(integration, { "rev-parse", "HEAD" }), before);
    EXPECT_EQ(to_string(model::resolve_fold(conn, fold.id)->status), "done");
    EXPECT_NE(read(std::filesystem::path(fold.folder) / "fold.md").find("- Status: done\n"), std::string::npos);
    EXPECT_FOLD_ERROR(merge_task(conn, user, fold.id, 2), "refused", "task 2 is merged");
    // The lock file stays in the folder after the merges; its presence does not mean that one is
    // running.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(fold.folder) / "merge.lock"));
}

TEST_F(FoldMerge, OwnerlessTaskMergesWithAQuestionMark)
{
    const auto commit = hand_in("claude", 1, "a.txt", "a\n");
    // The owner is cleared after the hand-in, so there is a real commit to merge but no name for
    // the message.
    ASSERT_TRUE(conn.exec("UPDATE fold_tasks SET owner = NULL WHERE seq = 1"));
    ASSERT_TRUE(merge_task(conn, user, fold.id, 1));
    EXPECT_EQ(git(integration, { "log", "-1", "--format=%s" }), "Merge task 1 (Add parser) from ?");
}

TEST_F(FoldMerge, ConflictIsAbortedReportedAndLeavesTheTaskInReview)
{
    hand_in("claude", 1, "README.md", "claude's words\n");
    // Both members change the same file from the same starting commit, so whichever is merged
    // second must conflict.
    hand_in("codex", 2, "README.md", "codex's words\n");
    ASSERT_EQ(merge_task(conn, user, fold.id, 1)->kind, MergeOutcome::Kind::merged);
    const auto head = git(integration, { "rev-parse", "HEAD" });
    // Counted after the first merge, so the check below can show that the conflict adds exactly
    // one entry.
    const auto audits = count("SELECT COUNT(*) FROM audit_events");

    auto outcome = merge_task(conn, user, fold.id, 2);
    ASSERT_TRUE(outcome) << outcome.error().display();
    ASSERT_EQ(outcome->kind, MergeOutcome::Kind::conflict);
    EXPECT_EQ(outcome->files, (std::vector<std::string> { "README.md" }));
    EXPECT_EQ(git(integration, { "rev-parse", "HEAD" }), head);
    // Git keeps MERGE_HEAD while a merge is unfinished. Its absence, together with the empty
    // status below, shows that the merge was aborted and left no conflict markers behind.
    EXPECT_FALSE(git::run(integration, { "rev-parse", "--verify", "--quiet", "MERGE_HEAD" }));
    EXPECT_EQ(git(integration, { "status", "--porcelain" }), "");
    EXPECT_EQ(to_string(model::task_by_seq(conn, fold.id, 2)->status), "review");
    EXPECT_EQ(count("SELECT COUNT(*) FROM audit_events"), audits + 1);
    EXPECT_EQ(last_details("fold.merge.conflict"), "{\"files\":[\"README.md\"],\"task\":2}");
}

TEST_F(FoldMerge, MergeThatFailsWithoutConflictsIsGitsOwnErrorAndRecordsNothing)
{
    hand_in("claude", 1, "README.md", "claude's words\n");
    const auto head = git(integration, { "rev-parse", "HEAD" });
    // The error starts with the full command, its arguments joined by spaces without quotes. Both
    // failures below share this prefix, and the commit is the one stored with the task.
    const auto merge_error = "git merge --no-ff --no-edit -m Merge task 1 (Add parser) from claude "
        + *model::task_by_seq(conn, fold.id, 1)->commit_sha + ": ";

    // A local edit in the integration worktree: git refuses to start the merge.
    write(integration / "README.md", "local edit\n");
    auto dirty = merge_task(conn, user, fold.id, 1);
    ASSERT_FALSE(dirty);
    EXPECT_EQ(dirty.error().code(), "git");
    EXPECT_TRUE(dirty.error().text.starts_with(merge_error)) << dirty.error().text;
    EXPECT_NE(dirty.error().text.find("local changes"), std::string::npos) << dirty.error().text;
    // The local edit is undone, so that the next failure can come only from the hook.
    git(integration, { "checkout", "--", "README.md" });

    // A pre-merge-commit hook refuses the merge commit.
    const auto hooks = tmp.path() / "hooks";
    std::filesystem::create_directories(hooks);
    // Git runs this hook after the files have merged without conflict but before it commits. The
    // merge therefore fails with no conflicting file to report, and counts as a git error, not as
    // a conflict.
    write(hooks / "pre-merge-commit", "#!/bin/sh\necho 'merges need a review' >&2\nexit 1\n");
    std::filesystem::permissions(hooks / "pre-merge-commit", std::filesystem::perms::owner_all);
    git(repo, { "config", "core.hooksPath", hooks.string() });
    auto hooked = merge_task(conn, user, fold.id, 1);
    ASSERT_FALSE(hooked);
    EXPECT_EQ(hooked.error().code(), "git");
    EXPECT_EQ(hooked.error().text,
        merge_error + "merges need a review\nNot committing merge; use 'git commit' to complete the merge.");

    EXPECT_EQ(git(integration, { "rev-parse", "HEAD" }), head);
    EXPECT_EQ(to_string(model::task_by_seq(conn, fold.id, 1)->status), "review");
    // The pattern covers both the merge entry and the conflict entry, so neither was written.
    EXPECT_EQ(count("SELECT COUNT(*) FROM audit_events WHERE action LIKE 'fold.merge%'"), 0);
}

} // namespace
} // namespace quorvane::fold::lifecycle
