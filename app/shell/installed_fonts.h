#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/shell/assets.h"

namespace quorvane::shell {

// The named font families of the page's font tokens, as its build lists them in
// "/font-families.json"; none when the page has no such list or it is not an array of names.
std::optional<std::vector<std::string>> page_font_families(const AssetTable& assets);

// Those of `families` the web engine would use a font for: fontconfig matches the family to a
// font named like it or like a family the configuration binds to it as strongly as the family
// itself (an alias the engine treats as the same font). The rest the engine would look up and
// skip, for every size and weight the page uses. Kept in the given order.
std::vector<std::string> installed_families(const std::vector<std::string>& families);

} // namespace quorvane::shell
