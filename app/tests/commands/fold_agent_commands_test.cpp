/*
 * Exercises the commands that find agent programs, register quorvane-memory with them and report
 * on its state, partly through the dispatcher and partly by direct calls. The fixture points HOME,
 * PATH and the memory settings into a temporary folder, where the tests plant shell scripts and
 * config files and then compare replies, files on disk and audit counts. Scripts play the login
 * shell and the memory program, and the real tool is copied in where its own output matters. Where
 * a script hangs or leaves a child behind, the test also bounds the elapsed time and checks that
 * the child is gone.
 */
#include "app/commands/agent_cli.h"
#include "app/commands/fold_agent_commands.h"
#include "app/commands/fold_commands.h"
#include "app/host/memory_tool.h"
#include "app/tests/commands/fold_test_support.h"
#include "core/files.h"
#include "core/tests/support/temp_folder.h"
#include "core/tests/support/wait.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>

namespace quorvane::testing_support {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// Creates the parent folders as needed and puts a shebang before the body, so an empty body still
// makes a program that runs and succeeds. Mode 0644 gives a file that exists but cannot be
// executed.
std::filesystem::path write_script(const std::filesystem::path& path, const std::string& body, mode_t mode = 0755)
{
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, which flushes the text before the
    // mode is set and before anything runs the script. Linux refuses to execute a file that is
    // still open for writing.
    std::ofstream(path) << "#!/bin/sh\n" << body;
    ::chmod(path.c_str(), mode);
    return path;
}

// A file that cannot be read becomes a marker text instead of stopping the test, so one that is
// absent on one side of a comparison shows up as a difference.
std::string read(const std::filesystem::path& path)
{
    return files::read_file(path).value_or("<missing>");
}

// Whether the process is gone (or only a zombie waiting for a parent that is not us).
// True once the process is gone or a zombie; a killed one may take a moment on a loaded machine.
bool process_ends(pid_t pid)
{
    return wait_until([pid] {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The program name stands in parentheses and may itself contain spaces or ')', so the
        // state letter is counted from the last ')'. In "42 (sleep) Z 1" that is index 9, and
        // index 11 holds the 'Z'. An empty text means there is no stat file, so the process is
        // gone.
        auto close = text.rfind(')');
        return text.empty() || (close != std::string::npos && text.size() > close + 2 && text[close + 2] == 'Z');
    });
}

// Gives 0 when the file is missing or does not start with a number, which no real child can have
// as its pid.
pid_t pid_in(const std::filesystem::path& file)
{
    std::ifstream in(file);
    pid_t pid = 0;
    in >> pid;
    return pid;
}

// Fixture for tests that need agents, config files and programs of their own: everything is
// planted under tmp, and home and bin are the two places where programs are looked for first.
class FoldAgentCommands : public CommandTest {
public:
    void SetUp() override
    {
        CommandTest::SetUp();
        home = tmp.path() / "home";
        bin = tmp.path() / "bin";
        std::filesystem::create_directories(home);
        std::filesystem::create_directories(bin);
        env.set("HOME", home.string());
        // The planted folder comes first so its programs win over the machine's, while the system
        // folders keep tools such as sleep within reach of the scripts.
        env.set("PATH", bin.string() + ":/usr/bin:/bin");
        // Without these two lines the developer's own login shell and Claude folder would take
        // part in the results. Tests that want either one set it themselves.
        env.unset("SHELL");
        env.unset("CLAUDE_CONFIG_DIR");
        env.set("QUORVANE_MEMORY_DB", (tmp.path() / "memory.db").string());
        env.set("QUORVANE_FOLDS_DIR", (tmp.path() / "folds").string());
        // Seeds the news that memory_tools_news reports, with the outcome "installed".
        m_states->manage<host::MemoryToolsNews>(std::make_shared<host::MemoryToolsNews>(
            host::MemoryToolsOutcome { host::MemoryToolsState::installed, {} }));
        commands::fold_commands::register_commands(m_dispatcher);
        commands::fold_agent_commands::register_commands(m_dispatcher);
    }

    // Matches the agent exactly as the caller typed it, blanks and capitals included. The name is
    // pasted into the SQL text, so it must hold no single quote.
    std::int64_t setup_entries(const std::string& agent)
    {
        return audit_count("ui.fold.agent.setup", "json_extract(details_json, '$.agent') = '" + agent + "'");
    }

    // The built tool, taken from QUORVANE_BIN_DIR or else from "bin" relative to the working
    // directory of the test run.
    std::filesystem::path memory_tool() const
    {
        const char* dir = std::getenv("QUORVANE_BIN_DIR");
        return std::filesystem::path(dir ? dir : "bin") / "quorvane-memory";
    }

    TempFolder tmp;
    EnvChanges env;
    std::filesystem::path home;
    std::filesystem::path bin;
};

TEST(AgentLookup, LoginShellLines)
{
    const std::vector<std::string> names { "claude", "codex", "gemini", "cursor-agent" };
    // A useful line is a wanted name, a tab and an absolute path. The greeting has no tab and is
    // ignored, an alias or an empty answer counts as not found, blanks and the carriage return
    // around the codex path are cut, the later of two cursor-agent lines wins, and aider is
    // dropped because it was not asked for.
    auto found = commands::agent_cli::parse_lookup("Welcome back!\n"
                                                   "claude\talias claude='claude --fast'\n"
                                                   "codex\t  /opt/codex/bin/codex  \r\n"
                                                   "gemini\t\n"
                                                   "cursor-agent\t/a/cursor-agent\n"
                                                   "cursor-agent\t/b/cursor-agent\n"
                                                   "aider\t/usr/bin/aider\n",
        names);
    EXPECT_EQ(found,
        (commands::agent_cli::Lookup { { "claude", "" }, { "codex", "/opt/codex/bin/codex" }, { "gemini", "" },
            { "cursor-agent", "/b/cursor-agent" } }));
}

TEST_F(FoldAgentCommands, FolderSearchOrderAndWhatCountsAsAProgram)
{
    // The first two candidates for claude are traps, a file without the execute bit and a folder
    // of that name. The search has to pass both and go on to the one in .volta.
    write_script(home / ".local/bin/claude", "", 0644);
    std::filesystem::create_directories(home / ".npm-global/bin/claude");
    auto real = write_script(home / ".volta/bin/claude", "");
    write_script(home / ".nvm/versions/node/v20.1.0/bin/codex", "");
    // This folder is expected to win over v20.1.0, as it does when the names are compared as text,
    // where '9' sorts after '2'.
    write_script(home / ".nvm/versions/node/v9.11.2/bin/codex", "");
    std::filesystem::create_directories(home / ".cargo/bin");
    // A link to a program counts as a program, and the answer is the path of the link, not of its
    // target.
    std::filesystem::create_symlink(real, home / ".cargo/bin/gemini");
    auto found = commands::agent_cli::locate({ "claude", "codex", "gemini", "cursor-agent" }, home);
    EXPECT_EQ(found["claude"], real.string());
    EXPECT_EQ(found["codex"], (home / ".nvm/versions/node/v9.11.2/bin/codex").string());
    EXPECT_EQ(found["gemini"], (home / ".cargo/bin/gemini").string());
    EXPECT_EQ(found["cursor-agent"], "");
    auto folders = commands::agent_cli::candidate_folders(home);
    ASSERT_GE(folders.size(), 3u);
    // Folders from PATH come ahead of the ones under the home folder.
    EXPECT_EQ(folders[0], bin);
}

TEST_F(FoldAgentCommands, AgentsWithEveryKindOfLoginShell)
{
    // Each agent is findable in a different way: claude on PATH, gemini in a folder under home,
    // codex in a folder that only the shell's profile knows, and cursor nowhere although its
    // config folder exists. So codex is the one agent whose presence depends on the login shell.
    write_script(bin / "claude", "");
    auto hidden = write_script(tmp.path() / "hidden/codex", "");
    write_script(home / ".nvm/versions/node/v20.1.0/bin/gemini", "");
    write_script(home / ".local/bin/quorvane-memory", "");
    for (const char* agent : { "claude", "codex", "gemini", "cursor" })
        std::filesystem::create_directories(home / (std::string(".") + agent));
    ASSERT_EQ(value("fold_setup_agent", json { { "agent", "claude" } }), json(nullptr));
    ASSERT_EQ(value("fold_setup_agent", json { { "agent", "codex" } }), json(nullptr));
    ASSERT_EQ(value("fold_setup_agent", json { { "agent", "gemini" } }), json(nullptr));

    // The shell runs the lookup script after its profile, with a folder only the profile adds.
    const std::string run_lookup
        = "shift 2; PATH=\"" + hidden.parent_path().string() + ":$PATH\" exec /bin/sh -c \"$@\"\n";
    const auto pidfile = tmp.path() / "child.pid";
    // No body means SHELL is unset. shell_answers is whether codex should be found, and
    // leaves_child is whether the script writes the pid of a background process that has to be
    // gone afterwards.
    struct Case {
        const char* name;
        std::optional<std::string> body;
        bool shell_answers;
        bool leaves_child;
    };
    // run_lookup drops the first two arguments the shell was given and hands the rest to sh -c, as
    // a real shell would do after its profile. The failing profile prints a valid codex line and
    // then exits with 1, and codex is still expected to be absent: output of a failed shell does
    // not count.
    const Case cases[] = {
        { "no login shell", std::nullopt, false, false },
        { "profile noise and aliases", "echo 'Last login: today'\nprintf 'claude\\talias claude=x\\n'\n" + run_lookup,
            true, false },
        { "failing profile", "printf 'codex\\t" + hidden.string() + "\\n'\nexit 1\n", false, false },
        { "hanging profile", "sleep 10 & echo $! > " + pidfile.string() + "\nwait\n", false, true },
        { "background child on the output", "sleep 60 & echo $! > " + pidfile.string() + "\n" + run_lookup, true,
            true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the pid of an earlier case, which could otherwise be taken for this one's child.
        std::filesystem::remove(pidfile);
        if (c.body)
            env.set("SHELL", write_script(tmp.path() / "shells" / c.name, *c.body).string());
        else
            env.unset("SHELL");
        auto started = std::chrono::steady_clock::now();
        auto agents = value("fold_agents");
        // Well below the 10 s and 60 s sleeps in the scripts, so passing means the lookup waited
        // neither for the hanging profile nor for a background child that keeps the output open.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
        // The registered flags come from the three set-ups above, so they hold whatever the shell
        // does. gemini is registered and yet cannot wake.
        EXPECT_EQ(agents,
            json::parse(R"([
                {"id": "claude", "present": true, "registered": true, "canWake": true, "wakes": true},
                {"id": "codex", "present": )"
                + std::string(c.shell_answers ? "true" : "false")
                + R"(, "registered": true, "canWake": true, "wakes": true},
                {"id": "gemini", "present": true, "registered": true, "canWake": false, "wakes": false},
                {"id": "cursor", "present": false, "registered": false, "canWake": false, "wakes": false}])"));
        if (c.leaves_child) {
            pid_t child = pid_in(pidfile);
            // Needed before the next check, because pid 0 has no entry under /proc and would pass
            // as a process that has ended.
            ASSERT_GT(child, 0);
            EXPECT_TRUE(process_ends(child)) << "the login shell's group must go with it";
        }
    }
}

// Runs the app's set-up and the tool's own install over identical starting files and expects
// identical text from both, so a change to what one of them writes must be made in the other too.
TEST_F(FoldAgentCommands, SetupWritesWhatInstallWrites)
{
    const auto program = home / ".local/bin/quorvane-memory";
    std::filesystem::create_directories(program.parent_path());
    std::filesystem::copy_file(memory_tool(), program);
    // The starting files hold settings of the user's own, such as another server, a Stop hook and
    // a TOML comment, next to an empty file and an empty object, so merging is compared as well as
    // creating.
    const std::vector<std::pair<std::string, std::string>> fixtures {
        { ".claude.json", "{\"theme\": \"dark\", \"mcpServers\": {\"other\": {\"command\": \"x\"}}}\n" },
        { ".claude/settings.json",
            "{\"hooks\": {\"Stop\": [{\"hooks\": [{\"type\": \"command\", \"command\": \"say done\"}]}]}}" },
        { ".codex/config.toml", "# mine\nmodel = \"o3\"\n\n[mcp_servers.other]\ncommand = \"x\"\n" },
        { ".gemini/settings.json", "" },
        { ".cursor/mcp.json", "{}" },
    };
    // Whole folders are removed so that nothing the first run added can reach the second. The
    // .claude.json file lies directly in home and is simply overwritten.
    auto plant = [&] {
        std::filesystem::remove_all(home / ".claude");
        std::filesystem::remove_all(home / ".codex");
        std::filesystem::remove_all(home / ".gemini");
        std::filesystem::remove_all(home / ".cursor");
        for (const auto& [file, text] : fixtures) {
            std::filesystem::create_directories((home / file).parent_path());
            std::ofstream(home / file) << text;
        }
    };
    auto written = [&] {
        std::map<std::string, std::string> out;
        for (const auto& [file, text] : fixtures)
            out[file] = read(home / file);
        return out;
    };

    plant();
    // Capitals and surrounding blanks in the agent's name are accepted, while the audit entries
    // checked below keep the name as it was typed.
    for (const char* agent : { "Claude", " codex ", "gemini", "cursor" })
        ASSERT_EQ(value("fold_setup_agent", json { { "agent", agent } }), json(nullptr)) << agent;
    auto from_app = written();
    EXPECT_EQ(setup_entries("Claude"), 1);
    EXPECT_EQ(setup_entries(" codex "), 1);

    plant();
    // The install gets a database of its own, so it leaves the fixture's memory.db alone, and
    // --binary names the same program path that the app finds in ~/.local/bin.
    const std::string command = "HOME=" + home.string() + " QUORVANE_MEMORY_DB=" + (tmp.path() / "cli.db").string()
        + " " + program.string() + " install --binary " + program.string() + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto from_cli = written();
    EXPECT_EQ(from_app, from_cli);
    // Equality alone would also hold if neither side wrote anything, so one file, the third
    // fixture, must differ from its starting text.
    EXPECT_NE(from_app[".codex/config.toml"], fixtures[2].second);
}

// The cases share one home folder and run in order: the program that the "top level a list" case
// installs is what lets the later ones get as far as their own broken file.
TEST_F(FoldAgentCommands, SetupRefusals)
{
    struct Case {
        const char* name;
        std::string agent;
        std::function<void()> plant;
        std::string code;
        // An empty message means that just the prefix is compared, since the rest is the JSON
        // parser's own wording.
        std::string message;
    };
    const auto program = home / ".local/bin/quorvane-memory";
    auto install_program = [&] { write_script(program, ""); };
    const Case cases[] = {
        { "unknown agent", " Aider", [] {}, "invalid-input", "invalid input: unknown agent ' Aider'" },
        { "no memory program", "claude", [&] { std::filesystem::remove(program); }, "config",
            "config error: quorvane-memory is not installed (~/.local/bin)" },
        { "not executable", "claude", [&] { write_script(program, "", 0644); }, "config",
            "config error: quorvane-memory is not installed (~/.local/bin)" },
        { "top level a list", "claude",
            [&] {
                install_program();
                std::ofstream(home / ".claude.json") << "[]";
            },
            "config", "config error: top level is not an object" },
        { "broken JSON", "cursor",
            [&] {
                std::filesystem::create_directories(home / ".cursor");
                std::ofstream(home / ".cursor/mcp.json") << "{";
            },
            "config", "" },
        { "hooks a list", "claude",
            [&] {
                std::ofstream(home / ".claude.json") << "{}";
                std::filesystem::create_directories(home / ".claude");
                std::ofstream(home / ".claude/settings.json") << "{\"hooks\": []}";
            },
            "config", "config error: hooks is not an object" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.plant();
        // A refused set-up must add no audit entry, so the count is taken afresh after each case
        // has planted its files.
        auto before = audit_count("ui.fold.agent.setup");
        auto err = error("fold_setup_agent", json { { "agent", c.agent } });
        EXPECT_EQ(err.code, c.code);
        if (c.message.empty())
            EXPECT_TRUE(err.message.starts_with("config error: not valid JSON: ")) << err.message;
        else
            EXPECT_EQ(err.message, c.message);
        EXPECT_EQ(audit_count("ui.fold.agent.setup"), before);
    }
    // The last case reset this file to "{}", so the name can only come from the set-up that then
    // failed on the hooks.
    EXPECT_EQ(read(home / ".claude.json").find("quorvane-memory") != std::string::npos, true)
        << "the registration written before the failing hooks step stays";

    // An agent the user does not have: nothing written, the set-up still recorded.
    EXPECT_EQ(value("fold_setup_agent", json { { "agent", "gemini" } }), json(nullptr));
    EXPECT_FALSE(std::filesystem::exists(home / ".gemini"));
    EXPECT_EQ(setup_entries("gemini"), 1);
}

TEST_F(FoldAgentCommands, SetupNamesTheCopyOnPath)
{
    auto on_path = write_script(bin / "quorvane-memory", "");
    // The agent's config folder has to exist, since set-up writes nothing for an agent the user
    // does not have.
    std::filesystem::create_directories(home / ".gemini");
    ASSERT_EQ(value("fold_setup_agent", json { { "agent", "gemini" } }), json(nullptr));
    auto settings = json::parse(read(home / ".gemini/settings.json"));
    // With no copy in ~/.local/bin the one on PATH is used, and it is registered by its full path,
    // so the agent can start it whatever its own PATH is.
    EXPECT_EQ(
        settings["mcpServers"]["quorvane-memory"], (json { { "args", { "serve" } }, { "command", on_path.string() } }));
}

// The folds folder counts as trusted when it or a folder above it carries the boolean true. A
// false on the nearer folder does not cancel a trusted parent, and the text "true" is not a
// boolean. A trailing slash is ignored in the comparison but stays in the folder that is reported.
TEST_F(FoldAgentCommands, ClaudeTrustOfTheFoldsFolderOrAParent)
{
    const auto folds = tmp.path() / "folds";
    struct Case {
        const char* name;
        std::string folds_dir;
        std::string projects;
        bool trusted;
    };
    const std::string parent = tmp.path().string();
    const Case cases[] = {
        { "no entry", folds.string(), "{}", false },
        { "a parent trusted", folds.string(), "{\"" + parent + "\": {\"hasTrustDialogAccepted\": true}}", true },
        { "nearest untrusted, parent trusted", folds.string(),
            "{\"" + folds.string() + "\": {\"hasTrustDialogAccepted\": false}, \"" + parent
                + "\": {\"hasTrustDialogAccepted\": true}}",
            true },
        { "trust as text", folds.string(), "{\"" + folds.string() + "\": {\"hasTrustDialogAccepted\": \"true\"}}",
            false },
        { "configured with a slash", folds.string() + "/",
            "{\"" + folds.string() + "\": {\"hasTrustDialogAccepted\": true}}", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env.set("QUORVANE_FOLDS_DIR", c.folds_dir);
        std::ofstream(home / ".claude.json") << "{\"projects\": " << c.projects << "}";
        EXPECT_EQ(value("fold_claude_trust"), (json { { "folder", c.folds_dir }, { "trusted", c.trusted } }));
    }
    // The test does not make this folder itself; asking for the trust has to leave it in place.
    EXPECT_TRUE(std::filesystem::is_directory(folds));

    env.set("QUORVANE_FOLDS_DIR", folds.string());
    const auto config_dir = tmp.path() / "claude-config";
    std::filesystem::create_directories(config_dir);
    // The home file still trusts the folder from the last case, so the "false" below shows two
    // things: a set CLAUDE_CONFIG_DIR replaces the home file, and a file that cannot be parsed
    // means untrusted, not an error.
    std::ofstream(config_dir / ".claude.json") << "not json";
    env.set("CLAUDE_CONFIG_DIR", config_dir.string());
    EXPECT_EQ(value("fold_claude_trust")["trusted"], false);
    // An empty value counts as unset, so the home file is read again.
    env.set("CLAUDE_CONFIG_DIR", "");
    std::ofstream(home / ".claude.json") << "{\"projects\": {\"" << parent
                                         << "\": {\"hasTrustDialogAccepted\": true}}}";
    EXPECT_EQ(value("fold_claude_trust")["trusted"], true);
}

TEST(MemoryProgramSchema, NumberOfTheVersionLine)
{
    using commands::fold_agent_commands::schema_number;
    struct Case {
        const char* output;
        std::optional<std::uint32_t> found;
    };
    // The first "(schema N)" decides, and blanks or a plus sign around the number are accepted. A
    // minus sign, a fraction or a trailing letter gives no number, and neither does 4294967296,
    // which is one more than 32 bits can hold.
    const Case cases[] = {
        { "quorvane-memory 0.1.5 (schema 8)\n", 8 },
        { "quorvane-memory 0.2 (schema 9)", 9 },
        { "x (schema  +8 )", 8 },
        { "x (schema -8)", std::nullopt },
        { "x (schema 8.0)", std::nullopt },
        { "x (schema 8a)", std::nullopt },
        { "x (schema 4294967296)", std::nullopt },
        { "x (schema 7) (schema 9)", 7 },
        { "quorvane-memory 0.1.5", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(schema_number(c.output), c.found) << c.output;
}

TEST_F(FoldAgentCommands, MemoryProgramStatus)
{
    const auto program = home / ".local/bin/quorvane-memory";
    const auto pidfile = tmp.path() / "probe.pid";
    struct Case {
        const char* name;
        std::optional<std::string> body; // none: the real tool
        json status;
    };
    // The failing run prints a sufficient schema 9, but its exit code makes the output worthless,
    // so no number is reported. A run that does not end is reported as missing, not as outdated.
    const Case cases[] = {
        { "the real tool", std::nullopt, json { { "state", "ready" } } },
        { "an older schema", "echo 'quorvane-memory 0.0.9 (schema 7)'\n",
            json { { "found", 7 }, { "needed", 8 }, { "state", "outdated" } } },
        { "a failing run", "echo 'quorvane-memory 0.1.5 (schema 9)'\nexit 1\n",
            json { { "found", nullptr }, { "needed", 8 }, { "state", "outdated" } } },
        { "a run that never ends", "sleep 30 & echo $! > " + pidfile.string() + "\nwait\n",
            json { { "state", "missing" } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's program, because copy_file fails when the target already
        // exists.
        std::filesystem::remove(program);
        if (c.body) {
            write_script(program, *c.body);
        } else {
            std::filesystem::create_directories(program.parent_path());
            std::filesystem::copy_file(memory_tool(), program);
            // The real tool in a sanitizer build may take longer than the probe's few seconds to
            // start on a loaded machine; the probe gets a limit that waits for it here.
            EXPECT_EQ(json(commands::fold_agent_commands::probe_memory_program(120s).serialize()), c.status);
            // This case ran with its own long limit, so the command and the time check below do
            // not apply to it.
            continue;
        }
        auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(value("fold_memory_program"), c.status);
        // Short of the 30 s the endless run takes if it is waited for, and well beyond the
        // probe's limit, so a loaded machine does not fail it.
        EXPECT_LT(std::chrono::steady_clock::now() - started, commands::fold_agent_commands::probe_limit + 15s)
            << "the probe waited for a program that never answers";
    }
    // Only the endless run writes this pid file, and its sleep must be stopped together with the
    // script that started it.
    EXPECT_TRUE(process_ends(pid_in(pidfile)));

    std::filesystem::remove(program);
    EXPECT_EQ(value("fold_memory_program"), (json { { "state", "missing" } }));
    // With ~/.local/bin empty the copy on PATH is asked, and schema 9 is ready although 8 is
    // needed, so the needed number is a minimum.
    write_script(bin / "quorvane-memory", "echo 'quorvane-memory 9 (schema 9)'\n");
    EXPECT_EQ(value("fold_memory_program"), (json { { "state", "ready" } }));
}

// Reading the news does not use it up: it is answered the same way twice, and only the dismissal
// turns it into null.
TEST_F(FoldAgentCommands, MemoryToolsNewsUntilDismissed)
{
    EXPECT_EQ(value("memory_tools_news"), (json { { "state", "installed" } }));
    EXPECT_EQ(value("memory_tools_news"), (json { { "state", "installed" } }));
    EXPECT_EQ(value("memory_tools_dismiss"), json(nullptr));
    EXPECT_EQ(value("memory_tools_news"), json(nullptr));
}

} // namespace
} // namespace quorvane::testing_support
