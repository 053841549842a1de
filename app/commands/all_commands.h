#pragma once

#include "app/host/app.h"
#include "app/ipc/dispatcher.h"

#include <cstddef>
#include <filesystem>

// Every command family of the program, registered into one dispatcher.
namespace quorvane::commands::all_commands {

// How many commands the page's bridge (app/ui/src/bridge) calls. The program refuses to start
// when the families register another number (a name registered twice, or one left out), and
// the tests compare the names themselves with the bridge's.
inline constexpr std::size_t command_count = 95;

// Registers each family's handlers. `executable` names the running program for the quit and
// restart gate's install-folder rule.
void register_commands(ipc::Dispatcher& dispatcher, host::App app, std::filesystem::path executable);

} // namespace quorvane::commands::all_commands
