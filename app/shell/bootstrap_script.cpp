#include "app/shell/bootstrap_script.h"

#include <nlohmann/json.hpp>

namespace quorvane::shell {

namespace {

// The build checks that the script names it exactly once.
constexpr std::string_view config_mark = "QUORVANE_BOOTSTRAP_CONFIG";

} // namespace

std::string bootstrap_script(
    std::string_view token, bool software_graphics, const std::optional<std::vector<std::string>>& installed_fonts)
{
    const nlohmann::json config = {
        { "token", token },
        { "softwareGraphics", software_graphics },
        { "installedFonts", installed_fonts ? nlohmann::json(*installed_fonts) : nlohmann::json(nullptr) },
    };
    std::string out(bootstrap_template);
    // JSON text is a JavaScript literal; names that are not UTF-8 are replaced, not thrown on.
    out.replace(out.find(config_mark), config_mark.size(),
        config.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    return out;
}

} // namespace quorvane::shell
