#include "memory/db.h"

#include "memory/env.h"

#include "core/audit/chain.h"
#include "core/files.h"
#include "core/store/database.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <random>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane::db {

using store::migrations::Migration;
using store::sqlite::Connection;

namespace {

constexpr std::string_view memory_sql = R"sql(
CREATE TABLE memory_entries (
    id TEXT PRIMARY KEY,
    workspace TEXT NOT NULL,
    kind TEXT NOT NULL DEFAULT 'note' CHECK (kind IN ('note', 'decision', 'todo', 'handoff', 'fact', 'question')),
    title TEXT NOT NULL DEFAULT '',
    body TEXT NOT NULL,
    tags_json TEXT NOT NULL DEFAULT '[]',
    pinned INTEGER NOT NULL DEFAULT 0,
    author_agent TEXT NOT NULL,
    author_pane TEXT NOT NULL,
    updated_by TEXT NOT NULL,
    status TEXT NOT NULL DEFAULT 'active' CHECK (status IN ('active', 'archived', 'deleted')),
    deleted_at TEXT,
    deleted_by TEXT,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);
CREATE INDEX memory_entries_scope ON memory_entries (workspace, status, updated_at);
CREATE TRIGGER memory_entries_no_physical_delete BEFORE DELETE ON memory_entries
BEGIN
    SELECT RAISE(ABORT, 'memory_entries rows are soft-deleted, never removed');
END;
)sql";

constexpr std::string_view folds_sql = R"sql(
CREATE TABLE folds (
    id TEXT PRIMARY KEY,
    slug TEXT NOT NULL UNIQUE,
    goal TEXT NOT NULL,
    repo TEXT NOT NULL,
    base_branch TEXT NOT NULL,
    integration_branch TEXT NOT NULL,
    folder TEXT NOT NULL,
    status TEXT NOT NULL DEFAULT 'draft' CHECK (status IN ('draft', 'active', 'done', 'archived')),
    plan TEXT NOT NULL DEFAULT '',
    plan_updated_by TEXT,
    approved_at TEXT,
    created_by TEXT NOT NULL,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    archived_at TEXT
);
CREATE TABLE fold_members (
    fold_id TEXT NOT NULL REFERENCES folds (id),
    member TEXT NOT NULL,
    agent TEXT NOT NULL,
    role TEXT NOT NULL DEFAULT 'member' CHECK (role IN ('lead', 'member')),
    worktree TEXT NOT NULL,
    branch TEXT NOT NULL,
    status TEXT NOT NULL DEFAULT 'active' CHECK (status IN ('active', 'removed')),
    last_pane TEXT,
    last_seen_at TEXT,
    created_at TEXT NOT NULL,
    PRIMARY KEY (fold_id, member)
);
CREATE TABLE fold_tasks (
    id TEXT PRIMARY KEY,
    fold_id TEXT NOT NULL REFERENCES folds (id),
    seq INTEGER NOT NULL,
    title TEXT NOT NULL,
    body TEXT NOT NULL DEFAULT '',
    status TEXT NOT NULL DEFAULT 'draft' CHECK (status IN ('draft', 'open', 'working', 'blocked', 'review', 'merged', 'dropped')),
    assignee TEXT,
    owner TEXT,
    created_by TEXT NOT NULL,
    summary TEXT,
    commit_sha TEXT,
    merged_sha TEXT,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    UNIQUE (fold_id, seq)
);
CREATE INDEX fold_tasks_by_fold ON fold_tasks (fold_id, status, seq);
CREATE TABLE fold_notes (
    id TEXT PRIMARY KEY,
    fold_id TEXT NOT NULL REFERENCES folds (id),
    task_id TEXT NOT NULL REFERENCES fold_tasks (id),
    author TEXT NOT NULL,
    kind TEXT NOT NULL CHECK (kind IN ('progress', 'question', 'answer', 'changes', 'summary')),
    body TEXT NOT NULL,
    created_at TEXT NOT NULL
);
CREATE INDEX fold_notes_by_task ON fold_notes (task_id, created_at);
CREATE TRIGGER folds_no_physical_delete BEFORE DELETE ON folds
BEGIN
    SELECT RAISE(ABORT, 'folds rows are archived, never removed');
END;
CREATE TRIGGER fold_members_no_physical_delete BEFORE DELETE ON fold_members
BEGIN
    SELECT RAISE(ABORT, 'fold_members rows are marked removed, never removed');
END;
CREATE TRIGGER fold_tasks_no_physical_delete BEFORE DELETE ON fold_tasks
BEGIN
    SELECT RAISE(ABORT, 'fold_tasks rows are dropped, never removed');
END;
CREATE TRIGGER fold_notes_no_physical_delete BEFORE DELETE ON fold_notes
BEGIN
    SELECT RAISE(ABORT, 'fold_notes rows are kept, never removed');
END;
)sql";

constexpr std::string_view fold_wake_sql = R"sql(
ALTER TABLE fold_members ADD COLUMN state TEXT NOT NULL DEFAULT 'unknown' CHECK (state IN ('unknown', 'idle', 'busy'));
ALTER TABLE fold_members ADD COLUMN state_at TEXT;
ALTER TABLE fold_members ADD COLUMN wake_key TEXT;
ALTER TABLE fold_members ADD COLUMN woken_at TEXT;
)sql";

constexpr std::string_view fold_name_sql = R"sql(
ALTER TABLE folds ADD COLUMN name TEXT NOT NULL DEFAULT '';
UPDATE folds SET name = slug WHERE name = '';
)sql";

constexpr std::string_view fold_bring_in_sql = R"sql(
ALTER TABLE folds ADD COLUMN brought_in_at TEXT;
ALTER TABLE folds ADD COLUMN brought_in_head TEXT;
)sql";

constexpr std::string_view fold_member_label_sql = R"sql(
ALTER TABLE fold_members ADD COLUMN label TEXT;
)sql";

constexpr std::string_view fold_autopilot_sql = R"sql(
ALTER TABLE folds ADD COLUMN autopilot TEXT NOT NULL DEFAULT 'ask' CHECK (autopilot IN ('ask', 'hands-off', 'full'));
ALTER TABLE folds ADD COLUMN allow_installs INTEGER NOT NULL DEFAULT 0 CHECK (allow_installs IN (0, 1));
)sql";

// The list's order (pinned first, then the latest update): with it a list reads the first rows of
// the workspace's live entries instead of sorting them all. It is no schema step, so a tool of an
// older build still opens the file: every open makes it when it is missing.
constexpr std::string_view list_order_index_sql = R"sql(
CREATE INDEX IF NOT EXISTS memory_entries_list ON memory_entries (workspace, status, pinned, updated_at);
)sql";

// Earlier builds made the index as a ninth step; a file they left at 9 is brought back to 8.
constexpr std::uint32_t retired_version = 9;
constexpr std::string_view retired_name = "memory_list_order";

// Built on first use: migration 1 is the core's own object, not a copy of its text.
std::array<Migration, memory_schema_version> const& migration_list()
{
    static std::array<Migration, memory_schema_version> const list { store::migrations::init(),
        Migration { 2, "memory", memory_sql }, Migration { 3, "folds", folds_sql },
        Migration { 4, "fold_wake", fold_wake_sql }, Migration { 5, "fold_name", fold_name_sql },
        Migration { 6, "fold_bring_in", fold_bring_in_sql },
        Migration { 7, "fold_member_label", fold_member_label_sql },
        Migration { 8, "fold_autopilot", fold_autopilot_sql } };
    return list;
}

// What the open lets through before migrating: the schema steps and the retired one.
std::array<Migration, memory_schema_version + 1> const& opened_versions()
{
    static std::array<Migration, memory_schema_version + 1> const list = [] {
        std::array<Migration, memory_schema_version + 1> out;
        std::ranges::copy(migration_list(), out.begin());
        out.back() = Migration { retired_version, retired_name, list_order_index_sql };
        return out;
    }();
    return list;
}

// Creates every missing folder of `folder` with mode 0700: memory.db holds what agents wrote
// about the user's projects, so its folder is private to the user from the first open.
MemoryResult<void> create_private_folders(const std::filesystem::path& folder)
{
    if (folder.empty())
        return {};
    struct stat st;
    if (::stat(folder.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return {};
        return std::unexpected(MemoryError::io_from_errno(ENOTDIR));
    }
    std::filesystem::path const parent = folder.parent_path();
    if (!parent.empty() && parent != folder)
        QV_TRY(create_private_folders(parent));
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return std::unexpected(MemoryError::io_from_errno(errno));
    return {};
}

void sleep_ms(long milliseconds)
{
    timespec rest { milliseconds / 1000, (milliseconds % 1000) * 1'000'000 };
    // A signal cuts the sleep short; go on for the rest of the time.
    while (nanosleep(&rest, &rest) != 0 && errno == EINTR) { }
}

} // namespace

std::span<const Migration> memory_migrations()
{
    return migration_list();
}

std::filesystem::path memory_db_path()
{
    char const* configured = std::getenv("QUORVANE_MEMORY_DB");
    if (configured != nullptr && *configured != '\0')
        return configured;
    return env::app_data_dir() / "memory.db";
}

Result<store::sqlite::Transaction> begin_immediate(Connection& db)
{
    // Many agents' servers write at once, and SQLite's busy handler is not fair: a writer can
    // lose the race for the lock past one busy timeout while the others go on. It tries again,
    // after a pause of its own so that the waiters do not wake in step, until write_wait is up.
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + write_wait;
    thread_local std::minstd_rand jitter(
        static_cast<unsigned>(::getpid()) ^ static_cast<unsigned>(Clock::now().time_since_epoch().count()));
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        const bool shortened = left.count() < store::database::busy_timeout_ms;
        if (shortened)
            (void)db.set_busy_timeout(static_cast<int>(std::max<std::int64_t>(left.count(), 1)));
        auto tx = store::sqlite::Transaction::begin(db, store::sqlite::TransactionMode::immediate);
        if (shortened)
            (void)db.set_busy_timeout(store::database::busy_timeout_ms);
        if (tx || !store::sqlite::is_busy(tx.error()) || Clock::now() >= deadline)
            return tx;
        sleep_ms(std::uniform_int_distribution<long>(5, 50)(jitter));
    }
}

Result<void> audit_migration(Connection& db, const std::vector<std::uint32_t>& applied)
{
    audit::NewAuditEvent event(audit::Actor::system(), "app.migrate");
    event.details = nlohmann::json { { "applied", applied }, { "database", "memory" } };
    QV_TRY(audit::chain::append_event(db, event));
    return {};
}

namespace {

Result<bool> up_to_date(Connection& db, std::span<const Migration> list)
{
    {
        auto has_table
            = QV_TRY(db.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'schema_migrations'"));
        if (!QV_TRY(has_table.step()))
            return false;
    }
    if (QV_TRY(store::migrations::current_version(db)) != list.back().version)
        return false;
    auto has_index
        = QV_TRY(db.prepare("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = 'memory_entries_list'"));
    return QV_TRY(has_index.step());
}

// Takes the retired ninth step off a file that carries it; any other version above this build's
// is left for the version check to refuse.
Result<void> forget_retired_version(Connection& db)
{
    auto row = QV_TRY(db.prepare("SELECT name FROM schema_migrations WHERE version = ?1"));
    QV_TRY(row.bind(1, retired_version));
    if (!QV_TRY(row.step()) || QV_TRY(row.column_text(0)) != retired_name)
        return {};
    auto remove = QV_TRY(db.prepare("DELETE FROM schema_migrations WHERE version = ?1"));
    QV_TRY(remove.bind(1, retired_version));
    QV_TRY(remove.step());
    return {};
}

} // namespace

MemoryResult<void> migrate_memory_db(Connection& db)
{
    QV_TRY(db.exec("PRAGMA foreign_keys = ON"));
    auto const list = memory_migrations();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].version != i + 1)
            return std::unexpected(
                CoreError::migration(list[i].version, fmt::format("expected version {} at position {}", i + 1, i)));
    }
    // A file already at this version is only read: no write lock to wait for, nothing to commit.
    if (QV_TRY(up_to_date(db, list)))
        return {};
    auto tx = QV_TRY(begin_immediate(db));
    QV_TRY(store::migrations::ensure_schema_table(db));
    QV_TRY(forget_retired_version(db));
    std::uint32_t const current = QV_TRY(store::migrations::check_version(db, list));
    std::vector<std::uint32_t> applied;
    for (const auto& migration : list) {
        if (migration.version <= current)
            continue;
        QV_TRY(store::migrations::apply_one(db, migration));
        applied.push_back(migration.version);
    }
    QV_TRY(db.exec(list_order_index_sql));
    if (!applied.empty())
        QV_TRY(audit_migration(db, applied));
    QV_TRY(tx.commit());
    return {};
}

MemoryResult<Connection> connect(const std::filesystem::path& path)
{
    auto db = QV_TRY(store::database::open(path, opened_versions()));
    QV_TRY(migrate_memory_db(db));
    return db;
}

MemoryResult<Connection> open_memory_db(const std::filesystem::path& path)
{
    QV_TRY(create_private_folders(path.parent_path()));
    // The shared data folder may have been made by hand or by an older build; a folder named
    // through QUORVANE_MEMORY_DB is the user's own choice and keeps its mode.
    if (path.parent_path() == env::app_data_dir())
        files::make_private_folder(path.parent_path());
    auto first = connect(path);
    if (first)
        return first;
    // Another process may hold the write lock past the busy timeout while it migrates a new file.
    sleep_ms(250);
    return connect(path);
}

} // namespace quorvane::db
