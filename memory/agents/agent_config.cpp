/*
 * Edits the configuration files of coding agents so that they start the memory server and run its
 * wake hooks. The editing functions work on text alone: they take the current contents and return
 * the new contents with a note of what changed, while read_config_text() and write_atomically() do
 * the file access. Codex has its own format and is passed on to the codex functions; the other
 * agents share the JSON code here. When nothing needs to change, an edit returns the text it was
 * given, so the user's formatting survives.
 */
#include "memory/agents/agent_config.h"

#include "core/canonical.h"
#include "core/files.h"
#include "core/unicode.h"
#include "memory/agents/codex_config.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane::agent_config {

using nlohmann::json;

namespace {

// The member name of the server under "mcpServers". With another name, entries already written
// would no longer be found, updated or removed.
constexpr std::string_view server_key = "quorvane-memory";
// find_wake_hooks() reports in this order, and add_wake_hooks() compares against a list in the
// same order.
constexpr std::string_view hook_events[] = { "Stop", "UserPromptSubmit" };

bool is_json_agent(AgentKind agent)
{
    return agent != AgentKind::codex;
}

// The parser's message without the library's "[json.exception.parse_error.101] " tag.
std::string parser_message(std::string_view what)
{
    if (what.starts_with("[json.exception.")) {
        if (auto close = what.find("] "); close != std::string_view::npos)
            what.remove_prefix(close + 2);
    }
    return std::string(what);
}

// The document of a JSON configuration text: blank text is an empty object.
MemoryResult<json> read_document(std::string_view text)
{
    if (unicode::trim(text).empty())
        return json::object();
    auto parsed = files::parse_json(text);
    if (!parsed)
        return std::unexpected(
            MemoryError::config(fmt::format("not valid JSON: {}", parser_message(parsed.error().text))));
    if (!parsed->is_object())
        return std::unexpected(MemoryError::config("top level is not an object"));
    return std::move(*parsed);
}

// Lays out the whole document anew, so the user's own spacing is lost in any edit that changes
// something.
std::string written_form(const json& doc)
{
    return canonical::to_pretty_json(doc) + "\n";
}

// The object member `key`, inserted empty when missing; config error `refusal` when it is
// something else.
MemoryResult<json*> object_member(json& doc, std::string_view key, std::string_view refusal)
{
    // The returned pointer leads into doc, so changes made through it are changes to the document,
    // and doc must outlive it.
    auto it = doc.find(key);
    if (it == doc.end())
        it = doc.emplace(std::string(key), json::object()).first;
    if (!it->is_object())
        return std::unexpected(MemoryError::config(std::string(refusal)));
    return &*it;
}

// Gives null for a missing key and for a value that is not an object, so lookups can be chained
// over JSON of any shape.
const json* member(const json& value, std::string_view key)
{
    if (!value.is_object())
        return nullptr;
    auto it = value.find(key);
    return it == value.end() ? nullptr : &*it;
}

bool is_own_hook_object(const json& hook)
{
    const json* command = member(hook, "command");
    // The type is checked first because get_ref throws when the value is not a string.
    return command != nullptr && command->is_string() && is_own_hook_command(command->get_ref<const std::string&>());
}

// Characters a shell takes literally. Anything else, such as a space, a quote or a non-ASCII byte,
// makes hook_command() quote the whole path.
bool is_plain_path_char(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '.'
        || c == '_' || c == '-' || c == '+';
}

bool is_folder(const std::filesystem::path& path)
{
    // With an error code, a missing or unreadable path gives false instead of an exception.
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

// The file a configuration path names in the end. A symbolic link (a dotfiles checkout, say) is
// followed to its target, which may not exist yet; the link itself is never replaced.
MemoryResult<std::filesystem::path> final_target(const std::filesystem::path& path)
{
    std::filesystem::path current = path;
    // The kernel's own limit on links in a row.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        // lstat looks at the link itself, where stat would follow it. A path that does not exist
        // ends the walk too, and is then the answer.
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        std::error_code ec;
        auto const target = std::filesystem::read_symlink(current, ec);
        if (ec)
            return std::unexpected(MemoryError::io_from_errno(ec.value()));
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    // Reached after 40 links, as with links that point at each other.
    return std::unexpected(MemoryError::io_from_errno(ELOOP));
}

} // namespace

std::string_view agent_name(AgentKind agent)
{
    switch (agent) {
    case AgentKind::claude:
        return "claude";
    case AgentKind::codex:
        return "codex";
    case AgentKind::gemini:
        return "gemini";
    case AgentKind::cursor:
        return "cursor";
    }
    return "claude";
}

std::string_view to_string(ConfigChange change)
{
    switch (change) {
    case ConfigChange::added:
        return "added";
    case ConfigChange::updated:
        return "updated";
    case ConfigChange::unchanged:
        return "unchanged";
    case ConfigChange::removed:
        return "removed";
    case ConfigChange::not_present:
        // Written as one word, unlike the enumerator.
        return "notpresent";
    }
    return "unchanged";
}

std::filesystem::path registration_file(AgentKind agent, const std::filesystem::path& home)
{
    switch (agent) {
    case AgentKind::claude:
        return home / ".claude.json";
    case AgentKind::codex:
        return home / ".codex" / "config.toml";
    case AgentKind::gemini:
        return home / ".gemini" / "settings.json";
    case AgentKind::cursor:
        return home / ".cursor" / "mcp.json";
    }
    return home / ".claude.json";
}

// Claude keeps hooks in a different file from its server entry, while Codex has both in one. No
// value means that the agent has no hook file here.
std::optional<std::filesystem::path> wake_hook_file(AgentKind agent, const std::filesystem::path& home)
{
    if (agent == AgentKind::claude)
        return home / ".claude" / "settings.json";
    if (agent == AgentKind::codex)
        return registration_file(agent, home);
    return std::nullopt;
}

// Tells three cases apart: no value when there is no file, the text when it was read, and an error
// when it cannot be read or is not UTF-8.
MemoryResult<std::optional<std::string>> read_config_text(const std::filesystem::path& path)
{
    struct stat st;
    // stat follows links, so a link whose target does not exist counts as no file.
    if (::stat(path.c_str(), &st) != 0)
        return std::optional<std::string>();
    auto text = files::read_file(path);
    if (!text)
        return std::unexpected(MemoryError::io(text.error().text));
    // File names may hold any bytes, so the path is made printable for the message.
    if (!unicode::is_valid_utf8(*text))
        return std::unexpected(MemoryError::io(fmt::format("{} is not valid UTF-8", files::utf8_lossy(path.native()))));
    return std::optional<std::string>(std::move(*text));
}

json json_entry(AgentKind agent, std::string_view program)
{
    // nlohmann turns a list of pairs that start with strings into an object, here with the members
    // "args" and "command".
    json entry { { "args", json::array({ "serve" }) }, { "command", program } };
    if (agent == AgentKind::claude)
        entry["type"] = "stdio";
    return entry;
}

// Builds the shell command for a hook. The path /opt/m gives "/opt/m signal idle", while a path
// with a space is put in single quotes.
std::string hook_command(std::string_view program, std::string_view state)
{
    bool const plain = std::all_of(program.begin(), program.end(), is_plain_path_char);
    if (plain)
        return fmt::format("{} signal {}", program, state);
    std::string quoted = "'";
    for (char c : program) {
        // A single quote cannot appear inside single quotes, so the string is closed, an escaped
        // quote added and the string opened again: it's becomes 'it'\''s'.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    quoted += "'";
    return fmt::format("{} signal {}", quoted, state);
}

bool is_own_hook_command(std::string_view command)
{
    // Looks for two fragments instead of comparing the whole command, so hooks written for another
    // program path or state are recognised too. A program path must contain the first fragment for
    // its hooks to be found again.
    return command.find("quorvane-memory") != std::string_view::npos
        && command.find(" signal ") != std::string_view::npos;
}

MemoryResult<Edit<ConfigChange>> register_server(AgentKind agent, std::string_view text, std::string_view program)
{
    if (!is_json_agent(agent))
        return codex::register_server(text, program);
    json doc = QV_TRY(read_document(text));
    // Fails if "mcpServers" holds something other than an object, so the user's value is not
    // overwritten.
    json& servers = *QV_TRY(object_member(doc, "mcpServers", "mcpServers is not an object"));
    json const entry = json_entry(agent, program);
    auto it = servers.find(server_key);
    ConfigChange change = ConfigChange::added;
    if (it != servers.end()) {
        // The whole entry is compared, so a different program path or an extra member counts as an
        // update and the entry is replaced.
        if (*it == entry)
            return Edit<ConfigChange> { std::string(text), ConfigChange::unchanged };
        change = ConfigChange::updated;
    }
    servers[std::string(server_key)] = entry;
    return Edit<ConfigChange> { written_form(doc), change };
}

MemoryResult<Edit<ConfigChange>> unregister(AgentKind agent, std::string_view text)
{
    if (!is_json_agent(agent))
        return codex::unregister(text);
    json doc = QV_TRY(read_document(text));
    json& servers = *QV_TRY(object_member(doc, "mcpServers", "mcpServers is not an object"));
    // Returning the original text also discards the empty "mcpServers" object that object_member()
    // may just have added to doc.
    if (servers.erase(std::string(server_key)) == 0)
        return Edit<ConfigChange> { std::string(text), ConfigChange::unchanged };
    return Edit<ConfigChange> { written_form(doc), ConfigChange::removed };
}

// Lists this program's hooks as pairs of event and command, by event and then in document order.
// Hooks of other programs are skipped.
std::vector<std::pair<std::string, std::string>> find_wake_hooks(std::string_view text)
{
    std::vector<std::pair<std::string, std::string>> found;
    // Parses without exceptions: broken JSON gives a discarded value and so an empty list, the
    // same as a file with no hooks.
    json const doc = json::parse(text, nullptr, false);
    if (doc.is_discarded())
        return found;
    const json* hooks = member(doc, "hooks");
    for (auto event : hook_events) {
        const json* groups = hooks ? member(*hooks, event) : nullptr;
        if (groups == nullptr || !groups->is_array())
            continue;
        for (const auto& group : *groups) {
            const json* list = member(group, "hooks");
            if (list == nullptr || !list->is_array())
                continue;
            for (const auto& hook : *list) {
                if (is_own_hook_object(hook))
                    found.emplace_back(event, hook.at("command").get<std::string>());
            }
        }
    }
    return found;
}

// Returns a copy of the groups without this program's hooks. Foreign hooks keep their order, and
// groups of an unexpected shape are copied unchanged.
json remove_wake_hooks(const json& groups)
{
    json out = json::array();
    for (const auto& group : groups) {
        json kept = group;
        if (kept.is_object()) {
            auto list = kept.find("hooks");
            if (list != kept.end() && list->is_array()) {
                json rest = json::array();
                for (const auto& hook : *list) {
                    if (!is_own_hook_object(hook))
                        rest.push_back(hook);
                }
                // A group with no hooks left is dropped whole, along with its other members. If a
                // foreign hook shares the group, the group stays with that hook.
                if (rest.empty())
                    continue;
                *list = std::move(rest);
            }
        }
        out.push_back(std::move(kept));
    }
    return out;
}

MemoryResult<Edit<HookOutcome>> add_wake_hooks(AgentKind agent, std::string_view text, std::string_view program)
{
    if (agent == AgentKind::codex)
        return codex::add_notify(text, program);
    // The end of a turn signals idle and a new prompt signals busy. The order must match
    // hook_events, or the comparison below could not succeed.
    std::vector<std::pair<std::string, std::string>> const wanted { { "Stop", hook_command(program, "idle") },
        { "UserPromptSubmit", hook_command(program, "busy") } };
    auto const found = find_wake_hooks(text);
    // Equal only if both hooks are there exactly once with the current command; an old program
    // path or a duplicate leads to a rewrite.
    if (found == wanted)
        return Edit<HookOutcome> { std::string(text), { HookOutcome::Kind::current, {} } };
    HookOutcome const outcome { found.empty() ? HookOutcome::Kind::added : HookOutcome::Kind::replaced, {} };

    // Broken JSON looked like "no hooks" above, and is reported as an error here before anything
    // is changed.
    json doc = QV_TRY(read_document(text));
    json& hooks = *QV_TRY(object_member(doc, "hooks", "hooks is not an object"));
    for (const auto& [event, command] : wanted) {
        auto it = hooks.find(event);
        if (it == hooks.end())
            it = hooks.emplace(event, json::array()).first;
        // Something the user keeps there that is not a list of groups is left alone.
        if (!it->is_array())
            continue;
        // Old hooks of this program go first, so running this again replaces them instead of
        // piling them up. The new group follows the user's own groups.
        json groups = remove_wake_hooks(*it);
        groups.push_back(json { { "hooks", json::array({ json { { "command", command }, { "type", "command" } } }) } });
        *it = std::move(groups);
    }
    if (hooks.empty())
        doc.erase("hooks");
    return Edit<HookOutcome> { written_form(doc), outcome };
}

MemoryResult<Edit<bool>> drop_wake_hooks(AgentKind agent, std::string_view text)
{
    if (agent == AgentKind::codex)
        return codex::drop_notify(text);
    // Text that does not parse has no hooks to find, so it also comes back unchanged and without
    // an error.
    if (find_wake_hooks(text).empty())
        return Edit<bool> { std::string(text), false };
    json doc = QV_TRY(read_document(text));
    json& hooks = *QV_TRY(object_member(doc, "hooks", "hooks is not an object"));
    for (auto event : hook_events) {
        auto it = hooks.find(event);
        if (it == hooks.end() || !it->is_array())
            continue;
        *it = remove_wake_hooks(*it);
        // An event with no groups left is removed, and below the same goes for "hooks", so no
        // empty containers are left behind.
        if (it->empty())
            hooks.erase(it);
    }
    // hooks refers into doc, so it must not be used after this erase.
    if (hooks.empty())
        doc.erase("hooks");
    return Edit<bool> { written_form(doc), true };
}

// Tells whether an entry under the server's name exists, not whether it points at the current
// program. A missing or unreadable file counts as not registered.
bool registration_state(AgentKind agent, const std::filesystem::path& home)
{
    auto text = read_config_text(registration_file(agent, home));
    if (!text || !*text)
        return false;
    if (!is_json_agent(agent))
        return codex::registered(**text);
    // A discarded parse result is not an object, so member() returns null and the answer is false.
    json const doc = json::parse(**text, nullptr, false);
    const json* servers = member(doc, "mcpServers");
    return servers != nullptr && member(*servers, server_key) != nullptr;
}

// Appends to the full file name: settings.json becomes settings.json.quorvane-memory.bak in the
// same folder.
std::filesystem::path backup_path(const std::filesystem::path& path)
{
    auto name = path.filename();
    name += ".quorvane-memory.bak";
    return path.parent_path() / name;
}

// Works in a fixed order: resolve links, create the folder, clear old temporaries, back up the
// current contents, then replace the file. An error at the backup leaves the configuration as it
// was.
MemoryResult<void> write_atomically(const std::filesystem::path& path, std::string_view text)
{
    // The new text replaces the link's target, from a temporary file in the target's folder, so
    // the rename stays on one file system and the link keeps pointing where the user put it.
    auto const target = QV_TRY(final_target(path));
    std::error_code ec;
    // A bare file name has no folder to create.
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path(), ec);
    if (ec)
        return std::unexpected(MemoryError::io(fmt::format("{} (os error {})", ec.message(), ec.value())));
    // Earlier builds wrote through "<stem>.quorvane-memory.tmp.<pid>", which a kill left behind:
    // a copy of the user's configuration.
    files::remove_stale_temporaries(
        target.parent_path(), target.stem().string() + ".quorvane-memory.tmp.", std::string_view());

    // New files get 0600: these files may come to hold tokens.
    mode_t mode = 0600;
    struct stat st;
    if (::stat(target.c_str(), &st) == 0) {
        // Keeps the permission bits of the existing file and masks out the file type, which
        // st_mode also holds.
        mode = st.st_mode & 07777;
        auto previous = files::read_file(target);
        if (!previous)
            return std::unexpected(MemoryError::io(previous.error().text));
        // The backup gets the same mode, so the copy is no more readable than the original. It
        // sits beside the path the caller gave, not beside a link's target, and takes the place of
        // the previous backup.
        QV_TRY(files::replace_file(backup_path(path), *previous, mode));
    }
    QV_TRY(files::replace_file(target, text, mode));
    return {};
}

} // namespace quorvane::agent_config

namespace quorvane::install {

// Judges by what an agent leaves in the home folder, not by whether its program can be run.
bool agent_present(fold::AgentKind agent, const std::filesystem::path& home)
{
    switch (agent) {
    case fold::AgentKind::claude: {
        std::error_code ec;
        // Claude's registration file lies directly in the home folder, so either the file or the
        // folder is enough. is_folder() comes from the unnamed namespace above, which ties this
        // function to the same source file.
        return std::filesystem::exists(home / ".claude.json", ec) || agent_config::is_folder(home / ".claude");
    }
    case fold::AgentKind::codex:
        return agent_config::is_folder(home / ".codex");
    case fold::AgentKind::gemini:
        return agent_config::is_folder(home / ".gemini");
    case fold::AgentKind::cursor:
        return agent_config::is_folder(home / ".cursor");
    }
    return false;
}

} // namespace quorvane::install
