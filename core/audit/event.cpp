/*
 * Converts actor types and outcomes to their text names and back, fills in event targets and
 * renders entries as JSON. Each name is spelled once, in to_string: the parsers search through it
 * and to_json writes its result, so changing a spelling changes both directions together. No hash
 * is computed here; to_json copies the ones the event holds.
 */
#include "core/audit/event.h"

namespace quorvane::audit {

std::string_view to_string(ActorType type)
{
    switch (type) {
    case ActorType::user:
        return "user";
    case ActorType::agent:
        return "agent";
    case ActorType::tile:
        return "tile";
    case ActorType::system:
        return "system";
    }
    // Reached only by a value outside the enumerators, such as a bad cast.
    return "system";
}

std::optional<ActorType> parse_actor_type(std::string_view text)
{
    // A new enumerator must be added to this list too, or its name will not parse back. Matching
    // is exact: "agent" is found, "Agent" gives nullopt.
    for (ActorType type : { ActorType::user, ActorType::agent, ActorType::tile, ActorType::system }) {
        if (to_string(type) == text)
            return type;
    }
    return std::nullopt;
}

std::string_view to_string(Outcome outcome)
{
    switch (outcome) {
    case Outcome::success:
        return "success";
    case Outcome::denied:
        return "denied";
    case Outcome::error:
        return "error";
    }
    return "error";
}

std::optional<Outcome> parse_outcome(std::string_view text)
{
    for (Outcome outcome : { Outcome::success, Outcome::denied, Outcome::error }) {
        if (to_string(outcome) == text)
            return outcome;
    }
    return std::nullopt;
}

Actor Actor::user()
{
    return Actor { ActorType::user, "local", std::nullopt };
}

Actor Actor::system()
{
    return Actor { ActorType::system, "quorvane", std::nullopt };
}

NewAuditEvent NewAuditEvent::with_target(std::string_view type, std::string_view id) &&
{
    set_target(type, id);
    // Inside the method *this is an lvalue, so without the move the strings and details would be
    // copied.
    return std::move(*this);
}

NewAuditEvent NewAuditEvent::with_target(std::string_view type, std::string_view id) const&
{
    NewAuditEvent copy = *this;
    copy.set_target(type, id);
    return copy;
}

NewAuditEvent& NewAuditEvent::set_target(std::string_view type, std::string_view id) &
{
    target = AuditTarget { std::string(type), std::string(id) };
    return *this;
}

nlohmann::json to_json(const AuditEvent& event)
{
    nlohmann::json actor = { { "type", to_string(event.actor.type) }, { "id", event.actor.id } };
    // An actor without a version has no such key, unlike target, workspaceId and sessionId, which
    // stay present as null.
    if (event.actor.version)
        actor["version"] = *event.actor.version;
    nlohmann::json target = nullptr;
    if (event.target)
        target = { { "type", event.target->type }, { "id", event.target->id } };
    auto optional = [](const std::optional<std::string>& value) {
        return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
    };
    return {
        { "seq", event.seq },
        { "id", event.id },
        { "ts", event.ts },
        { "actor", std::move(actor) },
        { "action", event.action },
        { "target", std::move(target) },
        { "outcome", to_string(event.outcome) },
        { "workspaceId", optional(event.workspace_id) },
        { "sessionId", optional(event.session_id) },
        { "details", event.details },
        { "prevHash", event.prev_hash },
        { "hash", event.hash },
    };
}

} // namespace quorvane::audit
