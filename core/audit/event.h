#pragma once

#include "core/error.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::audit {

enum class ActorType : std::uint8_t {
    user,
    agent,
    tile,
    system,
};

enum class Outcome : std::uint8_t {
    success,
    denied,
    error,
};

// "user", "agent", "tile", "system": the names stored and hashed.
std::string_view to_string(ActorType type);
std::optional<ActorType> parse_actor_type(std::string_view text);
// "success", "denied", "error".
std::string_view to_string(Outcome outcome);
std::optional<Outcome> parse_outcome(std::string_view text);

struct Actor {
    ActorType type = ActorType::system;
    std::string id;
    std::optional<std::string> version;

    // The person at the desktop: user "local".
    static Actor user();
    // The program itself: system "quorvane".
    static Actor system();

    bool operator==(const Actor&) const = default;
};

struct AuditTarget {
    std::string type;
    std::string id;

    bool operator==(const AuditTarget&) const = default;
};

// What a caller hands to audit::chain::append_event. Starts with no target, outcome success, no
// workspace or session and empty details; the caller sets what it needs.
struct NewAuditEvent {
    Actor actor;
    std::string action;
    std::optional<AuditTarget> target;
    Outcome outcome = Outcome::success;
    std::optional<std::string> workspace_id;
    std::optional<std::string> session_id;
    nlohmann::json details = nlohmann::json::object();

    NewAuditEvent(Actor actor, std::string action) : actor(std::move(actor)), action(std::move(action)) { }

    // Sets (or replaces) the target.
    NewAuditEvent with_target(std::string_view type, std::string_view id) &&;
    NewAuditEvent with_target(std::string_view type, std::string_view id) const&;
    NewAuditEvent& set_target(std::string_view type, std::string_view id) &;
};

// One stored entry of an audit log.
struct AuditEvent {
    std::int64_t seq = 0;
    std::string id;
    std::string ts;
    Actor actor;
    std::string action;
    std::optional<AuditTarget> target;
    Outcome outcome = Outcome::success;
    std::optional<std::string> workspace_id;
    std::optional<std::string> session_id;
    nlohmann::json details = nlohmann::json::object();
    std::string prev_hash;
    std::string hash;

    bool operator==(const AuditEvent&) const = default;
};

// The JSON form sent to the interface and written by the export: seq, id, ts, actor {type, id,
// version when set}, action, target ({type, id} or null), outcome, workspaceId, sessionId (null
// when none), details, prevHash, hash.
nlohmann::json to_json(const AuditEvent& event);

} // namespace quorvane::audit
