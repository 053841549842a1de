/*
 * Builds the shared state from an open database connection and settings that are given or loaded
 * from the data folder.
 */
#include "app/state.h"

#include "core/store/migrations.h"

namespace quorvane::app {

// Members initialise in declaration order, so the schema version is read from db before m_db moves
// it away.
AppState::AppState(
    std::filesystem::path data_dir, std::string version, store::sqlite::Connection db, settings::Settings settings)
    : m_data_dir(std::move(data_dir))
    , m_version(std::move(version))
    , m_schema_version(store::migrations::current_version(db))
    , m_settings(std::move(settings))
    , m_db(std::make_shared<store::database::SharedConnection>(std::move(db)))
    , m_history(m_data_dir / store::database::file_name)
{
}

// The folder is copied, not moved, because the settings argument reads it too.
AppState::AppState(std::filesystem::path data_dir, std::string version, store::sqlite::Connection db)
    : AppState(data_dir, std::move(version), std::move(db), settings::Settings::load(data_dir / settings::file_name))
{
}

} // namespace quorvane::app
