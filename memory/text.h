#pragma once

#include <string>
#include <string_view>

// The text rules of the memory tool that the core's Unicode helpers lack.
namespace quorvane::text {

// Every Unicode White_Space character replaced by `with` (runs are not merged).
std::string replace_white_space(std::string_view s, std::string_view with);

// Unicode full case folding (the default mapping, no Turkic special case): "Straße" and
// "STRASSE" fold alike, as do "Σ", "σ" and "ς".
std::string fold_case(std::string_view s);

} // namespace quorvane::text
