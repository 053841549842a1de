#pragma once

#include "app/ipc/dispatcher.h"

// The screen lock's commands: lock_status, lock_set_methods, lock_set_passcode,
// lock_clear_passcode, lock_now, lock_unlock_passcode and lock_unlock_system.
namespace quorvane::commands::lock_commands {

void register_commands(ipc::Dispatcher& dispatcher);

} // namespace quorvane::commands::lock_commands
