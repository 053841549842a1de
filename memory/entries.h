#pragma once

#include "core/store/sqlite.h"
#include "memory/error.h"
#include "memory/identity.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane {

// A shared-memory note of one workspace, as read back from memory_entries.
struct MemoryEntry {
    std::string id;
    std::string workspace;
    std::string kind;
    std::string title;
    std::string body;
    std::vector<std::string> tags;
    bool pinned = false;
    std::string author_agent;
    std::string author_pane;
    std::string updated_by;
    std::string status;
    std::string created_at;
    std::string updated_at;

    // The thirteen members, camelCase keys, written in key order.
    nlohmann::json to_json() const;
};

// What a writer supplies; absent kind and title take "note" and the empty title.
struct NewEntry {
    std::optional<std::string> kind;
    std::optional<std::string> title;
    std::string body;
    std::vector<std::string> tags;
    bool pinned = false;

    // Reads the tool arguments; wrong JSON types fail with the reader's "invalid type" text.
    static MemoryResult<NewEntry> deserialize(const nlohmann::json& args);
};

// What an update supplies; every absent field keeps the stored value.
struct EntryPatch {
    std::optional<std::string> kind;
    std::optional<std::string> title;
    std::optional<std::string> body;
    std::optional<std::vector<std::string>> tags;
    std::optional<bool> pinned;

    static MemoryResult<EntryPatch> deserialize(const nlohmann::json& args);
};

// The filter of a list or search.
struct ListFilter {
    std::optional<std::string> kind;
    std::optional<std::string> tag;
    std::optional<std::string> author;
    bool pinned_only = false;
    std::optional<std::uint64_t> limit;
};

// One row of the peers overview: an agent writing from one pane.
struct Peer {
    std::string agent;
    std::string pane;
    std::int64_t count = 0;
    std::string last_write;

    // {"agent", "entries", "lastWrite", "pane"}.
    nlohmann::json to_json() const;
};

} // namespace quorvane

namespace quorvane::entries {

inline constexpr std::array<std::string_view, 6> entry_kinds { "note", "decision", "todo", "handoff", "fact",
    "question" };
inline constexpr std::size_t max_title_chars = 200;
inline constexpr std::size_t max_body_bytes = 16384;
inline constexpr std::size_t max_tag_chars = 32;
inline constexpr std::size_t max_tags = 10;
// Search scores the most recently updated matching entries only and at most this many words, so
// its work stays bounded.
inline constexpr std::size_t max_search_candidates = 1000;
inline constexpr std::size_t max_search_terms = 12;
inline constexpr std::size_t max_peers = 50;

inline constexpr std::string_view ENTRY_COLUMNS = "id, workspace, kind, title, body, tags_json, pinned, author_agent, "
                                                  "author_pane, updated_by, status, created_at, updated_at";

MemoryResult<std::string> check_kind(const std::optional<std::string>& kind);
MemoryResult<std::string> check_title(const std::optional<std::string>& title);
MemoryResult<std::string> check_body(std::string_view body);
MemoryResult<std::vector<std::string>> normalize_tags(const std::vector<std::string>& tags);
Result<std::string> tags_json(const std::vector<std::string>& tags);
// A JSON array of strings, or the empty list for anything else.
std::vector<std::string> parse_tags_json(std::string_view text);

// agent@pane: what write, update and restore store in updated_by, forget in deleted_by.
std::string editor_text(const Identity& identity);

Result<MemoryEntry> entry_from_row(const store::sqlite::Statement& row);
nlohmann::json entries_to_json(const std::vector<MemoryEntry>& entries);

MemoryResult<MemoryEntry> write(store::sqlite::Connection& db, const Identity& identity, const NewEntry& entry);
// Any status but "deleted"; the workspace is not checked.
MemoryResult<MemoryEntry> get(store::sqlite::Connection& db, std::string_view id);
// As get, and an entry of another workspace is indistinguishable from none.
MemoryResult<MemoryEntry> get_in_workspace(
    store::sqlite::Connection& db, std::string_view id, std::string_view workspace);
MemoryResult<MemoryEntry> update(
    store::sqlite::Connection& db, const Identity& identity, std::string_view id, const EntryPatch& patch);
MemoryResult<void> forget(store::sqlite::Connection& db, const Identity& identity, std::string_view id);
MemoryResult<MemoryEntry> restore(store::sqlite::Connection& db, const Identity& identity, std::string_view id);

// Listing and search.
ListFilter parse_filter(const nlohmann::json& args);
// 20 without a limit, 0 becomes 1, above 100 becomes 100.
std::uint64_t effective_limit(const ListFilter& filter);
std::pair<std::string, std::vector<std::string>> where_clause(std::string_view workspace, const ListFilter& filter);
// The order of a list: pinned first, then the latest update; the index memory_entries_list serves it.
inline constexpr std::string_view list_order = "ORDER BY pinned DESC, updated_at DESC, rowid DESC";
std::string escape_like(std::string_view text);
MemoryResult<std::vector<MemoryEntry>> query_entries(store::sqlite::Connection& db, std::string_view where,
    std::string_view tail, const std::vector<std::string>& values);
MemoryResult<std::vector<MemoryEntry>> list(
    store::sqlite::Connection& db, const Identity& identity, const ListFilter& filter);
MemoryResult<std::vector<MemoryEntry>> search(
    store::sqlite::Connection& db, const Identity& identity, std::string_view query, const ListFilter& filter);
Result<Peer> peer_from_row(const store::sqlite::Statement& row);
MemoryResult<nlohmann::json> peers(store::sqlite::Connection& db, const Identity& identity);
// One "agent.memory.read" entry in a transaction of its own, with op and workspace added.
MemoryResult<void> audit_read(
    store::sqlite::Connection& db, const Identity& identity, std::string_view op, nlohmann::json details);

} // namespace quorvane::entries
