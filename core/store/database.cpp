#include "core/store/database.h"

#include "core/store/migrations.h"

#include <filesystem>

namespace quorvane::store {

void rollback_if_open(sqlite::Connection& connection)
{
    if (connection.is_open() && !connection.autocommit())
        (void)connection.exec("ROLLBACK");
}

} // namespace quorvane::store

namespace quorvane::store::database {

namespace {

Result<void> set_journal(sqlite::Connection& connection)
{
    QV_TRY(connection.exec("PRAGMA journal_mode = WAL"));
    return connection.exec("PRAGMA synchronous = NORMAL");
}

// Reads only: a file without schema_migrations (a new one included) has nothing to refuse.
Result<void> refuse_newer(sqlite::Connection& connection, std::span<const migrations::Migration> known)
{
    auto table = QV_TRY(connection.prepare(
        "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'schema_migrations'"));
    if (!QV_TRY(table.step()))
        return {};
    QV_TRY(migrations::check_version(connection, known));
    return {};
}

// Before the file is opened for writing, so that refusing a newer file leaves it, and the log a
// newer build left beside it, as they were: opening a file in WAL mode for writing makes its -wal
// and -shm files and folds the log into the file when it closes. A file with no log is read as
// it stands; one with a log is read together with it, read-only, so nothing is folded in.
Result<void> refuse_newer_read_only(const std::filesystem::path& path, std::span<const migrations::Migration> known)
{
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return {};
    std::filesystem::path log = path;
    log += "-wal";
    const bool logged = std::filesystem::exists(log, error);
    auto connection = QV_TRY(sqlite::Connection::open(path,
        logged ? sqlite::OpenMode::read_only : sqlite::OpenMode::read_only_as_is));
    QV_TRY(connection.set_busy_timeout(busy_timeout_ms));
    return refuse_newer(connection, known);
}

} // namespace

Result<sqlite::Connection> open(const std::filesystem::path& path)
{
    auto connection = QV_TRY(sqlite::Connection::open(path, sqlite::OpenMode::read_write_create));
    QV_TRY(connection.set_busy_timeout(busy_timeout_ms));
    QV_TRY(set_journal(connection));
    return connection;
}

Result<sqlite::Connection> open(const std::filesystem::path& path, std::span<const migrations::Migration> known)
{
    QV_TRY(refuse_newer_read_only(path, known));
    auto connection = QV_TRY(sqlite::Connection::open(path, sqlite::OpenMode::read_write_create));
    QV_TRY(connection.set_busy_timeout(busy_timeout_ms));
    QV_TRY(set_journal(connection));
    return connection;
}

Result<sqlite::Connection> open_app_database(const std::filesystem::path& data_dir)
{
    auto connection = QV_TRY(open(data_dir / file_name, migrations::builtin()));
    return migrations::run(std::move(connection));
}

} // namespace quorvane::store::database
