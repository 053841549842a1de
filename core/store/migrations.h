#pragma once

#include "core/error.h"
#include "core/store/sqlite.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace quorvane::store::migrations {

// One built-in schema step. Versions run 1, 2, 3 ... without gaps; `sql` may hold several
// statements and comments and is executed as one batch.
struct Migration {
    std::uint32_t version;
    std::string_view name;
    std::string_view sql;
};

// The newest schema version of quorvane.db this build knows.
inline constexpr std::uint32_t latest_version = 7;

// The seven migrations of quorvane.db, in order.
std::span<const Migration> builtin();

// Migration 1 ("init": workspaces and audit_events), which memory.db shares word for word.
const Migration& init();

// CREATE TABLE IF NOT EXISTS schema_migrations (version, name, applied_at). Fails with Database.
Result<void> ensure_schema_table(sqlite::Connection& connection);

// MAX(version) of schema_migrations, 0 when empty. A value that is not an integer or does not
// fit 32 bits unsigned fails with Database.
Result<std::uint32_t> current_version(sqlite::Connection& connection);

// Executes the migration's SQL as one batch (its failure: Migration {version, database error's
// display text}), then records it in schema_migrations (Database). Opens no transaction.
Result<void> apply_one(sqlite::Connection& connection, const Migration& migration);

// The current version, or Migration {current, "database is at version {}, this build knows up
// to {}"} when the database is newer than the last of `known` (0 for an empty list).
Result<std::uint32_t> check_version(sqlite::Connection& connection, std::span<const Migration> known);

// Applies every migration of `list` newer than `current`, each in its own transaction begun with
// `mode`. On a failure the failing one is rolled back and its error returned; those committed
// before it stay. Returns the versions applied, ascending.
Result<std::vector<std::uint32_t>> apply_pending(sqlite::Connection& connection, std::span<const Migration> list,
    std::uint32_t current, sqlite::TransactionMode mode);

// Brings quorvane.db to the newest version: foreign keys on, schema_migrations, version check,
// pending migrations ("BEGIN DEFERRED" each), then one "app.migrate" audit entry when anything
// was applied. Hands the connection back; on any error it is closed and the error returned.
Result<sqlite::Connection> run(sqlite::Connection connection);

} // namespace quorvane::store::migrations
