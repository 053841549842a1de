/*
 * Answers the events of the window shell's loop: requests to exit or close are put to the quit
 * gate, and the final exit event runs the shutdown. That goes sessions first, then the audit
 * entry, then any relaunch, which must be last because restart() does not return.
 */
#include "app/host/run_events.h"

#include "app/host/quit_gate.h"
#include "app/state.h"
#include "core/audit/chain.h"

namespace quorvane::host {

void on_run_event(
    const App& app, RunEvent& event, const std::function<void()>& end_sessions, const std::filesystem::path& executable)
{
    switch (event.kind) {
    case RunEventKind::ready:
        return;
    case RunEventKind::exit_requested:
        // The program's own exits carry a code and have passed the gate already.
        if (!event.exit_code && !quit_gate_allows(app))
            event.prevent();
        return;
    case RunEventKind::close_requested:
        if (!quit_gate_allows(app))
            event.prevent();
        return;
    case RunEventKind::exit:
        break;
    }
    if (end_sessions)
        end_sessions();
    if (auto state = app.states ? app.states->find<app::AppState>() : nullptr) {
        audit::NewAuditEvent quit(audit::Actor::system(), "app.quit");
        auto db = state->lock_db();
        audit::chain::append_or_log(*db, std::move(quit));
    }
    auto relaunch = app.states ? app.states->find<RelaunchFlag>() : nullptr;
    // exchange takes the flag, so one confirmation relaunches once. When the new instance has
    // started, returning lets this process finish its exit; otherwise the shell's restart stands
    // in.
    if (relaunch && relaunch->value.exchange(false)) {
        auto bundle = relaunch_bundle_path(executable);
        if (bundle && open_new_instance(*bundle))
            return;
        app.platform->restart();
    }
}

} // namespace quorvane::host
