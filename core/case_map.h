#pragma once

#include <string>
#include <string_view>

// Unicode case mappings of UTF-8 text. ASCII text is mapped here; any other text through ICU,
// which is loaded on the first such call: most runs of quorvane-memory never need it, and loading
// it costs a start more than all the rest of the program. Invalid UTF-8 becomes U+FFFD.
namespace quorvane::case_map {

// The full lower-case mapping (root locale).
std::string lower(std::string_view text);

// The default full case folding.
std::string fold(std::string_view text);

} // namespace quorvane::case_map
