#pragma once

#include "app/ipc/args.h"
#include "app/ipc/dispatcher.h"
#include "app/state.h"
#include "core/audit/event.h"
#include "app/host/platform.h"

#include <nlohmann/json.hpp>
#include <string_view>

// Pieces every command module uses.
namespace quorvane::commands {

// The argument `key` as a JSON value of any type, null included; a missing key is the command
// bridge's argument rejection.
ipc::ArgResult<nlohmann::json> json_value_arg(const ipc::Call& call, std::string_view key);

// Appends one best-effort entry of the local user: the given action, no target, outcome success,
// the details (an object). A failed append is logged and goes no further: a record of what the
// user looked at must never fail the command that did it.
void audit_user_action(app::AppState& state, std::string_view action, nlohmann::json details,
    audit::Outcome outcome = audit::Outcome::success);

// Registers a handler that runs on the async runtime's blocking pool and replies from there:
// for commands that wait on a native dialog or a child process, so that no command thread or
// worker waits with it. A handler that throws is answered with the command error "internal".
void add_blocking(ipc::Dispatcher& dispatcher, std::string_view name, ipc::SyncHandler handler);

// A reply of a record whose members are sent in their declared order.
ipc::Reply ordered_reply(const nlohmann::ordered_json& value);

// The call's AppState ("state").
inline ipc::ArgResult<std::shared_ptr<app::AppState>> app_state(const ipc::Call& call)
{
    return ipc::state<app::AppState>(call, "state");
}

// The window shell's dialogs and opener (managed state "platform").
inline ipc::ArgResult<std::shared_ptr<host::Platform>> platform(const ipc::Call& call)
{
    return ipc::state<host::Platform>(call, "platform");
}

} // namespace quorvane::commands
