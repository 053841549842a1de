/*
 * Decides whether the program may quit and offers the commands by which the page asks, confirms,
 * declines or restarts. The state is two shared flags in QuitGate: a first request sets `asked`
 * and notifies the page, and the page's answer then either sets `confirmed` or clears `asked`. A
 * confirmed restart also leaves a RelaunchFlag for the exit event, so the flags must be set before
 * the platform is told to exit.
 */
#include "app/host/quit_gate.h"

#include <utility>

#include "app/host/spawn.h"
#include "app/ipc/args.h"
#include "app/ipc/dispatcher.h"
#include "app/state.h"
#include "app/updater/files.h"
#include "core/audit/chain.h"

namespace quorvane::host {

bool quit_gate_allows(const App& app)
{
    auto gate = app.states ? app.states->find<QuitGate>() : nullptr;
    if (!gate || gate->confirmed.load())
        return true;
    // exchange sets the flag and reads its old value in one step, so of two requests at the same
    // moment just one emits the event. The first sees false, emits and is refused; a second sees
    // true, confirms the gate and passes, which lets the user quit even when the page never
    // answers.
    if (gate->asked.exchange(true)) {
        gate->confirmed.store(true);
        return true;
    }
    if (app.platform)
        app.platform->emit(quit_requested_event, "null");
    return false;
}

std::optional<std::filesystem::path> relaunch_bundle_path(const std::filesystem::path& executable)
{
    if (executable.empty())
        return std::nullopt;
    return updater::bundle_path(executable);
}

bool open_new_instance(const std::filesystem::path& bundle)
{
    auto program = bundle / "bin" / "quorvane";
    return spawn_detached(program, { program.string() });
}

void audit_gate_action(app::AppState& state, std::string action, nlohmann::json details)
{
    audit::NewAuditEvent event(audit::Actor::user(), std::move(action));
    event.details = std::move(details);
    // The event is complete before the lock is taken, and the lock is held until the append has
    // finished.
    auto db = state.lock_db();
    audit::chain::append_or_log(*db, std::move(event));
}

void register_gate_commands(ipc::Dispatcher& dispatcher, App app, std::filesystem::path executable)
{
    (void)dispatcher.add_sync("quit_request", [app](ipc::Call&) -> ipc::Reply {
        // The reply is null either way; a refused request shows itself to the page only through
        // the event that quit_quit_gate_allows emits.
        if (quit_gate_allows(app))
            app.platform->exit(0);
        return ipc::Reply::null();
    });
    (void)dispatcher.add_sync("quit_confirm", [app](ipc::Call& call) -> ipc::Reply {
        auto gate = QV_ARG(ipc::state<QuitGate>(call, "gate"));
        auto state = QV_ARG(ipc::state<app::AppState>(call, "state"));
        bool asked = QV_ARG(ipc::arg<bool>(call, "asked"));
        // Set before the exit call, so a window close request that arrives during shutdown passes
        // the gate as well.
        gate->confirmed.store(true);
        audit_gate_action(*state, "app.quit.confirm", { { "asked", asked } });
        app.platform->exit(0);
        return ipc::Reply::null();
    });
    (void)dispatcher.add_sync("quit_cancel", [](ipc::Call& call) -> ipc::Reply {
        auto gate = QV_ARG(ipc::state<QuitGate>(call, "gate"));
        auto state = QV_ARG(ipc::state<app::AppState>(call, "state"));
        // Without this reset the next quit request would count as the second one and go through
        // unasked. `confirmed` is left alone, so a cancel cannot take back a confirmation.
        gate->asked.store(false);
        audit_gate_action(*state, "app.quit.cancel", nlohmann::json::object());
        return ipc::Reply::null();
    });
    (void)dispatcher.add_sync("restart_confirm", [app, executable](ipc::Call& call) -> ipc::Reply {
        auto gate = QV_ARG(ipc::state<QuitGate>(call, "gate"));
        auto state = QV_ARG(ipc::state<app::AppState>(call, "state"));
        bool asked = QV_ARG(ipc::arg<bool>(call, "asked"));
        // Worked out ahead of the audit entry, which records which of the two restart ways
        // applies.
        bool bundled = relaunch_bundle_path(executable).has_value();
        audit_gate_action(*state, "app.restart.confirm",
            { { "asked", asked }, { "how", "relaunch" }, { "via", bundled ? "launch-services" : "direct" } });
        gate->confirmed.store(true);
        auto relaunch = app.states->find<RelaunchFlag>();
        if (relaunch_bundle_path(executable) && relaunch) {
            // The exit event takes this flag and starts the install folder's program itself, so
            // the exit code here is a plain 0.
            relaunch->value.store(true);
            app.platform->exit(0);
        } else {
            // Outside an install folder, or without the flag's state, the shell does the restart;
            // it has to be marked before the exit is requested.
            app.platform->set_restart_on_exit();
            app.platform->exit(restart_exit_code);
        }
        return ipc::Reply::json("relaunch");
    });
}

} // namespace quorvane::host
