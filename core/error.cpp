/*
 * Builds error values and turns them into text. The factories store the kind and the bare message;
 * display, code and debug add the wording by kind when asked, so a message passed in needs no
 * prefix such as "io error".
 */
#include "core/error.h"

#include <cstring>
#include <fmt/format.h>

namespace quorvane {

// The fields are filled by position: kind, text, SQLite code, migration version. The SQLite code
// is stored but appears in none of the texts built below.
CoreError CoreError::database(int sqlite_code, std::string message)
{
    return CoreError { CoreErrorKind::database, std::move(message), sqlite_code, 0 };
}

CoreError CoreError::json(std::string message)
{
    return CoreError { CoreErrorKind::json, std::move(message) };
}

CoreError CoreError::invalid_input(std::string text)
{
    return CoreError { CoreErrorKind::invalid_input, std::move(text) };
}

CoreError CoreError::not_found(std::string text)
{
    return CoreError { CoreErrorKind::not_found, std::move(text) };
}

CoreError CoreError::io(std::string text)
{
    return CoreError { CoreErrorKind::io, std::move(text) };
}

CoreError CoreError::migration(std::uint32_t version, std::string reason)
{
    return CoreError { CoreErrorKind::migration, std::move(reason), 0, version };
}

// A migration error with version 3 and reason "no table" reads "migration 3 failed: no table"; the
// other kinds put a fixed prefix before the text.
std::string CoreError::display() const
{
    switch (kind) {
    case CoreErrorKind::database:
        return fmt::format("database error: {}", text);
    case CoreErrorKind::json:
        return fmt::format("json error: {}", text);
    case CoreErrorKind::invalid_input:
        return fmt::format("invalid input: {}", text);
    case CoreErrorKind::not_found:
        return fmt::format("not found: {}", text);
    case CoreErrorKind::io:
        return fmt::format("io error: {}", text);
    case CoreErrorKind::migration:
        return fmt::format("migration {} failed: {}", version, text);
    }
    return text;
}

// The result depends on the kind alone and views a string literal, so it stays valid after the
// error is gone.
std::string_view CoreError::code() const
{
    switch (kind) {
    case CoreErrorKind::database:
        return "database";
    case CoreErrorKind::json:
        return "json";
    case CoreErrorKind::invalid_input:
        return "invalid-input";
    case CoreErrorKind::not_found:
        return "not-found";
    case CoreErrorKind::io:
        return "io";
    case CoreErrorKind::migration:
        return "migration";
    }
    return "database";
}

std::string CoreError::debug() const
{
    switch (kind) {
    case CoreErrorKind::database:
        return fmt::format("Database({})", text);
    case CoreErrorKind::json:
        return fmt::format("Json({})", text);
    case CoreErrorKind::invalid_input:
        return fmt::format("InvalidInput(\"{}\")", text);
    case CoreErrorKind::not_found:
        return fmt::format("NotFound(\"{}\")", text);
    case CoreErrorKind::io:
        return fmt::format("Io({})", text);
    case CoreErrorKind::migration:
        // Doubled braces print as single ones: Migration { version: 3, reason: "no table" }.
        return fmt::format("Migration {{ version: {}, reason: \"{}\" }}", version, text);
    }
    return text;
}

// The caller passes the errno value, which has to be taken before another call can overwrite it.
// On Linux, 2 with context "open" gives "open: No such file or directory (os error 2)"; an empty
// context leaves out the leading colon as well.
CoreError io_error_from_errno(int err, std::string_view context)
{
    if (context.empty())
        return CoreError::io(fmt::format("{} (os error {})", std::strerror(err), err));
    return CoreError::io(fmt::format("{}: {} (os error {})", context, std::strerror(err), err));
}

} // namespace quorvane
