#pragma once

#include "app/ipc/dispatcher.h"

#include <string_view>

// Commands of the core and the terminal layer that have no module of their own: app_info,
// git_branch and terminal_shells.
namespace quorvane::commands::core_served_commands {

inline constexpr std::string_view product_name = "Quorvane";

void register_commands(ipc::Dispatcher& dispatcher);

} // namespace quorvane::commands::core_served_commands
