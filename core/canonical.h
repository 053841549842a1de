#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace quorvane::canonical {

// The canonical text of a JSON value: no white space, object members in the byte order of their
// keys, scalars as nlohmann's writer writes them. This is the text audit hashes are computed
// over, so it must never change for a given value. Never fails: invalid UTF-8 in a string is
// written as U+FFFD instead of throwing.
std::string to_json(const nlohmann::json& value);

// The pretty form of the settings file: two-space indent, members in key order, same scalars.
std::string to_pretty_json(const nlohmann::json& value);

} // namespace quorvane::canonical
