#pragma once

#include "core/expected.h"

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <utility>

namespace quorvane {

// The failure kinds of the core library, in the order the command layer documents them.
enum class CoreErrorKind : std::uint8_t {
    database,
    json,
    invalid_input,
    not_found,
    io,
    migration,
};

// The one error of the core library: created where a failure is found, passed up by return.
// `text` is the payload's own display text (the SQLite message, the JSON library's message, the
// validating code's sentence, the system error's text, or a migration's reason).
struct CoreError {
    CoreErrorKind kind;
    std::string text;
    int sqlite_code = 0;       // extended result code, database only
    std::uint32_t version = 0; // migration only

    static CoreError database(int sqlite_code, std::string message);
    static CoreError json(std::string message);
    static CoreError invalid_input(std::string text);
    static CoreError not_found(std::string text);
    static CoreError io(std::string text);
    static CoreError migration(std::uint32_t version, std::string reason);

    // "database error: {}", "json error: {}", "invalid input: {}", "not found: {}",
    // "io error: {}" or "migration {} failed: {}".
    std::string display() const;
    // "database", "json", "invalid-input", "not-found", "io" or "migration".
    std::string_view code() const;
    // Kind name with its payload, for internal failure messages only.
    std::string debug() const;

    bool operator==(const CoreError&) const = default;
};

template<typename T>
using Result = Expected<T, CoreError>;

// Io error from an errno value, with the system's text.
CoreError io_error_from_errno(int err, std::string_view context = {});

} // namespace quorvane

// Unwraps an expected value or returns its error from the enclosing function. The error converts
// to the enclosing function's error type, so a session or memory function can QV_TRY a core call.
#define QV_TRY(expr)                                                   \
    ({                                                                 \
        auto&& qv_try_result_ = (expr);                                \
        if (!qv_try_result_)                                           \
            return std::unexpected(std::move(qv_try_result_).error()); \
        std::move(qv_try_result_).value();                             \
    })
