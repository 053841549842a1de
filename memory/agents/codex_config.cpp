/*
 * Edits the text of codex's TOML configuration: the memory server's table and the top-level
 * `notify` key. An edit first parses the text to decide whether anything has to change, then scans
 * it into statements with their positions and cuts or inserts at those positions, so the rest of
 * the user's text is not written anew from the parsed tree. The result is parsed again and checked
 * before it is returned. Nothing here touches a file; the caller writes the text it gets back.
 */
#include "memory/agents/codex_config.h"

#include "memory/agents/toml_edit.h"

#include <fmt/format.h>

#include <algorithm>

namespace quorvane::agent_config {

namespace codex {

namespace {

using toml_edit::KeyPath;
using toml_edit::Statement;

// The same path selects the statements to cut and looks up the entry in the parsed result, so the
// edit and its check speak of the same key.
const KeyPath server_path { "mcp_servers", "quorvane-memory" };
const KeyPath notify_path { "notify" };

// The full list `add_notify` writes and compares with, element by element and in order. A changed
// program path alone therefore makes an existing line outdated.
std::vector<std::string> notify_words(std::string_view program)
{
    return { std::string(program), "signal", "idle" };
}

// `mcp_servers` as a table, none when missing; an inline table cannot take a sub-table header.
MemoryResult<const toml::table*> servers_table(const toml::table& doc)
{
    const toml::node* node = doc.get("mcp_servers");
    if (node == nullptr)
        return nullptr;
    // `mcp_servers = {}` ends in the error, for removal as well as for registration, and a null
    // result is left to mean that the key is missing.
    const toml::table* table = node->as_table();
    if (table == nullptr || table->is_inline())
        return std::unexpected(MemoryError::config("mcp_servers is not a table"));
    return table;
}

// The string elements of an array, in order; other elements are skipped.
std::vector<std::string> string_elements(const toml::array& array)
{
    std::vector<std::string> out;
    for (const auto& element : array) {
        if (const auto* s = element.as_string())
            out.push_back(s->get());
    }
    return out;
}

// Serves both the search for the program's name and the command line reported for another
// program's `notify`.
std::string join(const std::vector<std::string>& words)
{
    std::string out;
    for (std::size_t k = 0; k < words.size(); ++k) {
        if (k > 0)
            out += ' ';
        out += words[k];
    }
    return out;
}

// Re-reads an edited text before it is handed back, so that a slip of the editor can never be
// written over the user's file.
MemoryResult<toml::table> read_back(std::string_view text)
{
    // The message names the edited file, which tells a failed edit apart from a user's file that
    // did not parse in the first place.
    auto doc = toml_edit::parse(text);
    if (!doc)
        return std::unexpected(
            MemoryError::config(fmt::format("the edited file does not read back ({})", doc.error().text)));
    return doc;
}

MemoryError not_as_intended()
{
    return MemoryError::config("the edited file does not read back as intended");
}

// Where the first header's own comment lines begin: the comment lines directly above it.
std::size_t above_attached_comments(std::string_view text, std::size_t header)
{
    // Climbs one line per turn while the line above is a comment. For "\n# x\n[t]" the header is
    // at 5; the line "# x" moves `at` to 1, the blank line above it stops the loop, and 1 is
    // returned. Comments reaching the top of the text give 0.
    std::size_t at = header; // always the start of a line
    while (at > 0) {
        std::string_view const before = text.substr(0, at - 1); // up to the previous line's feed
        auto const feed = before.rfind('\n');
        std::size_t const line_begin = feed == std::string_view::npos ? 0 : feed + 1;
        std::string_view const line = before.substr(line_begin);
        auto const first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] != '#')
            break;
        at = line_begin;
    }
    return at;
}

} // namespace

MemoryResult<Edit<ConfigChange>> register_server(std::string_view text, std::string_view program)
{
    auto doc = QV_TRY(toml_edit::parse(text));
    const toml::table* servers = QV_TRY(servers_table(doc));
    const toml::node* existing = servers ? servers->get("quorvane-memory") : nullptr;
    // Only what `codex_entry_is_current` looks at decides this. When it holds, the text goes back
    // unchanged, so the caller has nothing to write.
    if (existing != nullptr && existing->is_table()
        && codex_entry_is_current(*existing->as_table(), std::string(program)))
        return Edit<ConfigChange> { std::string(text), ConfigChange::unchanged };

    auto const statements = QV_TRY(toml_edit::scan(text));
    // The table keeps the place of its old header; a new one goes after the other servers, or
    // after the last line that is not blank.
    std::optional<std::size_t> in_place;
    std::size_t after_servers = text.size();
    bool any_server = false;
    for (const auto& st : statements) {
        // Only the entry's own header sets the place, and the first match wins. Headers of tables
        // below it have a longer path and do not count.
        if (st.kind == Statement::Kind::table && st.path == server_path && !in_place)
            in_place = st.begin;
        // Top-level dotted keys such as `mcp_servers.x.command` are left out: a header placed
        // right after them would pull the top-level keys that follow into its table. Each later
        // match overwrites the position, so the last server's end remains.
        if (!st.in_root && toml_edit::starts_with(st.path, { "mcp_servers" })) {
            after_servers = st.end;
            any_server = true;
        }
    }
    std::size_t content_end = toml_edit::end_of_content(text);
    if (content_end == 0)
        content_end = text.size(); // blank lines only: the table goes below them
    std::size_t anchor = in_place ? *in_place : (any_server ? after_servers : content_end);
    // Taken while `anchor` still refers to `text`; the removal below may shift it.
    std::string_view const eol = toml_edit::line_ending_at(text, anchor);
    std::vector<std::string> vars(env_vars.begin(), env_vars.end());
    std::string const block = fmt::format("[mcp_servers.quorvane-memory]{0}command = {1}{0}args = [\"serve\"]{0}"
                                          "env_vars = {2}{0}",
        eol, toml_edit::quote(program), toml_edit::string_array(vars));

    // The anchor goes in by pointer because the insertion below needs a position in the shortened
    // `out`, not in `text`. Cutting has to come first, since TOML forbids defining the same table
    // twice.
    std::string out = toml_edit::remove_item(text, statements, server_path, &anchor);
    // A new table is set apart from what comes before it by one blank line, which uninstall
    // takes away with it.
    std::string const separated = in_place || anchor == 0 ? block : fmt::format("{}{}", eol, block);
    out = toml_edit::insert_lines(out, anchor, separated, eol);

    auto check = QV_TRY(read_back(out));
    const toml::node* written = toml_edit::find(check, server_path);
    // The same test as for `existing` above, so registering the same program again finds the entry
    // unchanged.
    if (written == nullptr || !written->is_table()
        || !codex_entry_is_current(*written->as_table(), std::string(program)))
        return std::unexpected(not_as_intended());
    // `existing` is set for a node of any type, so replacing an entry that was not even a table
    // also counts as updated.
    return Edit<ConfigChange> { std::move(out), existing ? ConfigChange::updated : ConfigChange::added };
}

MemoryResult<Edit<ConfigChange>> unregister(std::string_view text)
{
    auto doc = QV_TRY(toml_edit::parse(text));
    const toml::table* servers = QV_TRY(servers_table(doc));
    if (servers == nullptr || !servers->contains("quorvane-memory"))
        return Edit<ConfigChange> { std::string(text), ConfigChange::unchanged };
    auto const statements = QV_TRY(toml_edit::scan(text));
    // No anchor is passed, as nothing is inserted afterwards. Tidy spacing is asked for here and
    // not in `register_server`, where a new block follows the cut.
    std::string out = toml_edit::remove_item(text, statements, server_path, nullptr, toml_edit::Spacing::tidy);
    auto check = QV_TRY(read_back(out));
    if (toml_edit::find(check, server_path) != nullptr)
        return std::unexpected(not_as_intended());
    return Edit<ConfigChange> { std::move(out), ConfigChange::removed };
}

// An existing array has three ways out. The exact wanted words are current; `["notify-send",
// "done"]` is skipped and reported as "notify-send done"; `["/old/quorvane-memory", "signal",
// "idle"]` with a program at another path is replaced.
MemoryResult<Edit<HookOutcome>> add_notify(std::string_view text, std::string_view program)
{
    auto doc = QV_TRY(toml_edit::parse(text));
    auto const wanted = notify_words(program);
    HookOutcome outcome { HookOutcome::Kind::added, {} };
    const toml::node* notify = doc.get("notify");
    if (notify != nullptr && notify->is_array()) {
        auto const words = string_elements(*notify->as_array());
        if (words == wanted)
            return Edit<HookOutcome> { std::string(text), { HookOutcome::Kind::current, {} } };
        std::string const joined = join(words);
        if (joined.find("quorvane-memory") == std::string::npos)
            return Edit<HookOutcome> { std::string(text), { HookOutcome::Kind::skipped, joined } };
        outcome.kind = HookOutcome::Kind::replaced;
    }

    auto const statements = QV_TRY(toml_edit::scan(text));
    std::string const value = toml_edit::string_array(wanted);
    std::string out;
    auto same_key = std::find_if(statements.begin(), statements.end(), [](const Statement& st) {
        return st.kind == Statement::Kind::key_value && st.in_root && st.path == notify_path;
    });
    if (same_key != statements.end()) {
        // Only the value is swapped, so the key keeps its place and whatever follows the value on
        // its line stays.
        out = std::string(text.substr(0, same_key->value_begin)) + value
            + std::string(text.substr(same_key->value_end));
    } else {
        // A new key goes at the end of the top-level keys, above the first table.
        std::optional<std::size_t> after_root;
        // The key must stand above the first header, because TOML would otherwise make it part of
        // that table.
        std::optional<std::size_t> first_header;
        for (const auto& st : statements) {
            if (st.kind == Statement::Kind::key_value && st.in_root && st.path != notify_path)
                after_root = st.end;
            if (st.kind != Statement::Kind::key_value && !first_header)
                first_header = st.begin;
        }
        // Stays in force only when the text has neither another top-level key nor a header, such
        // as one holding just comments.
        std::size_t anchor = toml_edit::end_of_content(text);
        bool apart = false;
        if (after_root) {
            anchor = *after_root;
        } else if (first_header) {
            anchor = above_attached_comments(text, *first_header);
            apart = true;
        }
        std::string_view const eol = toml_edit::line_ending_at(text, anchor);
        std::string line = fmt::format("notify = {}{}", value, eol);
        // Above the first table, a blank line sets the key apart; uninstall takes it along.
        if (apart)
            line += eol;
        // Clears `notify` in a form the search above does not match, such as a `[notify]` table,
        // which could not stand beside a key of the same name.
        out = toml_edit::remove_item(text, statements, notify_path, &anchor);
        out = toml_edit::insert_lines(out, anchor, line, eol);
    }

    auto check = QV_TRY(read_back(out));
    const toml::node* written = check.get("notify");
    if (written == nullptr || !written->is_array() || string_elements(*written->as_array()) != wanted)
        return std::unexpected(not_as_intended());
    return Edit<HookOutcome> { std::move(out), outcome };
}

// Matches on the program's name rather than on the exact words, so a line written for a different
// path of the program goes too. Another program's line stays and the answer is false.
MemoryResult<Edit<bool>> drop_notify(std::string_view text)
{
    auto doc = QV_TRY(toml_edit::parse(text));
    const toml::node* notify = doc.get("notify");
    if (notify == nullptr || !notify->is_array()
        || join(string_elements(*notify->as_array())).find("quorvane-memory") == std::string::npos)
        return Edit<bool> { std::string(text), false };
    auto const statements = QV_TRY(toml_edit::scan(text));
    std::string out = toml_edit::remove_item(text, statements, notify_path, nullptr, toml_edit::Spacing::tidy);
    auto check = QV_TRY(read_back(out));
    if (check.contains("notify"))
        return std::unexpected(not_as_intended());
    return Edit<bool> { std::move(out), true };
}

// Passes no program, so an entry counts whatever command it names; only the variable names are
// checked. Text that does not parse is false.
bool registered(std::string_view text)
{
    auto doc = toml_edit::parse(text);
    if (!doc)
        return false;
    const toml::node* entry = toml_edit::find(*doc, server_path);
    return entry != nullptr && entry->is_table() && codex_entry_is_current(*entry->as_table(), std::nullopt);
}

} // namespace codex

// With a program given, `command` must equal it exactly, so another path to the same program is
// not current. The other keys of the table, such as `args`, are not compared.
bool codex_entry_is_current(const toml::table& table, const std::optional<std::string>& program)
{
    if (program) {
        const toml::node* command = table.get("command");
        if (command == nullptr || !command->is_string() || command->as_string()->get() != *program)
            return false;
    }
    const toml::node* vars = table.get("env_vars");
    if (vars == nullptr || !vars->is_array())
        return false;
    std::vector<std::string> names;
    for (const auto& element : *vars->as_array()) {
        if (const auto* s = element.as_string())
            names.push_back(s->get());
    }
    // The order in the file does not matter and extra names are allowed, so variables the user
    // added keep the entry current, while one missing name makes it outdated.
    return std::all_of(codex::env_vars.begin(), codex::env_vars.end(),
        [&](std::string_view name) { return std::find(names.begin(), names.end(), name) != names.end(); });
}

} // namespace quorvane::agent_config
