#pragma once

#include "app/ipc/dispatcher.h"
#include "core/error.h"

#include <filesystem>

// The tile host's road to the core: tile records and consent, each tile's storage, a tile's own
// audit entries, the local tile folders and the main window's capture protection. Each command
// reads its arguments, checks what needs no database, then calls one store function under the
// database lock.
namespace quorvane::commands::tile_commands {

// ".quorvane/tiles" in the home folder (host::home_dir); InvalidInput "the home folder is unknown"
// without one. Nothing is created.
Result<std::filesystem::path> tiles_folder();

void register_commands(ipc::Dispatcher& dispatcher);

} // namespace quorvane::commands::tile_commands
