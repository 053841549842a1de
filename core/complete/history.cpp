/*
 * Keeps an in-memory summary of the commands users ran, so that listing recent ones does not read
 * the whole blocks table each time. A refresh first corrects for rows whose deletion changed, then
 * adds the rows beyond the last rowid seen, and lastly looks up times for commands that lost all
 * their kept ones. recent refreshes and then ranks, commands run in the given folder first.
 * SharedSummary puts one summary and one read-only connection behind a mutex.
 */
#include "core/complete/history.h"

#include "core/store/database.h"

#include <algorithm>
#include <iterator>

namespace quorvane::complete::history {

namespace {

// TRIM removes spaces only: a command made of a tab is still a command.
constexpr std::string_view counted = "actor_type = 'user' AND TRIM(command) != ''";

} // namespace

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
    // These go together: the indexes and folder counts refer to commands by position, and a last
    // rowid of 0 makes the next refresh read the table from its start.
    m_commands.clear();
    m_index.clear();
    m_folders.clear();
    m_folder_index.clear();
    m_by_cwd.clear();
    m_last_rowid = 0;
    m_deleted.clear();
    m_deleted_check = { 0, 0 };
    m_stale.clear();
}

void Summary::add(std::string_view command, std::string_view started_at, std::string_view cwd)
{
    auto found = m_index.find(command);
    std::uint32_t at = 0;
    if (found == m_index.end()) {
        at = static_cast<std::uint32_t>(m_commands.size());
        m_commands.push_back({ std::string(command), { std::string(started_at) }, 1 });
        m_index.emplace(m_commands.back().text, at);
    } else {
        at = found->second;
        Command& known = m_commands[at];
        auto& newest = known.newest;
        // Kept only where it is sure to rank: when every live block is kept, or when it is at
        // least as new as the oldest kept (the blocks not kept are no newer than that).
        const bool all_kept = static_cast<std::int64_t>(newest.size()) == known.uses;
        // Say a command has 5 uses and keeps the times t9 and t5. A block at t3 is only counted,
        // since one of the unkept blocks may lie between t3 and t5; a block at t7 goes between the
        // two.
        if (all_kept || (!newest.empty() && started_at >= newest.back())) {
            // Finds the first older time, which keeps the list newest first. Times are compared as
            // text, so their format must sort in time order.
            auto place = std::ranges::find_if(newest, [&](const std::string& t) { return started_at > t; });
            newest.emplace(place, started_at);
            if (newest.size() > newest_kept)
                newest.pop_back();
        }
        ++known.uses;
    }
    auto folder = m_folder_index.find(cwd);
    if (folder == m_folder_index.end()) {
        m_folders.emplace_back(cwd);
        folder = m_folder_index.emplace(m_folders.back(), static_cast<std::uint32_t>(m_folders.size() - 1)).first;
    }
    ++m_by_cwd[folder->second][at];
}

// Undoes one add. The command keeps its position even at zero uses, because other tables refer to
// it by that number; recent passes over it as its list of times is empty.
void Summary::remove(const Row& row)
{
    // Only rows that were added are removed, so their command and folder are known.
    auto found = m_index.find(row.command);
    auto folder = m_folder_index.find(row.cwd);
    if (found == m_index.end() || folder == m_folder_index.end())
        return;
    const std::uint32_t at = found->second;
    auto& here = m_by_cwd[folder->second];
    // The entry must go at zero: recent takes its mere presence as proof that the command was run
    // in this folder.
    if (auto count = here.find(at); count != here.end() && --count->second == 0)
        here.erase(count);
    Command& known = m_commands[at];
    if (--known.uses <= 0) {
        // With zero uses and no times, add again sees every live block as kept, so a restored row
        // starts the list afresh.
        known.uses = 0;
        known.newest.clear();
        return;
    }
    // Equal times are interchangeable: dropping any one of them leaves the newest ones right.
    if (auto kept = std::ranges::find(known.newest, row.started_at); kept != known.newest.end()) {
        known.newest.erase(kept);
        // Live blocks remain but none of their times is known here; find_last_used fetches the
        // newest one later in the same refresh.
        if (known.newest.empty())
            m_stale.push_back(at);
    }
}

Result<void> Summary::follow_deletions(store::sqlite::Connection& db, std::int64_t last)
{
    // Rows already summarised whose deletion was set or lifted since: the index on status finds
    // the deleted ones without reading the table.
    auto check_stmt = QV_TRY(
        db.prepare("SELECT COUNT(*), COALESCE(SUM(rowid), 0) FROM blocks WHERE status = 'deleted' AND rowid <= ?1"));
    QV_TRY(check_stmt.bind_all(m_last_rowid));
    QV_TRY(check_stmt.step());
    // Count and rowid sum stand in for the whole list: with rows 3 and 7 deleted they are 2 and
    // 10, and deleting row 12 as well makes them 3 and 22. When the pair is unchanged, the list is
    // not read.
    const std::pair check { QV_TRY(check_stmt.column_int64(0)), QV_TRY(check_stmt.column_int64(1)) };
    if (check != m_deleted_check) {
        auto list
            = QV_TRY(db.prepare("SELECT rowid FROM blocks WHERE status = 'deleted' AND rowid <= ?1 ORDER BY rowid"));
        QV_TRY(list.bind_all(m_last_rowid));
        std::vector<std::int64_t> deleted;
        while (QV_TRY(list.step()))
            deleted.push_back(QV_TRY(list.column_int64(0)));
        std::vector<std::int64_t> newly;
        std::vector<std::int64_t> restored;
        // Both lists must be sorted for this. With 3 and 7 known and 3 and 12 found, 12 is newly
        // deleted and 7 is restored.
        std::ranges::set_difference(deleted, m_deleted, std::back_inserter(newly));
        std::ranges::set_difference(m_deleted, deleted, std::back_inserter(restored));
        auto row_stmt = QV_TRY(
            db.prepare("SELECT command, started_at, cwd FROM blocks WHERE rowid = ?1 AND " + std::string(counted)));
        for (const auto* rows : { &newly, &restored })
            for (std::int64_t rowid : *rows) {
                QV_TRY(row_stmt.bind_all(rowid));
                // No row comes back for blocks that were not counted in the first place, such as
                // blank commands or those of another actor type, so they are neither removed nor
                // added.
                if (QV_TRY(row_stmt.step())) {
                    Row row { QV_TRY(row_stmt.column_text(0)), QV_TRY(row_stmt.column_text(1)),
                        QV_TRY(row_stmt.column_text(2)) };
                    if (rows == &newly)
                        remove(row);
                    else
                        add(row.command, row.started_at, row.cwd);
                }
                QV_TRY(row_stmt.reset());
            }
        m_deleted = std::move(deleted);
        m_deleted_check = check;
    }

    // The new rows: the live ones are counted, the deleted ones remembered.
    auto rows = QV_TRY(db.prepare("SELECT command, started_at, cwd FROM blocks WHERE rowid > ?1 AND rowid <= ?2 "
                                  "AND status != 'deleted' AND "
        + std::string(counted)));
    QV_TRY(rows.bind_all(m_last_rowid, last));
    while (QV_TRY(rows.step()))
        add(QV_TRY(rows.column_text(0)), QV_TRY(rows.column_text(1)), QV_TRY(rows.column_text(2)));
    auto deleted = QV_TRY(
        db.prepare("SELECT rowid FROM blocks WHERE status = 'deleted' AND rowid > ?1 AND rowid <= ?2 ORDER BY rowid"));
    QV_TRY(deleted.bind_all(m_last_rowid, last));
    while (QV_TRY(deleted.step())) {
        const std::int64_t rowid = QV_TRY(deleted.column_int64(0));
        // Rowids arrive in ascending order and above those already held, so the list stays sorted
        // for the next set_difference.
        m_deleted.push_back(rowid);
        // Keeps the pair equal to what the next refresh will compute up to the new last rowid, so
        // rows that arrived deleted do not force a reread of the list.
        ++m_deleted_check.first;
        m_deleted_check.second += rowid;
    }
    // Moved only now, because the queries above still need the old value as their lower bound.
    m_last_rowid = last;
    return {};
}

Result<void> Summary::find_last_used(store::sqlite::Connection& db)
{
    std::ranges::sort(m_stale);
    m_stale.erase(std::unique(m_stale.begin(), m_stale.end()), m_stale.end());
    nlohmann::json texts = nlohmann::json::array();
    // Checked again because rows handled after a command was put on the stale list may have taken
    // its uses to zero or given it a time.
    for (std::uint32_t at : m_stale)
        if (m_commands[at].uses > 0 && m_commands[at].newest.empty())
            texts.push_back(m_commands[at].text);
    m_stale.clear();
    if (texts.empty())
        return {};
    // One pass over the table for every command whose newest kept blocks all went.
    auto stmt = QV_TRY(db.prepare("SELECT command, MAX(started_at) FROM blocks WHERE command IN "
                                  "(SELECT value FROM json_each(?1)) AND status != 'deleted' AND actor_type = 'user' "
                                  "GROUP BY command"));
    // The commands travel as one JSON array in a single parameter, so the statement is the same
    // for any number of them.
    QV_TRY(stmt.bind_all(texts.dump()));
    while (QV_TRY(stmt.step()))
        if (auto found = m_index.find(QV_TRY(stmt.column_text(0))); found != m_index.end())
            m_commands[found->second].newest = { QV_TRY(stmt.column_text(1)) };
    return {};
}

Result<void> Summary::read_changes(store::sqlite::Connection& db)
{
    // One read transaction, so that every statement sees the same rows.
    std::optional<store::sqlite::Transaction> snapshot;
    // Autocommit is off when the caller already has a transaction open; that one then serves as
    // the snapshot.
    if (db.autocommit())
        snapshot.emplace(QV_TRY(store::sqlite::Transaction::begin(db)));
    auto last_stmt = QV_TRY(db.prepare("SELECT COALESCE(MAX(rowid), 0) FROM blocks"));
    QV_TRY(last_stmt.step());
    const std::int64_t last = QV_TRY(last_stmt.column_int64(0));
    QV_TRY(follow_deletions(db, last));
    QV_TRY(find_last_used(db));
    if (snapshot)
        QV_TRY(snapshot->commit());
    return {};
}

Result<void> Summary::refresh(store::sqlite::Connection& db)
{
    auto read = read_changes(db);
    // A failure halfway may have counted rows beyond the last rowid recorded, and trying again
    // would count them twice. Starting over from an empty summary avoids that.
    if (!read)
        clear();
    return read;
}

Result<std::vector<HistoryItem>> Summary::recent(
    store::sqlite::Connection& db, const std::optional<std::string>& cwd, std::uint32_t limit)
{
    std::vector<HistoryItem> items;
    const std::size_t n = std::min(limit, max_items);
    if (n == 0)
        return items;
    QV_TRY(refresh(db));

    // Run here first, then newest first; only the first n of each group are put in order.
    std::vector<char> is_here(m_commands.size(), 0);
    std::vector<std::uint32_t> first;
    if (cwd)
        if (auto folder = m_folder_index.find(*cwd); folder != m_folder_index.end())
            for (const auto& [at, count] : m_by_cwd[folder->second])
                if (!m_commands[at].newest.empty()) {
                    is_here[at] = 1;
                    first.push_back(at);
                }
    std::vector<std::uint32_t> rest;
    // When the folder alone fills the answer, the other commands are not even collected.
    if (first.size() < n) {
        rest.reserve(m_commands.size() - first.size());
        for (std::uint32_t at = 0; at < m_commands.size(); ++at)
            if (!is_here[at] && !m_commands[at].newest.empty())
                rest.push_back(at);
    }
    auto newer = [this](std::uint32_t a, std::uint32_t b) {
        return m_commands[a].newest.front() > m_commands[b].newest.front();
    };
    for (auto* group : { &first, &rest }) {
        // With n = 5 and two commands run here, the first group gives 2 and the second up to 3.
        const std::size_t take = std::min(n - items.size(), group->size());
        std::partial_sort(group->begin(), group->begin() + static_cast<std::ptrdiff_t>(take), group->end(), newer);
        for (std::size_t i = 0; i < take; ++i) {
            const Command& command = m_commands[(*group)[i]];
            // The time and the number of uses cover all folders, also for a command marked as run
            // here.
            items.push_back({ command.text, command.newest.front(), command.uses, group == &first });
        }
    }
    return items;
}

SharedSummary::SharedSummary(std::filesystem::path database) : m_path(std::move(database)) { }

Result<void> SharedSummary::open()
{
    if (m_db.is_open())
        return {};
    auto db = QV_TRY(store::sqlite::Connection::open(m_path, store::sqlite::OpenMode::read_only));
    QV_TRY(db.set_busy_timeout(store::database::busy_timeout_ms));
    // Stored only once the timeout is set, so a failure leaves the member closed and the next call
    // tries again.
    m_db = std::move(db);
    return {};
}

Result<std::vector<HistoryItem>> SharedSummary::recent(const std::optional<std::string>& cwd, std::uint32_t limit)
{
    // The lock covers opening, refreshing and ranking, since all of them use the shared connection
    // and summary.
    std::lock_guard lock(m_mutex);
    QV_TRY(open());
    return m_summary.recent(m_db, cwd, limit);
}

// Does the first full read ahead of time, so that a later recent has only the changes since then
// to read.
Result<void> SharedSummary::warm()
{
    std::lock_guard lock(m_mutex);
    QV_TRY(open());
    return m_summary.refresh(m_db);
}

} // namespace quorvane::complete::history
