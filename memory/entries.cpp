/*
 * Reads, checks, stores and changes the memory entries of a workspace. Request JSON first becomes
 * a NewEntry or EntryPatch, where only shapes and JSON types are judged; the check functions and
 * normalize_tags then trim and bound the values before they reach SQL. Each change takes the write
 * lock, alters the row, appends an audit event on the same connection and commits last, so row and
 * event are kept together. Reads of one entry go through get, which does not see forgotten ones.
 * Forgetting only marks the row, which is what lets restore bring it back.
 */
#include "memory/entries.h"

#include "memory/audit.h"
#include "memory/db.h"
#include "memory/text.h"

#include "core/audit/chain.h"
#include "core/complete/text.h"
#include "core/ids.h"
#include "core/unicode.h"

#include <fmt/format.h>

namespace quorvane {

using nlohmann::json;

namespace {

// How the JSON reader names a value it did not expect, in the words agents' tools already know
// from other MCP servers' error texts.
std::string describe_unexpected(const json& value)
{
    switch (value.type()) {
    case json::value_t::null:
        return "null";
    case json::value_t::boolean:
        return fmt::format("boolean `{}`", value.get<bool>());
    case json::value_t::number_integer:
        return fmt::format("integer `{}`", value.get<std::int64_t>());
    case json::value_t::number_unsigned:
        return fmt::format("integer `{}`", value.get<std::uint64_t>());
    case json::value_t::number_float: {
        std::string number = fmt::format("{}", value.get<double>());
        // A whole number may print without a fraction, so 3 becomes 3.0 and still reads as
        // floating point. The letters in the set leave exponents, inf and nan as they are.
        if (number.find_first_of(".eEni") == std::string::npos)
            number += ".0";
        return fmt::format("floating point `{}`", number);
    }
    case json::value_t::string: {
        std::string quoted = "\"";
        for (char c : value.get_ref<const std::string&>()) {
            switch (c) {
            case '"':
                quoted += "\\\"";
                break;
            case '\\':
                quoted += "\\\\";
                break;
            case '\n':
                quoted += "\\n";
                break;
            case '\r':
                quoted += "\\r";
                break;
            case '\t':
                quoted += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20)
                    quoted += fmt::format("\\u{{{:x}}}", static_cast<unsigned>(c));
                else
                    quoted += c;
            }
        }
        return "string " + quoted + "\"";
    }
    case json::value_t::array:
        return "sequence";
    case json::value_t::object:
        return "map";
    default:
        return "value";
    }
}

// For the value true and the expectation "a string" the text is: invalid type: boolean `true`,
// expected a string.
MemoryError invalid_type(const json& value, std::string_view expected)
{
    return MemoryError::invalid_input(
        fmt::format("invalid type: {}, expected {}", describe_unexpected(value), expected));
}

// Nothing is converted: the number 5 is refused, not turned into "5".
MemoryResult<std::string> read_string(const json& value)
{
    if (!value.is_string())
        return std::unexpected(invalid_type(value, "a string"));
    return value.get<std::string>();
}

MemoryResult<bool> read_bool(const json& value)
{
    if (!value.is_boolean())
        return std::unexpected(invalid_type(value, "a boolean"));
    return value.get<bool>();
}

// The first element that is not a string fails the whole list, so a caller never gets part of it.
// An empty array is accepted.
MemoryResult<std::vector<std::string>> read_strings(const json& value)
{
    if (!value.is_array())
        return std::unexpected(invalid_type(value, "a sequence"));
    std::vector<std::string> out;
    out.reserve(value.size());
    for (const auto& element : value)
        out.push_back(QV_TRY(read_string(element)));
    return out;
}

// Reads the five fields either from an object (by key, in key order like the reader walks a
// map) or from an array (by position kind, title, body, tags, pinned). `null_means_absent` is
// the patch rule; a new entry refuses null for body, tags and pinned.
struct RawFields {
    // The pointers lead into the caller's JSON and are valid only as long as it lives. A null
    // pointer means the field was not given; a pointer to a JSON null means it was given as null,
    // and the two deserialize functions treat that case differently.
    const json* kind = nullptr;
    const json* title = nullptr;
    const json* body = nullptr;
    const json* tags = nullptr;
    const json* pinned = nullptr;
};

// Only finds the fields; their types are checked by the caller. Unknown object keys are ignored,
// while an array with more than five elements is refused. `body_required` concerns the array form
// alone, since a missing body in an object is caught by NewEntry::deserialize.
MemoryResult<RawFields> raw_fields(const json& args, std::string_view struct_name, bool body_required)
{
    RawFields fields;
    if (args.is_object()) {
        auto pick = [&](const char* key) -> const json* {
            auto it = args.find(key);
            return it == args.end() ? nullptr : &*it;
        };
        fields.kind = pick("kind");
        fields.title = pick("title");
        fields.body = pick("body");
        fields.tags = pick("tags");
        fields.pinned = pick("pinned");
        return fields;
    }
    if (args.is_array()) {
        // This order is the meaning of the array form; moving a slot would silently give existing
        // positional requests another meaning.
        const json** slots[] = { &fields.kind, &fields.title, &fields.body, &fields.tags, &fields.pinned };
        std::size_t const n = args.size();
        if (n > 5)
            return std::unexpected(
                MemoryError::invalid_input(fmt::format("invalid length {}, expected fewer elements in array", n)));
        // Fields past the end of a short array keep their null pointer and so count as not given.
        for (std::size_t i = 0; i < n; ++i)
            *slots[i] = &args[i];
        // The body is the third element, so fewer than three cannot hold one: ["note", "x"] fails
        // with length 2, while [null, null, "text"] passes and leaves kind and title unset.
        if (body_required && n < 3)
            return std::unexpected(MemoryError::invalid_input(
                fmt::format("invalid length {}, expected struct {} with 5 elements", n, struct_name)));
        return fields;
    }
    return std::unexpected(invalid_type(args, fmt::format("struct {}", struct_name)));
}

} // namespace

// Null stands for "not given" only in kind and title; for body, pinned and tags it reaches the
// type check and is refused.
MemoryResult<NewEntry> NewEntry::deserialize(const json& args)
{
    RawFields const fields = QV_TRY(raw_fields(args, "NewEntry", true));
    NewEntry entry;
    // Checked in the order the reader meets the object's keys: body, kind, pinned, tags, title.
    if (fields.body)
        entry.body = QV_TRY(read_string(*fields.body));
    if (fields.kind && !fields.kind->is_null())
        entry.kind = QV_TRY(read_string(*fields.kind));
    if (fields.pinned)
        entry.pinned = QV_TRY(read_bool(*fields.pinned));
    if (fields.tags)
        entry.tags = QV_TRY(read_strings(*fields.tags));
    if (fields.title && !fields.title->is_null())
        entry.title = QV_TRY(read_string(*fields.title));
    // Tested last, so a wrong type is reported before a missing body: {"kind": 5} complains about
    // the integer, not about the body.
    if (!fields.body)
        return std::unexpected(MemoryError::invalid_input("missing field `body`"));
    return entry;
}

// A field that is absent or null stays unset, which update takes as "leave unchanged". An empty
// string is a value, so a title of "" does clear the title.
MemoryResult<EntryPatch> EntryPatch::deserialize(const json& args)
{
    RawFields const fields = QV_TRY(raw_fields(args, "EntryPatch", false));
    EntryPatch patch;
    auto given = [](const json* value) { return value != nullptr && !value->is_null(); };
    if (given(fields.body))
        patch.body = QV_TRY(read_string(*fields.body));
    if (given(fields.kind))
        patch.kind = QV_TRY(read_string(*fields.kind));
    if (given(fields.pinned))
        patch.pinned = QV_TRY(read_bool(*fields.pinned));
    if (given(fields.tags))
        patch.tags = QV_TRY(read_strings(*fields.tags));
    if (given(fields.title))
        patch.title = QV_TRY(read_string(*fields.title));
    return patch;
}

// These keys are what callers see, in camel case unlike the columns. Every one is written even
// when its value is empty, and the deletion columns are left out.
json MemoryEntry::to_json() const
{
    return json {
        { "id", id },
        { "workspace", workspace },
        { "kind", kind },
        { "title", title },
        { "body", body },
        { "tags", tags },
        { "pinned", pinned },
        { "authorAgent", author_agent },
        { "authorPane", author_pane },
        { "updatedBy", updated_by },
        { "status", status },
        { "createdAt", created_at },
        { "updatedAt", updated_at },
    };
}

} // namespace quorvane

namespace quorvane::entries {

using nlohmann::json;
using store::sqlite::Connection;

// A kind that is absent or blank becomes "note", also in a patch, and " Decision " becomes
// "decision". The lowered word is what gets stored, and it must satisfy the CHECK on the kind
// column too, so a new kind needs a migration as well as an entry in the list.
MemoryResult<std::string> check_kind(const std::optional<std::string>& kind)
{
    std::string_view const trimmed = kind ? unicode::trim(*kind) : std::string_view {};
    std::string const lowered = trimmed.empty() ? std::string("note") : complete::text::unicode_lower(trimmed);
    for (auto word : entry_kinds) {
        if (lowered == word)
            return lowered;
    }
    std::string expected;
    for (auto word : entry_kinds) {
        if (!expected.empty())
            expected += ", ";
        expected += word;
    }
    return std::unexpected(
        MemoryError::invalid_input(fmt::format("unknown kind '{}', expected one of {}", lowered, expected)));
}

// The limit counts characters after trimming, so outer white space does not use it up and a letter
// of several bytes counts once. No title gives the empty string, which the column stores instead
// of NULL.
MemoryResult<std::string> check_title(const std::optional<std::string>& title)
{
    if (!title)
        return std::string {};
    std::string_view const trimmed = unicode::trim(*title);
    if (unicode::count_chars(trimmed) > max_title_chars)
        return std::unexpected(
            MemoryError::invalid_input(fmt::format("title is longer than {} characters", max_title_chars)));
    return std::string(trimmed);
}

// Unlike the title, the body is limited in bytes. Both tests look at the trimmed text: white space
// alone is an empty body, and a body exactly at the limit passes.
MemoryResult<std::string> check_body(std::string_view body)
{
    std::string_view const trimmed = unicode::trim(body);
    if (trimmed.empty())
        return std::unexpected(MemoryError::invalid_input("body is empty"));
    if (trimmed.size() > max_body_bytes)
        return std::unexpected(MemoryError::invalid_input(fmt::format("body is longer than {} bytes", max_body_bytes)));
    return std::string(trimmed);
}

// Tags keep the order in which they first appear, and spellings that come out the same are stored
// once: "#Idea" and "idea" give a single "idea". What is left empty, such as "#", is dropped
// without an error.
MemoryResult<std::vector<std::string>> normalize_tags(const std::vector<std::string>& tags)
{
    std::vector<std::string> out;
    for (const auto& raw : tags) {
        std::string_view tag = unicode::trim(raw);
        while (!tag.empty() && tag.front() == '#')
            tag.remove_prefix(1);
        // Trimmed again because white space may follow the hash signs: "# idea" would otherwise
        // turn its space into a leading "-".
        tag = unicode::trim(tag);
        std::string const normal = text::replace_white_space(complete::text::unicode_lower(tag), "-");
        if (normal.empty() || std::find(out.begin(), out.end(), normal) != out.end())
            continue;
        // Checked at the first tag past the limit, so the search above stays within the limit
        // however many tags a request sends.
        if (out.size() == max_tags)
            return std::unexpected(MemoryError::invalid_input(fmt::format("more than {} tags", max_tags)));
        // Measured on the normalized tag, the form that would be stored.
        if (unicode::count_chars(normal) > max_tag_chars)
            return std::unexpected(MemoryError::invalid_input(
                fmt::format("tag '{}' is longer than {} characters", normal, max_tag_chars)));
        out.push_back(normal);
    }
    return out;
}

// Strict handling makes dump throw on text that is not valid UTF-8; the catch turns that into an
// error value, so the change fails before its commit. Other non-ASCII letters are stored as they
// are, not as escapes.
Result<std::string> tags_json(const std::vector<std::string>& tags)
{
    try {
        return json(tags).dump(-1, ' ', false, json::error_handler_t::strict);
    } catch (const json::exception& e) {
        return std::unexpected(CoreError::json(e.what()));
    }
}

// Never fails: with exceptions off, broken JSON yields a discarded value that is no array. One
// element that is not a string empties the whole list, so a row with a damaged tags column can
// still be read.
std::vector<std::string> parse_tags_json(std::string_view text)
{
    json const parsed = json::parse(text, nullptr, false);
    if (!parsed.is_array())
        return {};
    std::vector<std::string> tags;
    for (const auto& element : parsed) {
        if (!element.is_string())
            return {};
        tags.push_back(element.get<std::string>());
    }
    return tags;
}

// The form kept in updated_by and deleted_by; author_agent and author_pane hold the two parts
// separately.
std::string editor_text(const Identity& identity)
{
    return identity.agent + "@" + identity.pane;
}

// The numbers follow the column order of ENTRY_COLUMNS, so a change to that list must be made here
// too. Any query whose rows are read here has to select those columns in that order.
Result<MemoryEntry> entry_from_row(const store::sqlite::Statement& row)
{
    MemoryEntry entry;
    entry.id = QV_TRY(row.column_text(0));
    entry.workspace = QV_TRY(row.column_text(1));
    entry.kind = QV_TRY(row.column_text(2));
    entry.title = QV_TRY(row.column_text(3));
    entry.body = QV_TRY(row.column_text(4));
    entry.tags = parse_tags_json(QV_TRY(row.column_text(5)));
    entry.pinned = QV_TRY(row.column_int64(6)) != 0;
    entry.author_agent = QV_TRY(row.column_text(7));
    entry.author_pane = QV_TRY(row.column_text(8));
    entry.updated_by = QV_TRY(row.column_text(9));
    entry.status = QV_TRY(row.column_text(10));
    entry.created_at = QV_TRY(row.column_text(11));
    entry.updated_at = QV_TRY(row.column_text(12));
    return entry;
}

json entries_to_json(const std::vector<MemoryEntry>& entries)
{
    // Starts as an array so that no entries give [] and not null.
    json out = json::array();
    for (const auto& entry : entries)
        out.push_back(entry.to_json());
    return out;
}

// Finds active and archived entries alike, in any workspace; a deleted one gives the same error as
// an id that does not exist. Callers acting for an agent use get_in_workspace to add the workspace
// test.
MemoryResult<MemoryEntry> get(Connection& db, std::string_view id)
{
    auto statement = QV_TRY(db.prepare(
        fmt::format("SELECT {} FROM memory_entries WHERE id = ?1 {}", ENTRY_COLUMNS, "AND status != 'deleted'")));
    QV_TRY(statement.bind(1, id));
    if (!QV_TRY(statement.step()))
        return std::unexpected(MemoryError::not_found(fmt::format("memory {}", id)));
    return QV_TRY(entry_from_row(statement));
}

// An entry of another workspace is answered exactly like an unknown id, so the error does not
// reveal that it exists.
MemoryResult<MemoryEntry> get_in_workspace(Connection& db, std::string_view id, std::string_view workspace)
{
    MemoryEntry entry = QV_TRY(get(db, id));
    if (entry.workspace != workspace)
        return std::unexpected(MemoryError::not_found(fmt::format("memory {}", id)));
    return entry;
}

// The four checks run before the lock is requested, so a bad request neither waits for other
// writers nor holds them up.
MemoryResult<MemoryEntry> write(Connection& db, const Identity& identity, const NewEntry& entry)
{
    std::string const kind = QV_TRY(check_kind(entry.kind));
    std::string const title = QV_TRY(check_title(entry.title));
    std::string const body = QV_TRY(check_body(entry.body));
    std::vector<std::string> const tags = QV_TRY(normalize_tags(entry.tags));
    std::string const id = ids::new_id();
    std::string const now = ids::now_timestamp();

    auto tx = QV_TRY(db::begin_immediate(db));
    std::string const tags_text = QV_TRY(tags_json(tags));
    // ?11 fills both times, so a new entry starts with created_at equal to updated_at. Status is
    // not named and takes the table's default, 'active'.
    auto insert = QV_TRY(db.prepare(
        "INSERT INTO memory_entries (id, workspace, kind, title, body, tags_json, pinned, author_agent, author_pane, "
        "updated_by, created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?11)"));
    QV_TRY(insert.bind_all(id, identity.workspace, kind, title, body, tags_text, entry.pinned, identity.agent,
        identity.pane, editor_text(identity), now));
    QV_TRY(insert.run());

    auto event = audit::event_for(identity, "agent.memory.write").with_target("memory", id);
    // The audit entry records the body's size, not its text.
    event.details = json {
        { "workspace", identity.workspace },
        { "kind", kind },
        { "bytes", body.size() },
        { "tags", tags },
    };
    QV_TRY(audit::chain::append_event(db, event));
    // Read back before the commit, so the caller gets the row as stored, with the table's
    // defaults, and no other writer can have changed it in between.
    MemoryEntry stored = QV_TRY(get(db, id));
    QV_TRY(tx.commit());
    return stored;
}

// Reads the entry, lays the patch over it and writes all five editable columns back. The lock has
// to come before the read: otherwise another agent's change made in between would be overwritten
// with the old values.
MemoryResult<MemoryEntry> update(Connection& db, const Identity& identity, std::string_view id, const EntryPatch& patch)
{
    auto tx = QV_TRY(db::begin_immediate(db));
    MemoryEntry current = QV_TRY(get_in_workspace(db, id, identity.workspace));

    // Names the fields the patch gave, not those whose value differs. A patch with title and
    // pinned records ["title", "pinned"]; an empty patch records [] and still renews updated_by
    // and updated_at.
    json fields = json::array();
    if (patch.kind) {
        current.kind = QV_TRY(check_kind(patch.kind));
        fields.push_back("kind");
    }
    if (patch.title) {
        current.title = QV_TRY(check_title(patch.title));
        fields.push_back("title");
    }
    if (patch.body) {
        current.body = QV_TRY(check_body(*patch.body));
        fields.push_back("body");
    }
    if (patch.tags) {
        current.tags = QV_TRY(normalize_tags(*patch.tags));
        fields.push_back("tags");
    }
    if (patch.pinned) {
        current.pinned = *patch.pinned;
        fields.push_back("pinned");
    }
    std::string const tags_text = QV_TRY(tags_json(current.tags));

    // The id alone is enough here, because get_in_workspace has already tested workspace and
    // status under the same lock.
    auto statement = QV_TRY(db.prepare("UPDATE memory_entries SET kind = ?2, title = ?3, body = ?4, tags_json = ?5, "
                                       "pinned = ?6, updated_by = ?7, updated_at = ?8 WHERE id = ?1"));
    QV_TRY(statement.bind_all(current.id, current.kind, current.title, current.body, tags_text, current.pinned,
        editor_text(identity), ids::now_timestamp()));
    QV_TRY(statement.run());

    auto event = audit::event_for(identity, "agent.memory.update").with_target("memory", current.id);
    event.details = json { { "workspace", identity.workspace }, { "fields", fields } };
    QV_TRY(audit::chain::append_event(db, event));
    MemoryEntry stored = QV_TRY(get(db, current.id));
    QV_TRY(tx.commit());
    return stored;
}

// Keeps the row and its text, as the table's trigger aborts any DELETE. Forgetting the same id
// twice gives not found, since the lookup no longer sees it.
MemoryResult<void> forget(Connection& db, const Identity& identity, std::string_view id)
{
    auto tx = QV_TRY(db::begin_immediate(db));
    MemoryEntry const current = QV_TRY(get_in_workspace(db, id, identity.workspace));
    auto statement = QV_TRY(db.prepare("UPDATE memory_entries SET status = 'deleted', deleted_at = ?2, "
                                       "updated_at = ?2, deleted_by = ?3 WHERE id = ?1"));
    QV_TRY(statement.bind_all(current.id, ids::now_timestamp(), editor_text(identity)));
    QV_TRY(statement.run());

    auto event = audit::event_for(identity, "data.softdelete").with_target("memory", current.id);
    event.details = json { { "table", "memory_entries" }, { "workspace", identity.workspace } };
    QV_TRY(audit::chain::append_event(db, event));
    QV_TRY(tx.commit());
    return {};
}

// The lookup functions skip deleted rows, so the conditions of the UPDATE do the checking. The
// entry comes back as 'active', whatever its status was before it was forgotten.
MemoryResult<MemoryEntry> restore(Connection& db, const Identity& identity, std::string_view id)
{
    auto tx = QV_TRY(db::begin_immediate(db));
    auto statement = QV_TRY(db.prepare("UPDATE memory_entries SET status = 'active', deleted_at = NULL, "
                                       "deleted_by = NULL, updated_by = ?3, updated_at = ?4 "
                                       "WHERE id = ?1 AND workspace = ?2 AND status = 'deleted'"));
    QV_TRY(statement.bind_all(id, identity.workspace, editor_text(identity), ids::now_timestamp()));
    QV_TRY(statement.run());
    // No changed row means an unknown id, another workspace or an entry that is not deleted. The
    // count must be read before the audit event is appended, because it belongs to the latest
    // write on the connection.
    if (db.changes() == 0)
        return std::unexpected(MemoryError::not_found(fmt::format("forgotten memory {}", id)));

    auto event = audit::event_for(identity, "data.restore").with_target("memory", std::string(id));
    event.details = json { { "table", "memory_entries" }, { "workspace", identity.workspace } };
    QV_TRY(audit::chain::append_event(db, event));
    MemoryEntry stored = QV_TRY(get(db, id));
    QV_TRY(tx.commit());
    return stored;
}

} // namespace quorvane::entries
