#pragma once

#include "core/audit/event.h"
#include "core/error.h"
#include "core/store/sqlite.h"

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

// The interface's key/value store across launches (table ui_state). Writing a value is bulk data
// and not audited; clearing a key is a soft delete, audited as "data.softdelete". Every function
// takes the connection of the caller, who holds the database lock.
namespace quorvane::store::ui_state {

inline constexpr std::size_t max_key_bytes = 64;
// The workspace snapshot is the largest value the interface keeps; 8 MiB bounds a runaway page.
inline constexpr std::size_t max_value_bytes = 8'388'608;

// InvalidInput "invalid ui state key '{}'" unless the key is 1 to 64 bytes of a-z, 0-9, ".",
// "_" and "-".
Result<void> check_key(std::string_view key);

// The stored value, none when the key has no live row. Json when the stored text does not parse.
Result<std::optional<nlohmann::json>> get(sqlite::Connection& db, std::string_view key);

// Stores the value as compact JSON in key order, reviving a cleared key. InvalidInput "ui state
// '{}' is larger than {} bytes" over 8 MiB; nothing is written then.
Result<void> set(sqlite::Connection& db, std::string_view key, const nlohmann::json& value);

// Soft-deletes a live key and appends "data.softdelete" (target ui_state/key, details
// {"table":"ui_state"}) in one transaction, so the log never misses a clear that happened nor
// records one that did not. True when a live row was cleared; an unknown or cleared key changes
// nothing and writes no entry.
Result<bool> clear(sqlite::Connection& db, std::string_view key, const audit::Actor& actor);

} // namespace quorvane::store::ui_state
