#pragma once

#include "app/ipc/dispatcher.h"

// settings_get, settings_set and settings_reset.
namespace quorvane::commands::settings_commands {

void register_commands(ipc::Dispatcher& dispatcher);

} // namespace quorvane::commands::settings_commands
