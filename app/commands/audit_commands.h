#pragma once

#include "app/ipc/dispatcher.h"

// audit_recent, audit_verify and audit_record.
namespace quorvane::commands::audit_commands {

void register_commands(ipc::Dispatcher& dispatcher);

} // namespace quorvane::commands::audit_commands
