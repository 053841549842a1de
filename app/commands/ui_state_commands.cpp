/*
 * Reads, stores and clears one JSON value under a key, each as its own command over
 * store::ui_state. The handlers take their arguments before the database lock, hold the lock until
 * they return, and pass a store failure on as an error reply.
 */
#include "app/commands/ui_state_commands.h"

#include "app/commands/common.h"
#include "core/store/ui_state.h"

namespace quorvane::commands::ui_state_commands {

namespace {

ipc::Reply ui_state_get(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    auto key = QV_ARG(ipc::arg<std::string>(call, "key"));
    auto db = state->lock_db();
    auto value = store::ui_state::get(*db, key);
    if (!value)
        return ipc::Reply::error_from_core(std::move(value).error());
    // The store gives an optional value; a key with nothing stored answers null, so the caller
    // could not tell it from a stored null.
    return ipc::Reply::json(value->value_or(nullptr));
}

ipc::Reply ui_state_set(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    auto key = QV_ARG(ipc::arg<std::string>(call, "key"));
    auto value = QV_ARG(commands::json_value_arg(call, "value"));
    auto db = state->lock_db();
    auto stored = store::ui_state::set(*db, key, value);
    if (!stored)
        return ipc::Reply::error_from_core(std::move(stored).error());
    return ipc::Reply::null();
}

ipc::Reply ui_state_clear(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    auto key = QV_ARG(ipc::arg<std::string>(call, "key"));
    auto db = state->lock_db();
    // Clearing names the user as actor; ui_state_set passes none.
    auto cleared = store::ui_state::clear(*db, key, audit::Actor::user());
    if (!cleared)
        return ipc::Reply::error_from_core(std::move(cleared).error());
    return ipc::Reply::null();
}

} // namespace

void register_commands(ipc::Dispatcher& dispatcher)
{
    (void)dispatcher.add_sync("ui_state_get", ui_state_get);
    (void)dispatcher.add_sync("ui_state_set", ui_state_set);
    (void)dispatcher.add_sync("ui_state_clear", ui_state_clear);
}

} // namespace quorvane::commands::ui_state_commands
