#pragma once

#include "app/ipc/dispatcher.h"

// audit_export: the activity export behind the save dialog.
namespace quorvane::commands::audit_export_commands {

void register_commands(ipc::Dispatcher& dispatcher);

} // namespace quorvane::commands::audit_export_commands
