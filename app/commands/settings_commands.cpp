/*
 * Answers reads and changes of the settings through one helper, which makes at most one change and
 * then replies with the whole settings snapshot. A page that sets or resets a key therefore gets
 * the new state in the same reply and needs no settings_get after it.
 */
#include "app/commands/settings_commands.h"

#include "app/commands/common.h"

namespace quorvane::commands::settings_commands {

namespace {

enum class Change : std::uint8_t { none, set, reset };

// Both locks, settings first, are held from the change to the snapshot, so the answer shows
// exactly this command's change.
ipc::Reply change_and_snapshot(app::AppState& state, Change change, const std::string& key, const nlohmann::json& value)
{
    auto held = state.lock_settings_and_db();
    // Starts out as success, so Change::none passes both branches and goes straight on to the
    // snapshot.
    Result<void> done;
    if (change == Change::set)
        done = held.settings->set(*held.db, key, value, audit::Actor::user());
    else if (change == Change::reset)
        done = held.settings->reset(*held.db, key, audit::Actor::user());
    if (!done)
        return ipc::Reply::error_from_core(std::move(done).error());
    // Taken after the error check: a refused change answers with its error alone, without a
    // snapshot.
    auto snapshot = held.settings->snapshot();
    return ipc::Reply::json(nlohmann::json::parse(snapshot.serialize()));
}

ipc::Reply settings_get(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    // The empty key and the null value only fill the parameters; Change::none reads neither.
    return change_and_snapshot(*state, Change::none, {}, nullptr);
}

ipc::Reply settings_set(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    auto key = QV_ARG(ipc::arg<std::string>(call, "key"));
    auto value = QV_ARG(commands::json_value_arg(call, "value"));
    return change_and_snapshot(*state, Change::set, key, value);
}

ipc::Reply settings_reset(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    auto key = QV_ARG(ipc::arg<std::string>(call, "key"));
    return change_and_snapshot(*state, Change::reset, key, nullptr);
}

} // namespace

void register_commands(ipc::Dispatcher& dispatcher)
{
    (void)dispatcher.add_sync("settings_get", settings_get);
    (void)dispatcher.add_sync("settings_set", settings_set);
    (void)dispatcher.add_sync("settings_reset", settings_reset);
}

} // namespace quorvane::commands::settings_commands
