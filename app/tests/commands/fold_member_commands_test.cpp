/*
 * Drives the commands that add, rename and remove members of a fold, and checks the reply, the git
 * branches and worktrees, and the audit records kept on the app side and in the memory database.
 * The tests start from the two-member fold that SetUp creates and pass its slug as the key of
 * later calls. Where a call must fail, a count of app records taken beforehand often shows that
 * nothing was recorded. Positions in the member list matter: index 0 is the lead and index 1 is
 * claude.
 */
#include "app/tests/commands/fold_command_fixture.h"

namespace quorvane::testing_support {
namespace {

using nlohmann::json;

class FoldMembers : public FoldCommandTest {
public:
    void SetUp() override
    {
        FoldCommandTest::SetUp();
        slug = create({ "lead", "claude" }, json { { "lead", "lead" } })[0]["fold"]["slug"];
    }

    // Asks fold_detail again on each call, so a count or label read after a command is what that
    // command stored and not an earlier snapshot.
    json members() { return value("fold_detail", json { { "key", slug } })["members"]; }

    std::string slug;
};

TEST_F(FoldMembers, AddedMembersAreNumberedAfterEveryMemberTheFoldEverHad)
{
    // The fold already has a claude, so the new member is numbered claude-2, while the command it
    // runs stays plain claude.
    const auto second = value("fold_add_member", json { { "key", slug }, { "member", "claude" } });
    EXPECT_EQ(second["member"], "claude-2");
    EXPECT_EQ(second["command"], "claude");
    // rev-parse fails on a name it can't resolve, so this also shows that the branch was really
    // created.
    EXPECT_EQ(git(repo, { "rev-parse", "--abbrev-ref", "fold/" + slug + "/claude-2" }), "fold/" + slug + "/claude-2");
    // The app-side record keeps the name that was asked for, the memory record the name that was
    // given.
    EXPECT_EQ(app_details("ui.fold.member.add"), R"({"fold":")" + slug + R"(","member":"claude"})");
    EXPECT_EQ(memory_details("fold.member.add"), R"({"member":"claude-2"})");

    ASSERT_EQ(value("fold_remove_member", json { { "key", slug }, { "member", "claude-2" } }), 0);
    // The removed claude-2 still uses up its number. The request's own suffix isn't taken as part
    // of the base name either, or the result would be claude-2-2.
    const auto third = value("fold_add_member", json { { "key", slug }, { "member", "claude-2" } });
    EXPECT_EQ(third["member"], "claude-3");
    EXPECT_EQ(third["env"][2], json::array({ "QUORVANE_AGENT", "claude" }));

    const auto entries = app_entries();
    // The first three break the character rule. The last two fit it and are still refused with the
    // same message: one is the last part of the fold's integration branch, the other has 25
    // letters.
    for (const char* bad : { "Claude", "2claude", "my_agent", "integration", "abcdefghijklmnopqrstuvwxy" }) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(error("fold_add_member", json { { "key", slug }, { "member", bad } }),
            (ipc::CommandError { "invalid-input",
                std::string("invalid input: member name '") + bad
                    + "' must be lowercase letters, digits or hyphens, starting with a letter" }));
    }
    EXPECT_EQ(app_entries(), entries);
    // Lead, claude and claude-3: a removed member is no longer listed, though its number stays
    // taken.
    EXPECT_EQ(members().size(), 3u);
}

TEST_F(FoldMembers, FailedAddTakesItsBranchBackAndLeavesTheNameFree)
{
    const std::filesystem::path folder(std::string(value("fold_detail", json { { "key", slug } })["fold"]["folder"]));
    // Branches, worktrees and records are captured before the failure, so equality afterwards
    // shows that the add undid its partial work.
    const auto branches = fold_branches();
    const auto before = worktrees();
    const auto entries = app_entries();
    refuse_checkouts_named("codex");
    const auto failed = error("fold_add_member", json { { "key", slug }, { "member", "codex" } });
    EXPECT_EQ(failed.code, "git");
    EXPECT_NE(failed.message.find("no checkout here"), std::string::npos) << failed.message;
    EXPECT_EQ(fold_branches(), branches);
    EXPECT_EQ(worktrees(), before);
    // A leftover folder would count as in the way of the name, and the retry below would come back
    // as codex-2.
    EXPECT_FALSE(std::filesystem::exists(folder / "wt" / "codex"));
    EXPECT_EQ(app_entries(), entries);
    EXPECT_EQ(members().size(), 2u);

    refuse_checkouts_named("");
    // The retry gets the bare name, so the failed attempt doesn't count as a member the fold once
    // had.
    EXPECT_EQ(value("fold_add_member", json { { "key", slug }, { "member", "codex" } })["member"], "codex");

    // A branch or a folder already in the way of a name is passed over like a member's name.
    git(repo, { "branch", "fold/" + slug + "/gemini" });
    // Cursor has a folder in the way but no branch, gemini a branch but no folder, so either one
    // alone must be enough to pass a name over.
    std::filesystem::create_directories(folder / "wt" / "cursor");
    EXPECT_EQ(value("fold_add_member", json { { "key", slug }, { "member", "gemini" } })["member"], "gemini-2");
    EXPECT_EQ(value("fold_add_member", json { { "key", slug }, { "member", "cursor" } })["member"], "cursor-2");
    EXPECT_EQ(members().size(), 5u);
}

TEST_F(FoldMembers, LabelsAreTrimmedBoundedAndClearedByTheMembersOwnName)
{
    // The last character takes two bytes in UTF-8: a limit counted in bytes would refuse this
    // label, one counted in characters accepts it.
    const std::string forty_wide = std::string(39, 'x') + "\xc3\xa9"; // 40 characters, 41 bytes
    // A null stored means the label is cleared. When refused is set, stored isn't looked at.
    struct Case {
        std::string label;
        json stored;
        std::optional<std::string> refused;
    };
    // Order matters: both rows that expect null follow a row that stored a label, so null proves
    // clearing and not just an unset field. A newline at the end is trimmed before the control
    // character check, while one inside the text is refused.
    const std::vector<Case> cases {
        { "  Reviewer  ", "Reviewer", {} },
        { "claude", nullptr, {} },
        { "Reviewer\n", "Reviewer", {} },
        { forty_wide, forty_wide, {} },
        { "   ", nullptr, {} },
        { forty_wide + "y", nullptr, "invalid input: a member name is at most 40 characters" },
        { "Re\tviewer", nullptr, "invalid input: a member name has no control characters" },
        { "Re\nviewer", nullptr, "invalid input: a member name has no control characters" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const json args { { "key", slug }, { "member", "claude" }, { "label", c.label } };
        if (c.refused) {
            EXPECT_EQ(error("fold_rename_member", args), (ipc::CommandError { "invalid-input", *c.refused }));
            continue;
        }
        ASSERT_TRUE(value("fold_rename_member", args).is_null());
        EXPECT_EQ(members()[1]["label"], c.stored);
        // The memory record holds the label as stored, trimmed or null, not as typed. Keys are
        // dumped in sorted order, so label comes before member.
        EXPECT_EQ(memory_details("fold.member.rename"), json({ { "label", c.stored }, { "member", "claude" } }).dump());
        EXPECT_EQ(app_details("ui.fold.member.rename"), R"({"fold":")" + slug + R"(","member":"claude"})");
    }
    EXPECT_EQ(error("fold_rename_member", json { { "key", slug }, { "member", "codex" }, { "label", "x" } }),
        (ipc::CommandError { "not-found", "not found: member codex" }));
}

TEST_F(FoldMembers, RemovalReleasesUnfinishedWorkAndNeverTakesTheLead)
{
    // The titles name the state each task is meant to have when claude is removed. The fourth is
    // assigned to claude but not started.
    for (const char* title : { "working", "blocked", "review", "assigned" })
        ASSERT_TRUE(value("fold_add_task",
            json { { "key", slug }, { "title", title }, { "body", "" },
                { "assignee", std::string(title) == "assigned" ? json("claude") : json(nullptr) } })
                        .is_null());
    ASSERT_TRUE(value("fold_approve", json { { "key", slug } }).is_null());
    {
        auto conn = memory();
        // Tasks 1, 2 and 3 become working, blocked and review, all owned by claude. Task 4 is left
        // as the plan approval made it.
        ASSERT_TRUE(conn.exec("UPDATE fold_tasks SET owner = 'claude', assignee = 'claude', "
                              "status = CASE seq WHEN 1 THEN 'working' WHEN 2 THEN 'blocked' ELSE 'review' END "
                              "WHERE seq < 4"));
    }
    const auto entries = app_entries();
    EXPECT_EQ(error("fold_remove_member", json { { "key", slug }, { "member", "lead" } }),
        (ipc::CommandError { "refused", "not allowed: the lead can't be removed from its fold" }));
    EXPECT_EQ(app_entries(), entries);

    // The reply counts the working and the blocked task. Task 4 also loses its assignee below, but
    // isn't counted because nobody had begun it.
    EXPECT_EQ(value("fold_remove_member", json { { "key", slug }, { "member", "claude" } }), 2);
    const auto tasks = value("fold_detail", json { { "key", slug } })["tasks"];
    for (int i : { 0, 1 }) {
        EXPECT_EQ(tasks[i]["status"], "open");
        EXPECT_TRUE(tasks[i]["owner"].is_null());
        EXPECT_TRUE(tasks[i]["assignee"].is_null());
    }
    // Work already handed in stays in review under claude's name, even though claude is no longer
    // a member.
    EXPECT_EQ(tasks[2]["status"], "review");
    EXPECT_EQ(tasks[2]["owner"], "claude");
    EXPECT_EQ(tasks[2]["assignee"], "claude");
    EXPECT_TRUE(tasks[3]["assignee"].is_null());
    EXPECT_EQ(members().size(), 1u);
    EXPECT_EQ(memory_details("fold.member.remove"), R"({"member":"claude","released":2})");
    EXPECT_EQ(app_details("ui.fold.member.remove"), R"({"fold":")" + slug + R"(","member":"claude"})");
    EXPECT_EQ(error("fold_remove_member", json { { "key", slug }, { "member", "claude" } }),
        (ipc::CommandError { "not-found", "not found: member claude" }));
    expect_chains_verify();
}

} // namespace
} // namespace quorvane::testing_support
