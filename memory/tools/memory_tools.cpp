/*
 * Describes the memory tools to a client as JSON schemas and carries out the calls made to them. A
 * call goes by name to one branch of call_memory_tool, which reads the arguments, hands the work
 * to the entries functions together with the caller's identity, and turns the answer into JSON. An
 * error leaves the branch early through QV_TRY, and tool_result packs either outcome into one
 * object. The schemas are not consulted when a call runs, so a changed argument has to be changed
 * both there and in the code that reads it.
 */
#include "memory/tools/memory_tools.h"

#include "memory/entries.h"

#include "core/canonical.h"
#include "core/unicode.h"

#include <fmt/format.h>

namespace quorvane::tools {

using nlohmann::json;

namespace {

json id_schema()
{
    return json { { "type", "object" }, { "properties", { { "id", { { "type", "string" } } } } },
        { "required", json::array({ "id" }) } };
}

json empty_schema()
{
    // The empty properties are spelled json::object() so that the schema holds {} there, not null
    // or an array.
    return json { { "type", "object" }, { "properties", json::object() } };
}

json tool(std::string_view name, std::string_view description, json schema)
{
    return json { { "name", name }, { "description", description }, { "inputSchema", std::move(schema) } };
}

} // namespace

json kind_enum()
{
    json kinds = json::array();
    // Taken from entries::entry_kinds, so a kind added there appears in each schema that lists
    // kinds.
    for (auto kind : entries::entry_kinds)
        kinds.push_back(kind);
    return kinds;
}

json filter_properties()
{
    // Shared by memory_list and memory_search, so a property added here is offered by both. The
    // range of limit is only told to the client here; the arguments themselves go through
    // entries::parse_filter.
    return json {
        { "kind", { { "type", "string" }, { "enum", kind_enum() } } },
        { "tag", { { "type", "string" }, { "description", "Only entries with this tag." } } },
        { "author", { { "type", "string" }, { "description", "Only entries by this agent, e.g. codex." } } },
        { "pinnedOnly", { { "type", "boolean" } } },
        { "limit", { { "type", "integer" }, { "minimum", 1 }, { "maximum", 100 } } },
    };
}

json memory_tool_list()
{
    json write_properties {
        { "body", { { "type", "string" }, { "description", "The note, in plain text or Markdown." } } },
        { "title", { { "type", "string" } } },
        { "kind", { { "type", "string" }, { "enum", kind_enum() } } },
        { "tags", { { "type", "array" }, { "items", { { "type", "string" } } } } },
        { "pinned", { { "type", "boolean" }, { "description", "Pinned notes are listed first." } } },
    };
    // This is a fresh object, so adding query does not reach memory_list, which calls
    // filter_properties again.
    json search_properties = filter_properties();
    search_properties["query"] = { { "type", "string" } };
    json update_properties {
        { "id", { { "type", "string" } } },
        { "body", { { "type", "string" } } },
        { "title", { { "type", "string" } } },
        { "kind", { { "type", "string" }, { "enum", kind_enum() } } },
        { "tags", { { "type", "array" }, { "items", { { "type", "string" } } } } },
        { "pinned", { { "type", "boolean" } } },
    };

    // Each name below must match a comparison in call_memory_tool letter for letter, or the listed
    // tool would answer "unknown tool".
    json list = json::array();
    list.push_back(tool("memory_write",
        "Save a note to the project's shared memory so agents in other panes can see it. Use for decisions, "
        "findings, todos, handoffs and open questions.",
        { { "type", "object" }, { "properties", write_properties }, { "required", json::array({ "body" }) } }));
    list.push_back(
        tool("memory_search", "Search the project's shared memory by words. Matches titles, bodies and tags.",
            { { "type", "object" }, { "properties", search_properties }, { "required", json::array({ "query" }) } }));
    list.push_back(tool("memory_list", "List recent shared-memory entries for the project, pinned first.",
        { { "type", "object" }, { "properties", filter_properties() } }));
    list.push_back(tool("memory_get", "Read one shared-memory entry by id.", id_schema()));
    // Only id is required, so a client can send just the fields it wants changed.
    list.push_back(tool("memory_update",
        "Change an entry (body, title, kind, tags or pinned). Your agent and pane are recorded as the editor.",
        { { "type", "object" }, { "properties", update_properties }, { "required", json::array({ "id" }) } }));
    list.push_back(tool("memory_forget",
        "Hide an entry that is wrong or obsolete. It is kept in history and can be restored.", id_schema()));
    list.push_back(tool("memory_restore", "Bring back an entry hidden with memory_forget.", id_schema()));
    list.push_back(tool("memory_peers",
        "Show which agents and panes have written to this project's memory, most recent first.", empty_schema()));
    list.push_back(
        tool("memory_whoami", "Show how this server identifies you: agent name, pane and project.", empty_schema()));
    return list;
}

MemoryResult<std::string> required_id(const json& args)
{
    // A missing id, one that is not a string and one that is blank after trimming all end in the
    // same error; " ab1 " gives "ab1".
    if (args.is_object()) {
        auto it = args.find("id");
        if (it != args.end() && it->is_string()) {
            // The trimmed id is a view, so its text must outlive this statement: get_ref refers to
            // the string inside args, where get would make a temporary and leave the view
            // dangling.
            std::string_view const id = unicode::trim(it->get_ref<const std::string&>());
            if (!id.empty())
                return std::string(id);
        }
    }
    return std::unexpected(MemoryError::invalid_input("missing 'id'"));
}

MemoryResult<json> call_memory_tool(
    store::sqlite::Connection& db, const Identity& identity, std::string_view name, const json& args)
{
    if (name == "memory_write") {
        NewEntry const entry = QV_TRY(NewEntry::deserialize(args));
        return QV_TRY(entries::write(db, identity, entry)).to_json();
    }
    if (name == "memory_search") {
        // A query that is missing or not a string is passed on as an empty string rather than
        // rejected here.
        std::string query;
        if (args.is_object()) {
            if (auto it = args.find("query"); it != args.end() && it->is_string())
                query = it->get<std::string>();
        }
        return entries::entries_to_json(QV_TRY(entries::search(db, identity, query, entries::parse_filter(args))));
    }
    if (name == "memory_list")
        return entries::entries_to_json(QV_TRY(entries::list(db, identity, entries::parse_filter(args))));
    if (name == "memory_get") {
        std::string const id = QV_TRY(required_id(args));
        // The lookup is tied to the caller's workspace. The read is audited only after the entry
        // is found, and the entry is returned only if the audit succeeds.
        MemoryEntry const entry = QV_TRY(entries::get_in_workspace(db, id, identity.workspace));
        QV_TRY(entries::audit_read(db, identity, "get", json { { "id", id } }));
        return entry.to_json();
    }
    if (name == "memory_update") {
        std::string const id = QV_TRY(required_id(args));
        // Both the id and the patch must parse before entries::update is called, so malformed
        // arguments change nothing.
        EntryPatch const patch = QV_TRY(EntryPatch::deserialize(args));
        return QV_TRY(entries::update(db, identity, id, patch)).to_json();
    }
    if (name == "memory_forget") {
        std::string const id = QV_TRY(required_id(args));
        QV_TRY(entries::forget(db, identity, id));
        // The answer carries the trimmed id, for example {"forgotten":"ab1"}, and not the entry.
        return json { { "forgotten", id } };
    }
    if (name == "memory_restore") {
        std::string const id = QV_TRY(required_id(args));
        return QV_TRY(entries::restore(db, identity, id)).to_json();
    }
    if (name == "memory_peers")
        return QV_TRY(entries::peers(db, identity));
    // Answered from the identity alone, without the database or the arguments.
    if (name == "memory_whoami")
        return json { { "agent", identity.agent }, { "pane", identity.pane }, { "workspace", identity.workspace } };
    return std::unexpected(MemoryError::invalid_input(fmt::format("unknown tool '{}'", name)));
}

bool is_fold_tool(std::string_view name)
{
    // Both prefixes are five characters long, so a bare "fold_" matches and "fold" does not;
    // "plan_write" must match in full.
    return (name.size() >= 5 && (name.starts_with("fold_") || name.starts_with("task_"))) || name == "plan_write";
}

json tool_result(const MemoryResult<json>& outcome)
{
    // The value travels as a string of JSON inside the text item, not as nested JSON. An error
    // takes the same shape, so the two are told apart by isError.
    std::string text = outcome ? canonical::to_json(*outcome)
                               : fmt::format("{}: {}", outcome.error().code(), outcome.error().display());
    return json { { "content", json::array({ { { "type", "text" }, { "text", std::move(text) } } }) },
        { "isError", !outcome.has_value() } };
}

} // namespace quorvane::tools
