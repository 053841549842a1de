/*
 * Tests how an agent's configuration is edited and saved. The registration and hook tests pass
 * text in and compare the returned text and outcome, without touching files. The file tests work
 * in a temporary folder, in one case standing in for a home, with real links, modes and processes.
 * Some change settings of the whole test process, namely the umask, a file size limit and a signal
 * handler, and put them back afterwards, so they must not run beside other tests in the same
 * process.
 */
#include "memory/agents/agent_config.h"

#include "core/files.h"
#include "core/tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quorvane::agent_config {
namespace {

using fold::AgentKind;
using nlohmann::json;
using testing_support::TempFolder;

constexpr std::string_view program = "/usr/local/bin/quorvane-memory";

std::string read(const std::filesystem::path& path)
{
    return files::read_file(path).value_or("");
}

mode_t mode_of(const std::filesystem::path& path)
{
    struct stat st;
    // lstat() looks at a link itself; the mask leaves the permission bits and drops the file type.
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

TEST(JsonRegistration, EntriesPerAgent)
{
    auto claude = register_server(AgentKind::claude, "", program);
    ASSERT_TRUE(claude);
    EXPECT_EQ(claude->outcome, ConfigChange::added);
    // The whole text is pinned: sorted keys, two-space indent and a final newline.
    EXPECT_EQ(claude->text,
        "{\n  \"mcpServers\": {\n    \"quorvane-memory\": {\n      \"args\": [\n        \"serve\"\n"
        "      ],\n      \"command\": \"/usr/local/bin/quorvane-memory\",\n      \"type\": \"stdio\"\n"
        "    }\n  }\n}\n");
    for (auto agent : { AgentKind::gemini, AgentKind::cursor }) {
        // Blank text counts as an empty configuration. These two agents get no "type" member.
        auto edit = register_server(agent, " \n\t", program);
        ASSERT_TRUE(edit);
        EXPECT_EQ(json::parse(edit->text),
            (json {
                { "mcpServers", { { "quorvane-memory", { { "args", { "serve" } }, { "command", program } } } } } }));
    }
}

TEST(JsonRegistration, ChangesAndRewrittenForm)
{
    // The entry has the right command and arguments but an extra "env", which is enough for it to
    // be replaced as a whole.
    std::string const user = R"({"zeta": 1, "mcpServers": {"other": {"command": "x"},
        "quorvane-memory": {"command": "/usr/local/bin/quorvane-memory", "args": ["serve"], "type": "stdio", "env": {}}},
        "alpha": {"b": 2, "a": [1, {"y": 0, "x": 0}]}})";
    auto updated = register_server(AgentKind::claude, user, program);
    ASSERT_TRUE(updated);
    EXPECT_EQ(updated->outcome, ConfigChange::updated);
    // Keys come out sorted at every depth, while the array keeps its order and the other server
    // stays.
    EXPECT_EQ(updated->text,
        "{\n  \"alpha\": {\n    \"a\": [\n      1,\n      {\n        \"x\": 0,\n        \"y\": 0\n      }\n    ],\n"
        "    \"b\": 2\n  },\n  \"mcpServers\": {\n    \"other\": {\n      \"command\": \"x\"\n    },\n"
        "    \"quorvane-memory\": {\n      \"args\": [\n        \"serve\"\n      ],\n"
        "      \"command\": \"/usr/local/bin/quorvane-memory\",\n      \"type\": \"stdio\"\n    }\n  },\n"
        "  \"zeta\": 1\n}\n");
    // Registering again on its own output must find nothing to do, or each run would rewrite the
    // file.
    auto unchanged = register_server(AgentKind::claude, updated->text, program);
    ASSERT_TRUE(unchanged);
    EXPECT_EQ(unchanged->outcome, ConfigChange::unchanged);

    auto removed = unregister(AgentKind::claude, updated->text);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->outcome, ConfigChange::removed);
    EXPECT_FALSE(json::parse(removed->text)["mcpServers"].contains("quorvane-memory"));
    EXPECT_TRUE(json::parse(removed->text)["mcpServers"].contains("other"));
    // With nothing to remove, the text comes back byte for byte and is not reformatted.
    auto nothing = unregister(AgentKind::gemini, "{\"a\":1}");
    ASSERT_TRUE(nothing);
    EXPECT_EQ(nothing->outcome, ConfigChange::unchanged);
    EXPECT_EQ(nothing->text, "{\"a\":1}");
}

TEST(JsonRegistration, RefusedShapes)
{
    struct Case {
        std::string text;
        std::string message;
    };
    // Valid JSON of the wrong shape is refused instead of being overwritten.
    std::vector<Case> const cases {
        { "[]", "top level is not an object" },
        { "\"x\"", "top level is not an object" },
        { "{\"mcpServers\": []}", "mcpServers is not an object" },
    };
    for (const auto& c : cases) {
        auto edit = register_server(AgentKind::cursor, c.text, program);
        ASSERT_FALSE(edit) << c.text;
        EXPECT_EQ(edit.error().code(), "config");
        EXPECT_EQ(edit.error().text, c.message);
    }
    auto broken = unregister(AgentKind::claude, "{\"a\": ");
    ASSERT_FALSE(broken);
    // Just the start is compared, because the rest is the JSON library's wording.
    EXPECT_TRUE(broken.error().text.starts_with("not valid JSON: parse error at line 1")) << broken.error().text;
}

TEST(WakeHooks, CommandQuoting)
{
    EXPECT_EQ(hook_command("/usr/bin/quorvane-memory", "idle"), "/usr/bin/quorvane-memory signal idle");
    EXPECT_EQ(hook_command("", "busy"), " signal busy");
    EXPECT_EQ(hook_command("/Applications/My Tools/quorvane-memory", "idle"),
        "'/Applications/My Tools/quorvane-memory' signal idle");
    // Inside single quotes a quote cannot be escaped, so it is written as '\'': close, escaped
    // quote, open again.
    EXPECT_EQ(hook_command("/it's/quorvane-memory", "idle"), "'/it'\\''s/quorvane-memory' signal idle");
}

TEST(WakeHooks, ClaudeAddReplaceCurrentDrop)
{
    auto added = add_wake_hooks(AgentKind::claude, "{\"theme\": \"dark\"}", program);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->outcome.kind, HookOutcome::Kind::added);
    json const doc = json::parse(added->text);
    EXPECT_EQ(doc["hooks"]["Stop"],
        json::parse(R"([{"hooks":[{"command":"/usr/local/bin/quorvane-memory signal idle","type":"command"}]}])"));
    EXPECT_EQ(doc["hooks"]["UserPromptSubmit"][0]["hooks"][0]["command"], "/usr/local/bin/quorvane-memory signal busy");
    EXPECT_EQ(doc["theme"], "dark");
    EXPECT_EQ(find_wake_hooks(added->text).size(), 2u);

    // A second add finds both hooks current and must return the same text.
    auto current = add_wake_hooks(AgentKind::claude, added->text, program);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->outcome.kind, HookOutcome::Kind::current);
    EXPECT_EQ(current->text, added->text);

    // An older path in a group shared with the user's own hook; an empty group the user left.
    std::string const old = R"({"hooks": {"Stop": [
        {"matcher": "", "hooks": [{"type": "command", "command": "/old/quorvane-memory signal idle"},
                                  {"type": "command", "command": "say done"}]},
        {"hooks": [{"type": "command", "command": "/old/quorvane-memory signal idle"}]},
        {"hooks": []}, "odd"],
        "PreToolUse": [{"hooks": [{"command": "lint"}]}]}})";
    auto replaced = add_wake_hooks(AgentKind::claude, old, program);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->outcome.kind, HookOutcome::Kind::replaced);
    json const hooks = json::parse(replaced->text)["hooks"];
    // The old command leaves the shared group and "say done" stays. The group that held just the
    // old command and the empty group are gone, the stray "odd" is kept, and one new group is
    // added at the end.
    EXPECT_EQ(hooks["Stop"], json::parse(R"([
        {"matcher": "", "hooks": [{"type": "command", "command": "say done"}]}, "odd",
        {"hooks": [{"command": "/usr/local/bin/quorvane-memory signal idle", "type": "command"}]}])"));
    EXPECT_EQ(hooks["PreToolUse"], json::parse(R"([{"hooks": [{"command": "lint"}]}])"));

    auto dropped = drop_wake_hooks(AgentKind::claude, replaced->text);
    ASSERT_TRUE(dropped);
    EXPECT_TRUE(dropped->outcome);
    json const left = json::parse(dropped->text)["hooks"];
    // This event held nothing but the tool's hook, so its key goes too; Stop keeps the "say done"
    // group and "odd".
    EXPECT_FALSE(left.contains("UserPromptSubmit"));
    EXPECT_EQ(left["Stop"].size(), 2u);
    auto only_ours = drop_wake_hooks(AgentKind::claude, added->text);
    ASSERT_TRUE(only_ours);
    // Once no event is left, "hooks" itself disappears.
    EXPECT_EQ(json::parse(only_ours->text), (json { { "theme", "dark" } }));
    auto none = drop_wake_hooks(AgentKind::claude, "{\"theme\": 1}");
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->outcome);
}

TEST(WakeHooks, ClaudeOddShapes)
{
    // One event with an unusable value is left as it is and does not stop the other from getting
    // its hook; a "hooks" of the wrong type, below, refuses the whole edit.
    auto event_not_array = add_wake_hooks(AgentKind::claude, R"({"hooks": {"Stop": "x"}})", program);
    ASSERT_TRUE(event_not_array);
    json const hooks = json::parse(event_not_array->text)["hooks"];
    EXPECT_EQ(hooks["Stop"], "x");
    EXPECT_EQ(hooks["UserPromptSubmit"].size(), 1u);
    auto hooks_not_object = add_wake_hooks(AgentKind::claude, R"({"hooks": []})", program);
    ASSERT_FALSE(hooks_not_object);
    EXPECT_EQ(hooks_not_object.error().text, "hooks is not an object");
    // Searching unreadable text finds nothing and is no error.
    EXPECT_TRUE(find_wake_hooks("not json").empty());
}

TEST(AgentFiles, PresenceAndRegistrationState)
{
    TempFolder home;
    for (auto agent : all_agents) {
        EXPECT_FALSE(install::agent_present(agent, home.path()));
        EXPECT_FALSE(registration_state(agent, home.path()));
    }
    // Each agent gets another kind of entry: a file for claude, a folder for codex, a file where
    // gemini needs a folder, and for cursor a link to a folder, which counts.
    home.write(".claude.json", "{}");
    home.mkdir(".codex");
    home.write(".gemini", "a file, not a folder");
    std::filesystem::create_directory_symlink(home.mkdir("elsewhere"), home.path() / ".cursor");
    EXPECT_TRUE(install::agent_present(AgentKind::claude, home.path()));
    EXPECT_TRUE(install::agent_present(AgentKind::codex, home.path()));
    EXPECT_FALSE(install::agent_present(AgentKind::gemini, home.path()));
    EXPECT_TRUE(install::agent_present(AgentKind::cursor, home.path()));

    // The value 7 is no usable entry, yet the state tests true: the key's presence is enough.
    home.write(".cursor/mcp.json", R"({"mcpServers": {"quorvane-memory": 7}})");
    EXPECT_TRUE(registration_state(AgentKind::cursor, home.path()));
    home.write(".claude.json", " ");
    EXPECT_FALSE(registration_state(AgentKind::claude, home.path()));
    home.write(".codex/config.toml", "[mcp_servers.quorvane-memory]\ncommand = \"x\"\n");
    EXPECT_FALSE(registration_state(AgentKind::codex, home.path()));
}

TEST(AgentFiles, ReadingText)
{
    TempFolder dir;
    auto missing = read_config_text(dir.path() / "none.json");
    // There are two levels: reading succeeded, and its value is empty because there is no file. A
    // folder, or text that is not UTF-8, fails with "io" instead.
    ASSERT_TRUE(missing);
    EXPECT_FALSE(*missing);
    auto folder = read_config_text(dir.mkdir("folder.json"));
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.error().code(), "io");
    auto bad = read_config_text(dir.write("bad.json", "{\"a\": \"\xff\"}"));
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().code(), "io");
}

TEST(WriteAtomically, BackupTemporaryNamesAndModes)
{
    TempFolder dir;
    auto const file = dir.path() / "sub" / ".claude.json";
    EXPECT_EQ(backup_path(file), dir.path() / "sub" / ".claude.json.quorvane-memory.bak");

    // A new file: its folders are made, no backup, mode 0600 whatever the umask.
    mode_t const old_umask = ::umask(0);
    ASSERT_TRUE(write_atomically(file, "one"));
    ::umask(old_umask);
    EXPECT_EQ(read(file), "one");
    // With the umask cleared, 0600 can come only from the mode the writer asks for.
    EXPECT_EQ(mode_of(file), 0600u);
    EXPECT_FALSE(std::filesystem::exists(backup_path(file)));

    // A replaced file keeps its bits, and so does its backup; an older backup is replaced.
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    dir.write("sub/.claude.json.quorvane-memory.bak", "older");
    ASSERT_TRUE(write_atomically(file, "two"));
    EXPECT_EQ(read(file), "two");
    // The backup must hold "one", the text just replaced, not "older".
    EXPECT_EQ(read(backup_path(file)), "one");
    EXPECT_EQ(mode_of(file), 0640u);
    EXPECT_EQ(mode_of(backup_path(file)), 0640u);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "sub"))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    // Finding exactly these two names also shows that the temporary file is gone.
    EXPECT_EQ(left, (std::vector<std::string> { ".claude.json", ".claude.json.quorvane-memory.bak" }));
}

// A writer killed mid write leaves its temporary, a copy of the user's configuration: the next
// write removes those of writers that no longer run, in this naming and in earlier builds'.
TEST(WriteAtomically, RemovesTheTemporariesOfKilledWriters)
{
    TempFolder dir;
    pid_t const child = ::fork();
    ASSERT_GE(child, 0);
    // _exit() ends the child at once, without running the test program's exit handlers in a second
    // process.
    if (child == 0)
        ::_exit(0);
    // Once the child is reaped its id belongs to no process; before that, it would still exist as
    // a zombie and could pass for a running writer.
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    auto const gone = std::to_string(child);
    auto const mine = std::to_string(::getpid());
    auto const file = dir.write(".claude.json", "{}");
    // In order: two temporaries of the dead writer in different namings, one of this living
    // process, and a ".bak" that carries the dead id but is no temporary. Only the first two must
    // go.
    for (const auto& name :
        { ".claude.quorvane-memory.tmp." + gone, "." + std::string(".claude.json.") + gone + "-a1b2c3.tmp",
            ".claude.quorvane-memory.tmp." + mine, ".claude.json." + gone + ".bak" })
        dir.write(name, "{\"token\":\"copy\"}");
    ASSERT_TRUE(write_atomically(file, "{\"new\":1}"));
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left,
        (std::vector<std::string> { ".claude.json", ".claude.json." + gone + ".bak", ".claude.json.quorvane-memory.bak",
            ".claude.quorvane-memory.tmp." + mine }));
}

TEST(WriteAtomically, PlantedLinksAreNotFollowed)
{
    TempFolder dir;
    auto const file = dir.write("config.toml", "mine\n");
    auto const victim = dir.write("victim", "keep\n");
    // The link sits where the backup goes. Writing through it would overwrite victim, so it has to
    // be replaced by a real file.
    std::filesystem::create_symlink(victim, backup_path(file));
    ASSERT_TRUE(write_atomically(file, "new\n"));
    EXPECT_EQ(read(victim), "keep\n");
    EXPECT_EQ(read(file), "new\n");
    EXPECT_FALSE(std::filesystem::is_symlink(backup_path(file)));
    EXPECT_EQ(read(backup_path(file)), "mine\n");
}

TEST(WriteAtomically, ThroughLinksToTheirFinalTarget)
{
    TempFolder dir;
    // A chain of two links to a file in another folder.
    auto const file = dir.write("store/real.json", "old\n");
    // This link is relative and the next absolute, so both ways of resolving a target are covered.
    std::filesystem::create_symlink("store/real.json", dir.path() / "middle.json");
    std::filesystem::create_symlink(dir.path() / "middle.json", dir.path() / "mcp.json");
    ASSERT_TRUE(write_atomically(dir.path() / "mcp.json", "new\n"));
    EXPECT_EQ(read(file), "new\n");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "mcp.json"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "middle.json"));
    // backup_path() is asked with the link's name and still leads to the old text.
    EXPECT_EQ(read(backup_path(dir.path() / "mcp.json")), "old\n");

    // A link whose target does not exist yet creates it, folders included.
    std::filesystem::create_symlink(dir.path() / "later" / "config.toml", dir.path() / "config.toml");
    ASSERT_TRUE(write_atomically(dir.path() / "config.toml", "x = 1\n"));
    EXPECT_EQ(read(dir.path() / "later" / "config.toml"), "x = 1\n");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "config.toml"));

    // A loop of links is an io error and changes nothing.
    std::filesystem::create_symlink(dir.path() / "b.json", dir.path() / "a.json");
    std::filesystem::create_symlink(dir.path() / "a.json", dir.path() / "b.json");
    // a.json and b.json point at each other, so there is no final target to write.
    auto looped = write_atomically(dir.path() / "a.json", "{}");
    ASSERT_FALSE(looped);
    EXPECT_EQ(looped.error().code(), "io");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "a.json"));
}

TEST(WriteAtomically, FailureLeavesTheFile)
{
    TempFolder dir;
    auto const file = dir.write("mcp.json", "old");
    // Writes past 64 bytes fail as on a full disk: the backup is made, the new text is not.
    rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The 3 bytes of "old" fit under the limit for the backup; the 100 bytes of new text do not.
    rlimit limited { 64, saved.rlim_max };
    // SIGXFSZ would by default kill the test process; ignored, it lets the write fail with an
    // error.
    auto const old_handler = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    auto written = write_atomically(file, std::string(100, 'n'));
    // Lifted before the checks, so that the limit does not hit files written by the test run
    // itself.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
    ::signal(SIGXFSZ, old_handler);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().code(), "io");
    EXPECT_EQ(read(file), "old");
    EXPECT_EQ(read(backup_path(file)), "old");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 2u) << "no temporary is left";
}

} // namespace
} // namespace quorvane::agent_config
