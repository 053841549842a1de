#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace quorvane::json_text {

// Compact JSON with members in byte order of their keys, the one form the memory tool writes;
// bytes that are not UTF-8 (a row another program stored) come out as U+FFFD instead of failing.
inline std::string compact(const nlohmann::json& value)
{
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace quorvane::json_text
