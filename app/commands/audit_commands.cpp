/*
 * Serves the page's three audit requests: reading the latest events, verifying the chain and
 * appending an event. The handlers take the database lock after their arguments are decoded, and
 * audit_record also finishes its checks before locking. Decoding errors are plain texts that
 * become an argument rejection, while failures of the audit store go out as core errors. Replies
 * pass through ordered_reply because their members are built in a fixed order.
 */
#include "app/commands/audit_commands.h"

#include "app/commands/common.h"
#include "core/audit/chain.h"
#include "core/audit/verify.h"

#include <fmt/format.h>

namespace quorvane::commands::audit_commands {

namespace {

// An empty optional stands for a member that was left out as well as for one sent as null; later
// steps do not tell the two apart.
struct UiAuditRequest {
    std::string action;
    std::optional<std::string> target_type;
    std::optional<std::string> target_id;
    std::optional<audit::Outcome> outcome;
    std::optional<nlohmann::json> details;
};

// The outer layer carries the error text, the inner one is empty for null. An unknown word is
// refused instead of being taken for the default outcome.
Expected<std::optional<audit::Outcome>, std::string> decode_outcome(const nlohmann::json& value)
{
    auto text = ipc::decode<std::optional<std::string>>(value);
    if (!text)
        return std::unexpected(std::move(text).error());
    if (!*text)
        return std::optional<audit::Outcome> {};
    auto outcome = audit::parse_outcome(**text);
    if (!outcome)
        return std::unexpected(
            fmt::format("unknown variant `{}`, expected one of `success`, `denied`, `error`", **text));
    return outcome;
}

// The request as an object of five optional members (action required), or as an array of the
// same five in that order.
Expected<UiAuditRequest, std::string> decode_request(const nlohmann::json& value)
{
    // This order is also the order of the array form, and the code below uses the same positions:
    // 0 action, 1 and 2 the target, 3 outcome, 4 details. Reordering the names means changing all
    // of them together.
    static const char* const names[] = { "action", "targetType", "targetId", "outcome", "details" };
    std::array<const nlohmann::json*, 5> members {};
    if (value.is_object()) {
        for (std::size_t i = 0; i < members.size(); ++i) {
            auto it = value.find(names[i]);
            // The pointers lead into `value` and copy nothing. A null pointer means the member is
            // missing, which differs from a pointer to a JSON null. Unknown keys are ignored.
            members[i] = it == value.end() ? nullptr : &*it;
        }
    } else if (value.is_array()) {
        // Shorter arrays are accepted and leave the later members missing: ["ui.open", "tile"]
        // sets the action and the target type only. An empty array or one of six is refused.
        if (value.empty() || value.size() > members.size())
            return std::unexpected(fmt::format("invalid length {}, expected struct UiAuditRequest", value.size()));
        for (std::size_t i = 0; i < value.size(); ++i)
            members[i] = &value[i];
    } else {
        return std::unexpected(ipc::detail::invalid_type(value, "struct UiAuditRequest"));
    }
    if (!members[0])
        return std::unexpected(std::string("missing field `action`"));
    UiAuditRequest request;
    auto action = ipc::decode<std::string>(*members[0]);
    if (!action)
        return std::unexpected(std::move(action).error());
    request.action = std::move(*action);
    for (int i : { 1, 2 }) {
        if (!members[i])
            continue;
        auto text = ipc::decode<std::optional<std::string>>(*members[i]);
        if (!text)
            return std::unexpected(std::move(text).error());
        (i == 1 ? request.target_type : request.target_id) = std::move(*text);
    }
    if (members[3]) {
        auto outcome = decode_outcome(*members[3]);
        if (!outcome)
            return std::unexpected(std::move(outcome).error());
        request.outcome = *outcome;
    }
    if (members[4] && !members[4]->is_null())
        request.details = *members[4];
    return request;
}

ipc::Reply audit_recent(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    auto limit = QV_ARG(ipc::arg<std::uint32_t>(call, "limit"));
    auto db = state->lock_db();
    auto events = audit::recent(*db, limit);
    if (!events)
        return ipc::Reply::error_from_core(std::move(events).error());
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& event : *events)
        out.push_back(audit::serialize(event));
    return commands::ordered_reply(out);
}

ipc::Reply audit_verify(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    auto db = state->lock_db();
    auto report = audit::verify(*db);
    // An error reply means that verify gave no report. What a finished check found travels inside
    // the report as a normal reply.
    if (!report)
        return ipc::Reply::error_from_core(std::move(report).error());
    return commands::ordered_reply(audit::to_json(*report));
}

ipc::Reply audit_record(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    auto request = QV_ARG(ipc::arg<nlohmann::json>(call, "request"));
    auto decoded = decode_request(request);
    if (!decoded)
        return ipc::detail::arg_rejection(call.name, "request", decoded.error());
    // Keeps the page's entries apart from those the program writes itself: "ui.tile.open" is
    // accepted, "block.rerun" is not.
    if (decoded->action.size() < 3 || !decoded->action.starts_with("ui."))
        return ipc::Reply::error(
            { "invalid-input", fmt::format("the UI may only record ui.* actions, not '{}'", decoded->action) });

    audit::NewAuditEvent event(audit::Actor::user(), decoded->action);
    // A target needs both its type and its id; with only one of them the event is stored without a
    // target.
    if (decoded->target_type && decoded->target_id)
        event.set_target(*decoded->target_type, *decoded->target_id);
    event.outcome = decoded->outcome.value_or(audit::Outcome::success);
    if (decoded->details)
        event.details = std::move(*decoded->details);
    auto db = state->lock_db();
    auto stored = audit::chain::append_event(*db, std::move(event));
    if (!stored)
        return ipc::Reply::error_from_core(std::move(stored).error());
    // The reply is built from the event that append_event returned, not from the request, so the
    // page sees the entry as stored.
    return commands::ordered_reply(audit::serialize(*stored));
}

} // namespace

void register_commands(ipc::Dispatcher& dispatcher)
{
    (void)dispatcher.add_sync("audit_recent", audit_recent);
    (void)dispatcher.add_sync("audit_verify", audit_verify);
    (void)dispatcher.add_sync("audit_record", audit_record);
}

} // namespace quorvane::commands::audit_commands
