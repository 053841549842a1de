#pragma once

#include <string>
#include <string_view>

namespace quorvane::shell {

// The script injected at document start into every frame of the program's page: frames other
// than the top one lose the command handler, and external links go to the system's handler.
std::string bootstrap_script();

} // namespace quorvane::shell
