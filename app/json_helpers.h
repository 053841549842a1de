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

} // namespace quorvane::json
