#pragma once

#include "core/audit/chain.h"
#include "memory/identity.h"

#include <string>
#include <string_view>

namespace quorvane::audit {

// The audit entry of a caller: the user "local" for the command line's identity "user", else
// the agent by name; the pane is the session id; no target, outcome success, empty details.
NewAuditEvent event_for(const Identity& identity, std::string_view action);
// The same event with its target replaced.
NewAuditEvent with_target(NewAuditEvent event, std::string_view type, std::string_view id);

} // namespace quorvane::audit
