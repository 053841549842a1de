#include "memory/audit.h"

#include <nlohmann/json.hpp>

namespace quorvane::audit {

NewAuditEvent event_for(const Identity& identity, std::string_view action)
{
    bool const is_user = identity.agent == "user";
    NewAuditEvent event;
    event.actor_type = is_user ? "user" : "agent";
    event.actor_id = is_user ? std::string("local") : identity.agent;
    event.action = std::string(action);
    event.outcome = "success";
    event.session_id = identity.pane;
    event.details = nlohmann::json::object();
    return event;
}

NewAuditEvent with_target(NewAuditEvent event, std::string_view type, std::string_view id)
{
    event.target = AuditTarget { std::string(type), std::string(id) };
    return event;
}

} // namespace quorvane::audit
