#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::json {

// Sets object[key] to the number, or to null when there is none.
void write_optional_int_field(nlohmann::json& object, std::string_view key, std::optional<std::uint32_t> value);

// A JSON array of the texts, in order.
nlohmann::json texts_to_array(const std::vector<std::string>& texts);

} // namespace quorvane::json
