/*
 * Writes an optional number so that its key exists even when the value is null.
 */
#include "app/json_helpers.h"

namespace quorvane::json {

void write_optional_int_field(nlohmann::json& object, std::string_view key, std::optional<std::uint32_t> value)
{
    object[std::string(key)] = value ? nlohmann::json(*value) : nlohmann::json();
}

} // namespace quorvane::json
