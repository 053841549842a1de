/*
 * Carries the schema of quorvane.db from whatever version a file holds to the newest one. The
 * steps are SQL batches in one ordered table, and a step is due when its version is above the
 * highest number in schema_migrations. A step and its record commit together, so the recorded
 * version and the tables agree even after a failure halfway. Order matters throughout: later
 * batches refer to tables of earlier ones, the version check comes before the first batch, and the
 * closing audit entry needs the audit_events table that the first batch creates.
 */
#include "core/store/migrations.h"

#include "core/audit/chain.h"
#include "core/ids.h"
#include "core/store/database.h"

#include <array>
#include <fmt/format.h>
#include <limits>

namespace quorvane::store::migrations {

namespace {

// A database that has recorded version 1 does not run this text again, so an edit here reaches new
// files alone; existing ones need a further migration. The BEFORE DELETE triggers turn a DELETE
// statement into an error, and rows leave view through their status instead. On audit_events an
// UPDATE fails as well, and UNIQUE on seq stops two entries from taking the same place in the log.
constexpr std::string_view init_sql = R"sql(
-- Folders opened in the program; exists for the foreign key of sessions.
CREATE TABLE workspaces (
    id TEXT PRIMARY KEY,
    path TEXT NOT NULL,
    name TEXT NOT NULL,
    trusted INTEGER NOT NULL DEFAULT 0,
    status TEXT NOT NULL DEFAULT 'active' CHECK (status IN ('active', 'archived', 'deleted')),
    deleted_at TEXT,
    deleted_by TEXT,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);
CREATE INDEX workspaces_status ON workspaces (status);
CREATE TRIGGER workspaces_no_physical_delete BEFORE DELETE ON workspaces
BEGIN
    SELECT RAISE(ABORT, 'workspaces rows are soft-deleted, never removed');
END;

-- The tamper-evident audit log; only audit::chain::append_event writes it.
CREATE TABLE audit_events (
    seq INTEGER NOT NULL UNIQUE,
    id TEXT PRIMARY KEY,
    ts TEXT NOT NULL,
    actor_type TEXT NOT NULL CHECK (actor_type IN ('user', 'agent', 'tile', 'system')),
    actor_id TEXT NOT NULL,
    actor_version TEXT,
    action TEXT NOT NULL,
    target_type TEXT,
    target_id TEXT,
    outcome TEXT NOT NULL CHECK (outcome IN ('success', 'denied', 'error')),
    workspace_id TEXT,
    session_id TEXT,
    details_json TEXT NOT NULL DEFAULT '{}',
    prev_hash TEXT NOT NULL,
    hash TEXT NOT NULL
);
CREATE INDEX audit_events_action ON audit_events (action);
CREATE INDEX audit_events_actor ON audit_events (actor_type, actor_id);
CREATE TRIGGER audit_events_no_update BEFORE UPDATE ON audit_events
BEGIN
    SELECT RAISE(ABORT, 'audit_events is append-only');
END;
CREATE TRIGGER audit_events_no_delete BEFORE DELETE ON audit_events
BEGIN
    SELECT RAISE(ABORT, 'audit_events is append-only');
END;
)sql";

// Whether a shell is running and whether its row is shown are separate matters: ended_at IS NULL
// marks a running one, while status stays 'active' when the session ends. A NULL workspace_id
// passes the foreign key, which lets start_session write a row without a workspace.
constexpr std::string_view sessions_sql = R"sql(
-- One row per shell process lifetime.
CREATE TABLE sessions (
    id TEXT PRIMARY KEY,
    workspace_id TEXT REFERENCES workspaces(id),
    shell TEXT NOT NULL,
    cwd TEXT NOT NULL,
    title TEXT,
    started_at TEXT NOT NULL,
    ended_at TEXT,
    exit_code INTEGER,
    status TEXT NOT NULL DEFAULT 'active' CHECK (status IN ('active', 'archived', 'deleted')),
    deleted_at TEXT,
    deleted_by TEXT,
    updated_at TEXT NOT NULL
);
CREATE INDEX sessions_started ON sessions (started_at);
CREATE INDEX sessions_status ON sessions (status);
CREATE TRIGGER sessions_no_physical_delete BEFORE DELETE ON sessions
BEGIN
    SELECT RAISE(ABORT, 'sessions rows are soft-deleted, never removed');
END;
)sql";

// A soft-deleted row still occupies its primary key, so storing the same key again has to update
// that row; a plain INSERT would fail.
constexpr std::string_view ui_state_sql = R"sql(
-- Small key/value state the interface keeps across launches.
CREATE TABLE ui_state (
    key TEXT PRIMARY KEY,
    value_json TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    status TEXT NOT NULL DEFAULT 'active' CHECK (status IN ('active', 'archived', 'deleted')),
    deleted_at TEXT,
    deleted_by TEXT
);
CREATE TRIGGER ui_state_no_physical_delete BEFORE DELETE ON ui_state
BEGIN
    SELECT RAISE(ABORT, 'ui_state rows are soft-deleted, never removed');
END;
)sql";

// A block's seq counts within its session, so two sessions may both have a block 1. The index on
// bookmarked holds just the marked rows and stays small. Because blocks_fts is contentless, it can
// find a row but not give its text back; a hit has to be joined to blocks by rowid, which is
// separate from the TEXT id. The trigger on block_output bars DELETE but not UPDATE, which leaves
// tail slots free to be overwritten.
constexpr std::string_view blocks_sql = R"sql(
-- One command and its output per row.
CREATE TABLE blocks (
    id TEXT PRIMARY KEY,
    session_id TEXT NOT NULL REFERENCES sessions(id),
    seq INTEGER NOT NULL,
    command TEXT NOT NULL,
    command_source TEXT NOT NULL DEFAULT 'shell' CHECK (command_source IN ('shell', 'screen', 'unknown')),
    cwd TEXT NOT NULL DEFAULT '',
    git_branch TEXT,
    started_at TEXT NOT NULL,
    finished_at TEXT,
    exit_code INTEGER,
    state TEXT NOT NULL DEFAULT 'running' CHECK (state IN ('running', 'finished', 'interrupted')),
    interactive INTEGER NOT NULL DEFAULT 0,
    output_bytes INTEGER NOT NULL DEFAULT 0,
    head_bytes INTEGER NOT NULL DEFAULT 0,
    head_chunks INTEGER NOT NULL DEFAULT 0,
    tail_chunks INTEGER NOT NULL DEFAULT 0,
    tail_slots INTEGER NOT NULL DEFAULT 0,
    actor_type TEXT NOT NULL DEFAULT 'user' CHECK (actor_type IN ('user', 'agent', 'tile', 'system')),
    agent_run_id TEXT,
    bookmarked INTEGER NOT NULL DEFAULT 0,
    status TEXT NOT NULL DEFAULT 'active' CHECK (status IN ('active', 'archived', 'deleted')),
    deleted_at TEXT,
    deleted_by TEXT,
    updated_at TEXT NOT NULL,
    UNIQUE (session_id, seq)
);
CREATE INDEX blocks_started ON blocks (started_at);
CREATE INDEX blocks_status ON blocks (status);
CREATE INDEX blocks_bookmarked ON blocks (bookmarked) WHERE bookmarked = 1;

-- Raw output in chunks: head chunks in order, then a ring of tail slots overwritten in place.
CREATE TABLE block_output (
    block_id TEXT NOT NULL REFERENCES blocks(id),
    part TEXT NOT NULL CHECK (part IN ('head', 'tail')),
    seq INTEGER NOT NULL,
    bytes BLOB NOT NULL,
    PRIMARY KEY (block_id, part, seq)
);

-- Contentless full-text index; its rowid is the rowid of the block's row.
CREATE VIRTUAL TABLE blocks_fts USING fts5(command, output_text, content='');

CREATE TRIGGER blocks_no_physical_delete BEFORE DELETE ON blocks
BEGIN
    SELECT RAISE(ABORT, 'blocks rows are soft-deleted, never removed');
END;
CREATE TRIGGER block_output_no_physical_delete BEFORE DELETE ON block_output
BEGIN
    SELECT RAISE(ABORT, 'block_output rows are never removed');
END;
)sql";

// With no default and no NOT NULL, the new column reads as NULL in the rows already there. ALTER
// TABLE has no IF NOT EXISTS for columns, so a second run would fail; the version record is what
// prevents one.
constexpr std::string_view block_labels_sql = R"sql(
-- A name the user gives a block; NULL means none.
ALTER TABLE blocks ADD COLUMN label TEXT;
)sql";

// The three-part key of tile_storage lets one tile hold the same key twice, once as 'store' and
// once as 'setting'. Its tile_id has no foreign key, so data may be written for a tile that has no
// row in tiles.
constexpr std::string_view tiles_sql = R"sql(
-- What the program knows of each tile and what the user granted it.
CREATE TABLE tiles (
    id TEXT PRIMARY KEY,
    version TEXT NOT NULL,
    source TEXT NOT NULL CHECK (source IN ('bundled', 'local')),
    enabled INTEGER NOT NULL DEFAULT 1 CHECK (enabled IN (0, 1)),
    granted_json TEXT NOT NULL DEFAULT '[]',
    consent_hash TEXT,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    status TEXT NOT NULL DEFAULT 'active' CHECK (status IN ('active', 'archived', 'deleted')),
    deleted_at TEXT,
    deleted_by TEXT
);
CREATE TRIGGER tiles_no_physical_delete BEFORE DELETE ON tiles
BEGIN
    SELECT RAISE(ABORT, 'tiles rows are soft-deleted, never removed');
END;

-- Each tile's own key/value data and settings.
CREATE TABLE tile_storage (
    tile_id TEXT NOT NULL,
    scope TEXT NOT NULL CHECK (scope IN ('store', 'setting')),
    key TEXT NOT NULL,
    value_json TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    status TEXT NOT NULL DEFAULT 'active' CHECK (status IN ('active', 'archived', 'deleted')),
    deleted_at TEXT,
    deleted_by TEXT,
    PRIMARY KEY (tile_id, scope, key)
);
CREATE TRIGGER tile_storage_no_physical_delete BEFORE DELETE ON tile_storage
BEGIN
    SELECT RAISE(ABORT, 'tile_storage rows are soft-deleted, never removed');
END;
)sql";

// The CHECK on id and the primary key together allow a single row, and the batch inserts it at
// once with the defaults: unlocked, no methods, no passcode. Code that uses the lock can therefore
// update row 1 without first testing whether it exists. The fixed timestamp fills a NOT NULL
// column in a batch that takes no parameters.
constexpr std::string_view app_lock_sql = R"sql(
-- The screen lock: exactly one row. The passcode is kept only as a salted PBKDF2 hash.
CREATE TABLE app_lock (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    methods_json TEXT NOT NULL DEFAULT '[]',
    passcode_hash TEXT,
    passcode_salt TEXT,
    passcode_iterations INTEGER,
    locked INTEGER NOT NULL DEFAULT 0 CHECK (locked IN (0, 1)),
    locked_at TEXT,
    locked_by TEXT,
    failed_attempts INTEGER NOT NULL DEFAULT 0,
    retry_after_ms INTEGER NOT NULL DEFAULT 0,
    updated_at TEXT NOT NULL
);
INSERT INTO app_lock (id, updated_at) VALUES (1, '1970-01-01T00:00:00Z');
CREATE TRIGGER app_lock_no_physical_delete BEFORE DELETE ON app_lock
BEGIN
    SELECT RAISE(ABORT, 'the app_lock row is never removed');
END;
)sql";

// Keep the versions ascending: apply_pending walks the list from front to back, and check_version
// takes the last entry as the newest. A file at version 4 gets 5, 6 and 7 in that order. A new
// step goes at the end, with the array size and latest_version raised along with it.
constexpr std::array<Migration, 7> all = { {
    { 1, "init", init_sql },
    { 2, "sessions", sessions_sql },
    { 3, "ui_state", ui_state_sql },
    { 4, "blocks", blocks_sql },
    { 5, "block_labels", block_labels_sql },
    { 6, "tiles", tiles_sql },
    { 7, "app_lock", app_lock_sql },
} };

// Stops the build when the table and the constant in the header drift apart, for example when an
// entry 8 is added while latest_version still says 7.
static_assert(all.back().version == latest_version);

} // namespace

// The span points at a constant array that lives as long as the program, so callers may keep it.
std::span<const Migration> builtin()
{
    return all;
}

// Relies on the "init" step staying first in the table; the reference remains valid for the whole
// run.
const Migration& init()
{
    return all.front();
}

// Must run before current_version, whose SELECT cannot even be prepared without the table. As
// version is the primary key, recording the same step twice fails.
Result<void> ensure_schema_table(sqlite::Connection& connection)
{
    return connection.exec("CREATE TABLE IF NOT EXISTS schema_migrations ("
                           "version INTEGER PRIMARY KEY, name TEXT NOT NULL, applied_at TEXT NOT NULL)");
}

Result<std::uint32_t> current_version(sqlite::Connection& connection)
{
    auto select = QV_TRY(connection.prepare("SELECT MAX(version) FROM schema_migrations"));
    // An aggregate without GROUP BY yields exactly one row, even over an empty table, so the
    // answer of step() is not looked at. The empty table shows up as NULL in that row and becomes
    // version 0.
    QV_TRY(select.step());
    auto value = QV_TRY(select.column_optional_int64(0));
    if (!value)
        return 0u;
    // The column can hold 64-bit values, and the cast below would wrap: 4294967297 would turn into
    // 1 and pass for an old database.
    if (*value < 0 || *value > std::numeric_limits<std::uint32_t>::max())
        return std::unexpected(
            CoreError::database(25 /* SQLITE_RANGE */, fmt::format("schema version {} is out of range", *value)));
    return static_cast<std::uint32_t>(*value);
}

// Needs a transaction opened by the caller. Without one, a batch that fails at its third statement
// would leave the first two in place with no record of them.
Result<void> apply_one(sqlite::Connection& connection, const Migration& migration)
{
    auto batch = connection.exec(migration.sql);
    if (!batch)
        return std::unexpected(CoreError::migration(migration.version, batch.error().display()));
    // The record is written after the batch has succeeded, inside the same transaction, so a
    // failed insert undoes the schema change too.
    auto record
        = QV_TRY(connection.prepare("INSERT INTO schema_migrations (version, name, applied_at) VALUES (?1, ?2, ?3)"));
    QV_TRY(record.bind_all(migration.version, migration.name, ids::now_timestamp()));
    return record.run();
}

Result<std::uint32_t> check_version(sqlite::Connection& connection, std::span<const Migration> known)
{
    std::uint32_t current = QV_TRY(current_version(connection));
    std::uint32_t newest = known.empty() ? 0 : known.back().version;
    // An equal or older version passes: with 7 as the newest known, a file at 5 or 7 goes on and
    // one at 8 is refused. With an empty list, a file at any version above 0 is refused.
    if (current > newest)
        return std::unexpected(CoreError::migration(
            current, fmt::format("database is at version {}, this build knows up to {}", current, newest)));
    return current;
}

// Because each step commits by itself, a failed run can be resumed. Starting from 5, if 6 commits
// and 7 fails, the file stays at 6 and the next run tries 7 alone. The error takes the place of
// the list, so the caller does not learn from it that 6 went in.
Result<std::vector<std::uint32_t>> apply_pending(sqlite::Connection& connection, std::span<const Migration> list,
    std::uint32_t current, sqlite::TransactionMode mode)
{
    std::vector<std::uint32_t> applied;
    for (const Migration& migration : list) {
        if (migration.version <= current)
            continue;
        QV_TRY(connection.exec(mode == sqlite::TransactionMode::immediate ? "BEGIN IMMEDIATE" : "BEGIN DEFERRED"));
        auto step = apply_one(connection, migration);
        // The commit's result goes into the same variable as the step's, so a COMMIT that fails,
        // which can leave the transaction open, reaches the rollback below as well.
        if (step)
            step = connection.exec("COMMIT");
        if (!step) {
            rollback_if_open(connection);
            return std::unexpected(std::move(step).error());
        }
        applied.push_back(migration.version);
    }
    return applied;
}

Result<sqlite::Connection> run(sqlite::Connection connection)
{
    QV_TRY(connection.exec("PRAGMA foreign_keys = ON"));
    QV_TRY(ensure_schema_table(connection));
    std::uint32_t current = QV_TRY(check_version(connection, builtin()));
    auto applied = QV_TRY(apply_pending(connection, builtin(), current, sqlite::TransactionMode::deferred));
    // A new file gives one entry listing 1 to 7; a file that was already current gives none, so
    // ordinary starts add nothing to the log.
    if (!applied.empty()) {
        audit::NewAuditEvent event(audit::Actor::system(), "app.migrate");
        event.details = { { "applied", applied } };
        QV_TRY(audit::chain::append_event(connection, std::move(event)));
    }
    return connection;
}

} // namespace quorvane::store::migrations
