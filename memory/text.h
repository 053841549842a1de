#pragma once

#include <string>
#include <string_view>

// The one text rule of the memory tool that the core's Unicode helpers lack.
namespace quorvane::text {

// Every Unicode White_Space character replaced by `with` (runs are not merged).
std::string replace_white_space(std::string_view s, std::string_view with);

} // namespace quorvane::text
