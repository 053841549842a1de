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

void Summary::clear()
{
    m_commands.clear();
    m_index.clear();
    m_by_cwd.clear();
    m_last_rowid = 0;
    m_deleted.reset();
}

void Summary::add(std::string command, std::string started_at, const std::string& cwd)
{
    auto found = m_index.find(command);
    std::uint32_t at = 0;
    if (found == m_index.end()) {
        at = static_cast<std::uint32_t>(m_commands.size());
        m_commands.push_back({ std::move(command), std::move(started_at), 1 });
        m_index.emplace(m_commands.back().text, at);
    } else {
        at = found->second;
        Command& known = m_commands[at];
        ++known.uses;
        if (started_at > known.last_used_at)
            known.last_used_at = std::move(started_at);
    }
    m_by_cwd[cwd].insert(at);
}

Result<void> Summary::refresh(store::sqlite::Connection& db)
{
    auto deleted_stmt = QV_TRY(db.prepare("SELECT COUNT(*), COALESCE(SUM(rowid), 0) FROM blocks WHERE status = 'deleted'"));
    QV_TRY(deleted_stmt.step());
    const std::pair deleted { QV_TRY(deleted_stmt.column_int64(0)), QV_TRY(deleted_stmt.column_int64(1)) };
    if (m_deleted != deleted) {
        clear();
        m_deleted = deleted;
    }
    auto last_stmt = QV_TRY(db.prepare("SELECT COALESCE(MAX(rowid), 0) FROM blocks"));
    QV_TRY(last_stmt.step());
    const std::int64_t last = QV_TRY(last_stmt.column_int64(0));
    if (last <= m_last_rowid)
        return {};
    // TRIM removes spaces only: a command made of a tab is still a command.
    auto rows = QV_TRY(db.prepare("SELECT command, started_at, cwd FROM blocks WHERE rowid > ?1 AND rowid <= ?2 "
                                  "AND status != 'deleted' AND actor_type = 'user' AND TRIM(command) != ''"));
    QV_TRY(rows.bind_all(m_last_rowid, last));
    while (QV_TRY(rows.step()))
        add(QV_TRY(rows.column_text(0)), QV_TRY(rows.column_text(1)), QV_TRY(rows.column_text(2)));
    m_last_rowid = last;
    return {};
}

Result<std::vector<HistoryItem>> Summary::recent(store::sqlite::Connection& db, const std::optional<std::string>& cwd,
    std::uint32_t limit)
{
    std::vector<HistoryItem> items;
    const std::size_t n = std::min(limit, max_items);
    if (n == 0)
        return items;
    if (auto refreshed = refresh(db); !refreshed) {
        clear();
        return std::unexpected(std::move(refreshed).error());
    }

    // Run here first, then newest first; only the first n of each group are put in order.
    std::vector<char> is_here(m_commands.size(), 0);
    std::vector<std::uint32_t> first;
    if (cwd)
        if (auto found = m_by_cwd.find(*cwd); found != m_by_cwd.end())
            for (std::uint32_t at : found->second) {
                is_here[at] = 1;
                first.push_back(at);
            }
    std::vector<std::uint32_t> rest;
    if (first.size() < n) {
        rest.reserve(m_commands.size() - first.size());
        for (std::uint32_t at = 0; at < m_commands.size(); ++at)
            if (!is_here[at])
                rest.push_back(at);
    }
    auto newer = [this](std::uint32_t a, std::uint32_t b) {
        return m_commands[a].last_used_at > m_commands[b].last_used_at;
    };
    for (auto* group : { &first, &rest }) {
        const std::size_t take = std::min(n - items.size(), group->size());
        std::partial_sort(group->begin(), group->begin() + static_cast<std::ptrdiff_t>(take), group->end(), newer);
        for (std::size_t i = 0; i < take; ++i) {
            const Command& command = m_commands[(*group)[i]];
            items.push_back({ command.text, command.last_used_at, command.uses, group == &first });
        }
    }
    return items;
}

} // namespace quorvane::complete::history
