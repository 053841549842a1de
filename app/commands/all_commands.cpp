/*
 * Gathers the program's command families into one dispatcher by calling their registration
 * functions in turn. It returns nothing, so a name that was refused or left out shows only in a
 * total that differs from command_count.
 */
#include "app/commands/all_commands.h"

#include "app/commands/attachment_commands.h"
#include "app/commands/audit_commands.h"
#include "app/commands/audit_export_commands.h"
#include "app/commands/block_commands.h"
#include "app/commands/complete_commands.h"
#include "app/commands/core_served_commands.h"
#include "app/commands/doc_commands.h"
#include "app/commands/fold_agent_commands.h"
#include "app/commands/fold_commands.h"
#include "app/commands/fold_tile_commands.h"
#include "app/commands/fold_wake_commands.h"
#include "app/commands/lock_commands.h"
#include "app/commands/settings_commands.h"
#include "app/commands/terminal_commands.h"
#include "app/commands/tile_commands.h"
#include "app/commands/ui_state_commands.h"
#include "app/host/quit_gate.h"
#include "app/updater/status.h"

#include <utility>

namespace quorvane::commands::all_commands {

// A new family needs its include, its call here and command_count raised by the number of commands
// it adds. Leaving out the last step makes the program refuse to start.
void register_commands(ipc::Dispatcher& dispatcher, host::App app, std::filesystem::path executable)
{
    terminal_commands::register_commands(dispatcher);
    block_commands::register_commands(dispatcher);
    attachment_commands::register_commands(dispatcher);
    audit_commands::register_commands(dispatcher);
    audit_export_commands::register_commands(dispatcher);
    complete_commands::register_commands(dispatcher);
    core_served_commands::register_commands(dispatcher);
    doc_commands::register_commands(dispatcher);
    fold_commands::register_commands(dispatcher);
    fold_agent_commands::register_commands(dispatcher);
    fold_wake_commands::register_commands(dispatcher);
    fold_tile_commands::register_commands(dispatcher);
    tile_commands::register_commands(dispatcher);
    lock_commands::register_commands(dispatcher);
    settings_commands::register_commands(dispatcher);
    ui_state_commands::register_commands(dispatcher);
    // Both values are moved away here, so neither may be read below this line. A further family
    // that needs one of them must be called earlier or be given a copy.
    host::register_gate_commands(dispatcher, std::move(app), std::move(executable));
    updater::register_commands(dispatcher);
}

} // namespace quorvane::commands::all_commands
