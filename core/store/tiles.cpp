/*
 * Keeps tile records, their consent and their key-value storage in SQLite tables, and writes audit
 * events for what happens to a tile. Most calls check the id first, then run one guarded statement
 * and use its changed-row count to tell a real change from a repeat, so that a repeated enable,
 * remove or restore logs nothing. Removal is a status mark on the row, which is why queries filter
 * on it and a removed tile or key can come back. A row change and its audit event are separate
 * calls and no transaction is begun here, so a caller that needs both or neither has to hold one
 * open. Events that a tile reports itself also pass an in-memory hourly byte budget.
 */
#include "core/store/tiles.h"

#include "core/audit/chain.h"
#include "core/canonical.h"
#include "core/files.h"
#include "core/ids.h"
#include "core/store/execute.h"

#include <algorithm>
#include <fmt/format.h>

namespace quorvane::store::tiles {

namespace {

using nlohmann::json;

// Two parts of 64 and the dot make 129.
constexpr std::size_t max_id_bytes = 2 * max_id_part_bytes + 1;

// The column order is a contract with from_row, which reads by position from 0 (id) to 6 (status).
// A column added in the middle shifts the ones after it.
constexpr std::string_view record_columns
    = "SELECT id, version, source, enabled, granted_json, consent_hash, status FROM tiles";

bool is_lower(char c)
{
    return c >= 'a' && c <= 'z';
}

bool valid_id_part(std::string_view part)
{
    // The size test comes before front(), which must not be called on an empty view. The first
    // character has to be a letter, so "a-1" passes while "1a" and "-a" fail.
    if (part.empty() || part.size() > max_id_part_bytes || !is_lower(part.front()))
        return false;
    return std::all_of(
        part.begin() + 1, part.end(), [](char c) { return is_lower(c) || (c >= '0' && c <= '9') || c == '-'; });
}

// Visible ASCII: no space, no control character, nothing beyond ASCII.
bool visible_ascii(std::string_view text, std::size_t max_bytes)
{
    if (text.empty() || text.size() > max_bytes)
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return byte >= 33 && byte <= 126;
    });
}

bool valid_fingerprint(std::string_view text)
{
    if (text.empty() || text.size() > max_fingerprint_chars)
        return false;
    return std::all_of(text.begin(), text.end(),
        [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); });
}

std::string actor_text(const audit::Actor& actor)
{
    return fmt::format("{}:{}", audit::to_string(actor.type), actor.id);
}

CoreError not_found(std::string_view id)
{
    return CoreError::not_found(fmt::format("tile {}", id));
}

// Reads the stored permission list so that damage grants nothing: the parser is told not to throw,
// and a text that does not parse yields a value that is not an array. One entry that is not a
// string voids the whole list, so ["a", 1] gives an empty list and not "a".
std::vector<std::string> granted_of(std::string_view text)
{
    auto parsed = json::parse(text, nullptr, false);
    if (!parsed.is_array())
        return {};
    std::vector<std::string> out;
    for (const auto& entry : parsed) {
        if (!entry.is_string())
            return {};
        out.push_back(entry.get<std::string>());
    }
    return out;
}

} // namespace

nlohmann::ordered_json TileRecord::to_json() const
{
    // Without a stored consent the member is still present, as a JSON null, because a
    // default-built value is null.
    return nlohmann::ordered_json { { "id", id }, { "version", version }, { "source", source_text(source) },
        { "enabled", enabled }, { "granted", granted },
        { "consentHash", consent_hash ? nlohmann::ordered_json(*consent_hash) : nlohmann::ordered_json() },
        { "removed", removed } };
}

Result<void> validate_id(std::string_view id)
{
    bool valid = id.size() <= max_id_bytes;
    auto dot = id.find('.');
    // Splitting at the first dot also rules out a second one: "a.b.c" splits into "a" and "b.c",
    // and the dot in "b.c" is no valid part character. An id thus has exactly one dot, which
    // record_event relies on when it builds action names.
    valid = valid && dot != std::string_view::npos && valid_id_part(id.substr(0, dot))
        && valid_id_part(id.substr(dot + 1));
    if (!valid)
        return std::unexpected(CoreError::invalid_input(fmt::format("invalid tile id '{}'", id)));
    return {};
}

Result<void> validate_key(std::string_view key)
{
    if (!visible_ascii(key, max_key_bytes))
        return std::unexpected(CoreError::invalid_input("invalid tile storage key"));
    return {};
}

namespace {

// A member named "__proto__" does not survive the way through the page: a JavaScript object
// cannot hold it as plain data, so the value read back would differ from the one written.
bool has_proto_member(const json& value)
{
    // Walks the value with its own stack instead of recursion, so deep nesting uses heap and not
    // call stack. The pointers lead into the caller's value, which is not modified during the
    // walk. Member names are tested at any depth; a plain string "__proto__" as a value is
    // accepted.
    std::vector<const json*> open { &value };
    while (!open.empty()) {
        const json* v = open.back();
        open.pop_back();
        if (v->is_object()) {
            if (v->contains("__proto__"))
                return true;
            for (const auto& [key, member] : v->items())
                open.push_back(&member);
        } else if (v->is_array()) {
            for (const auto& element : *v)
                open.push_back(&element);
        }
    }
    return false;
}

} // namespace

Result<TileSource> parse_source(std::string_view text)
{
    if (text == "bundled")
        return TileSource::bundled;
    if (text == "local")
        return TileSource::local;
    return std::unexpected(CoreError::invalid_input(fmt::format("unknown tile source '{}'", text)));
}

std::string_view source_text(TileSource source)
{
    return source == TileSource::bundled ? "bundled" : "local";
}

Result<TileStorageScope> parse_scope(std::string_view text)
{
    if (text == "store")
        return TileStorageScope::store;
    if (text == "setting")
        return TileStorageScope::setting;
    return std::unexpected(CoreError::invalid_input(fmt::format("unknown storage scope '{}'", text)));
}

std::string_view scope_text(TileStorageScope scope)
{
    return scope == TileStorageScope::store ? "store" : "setting";
}

// Shared last step of the tile changes: the event's target is the tile itself, and a failure to
// append it to the chain is the caller's failure too.
Result<void> audit(
    sqlite::Connection& db, const audit::Actor& actor, std::string_view action, std::string_view id, json details)
{
    audit::NewAuditEvent event(actor, std::string(action));
    event.set_target("tile", id);
    event.details = std::move(details);
    QV_TRY(audit::chain::append_event(db, std::move(event)));
    return {};
}

// Needs a statement that stands on a row selected with record_columns. An unknown source text
// falls back to local instead of failing, whereas a column of the wrong type is passed on as an
// error.
Result<TileRecord> from_row(const sqlite::Statement& row)
{
    TileRecord record;
    record.id = QV_TRY(row.column_text(0));
    record.version = QV_TRY(row.column_text(1));
    record.source = parse_source(QV_TRY(row.column_text(2))).value_or(TileSource::local);
    record.enabled = QV_TRY(row.column_int64(3)) == 1;
    record.granted = granted_of(QV_TRY(row.column_text(4)));
    record.consent_hash = QV_TRY(row.column_optional_text(5));
    record.removed = QV_TRY(row.column_text(6)) == "deleted";
    return record;
}

// A missing tile is an empty optional, not an error. Removed tiles are returned as well, with
// removed set, so callers that need a live one go through require_active.
Result<std::optional<TileRecord>> get(sqlite::Connection& db, std::string_view id)
{
    QV_TRY(validate_id(id));
    auto stmt = QV_TRY(db.prepare(fmt::format("{} WHERE id = ?1", record_columns)));
    QV_TRY(stmt.bind(1, id));
    if (!QV_TRY(stmt.step()))
        return std::optional<TileRecord> {};
    return std::optional<TileRecord>(QV_TRY(from_row(stmt)));
}

Result<std::vector<TileRecord>> list(sqlite::Connection& db)
{
    auto stmt = QV_TRY(db.prepare(fmt::format("{} ORDER BY id", record_columns)));
    std::vector<TileRecord> out;
    while (QV_TRY(stmt.step()))
        out.push_back(QV_TRY(from_row(stmt)));
    return out;
}

Result<void> require_active(sqlite::Connection& db, std::string_view id)
{
    auto record = QV_TRY(get(db, id));
    if (!record)
        return std::unexpected(not_found(id));
    if (record->removed)
        return std::unexpected(CoreError::invalid_input(fmt::format("tile {} is removed", id)));
    return {};
}

// Brings the row in line with a tile that was found, logging as the system actor. A new id is
// inserted, a changed version or source is updated, and an identical find writes nothing. A
// removed tile keeps its old row: if "1.0" was removed and "1.1" is found, the result is still
// "1.0" with removed set, until restore is called.
Result<TileRecord> found(sqlite::Connection& db, std::string_view id, std::string_view version, TileSource source)
{
    QV_TRY(validate_id(id));
    if (!visible_ascii(version, max_version_bytes))
        return std::unexpected(CoreError::invalid_input("invalid tile version"));
    const auto now = ids::now_timestamp();
    const auto source_name = source_text(source);
    const auto record = QV_TRY(get(db, id));
    if (!record) {
        QV_TRY(
            execute(db, "INSERT INTO tiles (id, version, source, created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?4)",
                id, version, source_name, now));
        QV_TRY(audit(db, audit::Actor::system(), "tile.install", id, json { { "source", source_name } }));
    } else if (!record->removed && (record->version != version || record->source != source)) {
        QV_TRY(execute(db, "UPDATE tiles SET version = ?1, source = ?2, updated_at = ?3 WHERE id = ?4", version,
            source_name, now, id));
        QV_TRY(audit(db, audit::Actor::system(), "tile.update", id, json { { "source", source_name } }));
    }
    // Read again because the insert leaves enabled, the grants and the status to the table's
    // defaults; the returned record must show what is stored.
    auto stored = QV_TRY(get(db, id));
    if (!stored)
        return std::unexpected(not_found(id));
    return std::move(*stored);
}

Result<void> set_enabled(sqlite::Connection& db, std::string_view id, bool enabled, const audit::Actor& actor)
{
    // The test enabled != ?1 makes a repeat touch no row, so updated_at stays put and no event is
    // written.
    const auto changed = QV_TRY(execute(db,
        "UPDATE tiles SET enabled = ?1, updated_at = ?2 WHERE id = ?3 AND status != 'deleted' AND enabled != ?1",
        enabled, ids::now_timestamp(), id));
    // No changed row has three possible causes. require_active sorts them out: an error for an
    // unknown or removed tile, success for one already in the wanted state.
    if (changed == 0)
        return require_active(db, id);
    return audit(db, actor, enabled ? "tile.enable" : "tile.disable", id, json::object());
}

Result<void> set_consent(sqlite::Connection& db, std::string_view id, const std::vector<std::string>& permissions,
    std::string_view fingerprint, const audit::Actor& actor)
{
    // Needed up front because the UPDATE below has no status test and would otherwise write
    // consent to a removed tile or silently match no row.
    QV_TRY(require_active(db, id));
    const bool valid_list = permissions.size() <= max_permissions
        && std::all_of(permissions.begin(), permissions.end(),
            [](const std::string& p) { return !p.empty() && p.size() <= max_permission_bytes; });
    if (!valid_list)
        return std::unexpected(CoreError::invalid_input("invalid permission list"));
    if (!valid_fingerprint(fingerprint))
        return std::unexpected(CoreError::invalid_input("invalid consent fingerprint"));
    // Replaces the whole list together with its fingerprint, so the two stay a pair; an empty list
    // is allowed and clears the grants.
    QV_TRY(execute(db, "UPDATE tiles SET granted_json = ?1, consent_hash = ?2, updated_at = ?3 WHERE id = ?4",
        canonical::to_json(json(permissions)), fingerprint, ids::now_timestamp(), id));
    // The names and the fingerprint stay out of the log: the count says enough of what changed.
    return audit(db, actor, "tile.consent", id, json { { "permissions", permissions.size() } });
}

Result<void> remove(sqlite::Connection& db, std::string_view id, const audit::Actor& actor)
{
    // Only the status and deletion columns change. The enabled flag, the grants and the consent
    // hash stay in the row, so restore brings the tile back with them.
    const auto changed = QV_TRY(execute(db,
        "UPDATE tiles SET status = 'deleted', deleted_at = ?1, updated_at = ?1, deleted_by = ?2 "
        "WHERE id = ?3 AND status != 'deleted'",
        ids::now_timestamp(), actor_text(actor), id));
    // Success covers an id that was already removed and one that has no row; neither is logged.
    if (changed == 0)
        return {};
    return audit(db, actor, "tile.remove", id, json::object());
}

Result<void> restore(sqlite::Connection& db, std::string_view id, const audit::Actor& actor)
{
    // Clears who removed the tile and when, along with the status, so that an active row carries
    // no traces of its removal.
    const auto changed = QV_TRY(execute(db,
        "UPDATE tiles SET status = 'active', deleted_at = NULL, deleted_by = NULL, updated_at = ?1 "
        "WHERE id = ?2 AND status = 'deleted'",
        ids::now_timestamp(), id));
    if (changed == 0)
        return {};
    return audit(db, actor, "tile.restore", id, json::object());
}

// A bucket per tile id that starts full and refills evenly to its cap over an hour. With a quarter
// left, half an hour later it holds three quarters, and after 45 minutes it is full. The lock
// covers lookup, refill and deduction together, so two threads cannot spend the same bytes.
bool EventBudget::charge(std::string_view id, std::size_t bytes, Clock::time_point now)
{
    constexpr double full = max_event_bytes_per_hour;
    std::lock_guard lock(m_mutex);
    auto [it, added] = m_buckets.try_emplace(std::string(id), Bucket { full, now });
    Bucket& bucket = it->second;
    // A time at or before the last refill adds nothing and does not move the mark back, which
    // would credit the same span twice.
    if (now > bucket.at) {
        const double hours = std::chrono::duration<double, std::ratio<3600>>(now - bucket.at).count();
        bucket.left = std::min(full, bucket.left + hours * full);
        bucket.at = now;
    }
    // A refused charge takes nothing, though the refill above is kept. A charge of exactly what is
    // left passes.
    if (static_cast<double>(bytes) > bucket.left)
        return false;
    bucket.left -= static_cast<double>(bytes);
    return true;
}

Result<void> record_event(sqlite::Connection& db, std::string_view id, std::string_view version,
    std::string_view action, const json& details, EventBudget& budget)
{
    QV_TRY(require_active(db, id));
    // The text serves to measure the details; the event itself gets the JSON value.
    const auto details_text = canonical::to_json(details);
    if (details_text.size() > max_event_details_bytes)
        return std::unexpected(CoreError::invalid_input("tile audit details are too large"));
    // With one dot in the id and none in the action, the name splits back without doubt: id "a.b"
    // and action "open" give "tile.a.b.open". Four segments also keep it apart from the
    // two-segment names used here, such as "tile.install".
    if (action.find('.') != std::string_view::npos)
        return std::unexpected(CoreError::invalid_input("tile audit action must be one segment"));
    // The fixed share per row means that even an event with empty details uses up budget. The
    // charge comes after the other checks, so an event they refuse costs the tile nothing.
    const std::size_t bytes = event_row_bytes + id.size() + action.size() + version.size() + details_text.size();
    if (!budget.charge(id, bytes, EventBudget::Clock::now()))
        return std::unexpected(CoreError::invalid_input(
            fmt::format("the tile's audit entries are limited to {} bytes an hour", max_event_bytes_per_hour)));
    audit::Actor tile { audit::ActorType::tile, std::string(id), std::string(version) };
    return audit(db, tile, fmt::format("tile.{}.{}", id, action), id, details);
}

Result<std::vector<std::pair<std::string, json>>> storage_list(
    sqlite::Connection& db, std::string_view id, TileStorageScope scope)
{
    QV_TRY(validate_id(id));
    auto stmt = QV_TRY(db.prepare("SELECT key, value_json FROM tile_storage "
                                  "WHERE tile_id = ?1 AND scope = ?2 AND status != 'deleted' ORDER BY key"));
    QV_TRY(stmt.bind_all(id, scope_text(scope)));
    std::vector<std::pair<std::string, json>> out;
    // One stored text that does not parse fails the whole listing; no partial list is returned.
    while (QV_TRY(stmt.step())) {
        auto key = QV_TRY(stmt.column_text(0));
        auto value = QV_TRY(files::parse_json(QV_TRY(stmt.column_text(1))));
        out.emplace_back(std::move(key), std::move(value));
    }
    return out;
}

Result<std::size_t> storage_count(sqlite::Connection& db, std::string_view id, TileStorageScope scope)
{
    auto stmt = QV_TRY(
        db.prepare("SELECT COUNT(*) FROM tile_storage WHERE tile_id = ?1 AND scope = ?2 AND status != 'deleted'"));
    QV_TRY(stmt.bind_all(id, scope_text(scope)));
    // An aggregate without GROUP BY yields exactly one row, even over no rows, so the result of
    // step needs no test.
    QV_TRY(stmt.step());
    return static_cast<std::size_t>(QV_TRY(stmt.column_int64(0)));
}

Result<void> storage_set(
    sqlite::Connection& db, std::string_view id, TileStorageScope scope, std::string_view key, const json& value)
{
    QV_TRY(validate_id(id));
    QV_TRY(validate_key(key));
    // Checked before any query, so a refused value leaves the stored one untouched.
    if (has_proto_member(value))
        return std::unexpected(CoreError::invalid_input("tile storage values may not have a member named __proto__"));
    const auto text = canonical::to_json(value);
    if (text.size() > max_value_bytes)
        return std::unexpected(
            CoreError::invalid_input(fmt::format("tile storage values are limited to {} bytes", max_value_bytes)));
    const auto scope_name = scope_text(scope);
    auto existing = QV_TRY(db.prepare("SELECT value_json FROM tile_storage "
                                      "WHERE tile_id = ?1 AND scope = ?2 AND key = ?3 AND status != 'deleted'"));
    QV_TRY(existing.bind_all(id, scope_name, key));
    if (QV_TRY(existing.step())) {
        // A stored text that no longer parses is reported rather than silently overwritten.
        QV_TRY(files::parse_json(QV_TRY(existing.column_text(0))));
    } else if (QV_TRY(storage_count(db, id, scope)) >= max_keys) {
        // The key limit holds per scope and for new keys alone: at the limit a present key can
        // still be overwritten. A deleted key counts as new here, since the lookup skips deleted
        // rows.
        return std::unexpected(CoreError::invalid_input(fmt::format("tile storage is limited to {} keys", max_keys)));
    }
    // What the tile keeps besides this key's row, whatever its state, and this row as it would be.
    auto others
        = QV_TRY(db.prepare("SELECT COALESCE(SUM(LENGTH(CAST(key AS BLOB)) + LENGTH(CAST(value_json AS BLOB))), 0) "
                            "FROM tile_storage WHERE tile_id = ?1 AND NOT (scope = ?2 AND key = ?3)"));
    // The sum spans both scopes, unlike the key count. The casts to BLOB make LENGTH count bytes,
    // not characters: in a UTF-8 database "é" counts 2. COALESCE turns the NULL of an empty sum
    // into 0, which column_int64 can read.
    QV_TRY(others.bind_all(id, scope_name, key));
    QV_TRY(others.step());
    const auto kept = static_cast<std::uint64_t>(QV_TRY(others.column_int64(0)));
    if (kept + key.size() + text.size() > max_storage_bytes)
        return std::unexpected(
            CoreError::invalid_input(fmt::format("tile storage is limited to {} bytes in all", max_storage_bytes)));
    // A deleted key still has its row, so a plain insert would conflict; the conflict branch
    // revives that row and clears its deletion columns.
    QV_TRY(execute(db,
        "INSERT INTO tile_storage (tile_id, scope, key, value_json, updated_at) VALUES (?1, ?2, ?3, ?4, ?5) "
        "ON CONFLICT (tile_id, scope, key) DO UPDATE SET value_json = excluded.value_json, "
        "updated_at = excluded.updated_at, status = 'active', deleted_at = NULL, deleted_by = NULL",
        id, scope_name, key, text, ids::now_timestamp()));
    return {};
}

Result<bool> storage_delete(sqlite::Connection& db, std::string_view id, TileStorageScope scope, std::string_view key,
    const audit::Actor& actor)
{
    QV_TRY(validate_id(id));
    QV_TRY(validate_key(key));
    // The row stays but its content goes. Overwriting with 'null' frees the value's share of the
    // byte limit, leaving the key and 4 bytes, and keeps the column valid JSON.
    const auto changed = QV_TRY(execute(db,
        "UPDATE tile_storage SET status = 'deleted', value_json = 'null', deleted_at = ?1, updated_at = ?1, "
        "deleted_by = ?2 WHERE tile_id = ?3 AND scope = ?4 AND key = ?5 AND status != 'deleted'",
        ids::now_timestamp(), actor_text(actor), id, scope_text(scope), key));
    // False means there was no live key to delete, which is not an error.
    return changed > 0;
}

} // namespace quorvane::store::tiles
