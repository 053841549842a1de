#include "app/state.h"

namespace quorvane::app {

AppState::AppState(std::filesystem::path data_dir, std::string version, store::sqlite::Connection db)
    : m_data_dir(std::move(data_dir))
    , m_version(std::move(version))
    , m_db(std::move(db))
{
}

} // namespace quorvane::app
