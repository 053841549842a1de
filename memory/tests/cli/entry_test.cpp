// The real quorvane-memory executable: where its lines go, its exit statuses, and fold start
// replacing itself by a fake agent program found on PATH.
#include "memory/fold/autopilot.h"
#include "memory/tests/fold/fold_fixture.h"
#include "memory/tests/support/tool_process.h"

#include <gmock/gmock.h>

#include <sys/stat.h>

namespace quorvane::testing_support {
namespace {

using ::testing::StartsWith;

// Runs the built executable as a child process, so that exit statuses and the split between
// standard output and standard error can be seen. The fold tests put fake_agent on PATH and
// compare what it reports with expected_report.
class MemoryToolEntry : public fold::test::FoldFixture {
public:
    ToolOptions options(std::vector<std::string> args) const
    {
        ToolOptions o;
        o.args = std::move(args);
        // The child works on the fixture's database and a home inside the temporary folder, so no
        // real settings or entries come into play.
        o.env = { { "QUORVANE_MEMORY_DB", db_path.string() }, { "QUORVANE_LANG", std::string("en") },
            { "HOME", (tmp.path() / "home").string() } };
        o.cwd = repo;
        return o;
    }

    // A program named `name` in a folder of its own that writes its folder, PWD, arguments and
    // fold variables to `report` and exits 7.
    std::filesystem::path fake_agent(const std::string& name)
    {
        auto const bin = tmp.path() / "fakebin";
        std::filesystem::create_directories(bin);
        auto const script = bin / name;
        // The braces send all lines into one report file. Status 7 is none of the tool's own
        // statuses tested here (0, 1 and 2), so seeing it means that the agent's status came
        // through.
        write(script,
            "#!/bin/sh\n{ printf 'cwd=%s\\n' \"$(pwd)\"; printf 'PWD=%s\\n' \"$PWD\";"
            " for a in \"$@\"; do printf 'arg=%s\\n' \"$a\"; done;"
            " printf 'member=%s\\n' \"$QUORVANE_FOLD_MEMBER\"; } > \"$FAKE_REPORT\"\nexit 7\n");
        ::chmod(script.c_str(), 0755);
        return bin;
    }

    // Repeats the script's output line by line and must change together with it. The folder is
    // expected twice, because both the real working directory and PWD have to name the worktree.
    static std::string expected_report(const fold::autopilot::AgentLaunch& launch, const std::string& member)
    {
        std::string out = "cwd=" + launch.cwd + "\nPWD=" + launch.cwd + "\n";
        for (const auto& a : launch.args)
            out += "arg=" + a + "\n";
        return out + "member=" + member + "\n";
    }
};

// Usage errors go to standard error with status 2, while a command that ran and failed prints on
// standard output with status 1.
TEST_F(MemoryToolEntry, LinesGoWhereTheyBelong)
{
    auto usage = run_memory_tool(options({ "bogus" }));
    EXPECT_EQ(usage.exit_code, 2);
    EXPECT_EQ(usage.out, "");
    EXPECT_EQ(usage.err, "Unknown command: bogus\n");

    // The byte 0xff cannot occur in UTF-8, so the word is refused before any command runs.
    auto words = run_memory_tool(options({ "add", "\xff" }));
    EXPECT_EQ(words.exit_code, 2);
    EXPECT_EQ(words.out, "");

    auto failed = run_memory_tool(options({ "forget", "no-such-id" }));
    EXPECT_EQ(failed.exit_code, 1);
    EXPECT_THAT(failed.out, StartsWith("Error (not-found): not found: "));
    EXPECT_EQ(failed.err, "");

    auto help = run_memory_tool(options({}));
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_THAT(help.out, StartsWith("Shared memory for AI agents across terminal panes.\n\nUsage:\n"));

    auto o = options({ "-V" });
    o.env["QUORVANE_LANG"] = "ja";
    auto version = run_memory_tool(o);
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_EQ(version.out, "quorvane-memory 0.1.5 (schema 8)\n");

    auto added = run_memory_tool(options({ "add", "from", "the", "shell" }));
    EXPECT_EQ(added.exit_code, 0);
    // A second process reads the entry, which shows that add really stored it in the file.
    auto listed = run_memory_tool(options({ "list" }));
    EXPECT_THAT(listed.out, StartsWith("[note] from the shell\n    user@"));
}

TEST_F(MemoryToolEntry, FoldStartBecomesTheAgentInItsWorktree)
{
    auto const f = create({ "claude" });
    auto const bin = fake_agent("claude");
    auto o = options({ "fold", "start" });
    // Started outside the worktree, so the folder in the report can only come from the tool's own
    // change of directory.
    o.cwd = tmp.path();
    // The fold is given by its slug instead of its id, with spaces around it that have to be
    // trimmed.
    o.env["QUORVANE_FOLD_ID"] = " " + f.slug + " ";
    o.env["QUORVANE_FOLD_MEMBER"] = "claude";
    // The fake folder comes first, so it wins over an installed claude; the rest of PATH keeps git
    // within reach.
    o.env["PATH"] = bin.string() + ":" + std::getenv("PATH");
    o.env["FAKE_REPORT"] = (tmp.path() / "report").string();
    auto run = run_memory_tool(o);
    EXPECT_EQ(run.exit_code, 7) << run.out << run.err;
    EXPECT_EQ(run.out + run.err, "");

    auto const m = member(f, "claude");
    // git answers with two lines, the worktree's own git folder and the shared one of the
    // repository, which are split at the line feed below.
    auto const dirs = git(m.worktree, { "rev-parse", "--path-format=absolute", "--git-dir", "--git-common-dir" });
    auto const feed = dirs.find('\n');
    auto const launch
        = fold::autopilot::agent_command(f, m, fold::AgentKind::claude, dirs.substr(0, feed), dirs.substr(feed + 1));
    EXPECT_EQ(read(tmp.path() / "report"), expected_report(launch, "claude"));
}

// When git cannot be asked, the two git folders have to be worked out from the repository path and
// the worktree's name.
TEST_F(MemoryToolEntry, FoldStartWithoutGitUsesTheUsualFolders)
{
    auto r = request({ "codex" });
    r.autopilot = fold::Autopilot::hands_off;
    auto made = fold::lifecycle::create_fold(conn, user, r);
    ASSERT_TRUE(made) << made.error().display();
    auto const bin = fake_agent("codex");
    auto o = options({ "fold", "start" });
    o.env["QUORVANE_FOLD_ID"] = made->id;
    o.env["QUORVANE_FOLD_MEMBER"] = "codex";
    // The fake agent still runs, because it names /bin/sh by its full path and uses shell
    // builtins.
    o.env["PATH"] = bin.string(); // no git on it
    o.env["FAKE_REPORT"] = (tmp.path() / "report").string();
    auto run = run_memory_tool(o);
    EXPECT_EQ(run.exit_code, 7) << run.out << run.err;

    auto const m = member(*made, "codex");
    auto const git_dir = std::filesystem::path(made->repo) / ".git";
    // git keeps the data of a linked worktree under .git/worktrees, by default in a folder named
    // after it: for /w/x that is .git/worktrees/x.
    auto const launch = fold::autopilot::agent_command(*made, m, fold::AgentKind::codex,
        (git_dir / "worktrees" / std::filesystem::path(m.worktree).filename()).string(), git_dir.string());
    EXPECT_EQ(read(tmp.path() / "report"), expected_report(launch, "codex"));
    // Makes sure the git folder is really among the arguments; the comparison above would also
    // pass if both sides left it out.
    EXPECT_NE(read(tmp.path() / "report").find(git_dir.string()), std::string::npos);
}

TEST_F(MemoryToolEntry, FoldStartReportsAProgramThatIsNotThere)
{
    auto const f = create({ "gemini" });
    auto o = options({ "fold", "start" });
    o.env["QUORVANE_FOLD_ID"] = f.id;
    o.env["QUORVANE_FOLD_MEMBER"] = "gemini";
    // This folder exists but holds no gemini, so the search on PATH fails.
    o.env["PATH"] = tmp.path().string();
    auto run = run_memory_tool(o);
    EXPECT_EQ(run.exit_code, 1);
    // A failed start leaves the tool itself running, so it can still report the system's error 2
    // as an ordinary command error.
    EXPECT_EQ(run.out,
        "Error (invalid-input): invalid input: could not start gemini: No such file or directory (os error 2)\n");
}

} // namespace
} // namespace quorvane::testing_support
