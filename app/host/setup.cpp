#include "app/host/setup.h"

#include <memory>
#include <system_error>
#include <thread>

#include "app/commands/terminal_commands.h"
#include "app/host/memory_tool.h"
#include "app/host/paths.h"
#include "app/host/quit_gate.h"
#include "app/host/update_check.h"
#include "app/ipc/runtime.h"
#include "app/state.h"
#include "app/updater/check.h"
#include "app/updater/status.h"
#include "core/audit/chain.h"
#include "core/settings/settings.h"
#include "core/store/blocks.h"
#include "core/store/database.h"
#include "core/store/sessions.h"
#include "session/blocks/recorder.h"
#include "session/registry.h"

#include <nlohmann/json.hpp>

namespace quorvane::host {

namespace fs = std::filesystem;

namespace {

Result<std::shared_ptr<app::AppState>> open_state(const SetupOptions& options)
{
    QV_TRY(create_data_dir(options.data_dir));
    auto db = QV_TRY(store::database::open_app_database(options.data_dir));
    audit::NewAuditEvent start(audit::Actor::system(), "app.start");
    start.details = { { "version", options.version } };
    QV_TRY(audit::chain::append_event(db, std::move(start)));
    // What an earlier run left open: its sessions end oldest first, its running blocks become
    // interrupted. A row with an unknown status is skipped (and logged) by the listing.
    QV_TRY(store::sessions::end_open_sessions(db));
    QV_TRY(store::blocks::interrupt_running(db));
    auto settings = settings::Settings::load(options.data_dir / settings::file_name);
    return std::make_shared<app::AppState>(options.data_dir, options.version, std::move(db), std::move(settings));
}

} // namespace

std::optional<std::string> setup(const App& app, const SetupOptions& options)
{
    // Before the install folder is used (its quorvane-memory is copied out below).
    settle_interrupted_update(options.executable, options.data_dir);
    auto state = open_state(options);
    if (!state)
        return state.error().display();

    auto outcome = refresh_memory_program(options.home, options.memory_source, **state);

    auto& states = *app.states;
    states.manage<app::AppState>(*state);
    // The composer's first history call would otherwise read every block; this reads them now,
    // beside the start-up and without the app-database lock. A failure is met again by that call.
    ipc::AsyncRuntime::get().spawn_blocking([history = *state] { (void)history->history().warm(); });
    states.manage<MemoryToolsNews>(std::make_shared<MemoryToolsNews>(news_of(outcome)));
    states.manage<session::SessionRegistry>(std::make_shared<session::SessionRegistry>());
    states.manage<commands::terminal_commands::ReattachRegistry>(
        std::make_shared<commands::terminal_commands::ReattachRegistry>());
    // Block writes the database refuses for now (a full disk) are held, retried, and counted for
    // the page.
    states.manage<blocks::HeldWrites>(std::make_shared<blocks::HeldWrites>(
        options.data_dir, blocks::default_held_memory, [platform = app.platform](std::size_t commands) {
            if (platform)
                platform->emit(
                    commands::terminal_commands::held_blocks_event, nlohmann::json { { "commands", commands } }.dump());
        }));
    states.manage<QuitGate>(std::make_shared<QuitGate>());
    states.manage<RelaunchFlag>(std::make_shared<RelaunchFlag>());
    states.manage<updater::UpdaterState>(std::make_shared<updater::UpdaterState>());
    states.manage<updater::UpdaterConfig>(std::make_shared<updater::UpdaterConfig>(options.updater));

    auto registered = states.find<app::AppState>();
    if (!registered)
        return std::nullopt;
    check_pending_update(app, registered->data_dir(), registered->version(), options.executable);
    if (options.updater_schedule)
        std::thread([app, schedule = *options.updater_schedule] {
            updater::run_background_checks(app, schedule, updater::sleep_for);
        }).detach();
    return std::nullopt;
}

} // namespace quorvane::host
