#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/host/app.h"
#include "app/updater/config.h"
#include "core/error.h"

namespace quorvane::host {

struct SetupOptions {
    std::filesystem::path data_dir;      // also where settings.jsonc is read
    std::filesystem::path home;          // where ~/.local/bin/quorvane-memory goes
    std::filesystem::path executable;    // the running program (install-folder rule)
    std::filesystem::path memory_source; // the quorvane-memory carried beside it
    std::string version;
    // How the updater reaches the release server (registered as a managed state).
    updater::UpdaterConfig updater;
    // The updater thread's pauses; none starts no thread (tests of the start-up itself).
    std::optional<updater::Schedule> updater_schedule = updater::Schedule {};
};

// The start-up sequence, once, on the main thread before any command is handled: data folder,
// quorvane.db with its migrations, "app.start", the memory tool, the managed states, the update
// start-up check, the updater thread. Answers the error's display text when the program must not start.
std::optional<std::string> setup(const App& app, const SetupOptions& options);

} // namespace quorvane::host
