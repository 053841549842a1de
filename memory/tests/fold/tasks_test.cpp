/*
 * Takes tasks through claiming, progress, questions, hand-in, approval and dropping, and checks
 * the stored status, the notes and the audit events that result. Members act through the work
 * functions and the user through the lifecycle functions, both on the fixture's connection and
 * fold. The state table covers single calls from a planted starting state, while the other tests
 * follow longer sequences in which each step relies on the one before. The last two go beyond the
 * one connection: two processes race for a task, and a hand-in is checked against a real worktree.
 */
#include "memory/fold/lifecycle.h"
#include "memory/fold/work.h"

#include "memory/tests/fold/fold_fixture.h"

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvane::fold {
namespace {

using test::FoldFixture;

// A fold with the lead codex and the members claude and bob, its plan approved and task 1 open.
class FoldTasks : public FoldFixture {
public:
    void SetUp() override
    {
        FoldFixture::SetUp();
        fold = create({ "codex", "claude", "bob" }, "codex");
        open_tasks(fold, { "Parse tokens" });
        // The copy returned by create was made before open_tasks ran, so the row is read again to
        // pick up the approved plan.
        fold = *model::resolve_fold(conn, fold.id);
    }

    // Writes the row directly, past the checks of the real operations, so a case can start from
    // any state. All four columns are overwritten, which leaves nothing behind from the previous
    // case. The statement selects by number alone, so it suits tests with a single fold.
    void set_task(const std::string& status, std::optional<std::string> owner, std::optional<std::string> assignee,
        std::optional<std::string> commit = std::nullopt)
    {
        auto st = conn.prepare(
            "UPDATE fold_tasks SET status = ?1, owner = ?2, assignee = ?3, commit_sha = ?4 WHERE seq = 1");
        ASSERT_TRUE(st);
        ASSERT_TRUE(st->bind_all(status, owner, assignee, commit));
        ASSERT_TRUE(st->run());
    }

    // Reads the row anew on each call, so it shows what was stored and not what an operation
    // returned.
    FoldTask task1() { return *model::task_by_seq(conn, fold.id, 1); }

    // A snapshot from SetUp. A later change of the fold's status is not seen here until a test
    // loads the row again.
    Fold fold;
};

using Op = std::function<MemoryResult<FoldTask>(FoldTasks&)>;

// One row of the state table: status, owner, assignee and commit are planted in task 1, op makes
// the single call under test, and code and result hold the expected outcome.
struct StateCase {
    std::string name;
    std::string status;
    std::optional<std::string> owner;
    std::optional<std::string> assignee;
    std::optional<std::string> commit;
    Op op;
    std::string code;   // empty: the operation succeeds
    std::string result; // the refusal text, or the task's status after success
};

// Gives merge_task the result type the table expects by loading the task afterwards. A refused
// merge leaves through QV_TRY, so its error reaches the caller unchanged and nothing is loaded.
MemoryResult<FoldTask> merged_as_task(FoldTasks& t, std::int64_t seq)
{
    auto outcome = QV_TRY(lifecycle::merge_task(t.conn, t.user, t.fold.id, seq));
    (void)outcome;
    return model::task_by_seq(t.conn, t.fold.id, seq);
}

TEST_F(FoldTasks, StateMachine)
{
    const auto as = [](std::string name) { return name; };
    const Op claim_claude = [](FoldTasks& t) {
        return work::claim_task(t.conn, t.agent("claude"), t.fold, t.member(t.fold, "claude"), 1);
    };
    // The text is captured by value because the returned Op runs in the loop below, long after
    // this parameter is gone. The answer and assign helpers do the same.
    const auto progress = [](std::string text) {
        return Op([text](FoldTasks& t) {
            return work::add_progress(t.conn, t.agent("claude"), t.fold.id, "claude", 1, text);
        });
    };
    const Op block = [](FoldTasks& t) {
        return work::block_task(t.conn, t.agent("claude"), t.fold.id, "claude", 1, "which one?");
    };
    const Op release
        = [](FoldTasks& t) { return work::release_task(t.conn, t.agent("claude"), t.fold.id, "claude", 1); };
    // The agent passed is codex in every case, so the by argument alone decides whether the answer
    // is allowed. An empty by stands for the user, who may answer like the lead.
    const auto answer = [](std::optional<std::string> by) {
        return Op(
            [by](FoldTasks& t) { return work::answer_task(t.conn, t.agent("codex"), t.fold.id, by, 1, "the first"); });
    };
    // Here the role argument decides: the agent is still codex, the real lead, but the role member
    // is refused.
    const auto assign = [](std::string role, std::string to) {
        return Op(
            [role, to](FoldTasks& t) { return work::assign_task(t.conn, t.agent("codex"), t.fold.id, role, 1, to); });
    };
    const Op create_by_member = [](FoldTasks& t) {
        return work::create_task(
            t.conn, t.agent("claude"), t.fold, t.member(t.fold, "claude"), "More", "", std::nullopt);
    };
    const Op approve = [](FoldTasks& t) { return lifecycle::approve_task(t.conn, t.user, t.fold.id, 1); };
    const Op changes
        = [](FoldTasks& t) { return lifecycle::request_changes(t.conn, t.user, t.fold.id, 1, " redo it "); };
    const Op drop = [](FoldTasks& t) { return lifecycle::drop_task(t.conn, t.user, t.fold.id, 1); };
    const Op merge = [](FoldTasks& t) { return merged_as_task(t, 1); };
    // Task 1 is planted for this case as well, and the loop then checks that the failed claim of
    // number 99 left its status alone.
    const Op claim_missing = [](FoldTasks& t) {
        return work::claim_task(t.conn, t.agent("claude"), t.fold, t.member(t.fold, "claude"), 99);
    };

    const std::optional<std::string> none;
    const std::optional<std::string> claude = as("claude");
    // Cases can be reordered or added freely, since the loop plants the state again before each.
    // Some show less obvious rules: releasing a task that names an assignee still opens it,
    // assigning a draft leaves it a draft, and 4097 bytes of progress are one over the limit.
    const std::vector<StateCase> cases {
        { "claim an open task", "open", none, none, none, claim_claude, "", "working" },
        { "claim a task meant for the caller", "open", none, claude, none, claim_claude, "", "working" },
        { "claim a task meant for bob", "open", none, as("bob"), none, claim_claude, "refused",
            "task 1 is meant for bob" },
        { "claim a working task", "working", as("bob"), none, none, claim_claude, "refused", "task 1 is working" },
        { "claim a missing task", "open", none, none, none, claim_missing, "not-found", "task 99" },
        { "progress on an open task", "open", none, none, none, progress("x"), "refused", "task 1 is not yours" },
        { "progress on bob's task", "working", as("bob"), none, none, progress("x"), "refused", "task 1 is not yours" },
        { "progress on own blocked task", "blocked", claude, none, none, progress("x"), "refused",
            "task 1 is blocked" },
        { "progress blank", "working", claude, none, none, progress(" \n "), "invalid-input", "progress is empty" },
        { "progress too long", "working", claude, none, none, progress(std::string(4097, 'p')), "invalid-input",
            "progress is longer than 4096 bytes" },
        { "progress", "working", claude, none, none, progress("  half way  "), "", "working" },
        { "block", "working", claude, none, none, block, "", "blocked" },
        { "release", "working", claude, as("bob"), none, release, "", "open" },
        { "release bob's task", "working", as("bob"), none, none, release, "refused", "task 1 is not yours" },
        { "answer by a member", "blocked", claude, none, none, answer(as("claude")), "refused",
            "only the lead can do this" },
        { "answer by a removed name", "blocked", claude, none, none, answer(as("zed")), "not-found", "member zed" },
        { "answer a working task", "working", claude, none, none, answer(as("codex")), "refused",
            "task 1 is working, not blocked" },
        { "answer by the lead", "blocked", claude, none, none, answer(as("codex")), "", "working" },
        { "answer by the user", "blocked", claude, none, none, answer(none), "", "working" },
        { "assign by a member", "open", none, none, none, assign("member", "bob"), "refused",
            "only the lead can do this" },
        { "assign a task in review", "review", claude, none, as("abc"), assign("lead", "bob"), "refused",
            "task 1 is review" },
        { "assign to a bad name", "open", none, none, none, assign("lead", "Bob"), "invalid-input",
            "member name 'Bob' must be lowercase letters, digits or hyphens, starting with a letter" },
        { "assign to a stranger", "open", none, none, none, assign("lead", "zed"), "not-found", "member zed" },
        { "assign", "draft", none, none, none, assign("lead", "bob"), "", "draft" },
        { "draft by a member", "open", none, none, none, create_by_member, "refused", "only the lead can do this" },
        { "approve an open task", "open", none, none, none, approve, "refused", "task 1 is open" },
        { "approve a draft", "draft", none, none, none, approve, "", "open" },
        { "changes on a working task", "working", claude, none, none, changes, "refused", "task 1 is working" },
        { "changes on a review", "review", claude, none, as("abc"), changes, "", "working" },
        { "drop a merged task", "merged", claude, none, as("abc"), drop, "refused", "task 1 is merged" },
        { "drop a working task", "working", claude, none, none, drop, "", "dropped" },
        { "merge a working task", "working", claude, none, none, merge, "refused", "task 1 is working" },
        { "merge a review without commit", "review", claude, none, none, merge, "refused",
            "task 1 has no commit to merge" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_task(c.status, c.owner, c.assignee, c.commit);
        // Dropping the only task of an active fold turns the fold done. Without this reset, the
        // merge cases after the drop would start from a done fold and not from an active one.
        ASSERT_TRUE(conn.exec("UPDATE folds SET status = 'active'"));
        // Counted after the state is planted and just before the call, so the difference belongs
        // to the operation alone: one event for a success, none for a refusal.
        const auto audits = count("SELECT COUNT(*) FROM audit_events");
        auto result = c.op(*this);
        if (c.code.empty()) {
            ASSERT_TRUE(result) << result.error().display();
            EXPECT_EQ(to_string(result->status), c.result);
            EXPECT_EQ(count("SELECT COUNT(*) FROM audit_events"), audits + 1);
        } else {
            ASSERT_FALSE(result);
            EXPECT_EQ(result.error().code(), c.code);
            EXPECT_EQ(result.error().text, c.result);
            // A refusal must also leave the stored row as it was, so the status is read back from
            // the database.
            EXPECT_EQ(to_string(task1().status), c.status);
            EXPECT_EQ(count("SELECT COUNT(*) FROM audit_events"), audits);
        }
    }
}

TEST_F(FoldTasks, WhatEachChangeKeepsAndRecords)
{
    auto claimed = work::claim_task(conn, agent("claude"), fold, member(fold, "claude"), 1);
    ASSERT_TRUE(claimed);
    EXPECT_EQ(claimed->owner, "claude");
    EXPECT_EQ(last_details("fold.task.claim"), "{\"task\":1}");
    // A claim is recorded in the audit only. The three notes counted further down therefore come
    // from the progress, the question and the answer, in that order.
    EXPECT_EQ(count("SELECT COUNT(*) FROM fold_notes"), 0);

    ASSERT_TRUE(work::add_progress(conn, agent("claude"), fold.id, "claude", 1, "  half way  "));
    // Progress is logged with from and to like a real transition, although the status stays
    // working.
    EXPECT_EQ(last_details("fold.task.progress"), "{\"from\":\"working\",\"task\":1,\"to\":\"working\"}");
    ASSERT_TRUE(work::block_task(conn, agent("claude"), fold.id, "claude", 1, "which?"));
    ASSERT_TRUE(work::answer_task(conn, agent("codex"), fold.id, std::string("codex"), 1, "the first"));
    const auto notes = *model::task_notes(conn, task1().id);
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0].body, "half way");
    EXPECT_EQ(notes[1].kind, "question");
    EXPECT_EQ(notes[2].author, "codex");
    EXPECT_EQ(notes[2].kind, "answer");
    // Blocking and answering do not take the task from its owner: claude asked, codex answered,
    // and claude can go on.
    EXPECT_EQ(task1().owner, "claude");

    auto released = work::release_task(conn, agent("claude"), fold.id, "claude", 1);
    ASSERT_TRUE(released);
    // Release clears the owner, so another member can claim the task.
    EXPECT_FALSE(released->owner);

    // Changes keep the owner and the commit.
    set_task("review", std::string("claude"), std::nullopt, std::string("abc"));
    auto sent_back = lifecycle::request_changes(conn, user, fold.id, 1, " redo it ");
    ASSERT_TRUE(sent_back);
    EXPECT_EQ(sent_back->owner, "claude");
    EXPECT_EQ(sent_back->commit_sha, "abc");
    // Copied out, because the list of notes is a temporary that is gone at the end of this
    // statement.
    const auto last = model::task_notes(conn, task1().id)->back();
    EXPECT_EQ(last.author, "user");
    EXPECT_EQ(last.kind, "changes");
    EXPECT_EQ(last.body, "redo it");
}

TEST_F(FoldTasks, PlanApprovalAndNumbering)
{
    // A second fold beside the fixture's one. Its tasks are numbered 1, 2, 3 although the other
    // fold already has a task 1, so numbers run per fold.
    auto draft = create({ "codex", "claude" }, "codex");
    const auto lead = member(draft, "codex");
    EXPECT_FOLD_ERROR(lifecycle::approve_plan(conn, user, draft.id), "refused", "the plan has no tasks yet");
    EXPECT_FOLD_ERROR(work::write_plan(conn, agent("claude"), draft, member(draft, "claude"), "p"), "refused",
        "only the lead can do this");
    ASSERT_TRUE(work::write_plan(conn, agent("codex"), draft, lead, "  # Plan  "));
    // The plan is trimmed before it is stored and counted: of ten bytes, the six of "# Plan"
    // remain.
    EXPECT_EQ(last_details("fold.plan.write"), "{\"bytes\":6}");
    EXPECT_EQ(model::resolve_fold(conn, draft.id)->plan_updated_by, "codex");
    for (const auto* title : { "One", "Two", "Three" }) {
        // A blank body is allowed and stored as empty, whereas blank progress text is refused.
        auto t = work::create_task(conn, agent("codex"), draft, lead, title, "  ", std::string("claude"));
        ASSERT_TRUE(t) << t.error().display();
        EXPECT_EQ(to_string(t->status), "draft");
        EXPECT_EQ(t->body, "");
        EXPECT_EQ(t->created_by, "codex");
    }
    // Single tasks cannot be opened while the fold is a draft; approving the plan opens them
    // together.
    EXPECT_FOLD_ERROR(lifecycle::approve_task(conn, user, draft.id, 2), "refused", "approve the plan first");
    ASSERT_TRUE(lifecycle::drop_task(conn, user, draft.id, 3));
    EXPECT_EQ(to_string(model::resolve_fold(conn, draft.id)->status), "draft"); // a draft fold never completes
    // The result is the number of tasks opened: three were drafted and the third was dropped,
    // which leaves two.
    EXPECT_EQ(*lifecycle::approve_plan(conn, user, draft.id), 2u);
    EXPECT_EQ(last_details("fold.plan.approve"), "{\"tasks\":2}");
    // The local draft still carries the status from before the approval, so the row is loaded
    // again for the checks on an approved fold.
    const auto active = *model::resolve_fold(conn, draft.id);
    EXPECT_EQ(to_string(active.status), "active");
    EXPECT_TRUE(active.approved_at);
    EXPECT_FOLD_ERROR(lifecycle::approve_plan(conn, user, draft.id), "refused", "the plan is already approved");
    EXPECT_FOLD_ERROR(work::write_plan(conn, agent("codex"), active, lead, "p"), "refused",
        "the plan is approved; draft new tasks instead");

    // A task added by the user after approval is open at once and needs no approval of its own.
    auto fourth = lifecycle::add_user_task(conn, user, draft.id, "Four", "", std::nullopt);
    EXPECT_EQ(fourth->seq, 4); // the dropped 3 stays used
    EXPECT_EQ(to_string(fourth->status), "open");
    // The flag decides whether dropped tasks are listed: 1, 2 and 4 without them, and number 3 as
    // well with them.
    EXPECT_EQ(model::fold_tasks(conn, draft.id, false)->size(), 3u);
    EXPECT_EQ(model::fold_tasks(conn, draft.id, true)->size(), 4u);
    // Exactly 200 characters are accepted, and this task takes number 5, which the loop below
    // relies on. The two refused calls after it add no task, or the fold could not become done
    // there.
    EXPECT_TRUE(lifecycle::add_user_task(conn, user, draft.id, std::string(200, 't'), "", std::nullopt));
    EXPECT_FOLD_ERROR(lifecycle::add_user_task(conn, user, draft.id, std::string(300, 't'), "", std::nullopt),
        "invalid-input", "title is longer than 200 characters");
    EXPECT_FOLD_ERROR(
        lifecycle::add_user_task(conn, user, draft.id, "T", "", std::string("zed")), "not-found", "member zed");

    // Dropping every task left makes the active fold done.
    for (std::int64_t seq : { 1, 2, 4, 5 })
        ASSERT_TRUE(lifecycle::drop_task(conn, user, draft.id, seq));
    EXPECT_EQ(to_string(model::resolve_fold(conn, draft.id)->status), "done");
    // A done fold still accepts a new open task, but the addition does not make the fold active
    // again.
    auto late = lifecycle::add_user_task(conn, user, draft.id, "Late", "", std::nullopt);
    EXPECT_EQ(to_string(late->status), "open");
    EXPECT_EQ(to_string(model::resolve_fold(conn, draft.id)->status), "done");
}

TEST_F(FoldTasks, TwoProcessesClaimingOneTaskHaveOneWinner)
{
    // The pipe is a starting gate: both children block in read until the parent has forked them
    // both, which brings their claims close together.
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> children;
    for (const auto* name : { "claude", "bob" }) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child must leave through _exit on every path. Returning would run the rest of the
        // test program a second time, and the fixture's cleanup would delete the temporary folder
        // that the parent still uses.
        if (pid == 0) {
            ::close(go[1]);
            char byte = 0;
            if (::read(go[0], &byte, 1) != 1)
                ::_exit(3);
            // Each child opens a connection of its own, as the one inherited through fork belongs
            // to the parent. The race is then between two separate database users, as with two
            // real processes.
            auto own = db::open_memory_db(db_path);
            if (!own)
                ::_exit(4);
            auto fold_row = model::load_live_fold(*own, fold.id);
            auto me = model::find_member(*own, fold.id, name);
            if (!fold_row || !me)
                ::_exit(5);
            // Exit code 0 means claimed and 1 means refused because the other child was first. The
            // codes 3 to 6 name a failed gate, a failed open, a failed lookup and an unexpected
            // error, so a broken setup cannot pass for a lost race.
            auto claimed = work::claim_task(*own, agent(name), *fold_row, *me, 1);
            ::_exit(claimed ? 0 : (claimed.error().text == "task 1 is working" ? 1 : 6));
        }
        children.push_back(pid);
    }
    ::close(go[0]);
    // Two bytes, one for each child, since each reads exactly one.
    ASSERT_EQ(::write(go[1], "gg", 2), 2);
    ::close(go[1]);
    std::vector<int> codes;
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        codes.push_back(WEXITSTATUS(status));
    }
    // Either child may win, so the codes are sorted before comparing. Only one winner and one
    // properly refused loser give 0 and 1.
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<int> { 0, 1 }));
    const auto task = task1();
    EXPECT_EQ(to_string(task.status), "working");
    // The loser must leave no trace in the audit either.
    EXPECT_EQ(count("SELECT COUNT(*) FROM audit_events WHERE action = 'fold.task.claim'"), 1);
}

TEST_F(FoldTasks, HandInNeedsCommittedWork)
{
    const auto claude = member(fold, "claude");
    ASSERT_TRUE(work::claim_task(conn, agent("claude"), fold, claude, 1));
    const std::filesystem::path wt(claude.worktree);

    // A file that was never added counts as an uncommitted change, so a member cannot hand in and
    // forget a new file.
    write(wt / "new.txt", "untracked\n");
    EXPECT_FOLD_ERROR(work::hand_in_task(conn, agent("claude"), fold, claude, 1, "done"), "refused",
        "commit your changes first: the worktree has uncommitted changes");
    // With the file gone the worktree is clean, and the next check is reached: the member's branch
    // has no commit beyond the integration branch.
    std::filesystem::remove(wt / "new.txt");
    EXPECT_FOLD_ERROR(work::hand_in_task(conn, agent("claude"), fold, claude, 1, "done"), "refused",
        "nothing to hand in: no commits on " + claude.branch + " since " + fold.integration_branch
            + ". If this task's work is already in the fold (through other tasks' merges), tell the user so: "
              "they can close it with Mark done on the task in Quorvane's fold view");
    // A refused hand-in leaves the task working, which lets the same member commit and try again
    // below.
    EXPECT_EQ(to_string(task1().status), "working");

    write(wt / "new.txt", "work\n");
    const auto head = commit_all(wt, "the work");
    auto handed = work::hand_in_task(conn, agent("claude"), fold, claude, 1, " parsed and tested ");
    ASSERT_TRUE(handed) << handed.error().display();
    EXPECT_EQ(to_string(handed->status), "review");
    // The task records the commit at the tip of the member's branch at hand-in, here the one just
    // made by commit_all.
    EXPECT_EQ(handed->commit_sha, head);
    EXPECT_EQ(handed->summary, "parsed and tested");
    EXPECT_EQ(handed->owner, "claude");
    EXPECT_EQ(last_details("fold.task.done"), "{\"commit\":\"" + head + "\",\"task\":1}");
    // The summary is kept twice, on the task itself and as a note, so it also shows up in the
    // task's history.
    EXPECT_EQ(model::task_notes(conn, handed->id)->back().kind, "summary");
}

} // namespace
} // namespace quorvane::fold
