// install, uninstall and status on fixture home folders, and the memory commands' layouts, run
// in-process against a real memory.db.
#include "memory/cli/commands.h"

#include "core/files.h"
#include "core/tests/support/temp_folder.h"
#include "memory/db.h"
#include "memory/identity.h"
#include "memory/tests/support/tool_process.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace quorvane::cli {
namespace {

using ::testing::ElementsAre;
using testing_support::ScopedEnv;
using testing_support::TempFolder;

// install writes the --binary value into the agents' files as it was given, so nothing has to
// exist at this path.
constexpr std::string_view program = "/opt/quorvane/bin/quorvane-memory";

// A failed read becomes an empty string, so a comparison with "" does not prove that the file
// exists; tests that care about existence check it on its own.
std::string read(const std::filesystem::path& path)
{
    return files::read_file(path).value_or("");
}

// Gives each test a temporary home, project and database path, so that neither the developer's
// agent settings nor a real database is touched. Commands run in this process and their text lands
// in output, while audit_rows and write_entry go straight to the database the commands use.
class Commands : public ::testing::Test {
protected:
    Commands()
    {
        home = tmp.mkdir("home");
        // The canonical form has no links in it, so a temporary folder reached through a link does
        // not give the project a second spelling.
        project = std::filesystem::canonical(tmp.mkdir("project"));
        // An empty .git folder is enough to mark project as a project root.
        tmp.mkdir("project/.git");
        // The "data" folder is left uncreated on purpose: the first opening of the database has to
        // make it, and tests can take a missing file as proof that no command opened it.
        context = CliContext { home, project, tmp.path() / "data" / "memory.db" };
    }

    // Runs the words as the entry would; answers the exit status and keeps the output.
    int run_words(const std::vector<std::string>& words)
    {
        // Without this, text of an earlier command would still be there, and the exact comparisons
        // after a second run in the same test would fail.
        output.clear();
        Output out(output);
        return run(parse_args(words), context, out);
    }

    std::vector<std::string> lines() const { return testing_support::lines_of(output); }

    // An agent counts as present when its dot folder exists in the home, so the list given here
    // decides which agents install handles and which it reports as skipped.
    void make_agents(std::initializer_list<const char*> folders)
    {
        for (const char* f : folders)
            tmp.mkdir(std::filesystem::path("home") / f);
    }

    // Flattens each audit row of an mcp action into one string, such as "user:local mcp.install
    // agent-config:claude {"change":"added"}", so a test can compare actor, action, target and
    // details in one go. Ordering by seq gives the rows in the order they were recorded.
    std::vector<std::string> audit_rows()
    {
        std::vector<std::string> rows;
        // Opening a missing database creates it, so this check keeps the helper from changing what
        // it is looking at.
        if (!std::filesystem::exists(context.db_path))
            return rows;
        auto db = db::open_memory_db(context.db_path);
        // gtest's ASSERT macros return without a value, so a helper that returns something has to
        // use EXPECT.
        EXPECT_TRUE(db);
        auto st
            = db->prepare("SELECT actor_type || ':' || actor_id || ' ' || action || ' ' || target_type || ':' || "
                          "target_id || ' ' || details_json FROM audit_events WHERE action LIKE 'mcp.%' ORDER BY seq")
                  .value();
        while (st.step().value())
            rows.push_back(st.column_text(0).value());
        return rows;
    }

    // The workspace is worked out from the same project folder the commands get, so entries
    // written under this identity show up in list and search. An identity with another workspace
    // has to be built by hand, as the status test does.
    Identity author(std::string agent = "claude", std::string pane = "quorvane:7f3e")
    {
        return Identity { std::move(agent), std::move(pane), identity::detect_user(project).workspace };
    }

    // Writes through the entries functions instead of the add command, because a test needs to
    // choose agent, pane and workspace freely. The stored entry is returned for its generated id
    // and timestamp; a failed write is recorded as a test failure and yields an empty entry.
    MemoryEntry write_entry(const NewEntry& entry, const Identity& who)
    {
        auto db = db::open_memory_db(context.db_path);
        EXPECT_TRUE(db);
        auto written = entries::write(*db, who, entry);
        EXPECT_TRUE(written) << written.error().display();
        return written.value_or(MemoryEntry {});
    }

    // The expected lines are English, so the language must not come from the environment the tests
    // are started in.
    ScopedEnv lang { "QUORVANE_LANG", std::string("en") };
    // With no value the variable is unset, so tests started from inside a fold are not taken for
    // one of its members.
    ScopedEnv no_member { "QUORVANE_FOLD_MEMBER", std::nullopt };
    TempFolder tmp;
    std::filesystem::path home;
    std::filesystem::path project;
    CliContext context;
    std::string output;
};

// Absent agents are not an error: the exit status stays 0, and each one gets its own line.
TEST_F(Commands, InstallWithNoAgentPresentTouchesNothing)
{
    EXPECT_EQ(run_words({ "install", "--binary", std::string(program) }), 0);
    EXPECT_THAT(lines(),
        ElementsAre("claude was not found; skipped.", "codex was not found; skipped.", "gemini was not found; skipped.",
            "cursor was not found; skipped.", "Restart running agent sessions so they load the memory server."));
    EXPECT_TRUE(std::filesystem::is_empty(home));
    // Audit rows are written for changes, and nothing changed here, so the database was not even
    // created.
    EXPECT_FALSE(std::filesystem::exists(context.db_path));
}

// Follows one home through a first install, a repeated one, status, and two uninstalls. The steps
// depend on each other: the backups and audit counts checked later result from the earlier runs.
TEST_F(Commands, InstallAllFourThenAgainThenUninstall)
{
    make_agents({ ".claude", ".codex", ".gemini", ".cursor" });
    ASSERT_EQ(run_words({ "install", "--binary", std::string(program) }), 0) << output;
    // claude and codex get a second line because wake-up hooks are added for them; gemini and
    // cursor are registered without hooks.
    EXPECT_THAT(lines(),
        ElementsAre("Registered with claude.",
            "claude will tell Quorvane when it finishes a turn (wake-up hooks added).", "Registered with codex.",
            "codex will tell Quorvane when it finishes a turn (wake-up hooks added).", "Registered with gemini.",
            "Registered with cursor.", "Restart running agent sessions so they load the memory server."));
    auto claude = nlohmann::json::parse(read(home / ".claude.json"));
    EXPECT_EQ(claude["mcpServers"]["quorvane-memory"]["command"], program);
    EXPECT_EQ(
        read(home / ".claude/settings.json").find("/opt/quorvane/bin/quorvane-memory signal busy") != std::string::npos,
        true);
    // The whole file is compared because position matters: in TOML a key after a table header
    // belongs to that table, so the top-level notify must stand above
    // [mcp_servers.quorvane-memory].
    EXPECT_EQ(read(home / ".codex/config.toml"),
        "notify = [\"/opt/quorvane/bin/quorvane-memory\", \"signal\", \"idle\"]\n\n"
        "[mcp_servers.quorvane-memory]\ncommand = \"/opt/quorvane/bin/quorvane-memory\"\nargs = [\"serve\"]\n"
        "env_vars = [\"QUORVANE_FOLD_ID\", \"QUORVANE_FOLD_MEMBER\", \"QUORVANE_SESSION_ID\", \"QUORVANE_AGENT\"]\n");
    EXPECT_TRUE(nlohmann::json::parse(read(home / ".gemini/settings.json"))["mcpServers"].contains("quorvane-memory"));
    struct stat st;
    ASSERT_EQ(::stat((home / ".cursor/mcp.json").c_str(), &st), 0);
    // The mask drops the file type bits and keeps the permission bits; 0600 means that the owner
    // alone may read and write the new file.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    // A backup is a copy of what was there before an edit, and this file did not exist before
    // install.
    EXPECT_FALSE(std::filesystem::exists(home / ".claude.json.quorvane-memory.bak"));
    // One row per agent, although claude and codex were each changed twice, once for the
    // registration and once for the hooks.
    EXPECT_THAT(audit_rows(),
        ElementsAre("user:local mcp.install agent-config:claude {\"change\":\"added\"}",
            "user:local mcp.install agent-config:codex {\"change\":\"added\"}",
            "user:local mcp.install agent-config:gemini {\"change\":\"added\"}",
            "user:local mcp.install agent-config:cursor {\"change\":\"added\"}"));

    // The same program again: nothing written, nothing audited, the hint again.
    auto const before = std::filesystem::last_write_time(home / ".codex/config.toml");
    ASSERT_EQ(run_words({ "install", "--binary", std::string(program) }), 0);
    EXPECT_THAT(lines(),
        ElementsAre("claude is already set up.", "codex is already set up.", "gemini is already set up.",
            "cursor is already set up.", "Restart running agent sessions so they load the memory server."));
    // The timestamp would reveal a rewrite that put the same bytes back, which a comparison of the
    // content would miss.
    EXPECT_EQ(std::filesystem::last_write_time(home / ".codex/config.toml"), before);
    // The hook edit of codex backed up the registration written just before it; nothing since.
    EXPECT_EQ(read(home / ".codex/config.toml.quorvane-memory.bak").substr(0, 30), "[mcp_servers.quorvane-memory]\n");
    // Unlike codex, claude keeps its registration and its hooks in two files, so .claude.json has
    // been written once and still has no backup.
    EXPECT_FALSE(std::filesystem::exists(home / ".claude.json.quorvane-memory.bak"));
    EXPECT_EQ(audit_rows().size(), 4u);

    ASSERT_EQ(run_words({ "status" }), 0);
    // Contains is enough here; the full set of status lines has its own test.
    EXPECT_THAT(lines(), ::testing::Contains("codex: registered"));

    ASSERT_EQ(run_words({ "uninstall" }), 0) << output;
    EXPECT_THAT(lines(),
        ElementsAre("Removed from claude.", "Removed the wake-up hooks from claude.", "Removed from codex.",
            "Removed the wake-up hooks from codex.", "Removed from gemini.", "Removed from cursor."));
    // The file held nothing but the notify line and the table, so it ends up empty, without a
    // leftover blank line.
    EXPECT_EQ(read(home / ".codex/config.toml"), "");
    EXPECT_EQ(read(home / ".claude/settings.json"), "{}\n");
    // The emptied mcpServers object stays, whereas the hooks key in settings.json above disappears
    // altogether.
    EXPECT_EQ(read(home / ".claude.json"), "{\n  \"mcpServers\": {}\n}\n");
    // Uninstall is the second edit of this file and makes its first backup, which therefore holds
    // the installed state parsed earlier into claude.
    EXPECT_EQ(nlohmann::json::parse(read(home / ".claude.json.quorvane-memory.bak")), claude);
    EXPECT_THAT(
        audit_rows(), ::testing::Contains("user:local mcp.uninstall agent-config:gemini {\"change\":\"removed\"}"));

    ASSERT_EQ(run_words({ "uninstall" }), 0);
    // With nothing left to remove, uninstall succeeds without a word; it has no counterpart to the
    // "already set up" lines.
    EXPECT_EQ(output, "");
}

// Codex has a single notify key, so one that runs another program is left alone and reported,
// while the memory server is still registered.
TEST_F(Commands, InstallKeepsAnotherNotifyAndTheUsersLines)
{
    make_agents({ ".codex" });
    std::string const user = "# mine\nmodel = \"o3\"\nnotify = [\"terminal-notifier\", \"-title\", \"Codex\"]\n\n"
                             "[mcp_servers.other]\ncommand = \"x\" # keep\n";
    // The comment line, the foreign table and its trailing remark would be lost if the file were
    // parsed and written out afresh instead of edited as text.
    tmp.write("home/.codex/config.toml", user);
    ASSERT_EQ(run_words({ "install", "--agent", "codex", "--binary", "rel/quorvane-memory" }), 0) << output;
    EXPECT_THAT(lines(),
        ElementsAre("Registered with codex.",
            "codex already runs terminal-notifier -title Codex when it finishes a turn; wake-ups stay off for it.",
            "Restart running agent sessions so they load the memory server."));
    // Expected is the user's text byte for byte, then a blank line and the new table. The relative
    // --binary path is not made absolute.
    EXPECT_EQ(read(home / ".codex/config.toml"),
        user
            + "\n[mcp_servers.quorvane-memory]\ncommand = \"rel/quorvane-memory\"\nargs = [\"serve\"]\n"
              "env_vars = [\"QUORVANE_FOLD_ID\", \"QUORVANE_FOLD_MEMBER\", \"QUORVANE_SESSION_ID\", "
              "\"QUORVANE_AGENT\"]\n");
    // With notify untouched the file is edited once, so the backup is the user's original. In a
    // fresh install the hook edit is a second one, and its backup replaces that of the first.
    EXPECT_EQ(read(home / ".codex/config.toml.quorvane-memory.bak"), user);

    ASSERT_EQ(run_words({ "install", "--agent", "codex", "--binary", "rel/quorvane-memory" }), 0);
    // The notice about the foreign notify comes back on a repeated install, although the
    // registration itself is already in place.
    EXPECT_THAT(lines(), ::testing::Contains(::testing::HasSubstr("wake-ups stay off")));
}

// People who keep their settings in a dotfiles folder link to them from the home. Install and
// uninstall must change the target and leave the link as it is.
TEST_F(Commands, LinkedConfigFilesAreEditedThroughTheirLinks)
{
    make_agents({ ".claude", ".codex" });
    auto const dotfiles = tmp.mkdir("dotfiles");
    tmp.write("dotfiles/claude-settings.json", "{\"theme\": \"dark\"}\n");
    tmp.write("dotfiles/codex.toml", "model = \"o3\"\n");
    // One link absolute, one relative to its own folder.
    std::filesystem::create_symlink(dotfiles / "claude-settings.json", home / ".claude/settings.json");
    // A relative target is resolved from the link's own folder: home/.codex/../../dotfiles is the
    // dotfiles folder beside home. Resolving it from the working directory would miss the file.
    std::filesystem::create_symlink("../../dotfiles/codex.toml", home / ".codex/config.toml");

    ASSERT_EQ(run_words({ "install", "--binary", std::string(program) }), 0) << output;
    for (auto const& link : { home / ".claude/settings.json", home / ".codex/config.toml" }) {
        SCOPED_TRACE(link);
        // Renaming a finished temporary file onto the link's name would put a plain file in its
        // place and cut off the dotfiles copy.
        EXPECT_TRUE(std::filesystem::is_symlink(link));
    }
    auto const settings = nlohmann::json::parse(read(dotfiles / "claude-settings.json"));
    EXPECT_EQ(settings["theme"], "dark");
    EXPECT_TRUE(settings["hooks"].contains("Stop"));
    std::string const codex = read(dotfiles / "codex.toml");
    // notify goes after the user's last top-level key and before the first table.
    EXPECT_THAT(codex, ::testing::StartsWith("model = \"o3\"\nnotify = "));
    EXPECT_THAT(codex, ::testing::HasSubstr("[mcp_servers.quorvane-memory]\n"));
    // The backups lie beside the names the agents use; no temporary file is left anywhere.
    EXPECT_EQ(read(home / ".claude/settings.json.quorvane-memory.bak"), "{\"theme\": \"dark\"}\n");
    for (auto const& folder : { dotfiles, home / ".claude", home / ".codex" })
        for (auto const& entry : std::filesystem::directory_iterator(folder))
            EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos) << entry.path();

    ASSERT_EQ(run_words({ "uninstall" }), 0) << output;
    EXPECT_TRUE(std::filesystem::is_symlink(home / ".codex/config.toml"));
    // Codex's file comes back byte for byte, with neither the added key nor a blank line left
    // behind.
    EXPECT_EQ(read(dotfiles / "codex.toml"), "model = \"o3\"\n");
    // The JSON is compared parsed, because rewriting may change the layout of the user's one-line
    // file. The inner braces form a key and value pair, so the expected value is the object
    // {"theme": "dark"}.
    EXPECT_EQ(nlohmann::json::parse(read(dotfiles / "claude-settings.json")), nlohmann::json({ { "theme", "dark" } }));
}

// Mixed line endings would show up as a change to the whole file in many editors, so added lines
// must end the way the file's own lines do.
TEST_F(Commands, ACrlfCodexConfigKeepsItsLineEndingAndComesBackWhole)
{
    make_agents({ ".codex" });
    std::string const user = "# codex\r\nmodel = \"o3\"\r\n\r\n[tui]\r\nnotifications = true\r\n";
    tmp.write("home/.codex/config.toml", user);
    ASSERT_EQ(run_words({ "install", "--agent", "codex", "--binary", std::string(program) }), 0) << output;
    std::string const installed = read(home / ".codex/config.toml");
    // notify lands right after the model line, not at the end, because by then [tui] has begun.
    // The blank line that stood before [tui] stays where it was.
    EXPECT_EQ(installed,
        "# codex\r\nmodel = \"o3\"\r\nnotify = [\"/opt/quorvane/bin/quorvane-memory\", \"signal\", \"idle\"]\r\n\r\n"
        "[tui]\r\nnotifications = true\r\n\r\n[mcp_servers.quorvane-memory]\r\n"
        "command = \"/opt/quorvane/bin/quorvane-memory\"\r\nargs = [\"serve\"]\r\n"
        "env_vars = [\"QUORVANE_FOLD_ID\", \"QUORVANE_FOLD_MEMBER\", \"QUORVANE_SESSION_ID\", \"QUORVANE_AGENT\"]\r\n");
    ASSERT_EQ(run_words({ "uninstall", "--agent", "codex" }), 0) << output;
    EXPECT_EQ(read(home / ".codex/config.toml"), user);
}

// A repeated name is not filtered out. The second pass finds what the first one wrote and says so,
// and the restart hint still comes once, at the end.
TEST_F(Commands, AgentNamedTwiceIsHandledTwice)
{
    make_agents({ ".claude" });
    ASSERT_EQ(run_words({ "install", "--agent", "claude,claude", "--binary", std::string(program) }), 0);
    EXPECT_THAT(lines(),
        ElementsAre("Registered with claude.",
            "claude will tell Quorvane when it finishes a turn (wake-up hooks added).", "claude is already set up.",
            "Restart running agent sessions so they load the memory server."));
}

TEST_F(Commands, BrokenFileStopsInstallWithOnlyTheErrorLine)
{
    make_agents({ ".codex", ".gemini" });
    // claude is found through this file alone; no .claude folder is made in this test.
    tmp.write("home/.claude.json", "{ not json");
    // claude comes first in the order of agents, so its unreadable file ends the run before codex
    // and gemini are reached.
    EXPECT_EQ(run_words({ "install", "--binary", std::string(program) }), 1);
    // The single line also shows that neither a skipped line nor the restart hint is printed after
    // an error.
    ASSERT_EQ(lines().size(), 1u) << output;
    EXPECT_THAT(
        lines()[0], ::testing::StartsWith("Error (config): config error: not valid JSON: parse error at line 1"));
    EXPECT_FALSE(std::filesystem::exists(home / ".codex/config.toml"));
    EXPECT_FALSE(std::filesystem::exists(home / ".gemini/settings.json"));
    EXPECT_EQ(read(home / ".claude.json"), "{ not json");
}

// The audit is secondary to the registration: if the row cannot be stored, the error is printed
// but the agent stays registered and the status is 0.
TEST_F(Commands, FailedAuditIsPrintedAndInstallGoesOn)
{
    make_agents({ ".gemini" });
    // A plain file in the place of the parent folder makes opening the database fail for any user,
    // even for root, whom missing permissions would not stop.
    tmp.write("blocker", "a file where the data folder should be");
    context.db_path = tmp.path() / "blocker" / "memory.db";
    EXPECT_EQ(run_words({ "install", "--binary", std::string(program) }), 0);
    auto const l = lines();
    // The six lines are claude and codex skipped, gemini registered, the audit error, cursor
    // skipped, and the restart hint.
    ASSERT_EQ(l.size(), 6u) << output;
    EXPECT_EQ(l[2], "Registered with gemini.");
    EXPECT_THAT(l[3], ::testing::StartsWith("Error ("));
    EXPECT_EQ(l[5], "Restart running agent sessions so they load the memory server.");
    EXPECT_TRUE(std::filesystem::exists(home / ".gemini/settings.json"));
}

TEST_F(Commands, InstallWithoutBinaryWritesTheResolvedProgram)
{
    make_agents({ ".cursor" });
    ASSERT_EQ(run_words({ "install", "--agent", "cursor" }), 0) << output;
    auto const command
        = nlohmann::json::parse(read(home / ".cursor/mcp.json"))["mcpServers"]["quorvane-memory"]["command"];
    // The command runs inside the test program, so that is the executable install resolves.
    // /proc/self/exe exists on Linux.
    EXPECT_EQ(command, std::filesystem::canonical("/proc/self/exe").string());
}

// First status is asked without a database, then with entries in three workspaces, one of which
// has had its entry forgotten.
TEST_F(Commands, StatusWithoutDatabaseAndWithWorkspaces)
{
    make_agents({ ".codex", ".gemini" });
    // For gemini the presence of the key counts, even with null as its value. For codex the table
    // name alone is not enough: with just command = "x" in it, status answers "not registered".
    tmp.write("home/.gemini/settings.json", R"({"mcpServers": {"quorvane-memory": null}})");
    tmp.write("home/.codex/config.toml", "[mcp_servers.quorvane-memory]\ncommand = \"x\"\n");
    ASSERT_EQ(run_words({ "status" }), 0);
    // claude and cursor have no folder here and get no line at all.
    EXPECT_THAT(lines(),
        ElementsAre("Database: " + context.db_path.string(),
            "Program: " + std::filesystem::read_symlink("/proc/self/exe").string(), "codex: not registered",
            "gemini: registered"));
    // status is a pure query and must not leave an empty database behind.
    EXPECT_FALSE(std::filesystem::exists(context.db_path));

    NewEntry note;
    note.body = "a";
    write_entry(note, Identity { "codex", "p", "/work/old" });
    auto gone = write_entry(note, Identity { "codex", "p", "/work/gone" });
    write_entry(note, Identity { "codex", "p", "/work/new" });
    write_entry(note, Identity { "codex", "p", "/work/new" });
    {
        // The inner block closes this connection before status opens the database itself.
        auto db = db::open_memory_db(context.db_path);
        ASSERT_TRUE(entries::forget(*db, Identity { "codex", "p", "/work/gone" }, gone.id));
    }
    ASSERT_EQ(run_words({ "status" }), 0);
    auto const l = lines();
    // Four lines as before plus two workspaces; /work/gone is missing because its one entry was
    // forgotten.
    ASSERT_EQ(l.size(), 6u) << output;
    EXPECT_EQ(l[4], "2 entries in /work/new");
    // The wording does not change for a count of one.
    EXPECT_EQ(l[5], "1 entries in /work/old");
}

// The three entries differ in title, body length, tags and pin, so that each rule of the list
// layout shows in at least one of them.
TEST_F(Commands, ListAndSearchLayouts)
{
    ASSERT_EQ(run_words({ "list" }), 0);
    EXPECT_EQ(output, "No memory entries yet.\n");
    ASSERT_EQ(run_words({ "search", "nothing", "--json" }), 0);
    // With --json an empty result is still valid JSON, not the sentence meant for people.
    EXPECT_EQ(output, "[]\n");

    NewEntry decision;
    decision.kind = "decision";
    decision.title = "Use WAL";
    // The carriage return must not reach the terminal; the list shows these as two clean lines.
    decision.body = "Readers never block.\r\nWriters take turns.";
    decision.tags = { "db", "sqlite" };
    decision.pinned = true;
    auto const d = write_entry(decision, author());
    NewEntry untitled;
    // Without a title the first line of the body stands in the heading, and the second line is not
    // shown.
    untitled.body = "first line\nsecond line";
    auto const u = write_entry(untitled, author("codex", "tty:pts/2"));
    NewEntry longer;
    longer.title = "Five";
    // The list shows three body lines, and the blank one counts: "1", "" and "3" appear, "4" and
    // "5" are cut.
    longer.body = "1\n\n3\n4\n5";
    auto const f = write_entry(longer, author());

    ASSERT_EQ(run_words({ "list" }), 0);
    // Builds the expected last line of an entry from the stored values, since id and time differ
    // on each run. The time is cut to its first 16 characters.
    auto meta = [](const MemoryEntry& e, std::string_view who, std::string_view tags) {
        return fmt::format("    {} \u00b7 {} \u00b7 {}{}", who, e.updated_at.substr(0, 16), e.id, tags);
    };
    // The pinned entry leads although it was written first; the other two follow with the later
    // one on top.
    EXPECT_THAT(lines(),
        ElementsAre("* [decision] Use WAL", "    Readers never block.", "    Writers take turns.",
            meta(d, "claude@quorvane:7f3e", " #db #sqlite"), "[note] Five", "    1", "    ", "    3",
            meta(f, "claude@quorvane:7f3e", ""), "[note] first line", meta(u, "codex@tty:pts/2", "")));

    // Case does not matter, and the words may match in different fields: "wal" is in the title and
    // "readers" in the body of the first entry.
    ASSERT_EQ(run_words({ "search", "wal", "readers", "--json" }), 0);
    // ordered_json keeps the keys as they stand in the text; plain json would sort them and hide a
    // change in their order.
    auto const parsed = nlohmann::ordered_json::parse(output);
    ASSERT_EQ(parsed.size(), 1u);
    std::vector<std::string> keys;
    for (const auto& [key, value] : parsed[0].items())
        keys.push_back(key);
    EXPECT_THAT(keys,
        ElementsAre("id", "workspace", "kind", "title", "body", "tags", "pinned", "authorAgent", "authorPane",
            "updatedBy", "status", "createdAt", "updatedAt"));
    EXPECT_THAT(output, ::testing::StartsWith("[\n  {\n    \"id\": \"" + d.id + "\",\n"));
    EXPECT_THAT(output, ::testing::EndsWith("\n  }\n]\n"));
}

TEST_F(Commands, AddForgetRestoreAndErrorLines)
{
    // The loose words are joined with spaces into the body, while the options are taken out.
    ASSERT_EQ(run_words({ "add", "remember", "the", "milk", "--tag", "shop", "--pin" }), 0) << output;
    ASSERT_THAT(output, ::testing::MatchesRegex("Saved [0-9a-f-]+\\.\n"));
    // "Saved " has 6 characters and the closing ".\n" has 2, so the id is what remains after
    // dropping 8.
    std::string const id = output.substr(6, output.size() - 8);
    ASSERT_EQ(run_words({ "list", "--json" }), 0);
    auto const listed = nlohmann::json::parse(output);
    EXPECT_EQ(listed[0]["body"], "remember the milk");
    EXPECT_EQ(listed[0]["authorAgent"], "user");
    EXPECT_EQ(listed[0]["pinned"], true);

    ASSERT_EQ(run_words({ "forget", id }), 0);
    EXPECT_EQ(output, "Forgot " + id + ". Undo with: quorvane-memory restore " + id + "\n");
    // Forgetting keeps the entry in the database, which is why its id still works here.
    ASSERT_EQ(run_words({ "restore", id }), 0);
    EXPECT_EQ(output, "Restored " + id + ".\n");

    EXPECT_EQ(run_words({ "forget", "0190-nope" }), 1);
    EXPECT_THAT(output, ::testing::StartsWith("Error (not-found): not found: "));
    EXPECT_EQ(run_words({ "add" }), 1);
    EXPECT_EQ(output, "Error (invalid-input): invalid input: body is empty\n");
    // serve is a known word, but run answers it with an error because the executable's main takes
    // care of it before.
    EXPECT_EQ(run_words({ "serve" }), 1);
    EXPECT_EQ(output, "Error (invalid-input): invalid input: serve is handled by main\n");
}

TEST_F(Commands, VersionAndHelp)
{
    // This shadows the fixture's "en" and is undone first, as locals are destroyed before the
    // fixture's members.
    ScopedEnv german { "QUORVANE_LANG", std::string("de") };
    ASSERT_EQ(run_words({ "--version" }), 0);
    EXPECT_EQ(output, "quorvane-memory 0.1.5 (schema 8)\n");
    ASSERT_EQ(run_words({}), 0);
    // The introduction is translated; the text from "Usage:" on stays English.
    EXPECT_THAT(output,
        ::testing::StartsWith("Gemeinsamer Speicher für KI-Agenten über Terminal-Bereiche hinweg.\n\nUsage:\n"));
    EXPECT_THAT(output,
        ::testing::EndsWith("\nAgents: claude, codex, gemini, cursor. Project = git root of the current folder.\n"));
    // Pins the height of the help text, so adding a command means changing this number as well.
    EXPECT_EQ(lines().size(), 16u);
}

} // namespace
} // namespace quorvane::cli
