/*
 * Supplies the updater's settings: a configuration registered in the app's states wins, and one
 * built from compile-time values and the running program's path stands in otherwise.
 */
#include "app/updater/config.h"

#include "app/host/spawn.h"
#include "app/updater/release_config.h"

namespace quorvane::updater {

UpdaterConfig UpdaterConfig::built_in()
{
    UpdaterConfig config;
    config.base_url = QUORVANE_RELEASE_BASE_URL;
    config.public_key = QUORVANE_RELEASE_PUBLIC_KEY;
    config.executable = host::current_executable();
    return config;
}

std::shared_ptr<const UpdaterConfig> config_of(const host::App& app)
{
    if (app.states)
        if (auto config = app.states->find<UpdaterConfig>())
            return config;
    // Built at the first call that finds nothing registered, then shared by later ones.
    static const auto built_in = std::make_shared<const UpdaterConfig>(UpdaterConfig::built_in());
    return built_in;
}

} // namespace quorvane::updater
