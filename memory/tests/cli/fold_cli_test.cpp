// The fold command line run in-process against a real repository and memory.db.
#include "memory/fold/cli/fold_cli.h"

#include "core/tests/support/temp_folder.h"
#include "memory/cli/commands.h"
#include "memory/fold/work.h"
#include "memory/tests/fold/fold_fixture.h"
#include "memory/tests/support/tool_process.h"

#include <gmock/gmock.h>

namespace quorvane::fold_cli {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using testing_support::ScopedEnv;

// Drives the fold commands from parsed words to printed text. A test calls fold_words, checks the
// exit status and reads output or lines(). The inherited conn is a second way into the same
// db_path, so tests can play the agents' part through fold::work, or look up generated ids and
// slugs that a command only prints.
class FoldCli : public fold::test::FoldFixture {
public:
    void SetUp() override
    {
        // Has to come first, because it fills repo and db_path, which the context below takes
        // over.
        FoldFixture::SetUp();
        std::filesystem::create_directories(tmp.path() / "home");
        // The home folder lies inside the temporary folder, so folds made by the create command
        // land there and not in the real home.
        context = cli::CliContext { tmp.path() / "home", repo, db_path };
    }

    // Runs `fold <words>` through the whole command line: the exit status; the lines are kept.
    int fold_words(std::vector<std::string> words)
    {
        // The parser expects the subcommand group as its first word and no program name: { "list"
        // } becomes { "fold", "list" }.
        words.insert(words.begin(), "fold");
        // Clearing here means output holds the text of the latest command only, so check it before
        // the next call.
        output.clear();
        cli::Output out(output);
        return cli::run(cli::parse_args(words), context, out);
    }

    std::vector<std::string> lines() const { return testing_support::lines_of(output); }

    // Reads back the fold that a create command has just made, since the command returns only an
    // exit status. It holds only while the database has exactly one fold. Otherwise the
    // expectation fails, and the first fold or an empty one is returned so that the test can go on
    // without dereferencing nothing.
    fold::Fold only_fold()
    {
        auto folds = fold::list_folds(conn, true);
        EXPECT_TRUE(folds && folds->size() == 1);
        return folds && !folds->empty() ? folds->front() : fold::Fold {};
    }

    // Expected texts are English. QUORVANE_LANG goes before the LC_ and LANG variables, so setting
    // it makes the tests independent of the machine's locale.
    ScopedEnv lang { "QUORVANE_LANG", std::string("en") };
    // With a member name set, user commands such as create and approve are refused, so it is
    // cleared for the tests that act as the user.
    ScopedEnv no_member { "QUORVANE_FOLD_MEMBER", std::nullopt };
    // Passed afresh on each run, so a test can change it between commands, as the first test does
    // with db_path.
    cli::CliContext context;
    std::string output;
};

TEST_F(FoldCli, HelpNeedsNoDatabaseOtherSubcommandsDo)
{
    // A regular file in the place of the parent folder makes the database path impossible to open
    // or create, whatever the permissions.
    write(tmp.path() / "blocker", "a file where a folder should be");
    context.db_path = tmp.path() / "blocker" / "memory.db";
    // No words at all act like help. Both must succeed although the database path is unusable.
    ASSERT_EQ(fold_words({}), 0);
    EXPECT_EQ(lines().size(), 19u);
    EXPECT_EQ(lines()[0], "Folds \u2014 several agent CLIs on one goal, each in its own git worktree:");
    EXPECT_EQ(lines()[2], std::string(30, ' ') + "[--autopilot ask|hands-off|full] [--installs]");
    ASSERT_EQ(fold_words({ "help" }), 0);
    // The same context now fails, which shows that the path really is unusable and that the
    // successes above mean something.
    EXPECT_EQ(fold_words({ "list" }), 1);
    EXPECT_THAT(output, StartsWith("Error ("));
}

// A value is wrapped in single quotes, and a quote inside it closes the string, adds an escaped
// quote and opens the string again: it's here becomes 'it'\''s here'. The line can then be pasted
// into a shell whatever the path contains.
TEST_F(FoldCli, StartLineQuotesItsValues)
{
    // Only the fields that show up in the line are filled in.
    fold::FoldMember m;
    m.member = "claude";
    m.agent = "claude";
    m.worktree = "/tmp/it's here";
    EXPECT_EQ(start_line("0190-id", m),
        "cd '/tmp/it'\\''s here' && export QUORVANE_FOLD_ID='0190-id' QUORVANE_FOLD_MEMBER='claude' "
        "QUORVANE_AGENT='claude' && quorvane-memory fold start");
}

// One long story in which each step builds on the state left by the one before: draft, approved,
// worked on, handed in, merged and archived. Steps that later ones depend on are therefore
// asserted, not just expected.
TEST_F(FoldCli, AFoldFromCreationToItsEnd)
{
    ASSERT_EQ(fold_words({ "list" }), 0);
    EXPECT_EQ(output, "No folds yet.\n");
    // With --json an empty result is still a valid document, an empty array, and not the sentence
    // for people.
    ASSERT_EQ(fold_words({ "list", "--json" }), 0);
    EXPECT_EQ(output, "[]\n");

    // The loose words are joined with spaces into the goal, and the member list is split at the
    // comma with the space after it dropped. The lead was named second but is printed first.
    ASSERT_EQ(fold_words({ "create", "Rework", "the", "login", "--member", "claude, codex", "--lead", "codex" }), 0)
        << output;
    // Slug, id, folder and worktrees are generated, so the expected lines are put together from
    // the stored records.
    auto const f = only_fold();
    auto const lead = member(f, "codex");
    auto const claude = member(f, "claude");
    EXPECT_THAT(lines(),
        ElementsAre("Created fold " + f.slug + " in " + f.folder + ".", "Start codex: " + start_line(f.id, lead),
            "Start claude: " + start_line(f.id, claude),
            "Then send it this first message: You are a member of a Quorvane fold. Call fold_status, then fold_next, "
            "and follow the fold tools."));
    EXPECT_EQ(f.goal, "Rework the login");
    // The folder comes from the home in the context, not from the fixture's folds path, which only
    // create() uses.
    EXPECT_TRUE(
        std::filesystem::path(f.folder).string().starts_with((tmp.path() / "home" / ".quorvane" / "folds").string()));

    ASSERT_EQ(fold_words({ "list" }), 0);
    EXPECT_EQ(output, f.slug + "  [draft]  " + f.name + "\n");
    ASSERT_EQ(fold_words({ "list", "--json" }), 0);
    // The ordered variant keeps the keys as they were printed. Plain nlohmann::json would sort
    // them and hide a change of order.
    auto const listed = nlohmann::ordered_json::parse(output);
    std::vector<std::string> keys;
    for (const auto& [key, value] : listed.at(0).items())
        keys.push_back(key);
    EXPECT_THAT(keys,
        ElementsAre("id", "name", "slug", "goal", "repo", "baseBranch", "integrationBranch", "folder", "status", "plan",
            "planUpdatedBy", "approvedAt", "createdBy", "createdAt", "updatedAt", "broughtInAt", "broughtInHead",
            "autopilot", "allowInstalls"));
    EXPECT_EQ(listed[0]["allowInstalls"], false);
    // The plan is not approved yet, and the key is present with null instead of being left out.
    EXPECT_TRUE(listed[0]["approvedAt"].is_null());

    ASSERT_EQ(fold_words({ "task", f.slug, "Add", "parser" }), 0);
    EXPECT_EQ(output, "Added task 1: Add parser\n");
    // The --for option reserves the task for a member without giving it an owner; the status text
    // below marks it with an arrow.
    ASSERT_EQ(fold_words({ "task", f.slug, "Write", "docs", "--for", "claude", "--body", "all of them" }), 0);
    ASSERT_EQ(fold_words({ "task", f.slug, "Third" }), 0);
    ASSERT_EQ(fold_words({ "approve", f.slug }), 0);
    EXPECT_EQ(output, "Plan approved. Tasks ready to claim: 3.\n");
    // Dropping keeps the row. Task 3 is missing from the status text below, yet the JSON form
    // still counts three tasks.
    ASSERT_EQ(fold_words({ "drop", f.slug, "3" }), 0);
    EXPECT_EQ(output, "Dropped task 3. It stays in the fold's history.\n");

    // Claiming is an agent's step, so it goes straight to fold::work with the agent's identity
    // instead of through the command line.
    ASSERT_TRUE(fold::work::claim_task(conn, agent("codex"), f, lead, 1));
    ASSERT_EQ(fold_words({ "status", f.slug }), 0);
    // Mirrors the status column: the first 16 characters of the time, or a dash for a member
    // without one, as claude still is.
    auto const seen = [](const fold::FoldMember& m) { return m.last_seen_at ? m.last_seen_at->substr(0, 16) : "-"; };
    // Read again because lead is a copy from before the claim, and its last_seen_at may be out of
    // date.
    auto const lead_now = member(f, "codex");
    // The lead carries a star. The owner of a claimed task follows its title, while a reservation
    // shows as an arrow and the name.
    EXPECT_THAT(lines(),
        ElementsAre("Fold " + f.slug + " (active): Rework the login",
            "Members (* leads):", "  codex *  " + lead.branch + "  " + lead.worktree + "  " + seen(lead_now),
            "  claude  " + claude.branch + "  " + claude.worktree + "  -",
            "Tasks:", "    1. [working] Add parser  codex", "    2. [open] Write docs  \u2192claude"));
    ASSERT_EQ(fold_words({ "status", f.slug, "--json" }), 0);
    auto const status = nlohmann::json::parse(output);
    EXPECT_EQ(status["tasks"].size(), 3u);
    EXPECT_EQ(status["members"].size(), 2u);
    EXPECT_EQ(status["fold"]["id"], f.id);
    // The keys are sorted here, so allowInstalls comes first inside fold, unlike the list output,
    // which starts with id. The start of the text also fixes the indent of two spaces.
    EXPECT_THAT(output, StartsWith("{\n  \"fold\": {\n    \"allowInstalls\": false,\n"));

    // The block puts a question on task 1 for the answer command to settle.
    ASSERT_TRUE(fold::work::block_task(conn, agent("codex"), f.id, "codex", 1, "which parser?"));
    // A task number may carry a plus sign: "+1" is read as 1.
    ASSERT_EQ(fold_words({ "answer", f.slug, "+1", "the", "small", "one" }), 0);
    EXPECT_EQ(output, "Answered task 1; its owner can carry on.\n");

    // Handed in, sent back, handed in again, merged.
    write(std::filesystem::path(lead.worktree) / "parser.txt", "parse\n");
    // A merge brings in commits, not loose files, so the work has to be on the member's branch
    // first.
    commit_all(lead.worktree, "parser");
    ASSERT_TRUE(fold::work::hand_in_task(conn, agent("codex"), f, lead, 1, "done"));
    ASSERT_EQ(fold_words({ "changes", f.slug, "1", "add", "tests" }), 0);
    EXPECT_EQ(output, "Sent task 1 back to codex.\n");
    // Handing in a second time works because the changes command gave the task back to codex.
    ASSERT_TRUE(fold::work::hand_in_task(conn, agent("codex"), f, lead, 1, "with tests"));
    ASSERT_EQ(fold_words({ "merge", f.slug, "1" }), 0) << output;
    // The commit id is known only after the merge. The message shows its first 10 characters.
    auto const merged = fold::model::task_by_seq(conn, f.id, 1);
    ASSERT_TRUE(merged && merged->merged_sha);
    EXPECT_EQ(output, "Merged task 1 into " + f.integration_branch + " (" + merged->merged_sha->substr(0, 10) + ").\n");

    // The name claude is taken in this fold, so the second member with that agent becomes
    // claude-2.
    ASSERT_EQ(fold_words({ "add-member", f.slug, "claude" }), 0) << output;
    auto const second = member(f, "claude-2");
    EXPECT_EQ(output, "Start claude-2: " + start_line(f.id, second) + "\n");
    // A fold can also be named by the start of its id, here 8 characters. The output is the bare
    // start line without a label, ready to be used by a shell.
    ASSERT_EQ(fold_words({ "env", f.id.substr(0, 8), "codex" }), 0);
    EXPECT_EQ(output, start_line(f.id, lead) + "\n");

    ASSERT_EQ(fold_words({ "end", f.slug }), 0);
    EXPECT_EQ(output, "Ended fold " + f.slug + ". Its branches and worktrees are kept in " + f.folder + ".\n");
    // An archived fold can still be read, but the answer below is refused.
    ASSERT_EQ(fold_words({ "status", f.slug }), 0);
    EXPECT_THAT(lines()[0], StartsWith("Fold " + f.slug + " (archived)"));
    ASSERT_EQ(fold_words({ "status", f.slug, "--json" }), 0);
    EXPECT_EQ(fold_words({ "answer", f.slug, "2", "x" }), 1);
    EXPECT_EQ(output, "Error (refused): not allowed: fold " + f.slug + " is archived\n");
    // The list leaves out archived folds, so with the only fold ended it reads as it did at the
    // start.
    ASSERT_EQ(fold_words({ "list" }), 0);
    EXPECT_EQ(output, "No folds yet.\n");
}

TEST_F(FoldCli, ADropThatFinishesTheFoldRefreshesItsMarkdown)
{
    // The single task is what holds the fold open: once it is dropped nothing is left to do, and
    // the same command marks the fold done and rewrites fold.md.
    auto const f = create({ "claude" });
    open_tasks(f, { "Only" });
    ASSERT_EQ(fold_words({ "drop", f.slug, "1" }), 0) << output;
    EXPECT_EQ(to_string(fold::model::resolve_fold(conn, f.id)->status), "done");
    // The line breaks on both sides make this match a whole line.
    EXPECT_THAT(read(std::filesystem::path(f.folder) / "fold.md"), ::testing::HasSubstr("\n- Status: done\n"));
}

TEST_F(FoldCli, AFailedCompletionStepIsAWarningAfterTheCommittedChange)
{
    // Makes SQLite abort an update that sets a fold's status to done and lets other updates
    // through. The task change then succeeds while the completion step after it fails.
    ASSERT_TRUE(conn.exec("CREATE TRIGGER refuse_done BEFORE UPDATE OF status ON folds WHEN NEW.status = 'done' "
                          "BEGIN SELECT RAISE(ABORT, 'completion refused'); END"));
    std::string const warning
        = "quorvane-memory: could not check whether the fold is done: database error: completion refused\n";

    auto const dropped = create({ "claude" });
    open_tasks(dropped, { "Only" });
    ::testing::internal::CaptureStderr();
    // Only the command runs under the capture, so the text compared below is exactly what it wrote
    // to stderr. The normal message still goes to output and the exit status stays 0, because the
    // drop itself is committed.
    int const status = fold_words({ "drop", dropped.slug, "1" });
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), warning);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(output, "Dropped task 1. It stays in the fold's history.\n");
    EXPECT_EQ(to_string(fold::model::task_by_seq(conn, dropped.id, 1)->status), "dropped");
    // The task is dropped but the fold stays active, since the trigger turned down its update.
    EXPECT_EQ(to_string(fold::model::resolve_fold(conn, dropped.id)->status), "active");

    // The same failure on the merge path, with a fold of its own that needs real committed work to
    // merge.
    auto const merged = create({ "claude" });
    open_tasks(merged, { "Only" });
    auto const claude = member(merged, "claude");
    ASSERT_TRUE(fold::work::claim_task(conn, agent("claude"), merged, claude, 1));
    write(std::filesystem::path(claude.worktree) / "work.txt", "work\n");
    commit_all(claude.worktree, "work");
    ASSERT_TRUE(fold::work::hand_in_task(conn, agent("claude"), merged, claude, 1, "done"));
    ::testing::internal::CaptureStderr();
    int const merge_status = fold_words({ "merge", merged.slug, "1" });
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), warning);
    EXPECT_EQ(merge_status, 0);
    EXPECT_THAT(output, StartsWith("Merged task 1 into " + merged.integration_branch));
    EXPECT_EQ(to_string(fold::model::task_by_seq(conn, merged.id, 1)->status), "merged");
}

TEST_F(FoldCli, ConflictIsAnOutcome)
{
    ASSERT_EQ(fold_words({ "create", "--goal", "g", "--member", "claude,codex" }), 0) << output;
    auto const f = only_fold();
    ASSERT_EQ(fold_words({ "task", f.slug, "One" }), 0);
    ASSERT_EQ(fold_words({ "task", f.slug, "Two" }), 0);
    ASSERT_EQ(fold_words({ "approve", f.slug }), 0);
    // Tasks are numbered from 1 in the order they were added, so claude takes task 1 and codex
    // takes task 2.
    int seq = 1;
    for (const char* name : { "claude", "codex" }) {
        auto const m = member(f, name);
        ASSERT_TRUE(fold::work::claim_task(conn, agent(name), f, m, seq));
        // Both branches start from the same commit. Each changes README.md and adds NOTES.md with
        // different text, so the second merge meets two kinds of conflict: a file changed on both
        // sides and a file added on both.
        write(std::filesystem::path(m.worktree) / "README.md", std::string(name) + "\n");
        write(std::filesystem::path(m.worktree) / "NOTES.md", std::string(name) + "\n");
        commit_all(m.worktree, name);
        ASSERT_TRUE(fold::work::hand_in_task(conn, agent(name), f, m, seq, "done"));
        ++seq;
    }
    ASSERT_EQ(fold_words({ "merge", f.slug, "1" }), 0);
    // The first merge had nothing to clash with. The second stops at the conflict but still exits
    // with 0, and the files are listed in alphabetical order.
    ASSERT_EQ(fold_words({ "merge", f.slug, "2" }), 0) << output;
    EXPECT_EQ(output,
        "Task 2 conflicts with " + f.integration_branch
            + " in: NOTES.md, README.md. Nothing was merged; ask its owner "
              "to merge "
            + f.integration_branch + " into their branch and hand it in again.\n");
}

TEST_F(FoldCli, MergeRefusedByAHookIsAnErrorNotAConflict)
{
    ASSERT_EQ(fold_words({ "create", "--goal", "g", "--member", "claude" }), 0) << output;
    auto const f = only_fold();
    ASSERT_EQ(fold_words({ "task", f.slug, "One" }), 0);
    ASSERT_EQ(fold_words({ "approve", f.slug }), 0);
    auto const m = member(f, "claude");
    ASSERT_TRUE(fold::work::claim_task(conn, agent("claude"), f, m, 1));
    write(std::filesystem::path(m.worktree) / "README.md", "claude\n");
    commit_all(m.worktree, "claude");
    ASSERT_TRUE(fold::work::hand_in_task(conn, agent("claude"), f, m, 1, "done"));
    auto const hooks = tmp.path() / "hooks";
    std::filesystem::create_directories(hooks);
    // Git runs this hook once a merge has gone through without conflicts and before it makes the
    // commit; a non-zero exit stops the commit.
    write(hooks / "pre-merge-commit", "#!/bin/sh\necho 'merges need a review' >&2\nexit 1\n");
    // Git skips a hook that is not executable, and the merge would then succeed.
    std::filesystem::permissions(hooks / "pre-merge-commit", std::filesystem::perms::owner_all);
    // Linked worktrees share the repository's configuration, so the hook applies in whichever of
    // them the merge runs.
    git(repo, { "config", "core.hooksPath", hooks.string() });

    // Exit status 1 sets this apart from a conflict, and the hook's own words must reach the user.
    EXPECT_EQ(fold_words({ "merge", f.slug, "1" }), 1);
    EXPECT_THAT(output, StartsWith("Error (git): git: git merge --no-ff --no-edit -m Merge task 1 (One) from claude "));
    EXPECT_THAT(output, HasSubstr("merges need a review"));
    // The refused merge leaves no merge event behind, and the task below is still in review.
    EXPECT_EQ(count("SELECT COUNT(*) FROM audit_events WHERE action LIKE 'fold.merge%'"), 0);
    EXPECT_EQ(to_string(fold::model::task_by_seq(conn, f.id, 1)->status), "review");
}

TEST_F(FoldCli, UserCommandsAreRefusedInAMembersPane)
{
    auto const f = create({ "claude" });
    // Takes the place of the cleared variable from the fixture until the test ends.
    ScopedEnv member_pane { "QUORVANE_FOLD_MEMBER", std::string("claude") };
    // These commands change a fold on the user's behalf, so each is refused when it comes from a
    // member's pane.
    for (std::vector<std::string> words :
        std::vector<std::vector<std::string>> { { "approve", f.slug }, { "create", "--goal", "g" },
            { "task", f.slug, "t" }, { "answer", f.slug, "1", "x" }, { "changes", f.slug, "1", "x" },
            { "merge", f.slug, "1" }, { "drop", f.slug, "1" }, { "add-member", f.slug, "codex" }, { "end", f.slug } }) {
        SCOPED_TRACE(words[0]);
        EXPECT_EQ(fold_words(words), 1);
        EXPECT_THAT(output, StartsWith("Error (refused): not allowed: "));
    }
    // Commands that only read, and help, keep working in the same pane.
    EXPECT_EQ(fold_words({ "list" }), 0);
    EXPECT_EQ(fold_words({ "status", f.slug }), 0);
    EXPECT_EQ(fold_words({ "env", f.slug, "claude" }), 0);
    EXPECT_EQ(fold_words({ "help" }), 0);
    // Still a draft, so the refused approve and end had no effect.
    EXPECT_EQ(to_string(fold::model::resolve_fold(conn, f.id)->status), "draft");
}

TEST_F(FoldCli, StartRefusals)
{
    auto const f = create({ "claude" });
    // Stays set for the whole test, so the first refusal is due to the member name alone.
    ScopedEnv fold_id { "QUORVANE_FOLD_ID", f.id };
    {
        // A name made of spaces counts as not set.
        ScopedEnv blank { "QUORVANE_FOLD_MEMBER", std::string("  ") };
        EXPECT_EQ(fold_words({ "start" }), 1);
        EXPECT_EQ(output,
            "Error (refused): not allowed: fold start runs in a fold member's pane (its fold identity is not set)\n");
    }
    // Spaces around the name are trimmed: the messages below speak of claude without them.
    ScopedEnv pane { "QUORVANE_FOLD_MEMBER", std::string(" claude ") };
    auto const m = member(f, "claude");
    // Moving the worktree away stands for a deleted one. It is moved back before the last check,
    // so that the refusal there is due to the ended fold and not to the missing folder.
    std::filesystem::rename(m.worktree, m.worktree + ".moved");
    EXPECT_EQ(fold_words({ "start" }), 1);
    EXPECT_EQ(output, "Error (not-found): not found: the workspace of claude in fold " + f.name + " is missing\n");
    std::filesystem::rename(m.worktree + ".moved", m.worktree);
    ASSERT_TRUE(fold::lifecycle::end_fold(conn, user, f.id));
    EXPECT_EQ(fold_words({ "start" }), 1);
    EXPECT_EQ(output, "Error (refused): not allowed: fold " + f.name + " has ended\n");
}

} // namespace
} // namespace quorvane::fold_cli
