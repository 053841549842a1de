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

Result<sqlite::Connection> open(const std::filesystem::path& path)
{
    auto connection = QV_TRY(sqlite::Connection::open(path, sqlite::OpenMode::read_write_create));
    QV_TRY(connection.set_busy_timeout(busy_timeout_ms));
    QV_TRY(connection.exec("PRAGMA journal_mode = WAL"));
    QV_TRY(connection.exec("PRAGMA synchronous = NORMAL"));
    return connection;
}

Result<sqlite::Connection> open_app_database(const std::filesystem::path& data_dir)
{
    auto connection = QV_TRY(open(data_dir / file_name));
    return migrations::run(std::move(connection));
}

} // namespace quorvane::store::database
