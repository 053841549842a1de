#pragma once

#include <string>
#include <string_view>

namespace quorvane::shell {

// The script injected at document start into the top frame of the program's page: it defines
// `window.__QUORVANE__` (invoke, listen, channel, receive, softwareGraphics) and hands external
// links to the system. `token` is the secret that the page's command messages must carry;
// `software_graphics` tells the page that GL rasterises on the processor.
std::string bootstrap_script(std::string_view token, bool software_graphics);

} // namespace quorvane::shell
