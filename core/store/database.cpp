#include "core/store/database.h"

#include "core/store/migrations.h"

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
    auto connection = QV_TRY(sqlite::Connection::open(path, sqlite::OpenMode::read_write_create));
    QV_TRY(connection.set_busy_timeout(busy_timeout_ms));
    QV_TRY(refuse_newer(connection, known));
    QV_TRY(set_journal(connection));
    return connection;
}

Result<sqlite::Connection> open_app_database(const std::filesystem::path& data_dir)
{
    auto connection = QV_TRY(open(data_dir / file_name, migrations::builtin()));
    return migrations::run(std::move(connection));
}

} // namespace quorvane::store::database
