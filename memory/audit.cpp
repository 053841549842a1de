/*
 * Builds an audit event from an identity: only the exact agent name "user" gives a user actor;
 * `pane` fills `session_id`.
 */
#include "memory/audit.h"

namespace quorvane::audit {

NewAuditEvent event_for(const Identity& identity, std::string_view action)
{
    Actor actor = identity.agent == "user" ? Actor::user() : Actor { ActorType::agent, identity.agent, std::nullopt };
    NewAuditEvent event(std::move(actor), std::string(action));
    event.session_id = identity.pane;
    return event;
}

} // namespace quorvane::audit
