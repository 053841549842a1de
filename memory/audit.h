#pragma once

#include "core/audit/event.h"
#include "memory/identity.h"

#include <string_view>

namespace quorvane::audit {

// The audit entry of a caller: the user "local" for the command line's identity "user", else
// the agent by name; the pane is the session id; no target, outcome success, empty details.
// Callers add a target with NewAuditEvent::with_target.
NewAuditEvent event_for(const Identity& identity, std::string_view action);

} // namespace quorvane::audit
