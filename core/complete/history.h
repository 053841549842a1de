#pragma once

#include "core/error.h"
#include "core/store/sqlite.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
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
// call reads the rows added since the last one, and the rows whose soft deletion was set or
// lifted since then, and adjusts the counts by them (the other columns a summary uses never change
// once a row is written, and rows are never removed). One summary per database; not thread-safe.
class Summary {
public:
    // The user's distinct non-blank commands of live blocks, those run in `cwd` first, then
    // newest first; at most min(limit, 1000). Database errors only (the summary then starts
    // afresh at the next call).
    Result<std::vector<HistoryItem>> recent(
        store::sqlite::Connection& db, const std::optional<std::string>& cwd, std::uint32_t limit);

    // Brings the summary up to the table's current rows without answering anything.
    Result<void> refresh(store::sqlite::Connection& db);

private:
    // A deleted block that was a command's newest leaves the next newest known, as long as this
    // many were kept; beyond that the table is read for it.
    static constexpr std::size_t newest_kept = 3;
    struct Command {
        std::string text;
        // The newest start times of its live blocks, newest first: exactly the first ones of all.
        // Empty while `uses` is above 0 only until the table is read for it.
        std::vector<std::string> newest;
        std::int64_t uses = 0; // 0: every block of it was deleted since
    };
    struct Row {
        std::string command;
        std::string started_at;
        std::string cwd;
    };

    Result<void> read_changes(store::sqlite::Connection& db);
    Result<void> follow_deletions(store::sqlite::Connection& db, std::int64_t last);
    Result<void> find_last_used(store::sqlite::Connection& db);
    void clear();
    void add(std::string_view command, std::string_view started_at, std::string_view cwd);
    void remove(const Row& row);

    std::deque<Command> m_commands; // stable, so the index can view their texts
    std::unordered_map<std::string_view, std::uint32_t> m_index;
    std::deque<std::string> m_folders;
    std::unordered_map<std::string_view, std::uint32_t> m_folder_index;
    // Per folder, how many live blocks of each command ran there.
    std::unordered_map<std::uint32_t, std::unordered_map<std::uint32_t, std::uint32_t>> m_by_cwd;
    std::int64_t m_last_rowid = 0;
    // The soft-deleted rows up to m_last_rowid when the summary was read, ascending, with their
    // count and rowid sum as a cheap check for a change.
    std::vector<std::int64_t> m_deleted;
    std::pair<std::int64_t, std::int64_t> m_deleted_check { 0, 0 };
    // Commands whose newest block was deleted: their start time is read again.
    std::vector<std::uint32_t> m_stale;
};

// A summary over its own read-only connection to the database file, behind its own lock: reading
// never takes the app-database lock, and under write-ahead logging a reader neither waits for the
// writer nor holds it up, so recording goes on while the summary is first built.
class SharedSummary {
public:
    explicit SharedSummary(std::filesystem::path database);

    // Summary::recent, with the connection opened on first use.
    Result<std::vector<HistoryItem>> recent(const std::optional<std::string>& cwd, std::uint32_t limit);
    // Builds the summary ahead of the first call.
    Result<void> warm();

private:
    Result<void> open();

    std::mutex m_mutex;
    std::filesystem::path m_path;
    store::sqlite::Connection m_db;
    Summary m_summary;
};

} // namespace quorvane::complete::history
