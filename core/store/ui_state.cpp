/*
 * Keeps one JSON text per key in a SQLite table. The readers and writers check the key first, so a
 * bad one fails before a statement is prepared. No row is deleted outright: clear marks it, get
 * skips marked rows and set makes one live again. Clearing opens a transaction because its update
 * and its audit entry belong together.
 */
#include "core/store/ui_state.h"

#include "core/audit/chain.h"
#include "core/canonical.h"
#include "core/files.h"
#include "core/ids.h"

#include <fmt/format.h>

namespace quorvane::store::ui_state {

Result<void> check_key(std::string_view key)
{
    // The loop can only turn this off, so an empty key has to be caught here.
    bool valid = !key.empty() && key.size() <= max_key_bytes;
    for (char c : key)
        valid = valid && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-');
    if (!valid)
        return std::unexpected(CoreError::invalid_input(fmt::format("invalid ui state key '{}'", key)));
    return {};
}

Result<std::optional<nlohmann::json>> get(sqlite::Connection& db, std::string_view key)
{
    QV_TRY(check_key(key));
    auto stmt = QV_TRY(db.prepare("SELECT value_json FROM ui_state WHERE key = ?1 AND status != 'deleted'"));
    QV_TRY(stmt.bind(1, key));
    // No live row gives an empty optional, while a stored JSON null gives an optional that holds
    // null.
    if (!QV_TRY(stmt.step()))
        return std::optional<nlohmann::json> {};
    auto text = QV_TRY(stmt.column_text(0));
    auto value = QV_TRY(files::parse_json(text));
    return std::optional<nlohmann::json>(std::move(value));
}

Result<void> set(sqlite::Connection& db, std::string_view key, const nlohmann::json& value)
{
    QV_TRY(check_key(key));
    auto text = canonical::to_json(value);
    // The limit counts serialized bytes; a text of exactly max_value_bytes still passes.
    if (text.size() > max_value_bytes)
        return std::unexpected(
            CoreError::invalid_input(fmt::format("ui state '{}' is larger than {} bytes", key, max_value_bytes)));
    auto stmt = QV_TRY(
        db.prepare("INSERT INTO ui_state (key, value_json, updated_at) VALUES (?1, ?2, ?3) "
                   "ON CONFLICT(key) DO UPDATE SET value_json = excluded.value_json, updated_at = excluded.updated_at, "
                   "status = 'active', deleted_at = NULL, deleted_by = NULL"));
    QV_TRY(stmt.bind_all(key, text, ids::now_timestamp()));
    QV_TRY(stmt.run());
    return {};
}

Result<bool> clear(sqlite::Connection& db, std::string_view key, const audit::Actor& actor)
{
    QV_TRY(check_key(key));
    auto tx = QV_TRY(sqlite::Transaction::begin(db, sqlite::TransactionMode::deferred));
    auto ts = ids::now_timestamp();
    auto deleted_by = fmt::format("{}:{}", audit::to_string(actor.type), actor.id);
    auto stmt = QV_TRY(db.prepare("UPDATE ui_state SET status = 'deleted', deleted_at = ?1, deleted_by = ?2, "
                                  "updated_at = ?1 WHERE key = ?3 AND status != 'deleted'"));
    QV_TRY(stmt.bind_all(ts, deleted_by, key));
    QV_TRY(stmt.run());
    // Read before the audit entry is appended, because that insert would replace the count. Zero
    // means no live row matched, so leaving without a commit loses nothing.
    if (db.changes() == 0)
        return false;
    audit::NewAuditEvent event(actor, "data.softdelete");
    event.set_target("ui_state", key);
    event.details = { { "table", "ui_state" } };
    QV_TRY(audit::chain::append_event(db, std::move(event)));
    QV_TRY(tx.commit());
    return true;
}

} // namespace quorvane::store::ui_state
