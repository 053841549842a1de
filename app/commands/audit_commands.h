#pragma once

#include "app/ipc/dispatcher.h"

// audit_recent, audit_verify and audit_record.
namespace quorvane::audit_commands {

void register_commands(ipc::Dispatcher& dispatcher);

} // namespace quorvane::audit_commands
