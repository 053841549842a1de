/*
 * Offers the updater as three commands: reading the status, running a manual check and confirming
 * that an updated program works. The handlers take their state from the call, and two of them
 * build an App from it. mark_healthy closes the round an install began by removing its pending
 * record.
 */
#include "app/updater/commands.h"

#include "app/ipc/args.h"
#include "app/ipc/dispatcher.h"
#include "app/state.h"
#include "app/updater/check.h"
#include "app/updater/files.h"
#include "app/updater/status.h"

namespace quorvane::updater {

namespace {

host::App app_of(const ipc::Call& call)
{
    auto states = std::const_pointer_cast<ipc::States>(call.states);
    auto platform = states ? states->find<host::Platform>() : nullptr;
    // The App gets the platform as a bare pointer, so the registered one must stay alive while it
    // is used.
    return host::App { states, platform.get() };
}

nlohmann::json answer(const UpdateStatus& status)
{
    return nlohmann::json::parse(to_json(status).dump());
}

} // namespace

UpdateStatus mark_healthy(const host::App& app, app::AppState& state, UpdaterState& updater)
{
    auto pending = read_pending(state.data_dir());
    // With a record from 0.1.5 to 0.2.0, a program still at 0.1.5 leaves it in place; only 0.2.0
    // goes on. Once the record is removed, a second call just returns the current status.
    if (!pending || pending->to != state.version())
        return updater.current();
    std::error_code ignored;
    std::filesystem::remove(state.data_dir() / pending_file, ignored);
    audit(app, audit::Actor::system(), "app.update.healthy", audit::Outcome::success,
        { { "from", pending->from }, { "to", pending->to } });
    UpdateStatus updated = status::Updated { pending->from, pending->to, pending->notes };
    set_status(app, updated);
    return updated;
}

void register_commands(ipc::Dispatcher& dispatcher)
{
    (void)dispatcher.add_inline("update_status", [](ipc::Call& call) -> ipc::Reply {
        auto state = QV_ARG(ipc::state<UpdaterState>(call, "state"));
        return ipc::Reply::json(answer(state->current()));
    });
    (void)dispatcher.add_async("update_check_now", [](ipc::Call& call) -> ipc::Reply {
        // The reply is null whatever the check found; the result is read from the status.
        check(app_of(call), true);
        return ipc::Reply::json(nullptr);
    });
    (void)dispatcher.add_sync("update_mark_healthy", [](ipc::Call& call) -> ipc::Reply {
        auto state = QV_ARG(ipc::state<app::AppState>(call, "state"));
        auto updater = QV_ARG(ipc::state<UpdaterState>(call, "updater"));
        return ipc::Reply::json(answer(mark_healthy(app_of(call), *state, *updater)));
    });
}

} // namespace quorvane::updater
