#pragma once

#include "core/error.h"
#include "core/store/sqlite.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The sessions table: one row per shell from its start to its end, both ends audited. The caller
// holds the app-database lock for each call.
namespace quorvane::store::sessions {

struct SessionRow {
    std::string id;
    std::optional<std::string> workspace_id;
    std::string shell;
    std::string cwd;
    std::optional<std::string> title;
    std::string started_at;
    std::optional<std::string> ended_at; // none while the session is open
    std::optional<std::int64_t> exit_code;
    std::string status; // "active", "archived" or "deleted"
    std::string updated_at;
    bool operator==(const SessionRow&) const = default;
};

// Writes the open row and its "session.start" audit entry in one transaction. A blank id or shell
// is InvalidInput "session id and shell are required"; a database failure (such as an id that
// already has a row) rolls everything back.
Result<void> start_session(sqlite::Connection& connection, std::string_view id, std::string_view shell,
    std::string_view cwd, bool shell_integration);

// Ends an open row with its "session.end" audit entry. A missing or already ended row is NotFound
// "running session {id}" and changes nothing, so a session is ended at most once.
Result<void> end_session(sqlite::Connection& connection, std::string_view id, std::optional<std::int64_t> exit_code);

// The open rows that are not deleted, oldest first. A row whose status text is unknown is skipped
// with a logged error instead of failing the listing (and with it the program's start).
Result<std::vector<SessionRow>> open_sessions(sqlite::Connection& connection);

// One result row of the column list id, workspace_id, shell, cwd, title, started_at, ended_at,
// exit_code, status, updated_at. An unknown status is Database "bad status".
Result<SessionRow> session_from_row(const sqlite::Statement& row);

// The start-up rule: ends every open row without an exit code, oldest first, each in its own
// transaction; the first failure stops and is returned. Returns how many were ended.
Result<std::size_t> end_open_sessions(sqlite::Connection& connection);

} // namespace quorvane::store::sessions
