#pragma once

#include "core/error.h"
#include "core/store/sqlite.h"

#include <cstdint>
#include <string_view>

namespace quorvane::store {

// Prepares one write statement, binds the parameters to ?1, ?2, ... in order and runs it once.
// Answers the number of rows it changed; Database on any SQLite failure (a trigger's abort too).
template<typename... Params>
Result<std::int64_t> execute(sqlite::Connection& connection, std::string_view sql, const Params&... params)
{
    auto statement = QV_TRY(connection.prepare(sql));
    QV_TRY(statement.bind_all(params...));
    QV_TRY(statement.run());
    return connection.changes();
}

} // namespace quorvane::store
