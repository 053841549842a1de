#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::shell {

// The page's half of the bridge (app/ui/src/bridge/bootstrap) as the page's build compiled it, one
// classic script; it names QUORVANE_BOOTSTRAP_CONFIG once, where the settings go. Generated at
// build time.
extern const std::string_view bootstrap_template;

// The script injected at document start into the top frame of the program's page: it defines
// `window.__QUORVANE__` (invoke, listen, channel, receive, softwareGraphics, installedFonts) and
// hands external links to the system. `token` is the secret that the page's command messages must
// carry; `software_graphics` tells the page that GL rasterises on the processor;
// `installed_fonts` are the font tokens' families the system has (none: not looked up).
std::string bootstrap_script(
    std::string_view token, bool software_graphics, const std::optional<std::vector<std::string>>& installed_fonts);

} // namespace quorvane::shell
