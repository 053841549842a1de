#pragma once

#include "core/audit/event.h"
#include "core/error.h"
#include "core/store/sqlite.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// What the program knows of each tile it has met (tables tiles and tile_storage of quorvane.db).
// Every function takes the connection of a caller that holds the database lock. A change to a
// tile record is one statement, committed before its audit entry is appended, so a failed append
// leaves the change in place and answers the append's error. Tile storage is bulk data: never
// audited, and independent of the tile records.
namespace quorvane::store::tiles {

// A tile id is "publisher.name", each part 1 to 64 bytes.
inline constexpr std::size_t max_id_part_bytes = 64;
inline constexpr std::size_t max_version_bytes = 64;
inline constexpr std::size_t max_key_bytes = 128;
inline constexpr std::size_t max_permissions = 64;
inline constexpr std::size_t max_permission_bytes = 256;
inline constexpr std::size_t max_fingerprint_chars = 128;
// One stored value as compact JSON; a tile that wants more keeps it in several keys.
inline constexpr std::size_t max_value_bytes = 262'144;
// Live keys per tile and scope.
inline constexpr std::size_t max_keys = 1000;
// Key and value bytes of every row of one tile, both scopes and deleted rows included. A deleted
// row keeps only its key, so storing and deleting in a loop cannot grow the database; a tile
// that deletes ever new keys meets this budget at last instead.
inline constexpr std::size_t max_storage_bytes = 16'777'216;
// A tile's own audit details as compact JSON.
inline constexpr std::size_t max_event_details_bytes = 4'096;
// What one tile's own audit entries may add to the log in an hour: their actions and details,
// and each entry's fixed part (ids, times, hashes) counted as `event_row_bytes`. The log is
// append-only, so without it a tile could grow the database as fast as it can send.
inline constexpr std::size_t max_event_bytes_per_hour = 1'048'576;
inline constexpr std::size_t event_row_bytes = 512;

// What each tile has left of its audit budget: a bucket of `max_event_bytes_per_hour` that
// refills at that rate, kept for the life of the program. Safe to share between threads.
class EventBudget {
public:
    using Clock = std::chrono::steady_clock;

    // Takes `bytes` from the tile's bucket as it is at `now`; false, taking nothing, when they
    // are more than it holds.
    bool charge(std::string_view id, std::size_t bytes, Clock::time_point now);

private:
    struct Bucket {
        double left;
        Clock::time_point at;
    };
    std::mutex m_mutex;
    std::unordered_map<std::string, Bucket> m_buckets;
};

enum class TileSource : std::uint8_t { bundled, local };
enum class TileStorageScope : std::uint8_t { store, setting };

struct TileRecord {
    std::string id;
    std::string version;
    TileSource source = TileSource::local;
    bool enabled = true;
    std::vector<std::string> granted;
    std::optional<std::string> consent_hash;
    bool removed = false;

    // {id, version, source, enabled, granted, consentHash, removed}
    nlohmann::ordered_json to_json() const;
    bool operator==(const TileRecord&) const = default;
};

// InvalidInput "invalid tile id '{}'" unless the id is two dot-joined parts, each 1 to 64 bytes of
// a lowercase letter followed by lowercase letters, digits and "-".
Result<void> validate_id(std::string_view id);
// InvalidInput "invalid tile storage key" unless 1 to 128 visible ASCII characters.
Result<void> validate_key(std::string_view key);

// "bundled" or "local"; InvalidInput "unknown tile source '{}'" for any other text.
Result<TileSource> parse_source(std::string_view text);
std::string_view source_text(TileSource source);
// "store" or "setting"; InvalidInput "unknown storage scope '{}'".
Result<TileStorageScope> parse_scope(std::string_view text);
std::string_view scope_text(TileStorageScope scope);

// Appends one entry: the actor and action, target ("tile", id), success, the details.
Result<void> audit(sqlite::Connection& db, const audit::Actor& actor, std::string_view action, std::string_view id,
    nlohmann::json details);

// The record of the id, removed ones included; none without a row. Errors: the id rule, Database.
Result<std::optional<TileRecord>> get(sqlite::Connection& db, std::string_view id);
// Every record, removed ones included, by id.
Result<std::vector<TileRecord>> list(sqlite::Connection& db);
// The record of a row selected as id, version, source, enabled, granted_json, consent_hash,
// status: an unknown source reads as local and a granted list that is not an array of strings
// as empty.
Result<TileRecord> from_row(const sqlite::Statement& row);
// Nothing when the tile exists and is not removed; else the id rule, NotFound "tile {}" or
// InvalidInput "tile {} is removed".
Result<void> require_active(sqlite::Connection& db, std::string_view id);

// Records that the interface found the tile: a new record ("tile.install", system actor), or a
// new version or source ("tile.update"); an unchanged or removed record is left alone, unaudited.
// InvalidInput "invalid tile version" unless 1 to 64 visible ASCII characters.
Result<TileRecord> found(sqlite::Connection& db, std::string_view id, std::string_view version, TileSource source);
// "tile.enable" or "tile.disable" when the value changed; the current value changes nothing.
// Errors of require_active when nothing changed.
Result<void> set_enabled(sqlite::Connection& db, std::string_view id, bool enabled, const audit::Actor& actor);
// Stores the granted permissions and the consent fingerprint; audits "tile.consent" with the
// permission count only. InvalidInput "invalid permission list" (over 64, or an entry outside 1
// to 256 bytes), "invalid consent fingerprint" (not 1 to 128 hex digits), after require_active.
Result<void> set_consent(sqlite::Connection& db, std::string_view id, const std::vector<std::string>& permissions,
    std::string_view fingerprint, const audit::Actor& actor);
// Soft-deletes a live record ("tile.remove"); anything else succeeds silently. Storage stays.
Result<void> remove(sqlite::Connection& db, std::string_view id, const audit::Actor& actor);
// Brings a removed record back ("tile.restore"); anything else succeeds silently.
Result<void> restore(sqlite::Connection& db, std::string_view id, const audit::Actor& actor);
// A tile's entry about itself: "tile.<id>.<action>" by the tile (with the version). After
// require_active: InvalidInput "tile audit details are too large" over 4,096 bytes, "tile audit
// action must be one segment" for an action with a dot, "the tile's audit entries are limited to
// {} bytes an hour" when the entry is more than the tile has left in `budget`; then the audit
// log's own checks.
Result<void> record_event(sqlite::Connection& db, std::string_view id, std::string_view version,
    std::string_view action, const nlohmann::json& details, EventBudget& budget);

// The live keys of the tile and scope in byte order with their values; Json for a stored text that
// does not parse.
Result<std::vector<std::pair<std::string, nlohmann::json>>> storage_list(
    sqlite::Connection& db, std::string_view id, TileStorageScope scope);
// Live keys of the tile and scope.
Result<std::size_t> storage_count(sqlite::Connection& db, std::string_view id, TileStorageScope scope);
// Stores the value, reviving a deleted key. InvalidInput "tile storage values may not have a
// member named __proto__" (at any depth), "tile storage values are limited to {} bytes", "tile
// storage is limited to {} keys" for a new key past the limit, "tile storage is limited to {}
// bytes in all" past max_storage_bytes.
Result<void> storage_set(sqlite::Connection& db, std::string_view id, TileStorageScope scope, std::string_view key,
    const nlohmann::json& value);
// Soft-deletes a live key, recording the actor, and drops its value; false when there was none.
Result<bool> storage_delete(sqlite::Connection& db, std::string_view id, TileStorageScope scope, std::string_view key,
    const audit::Actor& actor);

} // namespace quorvane::store::tiles
