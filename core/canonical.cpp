#include "core/canonical.h"

namespace quorvane::canonical {

// nlohmann::json keeps objects in a std::map<std::string, ...>, whose ordering compares chars as
// unsigned bytes, so its compact dump already lists members in canonical order at every depth.
std::string to_json(const nlohmann::json& value)
{
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string to_pretty_json(const nlohmann::json& value)
{
    return value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace quorvane::canonical
