/*
 * Records the life of a shell session as a row that is opened, ended once and listed while still
 * open. Starting and ending each pair their row change with an audit entry in one transaction, so
 * neither is stored without the other. At start-up, sessions left open by an earlier run are
 * listed and then passed one by one through the same ending path.
 */
#include "core/store/sessions.h"

#include "core/audit/chain.h"
#include "core/ids.h"
#include "core/log.h"
#include "core/store/database.h"
#include "core/unicode.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <cstdio>

namespace quorvane::store::sessions {

namespace {

// session_from_row reads these by position, 0 to 9, so a change to the order or number of columns
// has to be made in both places.
constexpr std::string_view row_columns
    = "id, workspace_id, shell, cwd, title, started_at, ended_at, exit_code, status, updated_at";

bool is_row_status(std::string_view text)
{
    return text == "active" || text == "archived" || text == "deleted";
}

// Runs `body` inside a deferred transaction and commits; any failure rolls back.
template<typename Body>
Result<void> in_transaction(sqlite::Connection& connection, Body&& body)
{
    // An early return from the body destroys this object uncommitted, and its destructor rolls
    // back.
    auto transaction = QV_TRY(sqlite::Transaction::begin(connection, sqlite::TransactionMode::deferred));
    QV_TRY(body());
    return transaction.commit();
}

} // namespace

Result<void> start_session(sqlite::Connection& connection, std::string_view id, std::string_view shell,
    std::string_view cwd, bool shell_integration)
{
    // NOT NULL in the table would still accept a text of spaces, so blank values are turned away
    // here, before a transaction is opened.
    if (unicode::trim(id).empty() || unicode::trim(shell).empty())
        return std::unexpected(CoreError::invalid_input("session id and shell are required"));
    return in_transaction(connection, [&]() -> Result<void> {
        const std::string now = ids::now_timestamp();
        auto insert
            = QV_TRY(connection.prepare("INSERT INTO sessions (id, workspace_id, shell, cwd, started_at, updated_at) "
                                        "VALUES (?1, ?2, ?3, ?4, ?5, ?5)"));
        // The number ?5 appears twice in the SQL, so started_at and updated_at get the same
        // instant from one bound value. The nullptr stores no workspace.
        QV_TRY(insert.bind_all(id, nullptr, shell, cwd, now));
        QV_TRY(insert.run());
        audit::NewAuditEvent event(audit::Actor::user(), "session.start");
        event.set_target("session", id);
        event.session_id = std::string(id);
        event.details = { { "shell", shell }, { "cwd", cwd }, { "shellIntegration", shell_integration } };
        QV_TRY(audit::chain::append_event(connection, std::move(event)));
        return {};
    });
}

Result<void> end_session(sqlite::Connection& connection, std::string_view id, std::optional<std::int64_t> exit_code)
{
    return in_transaction(connection, [&]() -> Result<void> {
        const std::string now = ids::now_timestamp();
        auto update = QV_TRY(connection.prepare(
            "UPDATE sessions SET ended_at = ?1, exit_code = ?2, updated_at = ?1 WHERE id = ?3 AND ended_at IS NULL"));
        QV_TRY(update.bind_all(now, exit_code, id));
        QV_TRY(update.run());
        // Has to be read before append_event, whose own insert would replace the count. Zero means
        // the id is unknown or its ended_at is already set; returning the error rolls back before
        // an audit entry is written.
        if (connection.changes() == 0)
            return std::unexpected(CoreError::not_found(fmt::format("running session {}", id)));
        audit::NewAuditEvent event(audit::Actor::system(), "session.end");
        event.set_target("session", id);
        event.session_id = std::string(id);
        // An unknown exit code is written as JSON null, which keeps the key present and distinct
        // from an exit code of 0.
        event.details = { { "exitCode", exit_code ? nlohmann::json(*exit_code) : nlohmann::json(nullptr) } };
        QV_TRY(audit::chain::append_event(connection, std::move(event)));
        return {};
    });
}

Result<SessionRow> session_from_row(const sqlite::Statement& row)
{
    SessionRow session;
    session.status = QV_TRY(row.column_text(8));
    // The status is checked before the other columns are read, so a row with an unknown one is
    // rejected at once.
    if (!is_row_status(session.status))
        return std::unexpected(CoreError::database(SQLITE_MISMATCH, "bad status"));
    session.id = QV_TRY(row.column_text(0));
    session.workspace_id = QV_TRY(row.column_optional_text(1));
    session.shell = QV_TRY(row.column_text(2));
    session.cwd = QV_TRY(row.column_text(3));
    session.title = QV_TRY(row.column_optional_text(4));
    session.started_at = QV_TRY(row.column_text(5));
    session.ended_at = QV_TRY(row.column_optional_text(6));
    session.exit_code = QV_TRY(row.column_optional_int64(7));
    session.updated_at = QV_TRY(row.column_text(9));
    return session;
}

Result<std::vector<SessionRow>> open_sessions(sqlite::Connection& connection)
{
    auto select = QV_TRY(connection.prepare(fmt::format(
        "SELECT {} FROM sessions WHERE ended_at IS NULL AND status != 'deleted' ORDER BY started_at", row_columns)));
    std::vector<SessionRow> rows;
    while (QV_TRY(select.step())) {
        auto row = session_from_row(select);
        if (!row) {
            // One malformed row must not keep the program from starting: it stays as it is and
            // is left out of the listing.
            auto id = select.column_text(0);
            log::warn(log::From::quorvane, "skipping session row {}: {}", id ? *id : "?", row.error().display());
            continue;
        }
        rows.push_back(std::move(*row));
    }
    return rows;
}

Result<std::size_t> end_open_sessions(sqlite::Connection& connection)
{
    // The rows are collected in full before the first update, so no SELECT is still stepping
    // through the table while end_session changes the ended_at it filters on.
    const auto rows = QV_TRY(open_sessions(connection));
    for (const auto& row : rows)
        QV_TRY(end_session(connection, row.id, std::nullopt));
    return rows.size();
}

} // namespace quorvane::store::sessions
