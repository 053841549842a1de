/*
 * Checks when an agent's config file counts as having the program's idle and busy reporting
 * installed. One table drives the test: each row names an agent, a file and its text, the loop
 * writes that file into a temporary home folder, and wake_hooks_installed reads it back from
 * there. A missing or malformed file has to come out as false, not as an error.
 */
#include "memory/agents/agent_setup.h"

#include "core/tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace quorvane::agent_config {
namespace {

using fold::AgentKind;
using testing_support::TempFolder;

// Pastes both fragments in verbatim, so "" gives an empty array and a fragment with a comma
// between two objects gives two entries.
std::string claude_hooks(std::string_view stop, std::string_view prompt)
{
    return "{\"hooks\": {\"Stop\": [" + std::string(stop) + "], \"UserPromptSubmit\": [" + std::string(prompt) + "]}}";
}

constexpr std::string_view idle_hook = R"({"hooks": [{"type": "command", "command": "quorvane-memory signal idle"}]})";
constexpr std::string_view busy_hook = R"({"hooks": [{"type": "command", "command": "quorvane-memory signal busy"}]})";

TEST(WakeHooksInstalled, CountsOnlyTheAgentsOwnReporting)
{
    // A null file means that nothing is written and the home folder stays empty.
    struct Case {
        const char* name;
        AgentKind agent;
        const char* file;
        std::string text;
        bool wakes;
    };
    const std::string both = std::string(idle_hook) + ", " + std::string(busy_hook);
    // For claude the rows turn on the total: one entry or three give false, while two give true
    // even when both sit under Stop. For codex, notify must be an array that names this program;
    // the same words in a plain string do not count.
    const Case cases[] = {
        { "claude without a file", AgentKind::claude, nullptr, "", false },
        { "claude with one under each", AgentKind::claude, ".claude/settings.json", claude_hooks(idle_hook, busy_hook),
            true },
        { "claude with only Stop", AgentKind::claude, ".claude/settings.json", claude_hooks(idle_hook, ""), false },
        { "claude with three", AgentKind::claude, ".claude/settings.json", claude_hooks(both, busy_hook), false },
        { "claude with two under Stop", AgentKind::claude, ".claude/settings.json", claude_hooks(both, ""), true },
        { "claude broken JSON", AgentKind::claude, ".claude/settings.json", "{", false },
        { "codex notify as a string", AgentKind::codex, ".codex/config.toml",
            "notify = \"quorvane-memory signal idle\"\n", false },
        { "codex notify array", AgentKind::codex, ".codex/config.toml",
            "notify = [\"/home/u/.local/bin/quorvane-memory\", \"signal\", \"idle\"]\n", true },
        { "codex another notifier", AgentKind::codex, ".codex/config.toml", "notify = [\"notify-send\", 1]\n", false },
        { "codex broken TOML", AgentKind::codex, ".codex/config.toml", "notify = [\n", false },
        { "gemini mentioning it", AgentKind::gemini, ".gemini/settings.json", claude_hooks(idle_hook, busy_hook),
            false },
        { "cursor mentioning it", AgentKind::cursor, ".cursor/mcp.json", "notify = [\"quorvane-memory\"]", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Created inside the loop so that a file from one row cannot affect the next.
        TempFolder home;
        if (c.file)
            home.write(c.file, c.text);
        EXPECT_EQ(wake_hooks_installed(c.agent, home.path()), c.wakes);
    }
}

} // namespace
} // namespace quorvane::agent_config
