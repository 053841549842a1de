#pragma once

#include "core/error.h"
#include "core/store/sqlite.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::complete::history {

// At most this many distinct commands cross from the database into the program per call.
constexpr std::uint32_t max_items = 1'000;

struct HistoryItem {
    std::string command;
    std::string last_used_at;
    std::int64_t uses = 0;
    // Run at least once in the folder asked about.
    bool here = false;

    bool operator==(const HistoryItem&) const = default;
};

// {command, lastUsedAt, uses, here}.
nlohmann::ordered_json to_json(const HistoryItem& item);

// The user's distinct non-blank commands of live blocks, those run in `cwd` first, then newest
// first; at most min(limit, 1000). Database errors only. The caller holds the database lock.
Result<std::vector<HistoryItem>> recent(store::sqlite::Connection& db, const std::optional<std::string>& cwd,
    std::uint32_t limit);

} // namespace quorvane::complete::history
