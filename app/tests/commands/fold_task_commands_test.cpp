/*
 * Takes one fold from an empty draft plan to done by running a table of commands in order,
 * checking each reply and the records it leaves. The steps share that fold, so a row depends on
 * the state left by the rows before it, and moving or adding one changes what later rows meet. A
 * success must add exactly one app record and one memory record, a refusal none. Blocked and
 * review are set by SQL, and the owner's unfinished work is made by changing its worktree. A
 * second, short test covers dropping a task in a draft fold.
 */
#include "app/tests/commands/fold_command_fixture.h"

#include <functional>

namespace quorvane::testing_support {
namespace {

using nlohmann::json;

class FoldTasks : public FoldCommandTest {
public:
    void SetUp() override
    {
        FoldCommandTest::SetUp();
        const auto created = create({ "claude", "codex" }, json { { "lead", "claude" }, { "name", "Login" } });
        slug = created[0]["fold"]["slug"];
        folder = std::string(created[0]["fold"]["folder"]);
        codex_worktree = folder / "wt" / "codex";
    }

    // The ASSERT ends this helper and not the calling test, so a failed statement shows up as a
    // failure while the steps carry on.
    void sql(const std::string& statement)
    {
        auto conn = memory();
        ASSERT_TRUE(conn.exec(statement));
    }

    // The column becomes part of the SQL text, since a column name can't be bound, so it must be a
    // fixed name from the test. A NULL comes back as the word NULL, which keeps it apart from an
    // empty string.
    std::string task_field(int seq, const std::string& column)
    {
        auto conn = memory();
        auto st = conn.prepare("SELECT COALESCE(" + column + ", 'NULL') FROM fold_tasks WHERE seq = ?1");
        // A row must exist: a failed prepare, a failed bind, a failed step and an empty result all
        // end up as false here.
        EXPECT_TRUE(st && st->bind(1, seq) && st->step().value_or(false));
        return st->column_text(0).value_or("");
    }

    std::string newest_memory_action()
    {
        auto conn = memory();
        auto st = conn.prepare("SELECT action FROM audit_events ORDER BY seq DESC LIMIT 1");
        EXPECT_TRUE(st && st->step().value_or(false));
        return st->column_text(0).value_or("");
    }

    std::string slug;
    std::filesystem::path folder;
    // The steps write to this folder, commit in it and at last delete it. Once it is gone,
    // completing task 2 is allowed, although its wip commit was never merged.
    std::filesystem::path codex_worktree;
};

// One row of the table. A refused row leaves verb and memory_action empty, because no record is
// expected.
struct Step {
    std::string label;
    // Runs just before the command and before the records are counted, so whatever it changes
    // isn't taken for the command's doing.
    std::function<void()> arrange;
    std::string command;
    json args;
    // Success: the app-side verb and the memory.db action it writes; failure: the command error.
    std::string verb;
    std::string memory_action;
    // Decides which checks apply: if set, the exact error and unchanged counts; if not, a null
    // reply and one new record on either side.
    std::optional<ipc::CommandError> refused;
};

TEST_F(FoldTasks, EveryCommandAndRefusalInOrder)
{
    // One character over the limit of 200.
    const std::string long_title(201, 't');
    // Exactly at the limit. With a b added it is 4097 bytes and refused, while with two spaces
    // before and a newline after it is 4099 bytes and accepted, so the length is measured after
    // trimming.
    const std::string answer_4096(4096, 'a');
    // Takes its argument by value and adds the fold's slug, so the rows list just what is special
    // to them.
    const auto key = [&](json more) {
        more["key"] = slug;
        return more;
    };
    const auto fail = [](std::string code, std::string message) {
        return std::optional<ipc::CommandError>(ipc::CommandError { std::move(code), std::move(message) });
    };
    // Rows with nothing to prepare still need a callable, since calling an empty std::function
    // throws.
    const auto none = [] {};
    // Task 1 is open after the plan's approval and is completed without an owner. Task 2 is set to
    // blocked, answered, set to review, sent back and completed once its worktree is gone, which
    // finishes the fold. Adding task 3 is still allowed then, and dropping it leaves the fold
    // done, so the last row is refused for the fold's state and not for the task's.
    const std::vector<Step> steps {
        { "plan without tasks", none, "fold_approve", key({}), "", "",
            fail("refused", "not allowed: the plan has no tasks yet") },
        { "add a draft task", none, "fold_add_task",
            key({ { "title", " A " }, { "body", "   " }, { "assignee", nullptr } }), "task.add", "fold.task.create",
            {} },
        { "title of 201 characters", none, "fold_add_task", key({ { "title", long_title }, { "body", "" } }), "", "",
            fail("invalid-input", "invalid input: title is longer than 200 characters") },
        { "blank title", none, "fold_add_task", key({ { "title", " " }, { "body", "" } }), "", "",
            fail("invalid-input", "invalid input: title is empty") },
        { "unknown assignee", none, "fold_add_task", key({ { "title", "B" }, { "body", "" }, { "assignee", "" } }), "",
            "", fail("not-found", "not found: member ") },
        { "assigned task", none, "fold_add_task", key({ { "title", "B" }, { "body", "why" }, { "assignee", "codex" } }),
            "task.add", "fold.task.create", {} },
        { "task before the plan", none, "fold_approve", key({ { "task", 2 } }), "", "",
            fail("refused", "not allowed: approve the plan first") },
        { "the plan", none, "fold_approve", key({ { "task", nullptr } }), "approve", "fold.plan.approve", {} },
        { "the plan again", none, "fold_approve", key({}), "", "",
            fail("refused", "not allowed: the plan is already approved") },
        { "an open task", none, "fold_approve", key({ { "task", 1 } }), "", "",
            fail("refused", "not allowed: task 1 is open") },
        { "answer an open task", none, "fold_answer", key({ { "task", 1 }, { "text", "x" } }), "", "",
            fail("refused", "not allowed: task 1 is open, not blocked") },
        { "blank answer", none, "fold_answer", key({ { "task", 1 }, { "text", " \n" } }), "", "",
            fail("invalid-input", "invalid input: answer is empty") },
        { "changes to an open task", none, "fold_changes", key({ { "task", 1 }, { "noteText", "x" } }), "", "",
            fail("refused", "not allowed: task 1 is open") },
        { "complete an ownerless task", none, "fold_complete", key({ { "task", 1 } }), "task.complete",
            "fold.task.complete", {} },
        { "drop a merged task", none, "fold_drop", key({ { "task", 1 } }), "", "",
            fail("refused", "not allowed: task 1 is merged") },
        { "complete a missing task", none, "fold_complete", key({ { "task", 9 } }), "", "",
            fail("not-found", "not found: task 9") },
        { "answer too long", [&] { sql("UPDATE fold_tasks SET status = 'blocked', owner = 'codex' WHERE seq = 2"); },
            "fold_answer", key({ { "task", 2 }, { "text", answer_4096 + "b" } }), "", "",
            fail("invalid-input", "invalid input: answer is longer than 4096 bytes") },
        { "answer of 4096 bytes", none, "fold_answer", key({ { "task", 2 }, { "text", "  " + answer_4096 + "\n" } }),
            "answer", "fold.task.answer", {} },
        { "blank note", none, "fold_changes", key({ { "task", 2 }, { "noteText", "" } }), "", "",
            fail("invalid-input", "invalid input: note is empty") },
        { "complete with changes in the owner's worktree", [&] { Files::write(codex_worktree / "wip.txt", "wip\n"); },
            "fold_complete", key({ { "task", 2 } }), "", "",
            fail("refused", "not allowed: codex has uncommitted changes: it may still be working on task 2") },
        { "complete with a commit the fold lacks", [&] { Files::commit_all(codex_worktree, "wip"); }, "fold_complete",
            key({ { "task", 2 } }), "", "",
            fail("refused",
                "not allowed: codex's branch has 1 commit(s) the fold doesn't have yet: ask codex to hand task 2 in, "
                "then merge it") },
        { "complete a task in review", [&] { sql("UPDATE fold_tasks SET status = 'review' WHERE seq = 2"); },
            "fold_complete", key({ { "task", 2 } }), "", "", fail("refused", "not allowed: task 2 is review") },
        { "send back", none, "fold_changes", key({ { "task", 2 }, { "noteText", " redo it " } }), "changes",
            "fold.merge.changes", {} },
        { "complete once the worktree is gone", [&] { std::filesystem::remove_all(codex_worktree); }, "fold_complete",
            key({ { "task", 2 } }), "task.complete", "fold.task.complete", {} },
        { "add to a done fold", none, "fold_add_task", key({ { "title", "C" }, { "body", "" } }), "task.add",
            "fold.task.create", {} },
        { "drop the last task", none, "fold_drop", key({ { "task", 3 } }), "task.drop", "fold.task.drop", {} },
        { "complete in a done fold", none, "fold_complete", key({ { "task", 3 } }), "", "",
            fail("refused", "not allowed: fold Login is done") },
    };

    for (const auto& step : steps) {
        SCOPED_TRACE(step.label);
        // Setup comes first and the counts after it, so the differences below belong to the
        // command alone.
        step.arrange();
        const auto entries = app_entries();
        const auto memory_entries = memory_count("SELECT COUNT(*) FROM audit_events");
        // Uses call, because the row decides whether a value or an error is expected.
        auto reply = call(step.command, step.args);
        if (step.refused) {
            // Stops the whole test on the wrong kind of reply, since later rows build on this one.
            ASSERT_EQ(reply.kind(), ipc::Reply::Kind::error) << reply.rejection_value().dump();
            EXPECT_EQ(reply.command_error(), *step.refused);
            EXPECT_EQ(app_entries(), entries);
            EXPECT_EQ(memory_count("SELECT COUNT(*) FROM audit_events"), memory_entries);
            continue;
        }
        ASSERT_EQ(reply.kind(), ipc::Reply::Kind::json) << reply.rejection_value().dump();
        EXPECT_TRUE(reply.value().is_null());
        EXPECT_EQ(app_entries(), entries + 1);
        json details { { "fold", slug } };
        // The expected details are rebuilt from the row: the task as it was passed, null when the
        // whole plan is approved, and the fold alone for fold_add_task, whose arguments hold no
        // task number.
        if (step.args.contains("task"))
            details["task"] = step.args["task"];
        else if (step.command == "fold_approve")
            details["task"] = nullptr;
        EXPECT_EQ(app_details("ui.fold." + step.verb), details.dump());
        EXPECT_EQ(memory_count("SELECT COUNT(*) FROM audit_events"), memory_entries + 1);
        // The count shows that one record was added, and this shows that it is the right one.
        EXPECT_EQ(newest_memory_action(), step.memory_action);
    }

    // The body was given as three spaces and is stored as an empty string, not as NULL.
    EXPECT_EQ(task_field(1, "body"), "");
    EXPECT_EQ(task_field(1, "status"), "merged");
    EXPECT_EQ(task_field(2, "status"), "merged");
    EXPECT_EQ(task_field(2, "owner"), "codex");
    // No merge ran in this test, so completing a task stores the integration branch's current HEAD
    // as its merged_sha.
    EXPECT_EQ(task_field(2, "merged_sha"), git(folder / "wt" / "_integration", { "rev-parse", "HEAD" }));
    EXPECT_EQ(task_field(3, "status"), "dropped");
    // Two tasks existed when the plan was approved; the third came later.
    EXPECT_EQ(memory_details("fold.plan.approve"), R"({"tasks":2})");
    // Being sent back from review had put task 2 in working, and that is the state it was
    // completed from.
    EXPECT_EQ(memory_details("fold.task.complete"),
        R"({"from":"working","head":")" + task_field(2, "merged_sha") + R"(","task":2})");
    // The stored answer has lost its outer spaces and newline. SQLite's length counts characters,
    // which equals bytes here because the text is plain ASCII.
    EXPECT_EQ(memory_count(
                  "SELECT COUNT(*) FROM fold_notes WHERE author = 'user' AND kind = 'answer' AND length(body) = 4096"),
        1);
    EXPECT_EQ(
        memory_count("SELECT COUNT(*) FROM fold_notes WHERE author = 'user' AND kind = 'changes' AND body = 'redo it'"),
        1);
    // Tasks 1 and 2 are merged and task 3 is dropped, so a dropped task doesn't keep a fold from
    // being done.
    EXPECT_EQ(value("fold_detail", json { { "key", slug } })["fold"]["status"], "done");
    expect_chains_verify();
}

// The only task is dropped, so no work is left, yet the fold must stay a draft because its plan
// was never approved.
TEST_F(FoldTasks, DroppingInADraftFoldNeverFinishesIt)
{
    ASSERT_TRUE(value("fold_add_task", json { { "key", slug }, { "title", "A" }, { "body", "" } }).is_null());
    ASSERT_TRUE(value("fold_drop", json { { "key", slug }, { "task", 1 } }).is_null());
    EXPECT_EQ(value("fold_detail", json { { "key", slug } })["fold"]["status"], "draft");
}

} // namespace
} // namespace quorvane::testing_support
