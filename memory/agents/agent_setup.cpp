/*
 * Joins the text editors to the agents' files under a home folder. Registering and hooking read
 * the file, hand its text to the editor for that agent, and write the result only when the
 * returned outcome calls for it. An error at any step ends the call before the write, so the file
 * keeps its old content. The state query takes the tolerant path instead, where a failed read or
 * parse simply answers false.
 */
#include "memory/agents/agent_setup.h"

#include "memory/agents/toml_edit.h"

#include <string>

namespace quorvane::agent_config {

namespace {

// The file's text, empty when it does not exist.
MemoryResult<std::string> read_or_empty(const std::filesystem::path& path)
{
    auto text = QV_TRY(read_config_text(path));
    return text ? std::move(*text) : std::string();
}

// The file's text; empty for any read failure.
std::string text_or_empty(const std::filesystem::path& path)
{
    // Two layers are unwrapped: the read may have failed, or have succeeded with no file there.
    // Both end as empty text.
    auto text = read_config_text(path);
    return text && *text ? std::move(**text) : std::string();
}

// Joins the string elements with spaces and looks for the program's name anywhere in the result.
// This is looser than `add_notify`, which compares the whole list: a line naming the program under
// an older path counts here, yet is still replaced there.
bool codex_notifies_us(const std::string& text)
{
    auto doc = toml_edit::parse(text);
    if (!doc)
        return false;
    const toml::array* notify = doc->get_as<toml::array>("notify");
    if (notify == nullptr)
        return false;
    std::string joined;
    for (const auto& element : *notify) {
        if (const auto* word = element.as_string()) {
            if (!joined.empty())
                joined += ' ';
            joined += word->get();
        }
    }
    return joined.find("quorvane-memory") != std::string::npos;
}

} // namespace

MemoryResult<ConfigChange> register_in_home(
    AgentKind agent, std::string_view program, const std::filesystem::path& home)
{
    auto const file = registration_file(agent, home);
    // A file that exists but cannot be read must stop here. Taken as empty, it would be
    // overwritten with nothing but the new entry.
    auto edit = QV_TRY(register_server(agent, QV_TRY(read_or_empty(file)), program));
    if (edit.outcome != ConfigChange::unchanged)
        QV_TRY(write_atomically(file, edit.text));
    return edit.outcome;
}

MemoryResult<HookOutcome> ensure_wake_hooks(
    AgentKind agent, std::string_view program, const std::filesystem::path& home)
{
    auto const file = wake_hook_file(agent, home);
    if (!file)
        return HookOutcome { HookOutcome::Kind::current, {} };
    auto edit = QV_TRY(add_wake_hooks(agent, QV_TRY(read_or_empty(*file)), program));
    if (edit.outcome.kind == HookOutcome::Kind::added || edit.outcome.kind == HookOutcome::Kind::replaced)
        QV_TRY(write_atomically(*file, edit.text));
    return edit.outcome;
}

bool wake_hooks_installed(AgentKind agent, const std::filesystem::path& home)
{
    switch (agent) {
    case AgentKind::claude:
        // One hook of the pair is not enough: a single match gives size 1 and answers false.
        return find_wake_hooks(text_or_empty(home / ".claude" / "settings.json")).size() == 2;
    case AgentKind::codex:
        return codex_notifies_us(text_or_empty(home / ".codex" / "config.toml"));
    case AgentKind::gemini:
    case AgentKind::cursor:
        return false;
    }
    return false;
}

} // namespace quorvane::agent_config
