#include "app/json_helpers.h"

namespace quorvane::json {

void write_optional_int_field(nlohmann::json& object, std::string_view key, std::optional<std::uint32_t> value)
{
    object[std::string(key)] = value ? nlohmann::json(*value) : nlohmann::json();
}

nlohmann::json texts_to_array(const std::vector<std::string>& texts)
{
    nlohmann::json array = nlohmann::json::array();
    for (const auto& text : texts)
        array.push_back(text);
    return array;
}

} // namespace quorvane::json
