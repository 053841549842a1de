#pragma once

#include <string_view>

namespace quorvane::host {

// The program's identity, fixed when it is built.
inline constexpr std::string_view product_name = "Quorvane";
inline constexpr std::string_view version = "0.1.5";
inline constexpr std::string_view description = "Quorvane \u2014 an extensible AI terminal";

} // namespace quorvane::host
