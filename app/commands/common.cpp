#include "app/commands/common.h"

#include "app/ipc/runtime.h"
#include "core/audit/chain.h"

namespace quorvane::commands {

ipc::ArgResult<nlohmann::json> json_value_arg(const ipc::Call& call, std::string_view key)
{
    return ipc::arg<nlohmann::json>(call, key);
}

void audit_user_action(app::AppState& state, std::string_view action, nlohmann::json details, audit::Outcome outcome)
{
    audit::NewAuditEvent event(audit::Actor::user(), std::string(action));
    event.outcome = outcome;
    event.details = std::move(details);
    auto db = state.lock_db();
    audit::chain::append_or_log(*db, std::move(event));
}

void add_blocking(ipc::Dispatcher& dispatcher, std::string_view name, ipc::SyncHandler handler)
{
    (void)dispatcher.add(name, [handler = std::move(handler)](ipc::Call call) {
        ipc::AsyncRuntime::get().spawn_blocking(
            [handler, call = std::move(call)]() mutable { ipc::reply_guarded(call, handler); });
    });
}

ipc::Reply ordered_reply(const nlohmann::ordered_json& value)
{
    // The reply value keeps its members in key order; the record's order stays in its own
    // to_json for the day the reply carries it.
    return ipc::Reply::json(nlohmann::json(value));
}

} // namespace quorvane::commands
