#pragma once

#include "app/ipc/dispatcher.h"

// history_recent, complete_paths, shell_history and complete_generator.
namespace quorvane::commands::complete_commands {

void register_commands(ipc::Dispatcher& dispatcher);

} // namespace quorvane::commands::complete_commands
