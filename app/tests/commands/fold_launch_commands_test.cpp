/*
 * Checks how folds are created and how the start of each member is planned: which command runs, in
 * which folder and with which environment. The tests send fold commands through the dispatcher and
 * call the program lookup and quoting helpers directly, over the fixture's temporary HOME and real
 * git repository. An executable quorvane-memory decides the plan: with one, members start through
 * it from the repository, and without one each agent's own program starts in its worktree.
 * Refusals are checked by comparing branches, worktrees or database counts with those from before
 * the call.
 */
#include "app/tests/commands/fold_command_fixture.h"

#include <unistd.h>

namespace quorvane::testing_support {
namespace {

using nlohmann::json;
namespace fc = commands::fold_commands;

class FoldLaunch : public FoldCommandTest {
public:
    // A file named quorvane-memory in the folder, executable or not.
    static std::filesystem::path program_in(const std::filesystem::path& dir, bool executable = true)
    {
        std::filesystem::create_directories(dir);
        const auto path = dir / "quorvane-memory";
        Files::write(path, "#!/bin/sh\n");
        // Replaces the whole mode, so the second form leaves a readable file with no execute bit
        // for anyone.
        std::filesystem::permissions(path,
            executable ? std::filesystem::perms::owner_all
                       : std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        return path;
    }

    // PATH may be changed freely here because the fixture saves it in SetUp and puts it back in
    // TearDown.
    void set_path(const std::string& value) { ::setenv("PATH", value.c_str(), 1); }
    // Reads the current PATH, which holds just git's folder until a test changes it. It must be
    // called while PATH is set, since a string cannot be built from a null pointer.
    std::string path_with_git() const { return std::getenv("PATH"); }
};

TEST_F(FoldLaunch, CreateAnswersTheDetailAndTheAgentsOwnProgramsWithoutTheMemoryProgram)
{
    const auto created = create({ "claude", "cursor", "aider" }, json { { "lead", "cursor" } });
    ASSERT_EQ(created.size(), 2u);
    const auto& detail = created[0];
    const auto& plans = created[1];
    const std::string id = detail["fold"]["id"];
    EXPECT_EQ(detail["wakeLine"], fc::wake_line);
    ASSERT_EQ(plans.size(), 3u);
    struct Expected {
        const char* member;
        const char* command;
    };
    // The lead comes first and the others follow by name, so the request order claude, cursor,
    // aider becomes cursor, aider, claude. The cursor agent is also the one whose program has a
    // different name.
    const Expected expected[] = { { "cursor", "cursor-agent" }, { "aider", "aider" }, { "claude", "claude" } };
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].member);
        EXPECT_EQ(plans[i]["member"], expected[i].member);
        EXPECT_EQ(detail["members"][i]["member"], expected[i].member);
        EXPECT_EQ(plans[i]["command"], expected[i].command);
        EXPECT_EQ(plans[i]["cwd"], detail["members"][i]["worktree"]);
        // Compared as text because the order of the variables is part of what is expected.
        EXPECT_EQ(plans[i]["env"].dump(),
            json::array(
                { json::array({ "QUORVANE_FOLD_ID", id }), json::array({ "QUORVANE_FOLD_MEMBER", expected[i].member }),
                    json::array({ "QUORVANE_AGENT", expected[i].member }) })
                .dump());
    }
    EXPECT_EQ(detail["fold"]["status"], "draft");
    // The audit entry lists the members in the order of the request, unlike the plans.
    EXPECT_EQ(app_details("ui.fold.create"),
        R"({"allowInstalls":false,"autopilot":"ask","fold":")" + std::string(detail["fold"]["slug"])
            + R"(","members":["claude","cursor","aider"]})");
    EXPECT_EQ(memory_count("SELECT COUNT(*) FROM audit_events WHERE action = 'fold.create' AND actor_type = 'user' "
                           "AND actor_id = 'local' AND session_id = 'app'"),
        1);
    // The environment is written as a list of pairs, not as an object, and the fields keep this
    // order.
    const fc::LaunchPlan plan { "m", "/c", { { "A", "1" } }, "x" };
    EXPECT_EQ(plan.serialize().dump(), R"({"member":"m","cwd":"/c","env":[["A","1"]],"command":"x"})");
}

TEST_F(FoldLaunch, RefusedCreationLeavesNothingBehindAndARetryKeepsTheName)
{
    // A folds folder inside tmp lets the test see whether a refused creation left anything in it.
    const auto folds = tmp.path() / "folds";
    ::setenv("QUORVANE_FOLDS_DIR", folds.c_str(), 1);
    const auto request = [&](const char* name) {
        return json { { "request",
            { { "goal", "Make the page" }, { "name", name }, { "repoDir", repo.string() },
                { "members", { "claude", "codex" } } } } };
    };
    const auto slug_of
        = [&](const char* name) { return std::string(value("fold_create", request(name))[0]["fold"]["slug"]); };
    const auto before = worktrees();

    // The hook fails after git has already made the branch and the worktree, so there is real work
    // to undo and not just an early refusal.
    refuse_checkouts_named("codex");
    const auto failed = error("fold_create", request("Page"));
    EXPECT_EQ(failed.code, "git");
    EXPECT_NE(failed.message.find("no checkout here"), std::string::npos) << failed.message;
    EXPECT_EQ(fold_branches(), "");
    EXPECT_EQ(worktrees(), before);
    // The folds folder itself may stay, and is_empty needs it to exist, but the failed fold's own
    // folder must be gone.
    EXPECT_TRUE(std::filesystem::is_empty(folds));
    EXPECT_EQ(memory_count("SELECT COUNT(*) FROM folds"), 0);
    EXPECT_EQ(app_entries(), 0);

    refuse_checkouts_named("");
    // Getting "page" and not "page-2" shows that the failed attempt no longer holds the name.
    EXPECT_EQ(slug_of("Page"), "page");

    // Branches someone else left in the way of a member's or of the fold's own branches move the
    // name on before anything is made, and stay as they were.
    git(repo, { "branch", "fold/notes/codex" });
    // Git cannot keep a branch fold/site next to branches below fold/site/, so this single branch
    // blocks the whole name, whereas the one above collides with one member's branch.
    git(repo, { "branch", "fold/site" });
    const auto left = git(repo, { "rev-parse", "fold/notes/codex", "fold/site" });
    EXPECT_EQ(slug_of("Notes"), "notes-2");
    EXPECT_EQ(slug_of("Site"), "site-2");
    EXPECT_EQ(git(repo, { "rev-parse", "fold/notes/codex", "fold/site" }), left);
    // Page, Notes and Site; the refused first attempt is not among them.
    EXPECT_EQ(memory_count("SELECT COUNT(*) FROM folds"), 3);
}

TEST_F(FoldLaunch, InstalledMemoryProgramStartsEveryMemberFromTheRepository)
{
    program_in(home / ".local" / "bin");
    const auto created = create({ "claude", "codex" });
    // The working folder is the repository, not the member's worktree, and the command uses the ~
    // form for a program under HOME.
    for (const auto& plan : created[1]) {
        EXPECT_EQ(plan["command"], "~/.local/bin/quorvane-memory fold start");
        EXPECT_EQ(plan["cwd"], created[0]["fold"]["repo"]);
    }
}

TEST_F(FoldLaunch, MemoryProgramIsOnlyAnExecutableFileAtAnAbsolutePlace)
{
    // The working directory belongs to the whole process, so it is kept here and restored before
    // the test ends.
    const auto cwd = std::filesystem::current_path();
    const auto here = tmp.path() / "here";
    // Both decoys are executable and reachable through an empty or a relative PATH entry, which a
    // shell would resolve against the working directory. The lookup must pass over them.
    program_in(here);
    program_in(here / "rel");
    ASSERT_EQ(::chdir(here.c_str()), 0);
    const auto git_dirs = path_with_git();
    const auto on_path = program_in(tmp.path() / "tools");
    const auto not_executable = program_in(tmp.path() / "plain", false);
    program_in(home / ".local" / "bin", false);

    struct Case {
        std::string path;
        std::optional<std::filesystem::path> found;
    };
    // "::rel:" begins with two empty entries and then a relative one, and finds nothing although
    // each leads to a program. In the last case the lookup skips the relative entry, the file
    // without the execute bit and the empty entry before it reaches the tools folder.
    const std::vector<Case> cases {
        { "::rel:" + git_dirs, std::nullopt },
        { not_executable.parent_path().string() + ":" + git_dirs, std::nullopt },
        { "rel:" + not_executable.parent_path().string() + "::" + on_path.parent_path().string(), on_path },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        set_path(c.path);
        EXPECT_EQ(fc::find_memory_program(fc::FoldEnv::detect()), c.found);
    }
    ::unsetenv("PATH");
    EXPECT_EQ(fc::find_memory_program(fc::FoldEnv::detect()), std::nullopt);
    set_path(on_path.parent_path().string());
    auto env = fc::FoldEnv::detect();
    // With the fallback off PATH is not searched, even though its single folder holds a usable
    // program.
    env.path_fallback = false;
    EXPECT_EQ(fc::find_memory_program(env), std::nullopt);
    ASSERT_EQ(::chdir(cwd.c_str()), 0);
    set_path(git_dirs);

    // Through fold_create: the not-executable one at ~/.local/bin is passed over.
    set_path(on_path.parent_path().string() + ":" + git_dirs);
    // Git's folder has to stay on PATH for this call, because fold_create works on the repository
    // with git.
    EXPECT_EQ(create({ "claude" })[1][0]["command"], on_path.string() + " fold start");
}

TEST_F(FoldLaunch, StartCommandQuotesOnlyWhatNeedsIt)
{
    // The space in the home folder needs no quoting, because the command says ~ and does not spell
    // the folder out.
    const auto odd_home = tmp.path() / "my home";
    program_in(odd_home / ".local" / "bin");
    auto env = fc::FoldEnv::detect();
    env.home = odd_home;
    EXPECT_EQ(fc::memory_start_command(env), "~/.local/bin/quorvane-memory fold start");

    const auto odd = program_in(tmp.path() / "it's");
    env.home = home;
    set_path(odd.parent_path().string());
    // Inside single quotes an apostrophe is written by closing the quotes, adding an escaped one
    // and opening them again, so it's becomes it'\''s.
    EXPECT_EQ(fc::memory_start_command(env), "'" + tmp.path().string() + "/it'\\''s/quorvane-memory' fold start");

    // Letters, digits and the signs + / _ - . pass as they are. A space, an equals sign or a byte
    // outside ASCII, such as the two that make up é in UTF-8, calls for quotes.
    for (const auto& [text, quoting] : std::vector<std::pair<std::string, bool>> {
             { "", false }, { "a+b/c_d-e.f", false }, { "a b", true }, { "a=b", true }, { "caf\xc3\xa9", true } }) {
        SCOPED_TRACE(text);
        EXPECT_EQ(fc::needs_shell_quoting(text), quoting);
    }
}

TEST_F(FoldLaunch, RequestFieldsAndAutopilot)
{
    struct Case {
        json extra;
        const char* autopilot;
        bool allow_installs;
    };
    // allowInstalls takes effect only together with hands-off: under ask and full it is answered
    // as false although the request says true. Blanks around the autopilot value are cut, and null
    // or blank fields count as not given.
    const std::vector<Case> cases {
        { { { "allowInstalls", true } }, "ask", false },
        { { { "autopilot", "hands-off" }, { "allowInstalls", true } }, "hands-off", true },
        { { { "autopilot", " full " }, { "allowInstalls", true } }, "full", false },
        { { { "autopilot", nullptr }, { "base", " " }, { "lead", "" }, { "name", nullptr } }, "ask", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra.dump());
        const auto fold = create({ "claude" }, c.extra)[0];
        EXPECT_EQ(fold["fold"]["autopilot"], c.autopilot);
        EXPECT_EQ(fold["fold"]["allowInstalls"], c.allow_installs);
        EXPECT_EQ(fold["fold"]["baseBranch"], "main");
        EXPECT_EQ(fold["members"][0]["role"], "member");
    }

    // Taken after the successful creations above, so any row or audit entry a refused request adds
    // would show as a difference.
    const auto folds = memory_count("SELECT COUNT(*) FROM folds");
    const auto entries = app_entries();
    const json base { { "goal", "g" }, { "repoDir", repo.string() }, { "members", { "claude" } } };
    auto refused = base;
    // Blanks are forgiven but capitals are not, and the message quotes the value as it was sent.
    refused["autopilot"] = "Full";
    EXPECT_EQ(error("fold_create", json { { "request", refused } }),
        (ipc::CommandError {
            "invalid-input", "invalid input: autopilot must be one of ask, hands-off or full (not \"Full\")" }));
    auto no_members = base;
    no_members["members"] = json::array();
    EXPECT_EQ(error("fold_create", json { { "request", no_members } }),
        (ipc::CommandError { "invalid-input", "invalid input: a fold needs at least one member" }));
    auto elsewhere = base;
    // The temporary folder contains the repository but is not one itself, so the refusal comes
    // from git and not from the check of the request.
    elsewhere["repoDir"] = tmp.path().string();
    EXPECT_EQ(error("fold_create", json { { "request", elsewhere } }).code, "git");
    EXPECT_EQ(memory_count("SELECT COUNT(*) FROM folds"), folds);
    EXPECT_EQ(app_entries(), entries);

    // A missing required field is rejected while the arguments are read, which is a different kind
    // of reply from the command errors above.
    for (const char* field : { "goal", "repoDir", "members" }) {
        SCOPED_TRACE(field);
        auto missing = base;
        missing.erase(field);
        auto reply = call("fold_create", json { { "request", missing } });
        ASSERT_EQ(reply.kind(), ipc::Reply::Kind::rejection);
        EXPECT_EQ(reply.rejection_text(),
            std::string("invalid args `request` for command `fold_create`: missing field `") + field + "`");
    }
}

TEST_F(FoldLaunch, LaunchServesActiveMembersAlsoOfArchivedFoldsAndEndArchives)
{
    const auto created = create({ "claude", "codex" });
    const std::string slug = created[0]["fold"]["slug"];
    // Launching again answers the same plan that creation gave, so a member can be restarted from
    // the slug and its name alone.
    EXPECT_EQ(value("fold_launch", json { { "key", slug }, { "member", "codex" } }), created[1][1]);
    EXPECT_TRUE(value("fold_remove_member", json { { "key", slug }, { "member", "codex" } }) == 0);
    EXPECT_EQ(error("fold_launch", json { { "key", slug }, { "member", "codex" } }),
        (ipc::CommandError { "not-found", "not found: member codex" }));

    EXPECT_TRUE(value("fold_end", json { { "key", slug } }).is_null());
    EXPECT_EQ(memory_details("fold.archive"), R"({"from":"draft"})");
    // Ending a fold archives it without closing its members off: the plan is still served and the
    // worktree stays on disk. A second end is refused.
    EXPECT_EQ(value("fold_launch", json { { "key", slug }, { "member", "claude" } }), created[1][0]);
    EXPECT_EQ(error("fold_end", json { { "key", slug } }).code, "refused");
    EXPECT_TRUE(std::filesystem::is_directory(std::string(created[0]["members"][0]["worktree"])));
    // Creating, removing and ending wrote audit entries along the way, and the chains of both
    // databases must still verify after them.
    expect_chains_verify();
}

} // namespace
} // namespace quorvane::testing_support
