#pragma once

#include "app/ipc/dispatcher.h"

// ui_state_get, ui_state_set and ui_state_clear.
namespace quorvane::commands::ui_state_commands {

void register_commands(ipc::Dispatcher& dispatcher);

} // namespace quorvane::commands::ui_state_commands
