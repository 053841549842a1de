#pragma once

#include "core/error.h"
#include "core/store/sqlite.h"

#include <cstdint>
#include <deque>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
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

// The user's command history, summarised in memory from `blocks` and kept in step with it: each
// call reads only the rows added since the last one, and reads the table again only when the set
// of deleted rows has changed (the other columns a summary uses never change once a row is
// written, and rows are never removed). One summary per database; the caller holds its lock.
class Summary {
public:
    // The user's distinct non-blank commands of live blocks, those run in `cwd` first, then
    // newest first; at most min(limit, 1000). Database errors only (the summary then starts
    // afresh at the next call).
    Result<std::vector<HistoryItem>> recent(store::sqlite::Connection& db, const std::optional<std::string>& cwd,
        std::uint32_t limit);

private:
    struct Command {
        std::string text;
        std::string last_used_at;
        std::int64_t uses = 0;
    };

    Result<void> refresh(store::sqlite::Connection& db);
    void clear();
    void add(std::string command, std::string started_at, const std::string& cwd);

    std::deque<Command> m_commands; // stable, so the index can view their texts
    std::unordered_map<std::string_view, std::uint32_t> m_index;
    std::unordered_map<std::string, std::unordered_set<std::uint32_t>> m_by_cwd;
    std::int64_t m_last_rowid = 0;
    // The deleted rows (their count and the sum of their rowids) when the summary was read.
    std::optional<std::pair<std::int64_t, std::int64_t>> m_deleted;
};

} // namespace quorvane::complete::history
