/*
 * Plays several agents against one fold and checks what the fold tools answer, what they leave in
 * the member rows and what news they draw from the audit log. The fixture sets up a new fold for
 * each test, and call() sends a tool call in the name of one member over the shared connection.
 * Steps that belong to the user, such as approving the plan, go through lifecycle, and a few
 * states are set with plain SQL. Order matters: a member's accepted call stamps its last_seen_at,
 * and the news in its next fold_next starts there.
 */
#include "memory/fold/tools.h"
#include "core/ids.h"
#include "memory/fold/wake.h"
#include "memory/fold/work.h"

#include "memory/tests/fold/fold_fixture.h"

namespace quorvane::fold::tools {
namespace {

using nlohmann::json;
using test::FoldFixture;

class FoldTools : public FoldFixture {
public:
    void SetUp() override
    {
        FoldFixture::SetUp();
        // The second argument makes codex the one whom fold_next tells to write the plan; claude
        // and bob get the shorter reason.
        fold = create({ "codex", "claude", "bob" }, "codex");
    }

    // The pane identity and the fold context both carry the same name, so a test switches agents
    // just by changing who.
    MemoryResult<json> call(const std::string& who, const std::string& name, json args = json::object())
    {
        return call_fold_tool(conn, agent(who), FoldContext { fold.id, who }, name, args);
    }

    // Times have millisecond steps: wait until the clock has passed the member's last call, so
    // that what follows is strictly newer.
    void past_last_call(const std::string& who)
    {
        // Timestamps are compared as text, which works because they have a fixed width. A member
        // that has not called yet gives an empty string, which sorts before any time, so the loop
        // ends at once.
        const auto seen = member(fold, who).last_seen_at.value_or("");
        while (ids::now_timestamp() <= seen) { }
    }

    Fold fold;
};

TEST_F(FoldTools, CatalogueNamesInOrder)
{
    std::vector<std::string> names;
    for (const auto& entry : fold_tool_catalog())
        names.push_back(entry["name"]);
    EXPECT_EQ(names,
        (std::vector<std::string> { "fold_status", "fold_next", "task_get", "task_claim", "task_progress", "task_block",
            "task_done", "task_release", "plan_write", "task_create", "task_assign", "task_answer" }));
    // Entry 4 is task_progress. The JSON library sorts object keys, so the dump is stable and can
    // be compared as a string.
    EXPECT_EQ(fold_tool_catalog()[4]["inputSchema"].dump(),
        R"j({"properties":{"seq":{"description":"The task number.","minimum":1,"type":"integer"},"text":{"description":"What you did or found.","type":"string"}},"required":["seq","text"],"type":"object"})j");
}

TEST_F(FoldTools, WhoMayCallAndTheBusyMark)
{
    // Without a fold context the call is refused whatever the tool is.
    EXPECT_FOLD_ERROR(call_fold_tool(conn, agent("x"), std::nullopt, "fold_status", json::object()), "refused",
        "this agent was not started for a fold");
    // The row of a removed member stays in the table, yet bob gets the same refusal as zed, who
    // has no row.
    ASSERT_TRUE(conn.exec("UPDATE fold_members SET status = 'removed' WHERE member = 'bob'"));
    EXPECT_FOLD_ERROR(call("bob", "fold_status"), "refused", "bob is not a member of this fold");
    EXPECT_FOLD_ERROR(call("zed", "fold_status"), "refused", "zed is not a member of this fold");
    // The refused calls must not have marked anyone busy.
    EXPECT_EQ(count("SELECT COUNT(*) FROM fold_members WHERE state = 'busy'"), 0);

    // The busy mark is set before the tool name is looked up, so even a call to an unknown tool
    // counts as a sign of life from claude.
    EXPECT_FOLD_ERROR(call("claude", "task_foo"), "invalid-input", "unknown tool 'task_foo'");
    const auto me = member(fold, "claude");
    EXPECT_EQ(to_string(me.state), "busy");
    EXPECT_EQ(me.last_pane, "quorvane:claude");
    // Both columns get the same timestamp, so one call gives one moment.
    EXPECT_EQ(me.last_seen_at, me.state_at);
    // The mark set by a tool call is not audited; a wake signal that changes the state is.
    EXPECT_EQ(count("SELECT COUNT(*) FROM audit_events WHERE action LIKE 'fold.member%'"), 0);

    // The values sit just outside what is accepted: 0 is below the minimum of 1, 2.0 is a float
    // although it is whole, and 9223372036854775808 is one more than a signed 64-bit integer
    // holds. An array in place of the arguments object ends in the same message.
    for (const json& bad : { json { { "seq", 0 } }, json { { "seq", 2.0 } }, json { { "seq", "2" } }, json::array(),
             json { { "seq", 9223372036854775808ull } } }) {
        SCOPED_TRACE(bad.dump());
        EXPECT_FOLD_ERROR(call("claude", "task_progress", bad), "invalid-input", "missing 'seq' (the task number)");
    }
    // The fold has no task 1 yet, so this also shows that the arguments are checked before the
    // task is looked up.
    EXPECT_FOLD_ERROR(call("claude", "task_progress", json { { "seq", 1 } }), "invalid-input", "missing 'text'");
    EXPECT_FOLD_ERROR(call("codex", "task_create", json { { "body", "b" } }), "invalid-input", "missing 'title'");
}

TEST_F(FoldTools, StatusAndTaskResults)
{
    EXPECT_EQ(*call("codex", "plan_write", json { { "plan", "The plan" } }), (json { { "plan", "saved" } }));
    const auto drafted = *call("codex", "task_create", json { { "title", "Parse" } });
    EXPECT_EQ(drafted["status"], "draft");
    EXPECT_EQ(drafted["body"], "");
    // The answer to task_create leaves the notes out, while task_get below returns them.
    EXPECT_FALSE(drafted.contains("notes"));

    const auto status = *call("claude", "fold_status");
    EXPECT_EQ(status["fold"],
        (json { { "goal", fold.goal }, { "status", "draft" }, { "plan", "The plan" },
            { "integrationBranch", fold.integration_branch }, { "baseBranch", "main" } }));
    EXPECT_EQ(status["you"]["member"], "claude");
    EXPECT_EQ(status["you"]["role"], "member");
    EXPECT_EQ(status["members"][0]["member"], "codex");
    // The whole list is compared, so a body or notes slipping into the status rows would fail
    // here. Unset names are written as null, not left out.
    EXPECT_EQ(
        status["tasks"], json::parse(R"([{"assignee":null,"owner":null,"seq":1,"status":"draft","title":"Parse"}])"));

    ASSERT_TRUE(lifecycle::approve_plan(conn, user, fold.id));
    ASSERT_TRUE(call("claude", "task_claim", json { { "seq", 1 } }));
    ASSERT_TRUE(call("claude", "task_progress", json { { "seq", 1 }, { "text", "one" } }));
    ASSERT_TRUE(call("claude", "task_progress", json { { "seq", 1 }, { "text", "two" } }));
    // bob neither owns the task nor wrote the notes, and still reads them, oldest first.
    const auto full = *call("bob", "task_get", json { { "seq", 1 } });
    ASSERT_EQ(full["notes"].size(), 2u);
    EXPECT_EQ(full["notes"][0]["body"], "one");
    EXPECT_EQ(full["notes"][1]["author"], "claude");
}

TEST_F(FoldTools, NextFollowsItsRules)
{
    // Before approval codex, who plans, is told how to get there; claude below is told just that
    // the plan is not approved.
    EXPECT_EQ(*call("codex", "fold_next"),
        (json { { "next", "wait" },
            { "reason",
                "the plan is not approved yet: write it with plan_write and task_create, then ask the user to approve "
                "it" } }));
    // A task the user adds does not lift the wait, since the plan is still unapproved.
    ASSERT_TRUE(lifecycle::add_user_task(conn, user, fold.id, "One", "", std::nullopt));
    EXPECT_EQ((*call("claude", "fold_next"))["reason"], "the plan is not approved yet");
    ASSERT_TRUE(lifecycle::add_user_task(conn, user, fold.id, "Two", "", std::string("claude")));
    ASSERT_TRUE(lifecycle::add_user_task(conn, user, fold.id, "Three", "", std::string("bob")));
    ASSERT_TRUE(lifecycle::approve_plan(conn, user, fold.id));

    auto next = *call("claude", "fold_next");
    EXPECT_EQ(next["next"], "claim");
    EXPECT_EQ(next["task"]["seq"], 2); // meant for claude beats the lower unassigned one
    EXPECT_TRUE(next["task"]["notes"].is_array());
    // Tasks 2 and 3 are meant for others, so codex is offered the unassigned task 1.
    EXPECT_EQ((*call("codex", "fold_next"))["task"]["seq"], 1);
    ASSERT_TRUE(call("codex", "task_claim", json { { "seq", 1 } }));
    EXPECT_EQ((*call("codex", "fold_next"))["next"], "continue");
    // In review it is no longer codex's to continue, and task 3 is meant for bob.
    ASSERT_TRUE(conn.exec("UPDATE fold_tasks SET status = 'review' WHERE seq = 1"));
    // With task 2 moved to bob, every open task is meant for him and codex has nothing to claim.
    // The assignee is put back below so that claude can claim it.
    ASSERT_TRUE(conn.exec("UPDATE fold_tasks SET assignee = 'bob' WHERE seq = 2"));
    EXPECT_EQ(
        *call("codex", "fold_next"), (json { { "next", "wait" }, { "reason", "no open task for you right now" } }));
    ASSERT_TRUE(conn.exec("UPDATE fold_tasks SET assignee = 'claude' WHERE seq = 2"));

    ASSERT_TRUE(call("claude", "task_claim", json { { "seq", 2 } }));
    ASSERT_TRUE(call("claude", "task_block", json { { "seq", 2 }, { "question", "which?" } }));
    next = *call("claude", "fold_next");
    EXPECT_EQ(next["next"], "wait");
    EXPECT_EQ(next["reason"], "your question is waiting for an answer");
    EXPECT_EQ(next["task"]["notes"][0]["kind"], "question");
    ASSERT_TRUE(lifecycle::add_user_task(conn, user, fold.id, "Four", "", std::string("claude")));
    // Set by SQL so that claude holds two tasks at once, 2 blocked and 4 working. The working one
    // must win over the wait for an answer.
    ASSERT_TRUE(conn.exec("UPDATE fold_tasks SET status = 'working', owner = 'claude' WHERE seq = 4"));
    next = *call("claude", "fold_next");
    EXPECT_EQ(next["next"], "continue");
    EXPECT_EQ(next["task"]["seq"], 4);
}

TEST_F(FoldTools, NewsCoversWhatOthersDidSinceTheLastCall)
{
    // No last_seen_at yet: no news member at all.
    EXPECT_FALSE(call("claude", "fold_next")->contains("news"));
    // The first call has set last_seen_at, but nobody else did anything since, so the member is
    // left out rather than sent as an empty list.
    EXPECT_FALSE(call("claude", "fold_next")->contains("news"));

    // Added and approved before claude's window starts, so neither step may show up in the news
    // below.
    ASSERT_TRUE(lifecycle::add_user_task(conn, user, fold.id, "Parse \"tokens\"", "", std::string("bob")));
    ASSERT_TRUE(lifecycle::approve_plan(conn, user, fold.id));
    ASSERT_TRUE(call("claude", "fold_status")); // claude's own call starts the window
    past_last_call("claude");
    // The claim itself yields no news line; giving the task back does.
    ASSERT_TRUE(call("bob", "task_claim", json { { "seq", 1 } }));
    ASSERT_TRUE(call("bob", "task_release", json { { "seq", 1 } }));
    ASSERT_TRUE(call("codex", "task_assign", json { { "seq", 1 }, { "member", "claude" } }));
    // Fakes a merge by copying the newest event, so the actor is codex from the task_assign above.
    // The shifted seq and the longer id keep the copy distinct. Its task "x" is not a number and
    // is reported as task 0.
    ASSERT_TRUE(
        conn.exec("INSERT INTO audit_events SELECT seq + 1000, id || 'x', ts, actor_type, actor_id, actor_version, "
                  "'fold.merge', target_type, target_id, outcome, workspace_id, session_id, '{\"task\":\"x\"}', "
                  "prev_hash, hash FROM audit_events WHERE seq = (SELECT MAX(seq) FROM audit_events)"));
    // A wake signal in between must not hide the news.
    ASSERT_TRUE(wake::record_state(conn, agent("claude"), fold.id, "claude", "idle"));
    const auto news = (*call("claude", "fold_next"))["news"];
    // Quotes inside a title are passed on as they are, without escaping.
    EXPECT_EQ(news,
        json::array({ "bob gave task 1 \"Parse \"tokens\"\" back; it is open again.",
            "task 1 \"Parse \"tokens\"\" was assigned to claude.",
            "codex merged task 0 into " + fold.integration_branch + ". If your work needs it, run `git merge "
                + fold.integration_branch + "` in your worktree." }));
    // Reading the news moved last_seen_at on, so the same lines do not come twice.
    EXPECT_FALSE(call("claude", "fold_next")->contains("news"));
    past_last_call("claude");

    // Twenty news lines: the 15 newest, with a line for the 5 earlier ones.
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(lifecycle::add_user_task(conn, user, fold.id, "T" + std::to_string(i), "", std::nullopt));
    const auto many = (*call("claude", "fold_next"))["news"];
    // The fold already has task 1, so T0 to T19 become tasks 2 to 21. The five oldest, tasks 2 to
    // 6, shrink to one line; 15 more follow, from task 7 to task 21.
    ASSERT_EQ(many.size(), 16u);
    EXPECT_EQ(many[0], "(5 earlier updates; fold_status shows the whole fold.)");
    EXPECT_EQ(many[1], "The user added task 7 \"T5\".");
    EXPECT_EQ(many[15], "The user added task 21 \"T19\".");
}

} // namespace
} // namespace quorvane::fold::tools
