#include "core/complete/history.h"

#include <algorithm>

namespace quorvane::complete::history {

nlohmann::ordered_json to_json(const HistoryItem& item)
{
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["command"] = item.command;
    out["lastUsedAt"] = item.last_used_at;
    out["uses"] = item.uses;
    out["here"] = item.here;
    return out;
}

Result<std::vector<HistoryItem>> recent(store::sqlite::Connection& db, const std::optional<std::string>& cwd,
    std::uint32_t limit)
{
    std::vector<HistoryItem> items;
    std::uint32_t n = std::min(limit, max_items);
    if (n == 0)
        return items;
    // TRIM removes spaces only: a command made of a tab is still a command.
    auto stmt = QV_TRY(db.prepare("SELECT command, MAX(started_at) AS last, COUNT(*) AS uses, "
                                  "COALESCE(MAX(cwd = ?1), 0) AS here FROM blocks "
                                  "WHERE status != 'deleted' AND actor_type = 'user' AND TRIM(command) != '' "
                                  "GROUP BY command ORDER BY here DESC, last DESC LIMIT ?2"));
    QV_TRY(stmt.bind_all(cwd, n));
    while (QV_TRY(stmt.step())) {
        HistoryItem item;
        item.command = QV_TRY(stmt.column_text(0));
        item.last_used_at = QV_TRY(stmt.column_text(1));
        item.uses = QV_TRY(stmt.column_int64(2));
        item.here = QV_TRY(stmt.column_int64(3)) != 0;
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace quorvane::complete::history
