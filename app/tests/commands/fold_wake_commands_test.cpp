/*
 * Runs the wake-up rules and the two commands that record a wake-up or a message against real fold
 * databases. The rules test makes a fold, approves its plan where asked, sets the members idle,
 * bends rows with raw SQL and compares what find_wakeups returns. The other tests send commands
 * through the dispatcher and check replies, rows and audit entries. The SQL builders leave ?1 open
 * for the fold id, which is supplied when the statement runs.
 */
#include "app/commands/fold_commands.h"
#include "app/commands/fold_wake_commands.h"
#include "app/tests/commands/fold_test_support.h"

#include <tuple>

namespace quorvane::testing_support {
namespace {

using nlohmann::json;
namespace wake = commands::fold_wake_commands;

class FoldWakeCommands : public FoldRecordsTest {
public:
    void SetUp() override
    {
        // The base goes first, and the wake commands are then added to the dispatcher the fixture
        // already has.
        FoldRecordsTest::SetUp();
        wake::register_commands(m_dispatcher);
    }
};

// (member, reason, task, key)
using Expected = std::tuple<std::string, std::string, std::optional<std::int64_t>, std::string>;

// The three times have the same width, so their text order is also their time order. In the merge
// cases t1 is when codex was last seen, t0 lies before it and t2 after it.
constexpr const char* t0 = "2026-01-01T00:00:00.000Z";
constexpr const char* t1 = "2026-01-01T00:00:01.000Z";
constexpr const char* t2 = "2026-01-01T00:00:02.000Z";

// The assignments go into the SQL as they are, so callers quote their own text values. seq is the
// task's number inside its fold, counted from 1.
std::string task_set(int seq, const std::string& assignments)
{
    return "UPDATE fold_tasks SET " + assignments + " WHERE fold_id = ?1 AND seq = " + std::to_string(seq);
}

// The SELECT finds the task's id from its seq, so a seq the fold lacks inserts no row and raises
// no error. The note's id is kind plus time: two notes of one kind need different times, as the
// case with answers at t1 and t2 has.
std::string note(int seq, const std::string& kind, const std::string& at)
{
    return "INSERT INTO fold_notes (id, fold_id, task_id, author, kind, body, created_at) SELECT '" + kind + at
        + "', ?1, id, 'user', '" + kind + "', 'text', '" + at
        + "' FROM fold_tasks WHERE fold_id = ?1 AND seq = " + std::to_string(seq);
}

// As in task_set, the assignments are raw SQL; the member name is quoted here.
std::string member_set(const std::string& member, const std::string& assignments)
{
    return "UPDATE fold_members SET " + assignments + " WHERE fold_id = ?1 AND member = '" + member + "'";
}

TEST_F(FoldWakeCommands, RulesOverRealFolds)
{
    // One row of the table. The statements run in order on a fresh fold with that many tasks, and
    // expected is the complete result, so an empty list means that nobody may be woken.
    struct Case {
        const char* name;
        int tasks;
        // False leaves the fold a draft, the state in which the lead can be woken to plan.
        bool approved;
        std::vector<std::string> statements;
        std::vector<Expected> expected;
    };
    // Written straight to the row, so a case can start with codex in the middle of task 1 without
    // going through the lifecycle calls.
    const std::string working_codex = task_set(1, "status = 'working', owner = 'codex'");
    // A merge counts as news by comparison with this time: updated at t2 it wakes codex, at t0 it
    // does not. The case without this statement shows that a member with no last-seen time gets no
    // merge news.
    const std::string seen = member_set("codex", std::string("last_seen_at = '") + t1 + "'");
    // The key names the work behind a wake-up. Open task 1 gives "open:1", an answer on it at t1
    // gives "1:answer:" plus t1, and a merge gives "merged:" plus its commit, or a bare "merged:"
    // without one. A newer answer therefore makes a new key, while the same open task keeps its
    // old one. Claude is the lead in these folds, so planning and questions go to it.
    const Case cases[] = {
        { "busy or unknown members get nothing", 2, true,
            { member_set("claude", "state = 'busy'"), member_set("codex", "state = 'unknown'") }, {} },
        { "a draft's lead plans while the plan is empty", 0, false, {},
            { { "claude", "plan", std::nullopt, "plan" } } },
        { "no plan wake-up with a written plan", 0, false, { "UPDATE folds SET plan = 'x' WHERE id = ?1" }, {} },
        { "no plan wake-up with a drafted task", 1, false, {}, {} },
        { "a done fold wakes no one", 2, true, { "UPDATE folds SET status = 'done' WHERE id = ?1" }, {} },
        { "an archived fold wakes no one", 2, true, { "UPDATE folds SET status = 'archived' WHERE id = ?1" }, {} },
        { "open work goes to both", 2, true, {},
            { { "claude", "task", 1, "open:1" }, { "codex", "task", 1, "open:1" } } },
        { "another's task is never offered; one's own wins", 3, true,
            { task_set(1, "assignee = 'codex'"), task_set(3, "assignee = 'claude'") },
            { { "claude", "task", 3, "open:3" }, { "codex", "task", 1, "open:1" } } },
        { "own work without news gets nothing", 2, true, { working_codex }, { { "claude", "task", 2, "open:2" } } },
        { "an answer on own work", 1, true, { working_codex, note(1, "answer", t1) },
            { { "codex", "answer", 1, std::string("1:answer:") + t1 } } },
        { "the newer of two answers", 1, true, { working_codex, note(1, "answer", t1), note(1, "answer", t2) },
            { { "codex", "answer", 1, std::string("1:answer:") + t2 } } },
        { "changes after an answer", 1, true, { working_codex, note(1, "answer", t1), note(1, "changes", t2) },
            { { "codex", "changes", 1, std::string("1:changes:") + t2 } } },
        { "another's merge since last seen", 2, true,
            { working_codex, seen,
                task_set(2,
                    std::string("status = 'merged', owner = 'claude', merged_sha = 'abc', updated_at = '") + t2
                        + "'") },
            { { "codex", "merged", 2, "merged:abc" } } },
        { "an unowned merge without a commit", 2, true,
            { working_codex, seen, task_set(2, std::string("status = 'merged', updated_at = '") + t2 + "'") },
            { { "codex", "merged", 2, "merged:" } } },
        { "own merge never wakes", 2, true,
            { working_codex, seen,
                task_set(2,
                    std::string("status = 'merged', owner = 'codex', merged_sha = 'abc', updated_at = '") + t2 + "'") },
            {} },
        { "a merge older than last seen", 2, true,
            { working_codex, seen,
                task_set(2, std::string("status = 'merged', owner = 'claude', updated_at = '") + t0 + "'") },
            {} },
        { "a member never heard from", 2, true,
            { working_codex,
                task_set(2, std::string("status = 'merged', owner = 'claude', updated_at = '") + t2 + "'") },
            {} },
        { "the lead answers questions despite its own blocked task", 2, true,
            { task_set(1, "status = 'blocked', owner = 'codex'"), note(1, "question", t1),
                task_set(2, "status = 'blocked', owner = 'claude'") },
            { { "claude", "question", 1, std::string("1:question:") + t1 } } },
        { "blocked without a question is passed over", 2, true, { task_set(1, "status = 'blocked', owner = 'codex'") },
            { { "claude", "task", 2, "open:2" } } },
        { "a stored key drops the same work", 2, true, { member_set("claude", "wake_key = 'open:1'") },
            { { "codex", "task", 1, "open:1" } } },
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own file, such as case-1.db. find_wakeups takes no fold id, so folds
        // left by earlier cases in a shared database could add to the result.
        auto conn = open(tmp.path() / ("case-" + std::to_string(++n) + ".db"));
        std::vector<std::string> titles;
        for (int i = 1; i <= c.tasks; ++i)
            titles.push_back("task " + std::to_string(i));
        auto fold = make_fold(conn, titles);
        if (c.approved) {
            ASSERT_TRUE(fold::lifecycle::approve_plan(conn, user, fold.id));
        }
        // This must come before the case's statements. The first case sets members to busy and
        // unknown, and a later reset to idle would undo that.
        sql(conn, "UPDATE fold_members SET state = 'idle' WHERE fold_id = ?1", fold.id);
        for (const auto& statement : c.statements)
            sql(conn, statement, fold.id);
        auto found = wake::find_wakeups(conn);
        ASSERT_TRUE(found) << found.error().display();
        std::vector<wake::WakeUp> expected;
        // The fold id exists only once the fold is made, so the table leaves it out and it is
        // filled in here.
        for (const auto& [member, reason, task, key] : c.expected)
            expected.push_back({ fold.id, member, reason, task, key });
        // Vectors compare by position, so this also fixes the order: claude comes before codex
        // when both are woken.
        EXPECT_EQ(*found, expected);
    }
}

TEST_F(FoldWakeCommands, MarkingWokenSuppressesTheSameWork)
{
    auto conn = memory();
    auto fold = make_fold(conn, { "one" });
    ASSERT_TRUE(fold::lifecycle::approve_plan(conn, user, fold.id));
    sql(conn, "UPDATE fold_members SET state = 'idle' WHERE fold_id = ?1", fold.id);

    // Both members are idle and the single task has no assignee, so it is offered to each of them.
    auto first = value("fold_wakeups");
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0],
        (json { { "foldId", fold.id }, { "member", "claude" }, { "reason", "task" }, { "task", 1 }, { "key", "open:1" },
            { "line", "Quorvane: there is work for you in this fold. Call fold_next." } }));

    // The command is given the fold's slug, while the wake-up reply carries the fold's id.
    const json mark { { "key", fold.slug }, { "member", "claude" }, { "wakeKey", "open:1" }, { "reason", "task" } };
    EXPECT_EQ(value("fold_mark_woken", mark), json(nullptr));
    auto after = value("fold_wakeups");
    // The stored key belongs to one member: claude drops out and codex is still offered the same
    // task.
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0]["member"], "codex");
    // Marking also makes the member busy, which would hide it whatever its key. Setting it idle
    // again below leaves the stored key as the one thing holding it back.
    EXPECT_EQ(to_string(fold::model::find_member(conn, fold.id, "claude")->state), "busy");
    sql(conn, "UPDATE fold_members SET state = 'idle' WHERE fold_id = ?1", fold.id);
    EXPECT_EQ(value("fold_wakeups").size(), 1u) << "the stored key still holds once it is idle again";
    EXPECT_EQ(count(conn,
                  "SELECT COUNT(*) FROM audit_events WHERE action = 'fold.wake' AND target_id = '" + fold.id
                      + "' AND details_json = '{\"member\":\"claude\",\"reason\":\"task\"}'"),
        1);
    // Counts cannot be negative, so a sum of zero proves that neither entry was written.
    EXPECT_EQ(audit_count("ui.fold.member.message") + audit_count("ui.fold.wake"), 0);

    struct Refusal {
        json args;
        std::string code;
        std::string message;
    };
    // Each row breaks one thing and keeps the rest valid, so the message shows which check
    // refused. A key of two spaces counts as empty.
    const Refusal refusals[] = {
        { { { "key", fold.slug }, { "member", "claude" }, { "wakeKey", "  " }, { "reason", "task" } }, "invalid-input",
            "invalid input: wake key is empty" },
        { { { "key", fold.slug }, { "member", "nobody" }, { "wakeKey", "k" }, { "reason", "task" } }, "not-found",
            "not found: member nobody" },
        { { { "key", "no-such-fold" }, { "member", "claude" }, { "wakeKey", "k" }, { "reason", "task" } }, "not-found",
            "not found: fold no-such-fold" },
    };
    for (const auto& r : refusals) {
        auto err = error("fold_mark_woken", r.args);
        EXPECT_EQ(err.code, r.code);
        EXPECT_EQ(err.message, r.message);
    }
}

TEST_F(FoldWakeCommands, MessagesAreOneTo4000Characters)
{
    auto conn = memory();
    auto fold = make_fold(conn);
    // The values just outside the range on either side; the loop below takes the range's own ends,
    // 1 and 4000.
    for (std::uint64_t chars : { 0u, 4001u }) {
        auto err = error("fold_message_sent", json { { "key", fold.slug }, { "member", "codex" }, { "chars", chars } });
        EXPECT_EQ(err.code, "refused");
        EXPECT_EQ(err.message, "not allowed: a message is 1 to 4000 characters");
    }
    for (std::uint64_t chars : { 1u, 4000u })
        EXPECT_EQ(value("fold_message_sent", json { { "key", fold.slug }, { "member", "codex" }, { "chars", chars } }),
            json(nullptr));
    // Two sends were accepted and two refused, so a count of 2 shows that refusals leave no entry.
    EXPECT_EQ(count(conn, "SELECT COUNT(*) FROM audit_events WHERE action = 'fold.member.message'"), 2);
    // The command receives a character count and no text, and the entry holds that count with the
    // fold's slug and the member.
    EXPECT_EQ(audit_count("ui.fold.member.message",
                  "details_json = '{\"chars\":4000,\"fold\":\"" + fold.slug + "\",\"member\":\"codex\"}'"),
        1);
    EXPECT_EQ(audit_count("ui.fold.member.message"), 2);

    EXPECT_EQ(error("fold_message_sent", json { { "key", fold.slug }, { "member", "gemini" }, { "chars", 5 } }).message,
        "not found: member gemini");
    // The same five-character message to a known member is refused once the fold has ended.
    ASSERT_TRUE(fold::lifecycle::end_fold(conn, user, fold.id));
    EXPECT_EQ(error("fold_message_sent", json { { "key", fold.slug }, { "member", "codex" }, { "chars", 5 } }).code,
        "refused");
}

} // namespace
} // namespace quorvane::testing_support
