/*
 * Maps an error kind to a stable code string and to a sentence built around the stored text. Both
 * switches name each enumerator and keep a fallback after them.
 */
#include "session/error.h"

#include <fmt/format.h>

namespace quorvane::session {

std::string SessionError::code() const
{
    switch (kind) {
    case SessionErrorKind::spawn:
        return "session-spawn";
    case SessionErrorKind::io:
        return "session-io";
    case SessionErrorKind::not_found:
        return "session-not-found";
    case SessionErrorKind::ended:
        return "session-ended";
    case SessionErrorKind::invalid:
        return "session-invalid";
    }
    // Reached only by a value outside the enumerators, which is reported as an I/O error.
    return "session-io";
}

std::string SessionError::message() const
{
    switch (kind) {
    case SessionErrorKind::spawn:
        return fmt::format("could not start the shell: {}", text);
    case SessionErrorKind::io:
        return fmt::format("terminal I/O failed: {}", text);
    case SessionErrorKind::not_found:
        return fmt::format("no session {}", text);
    case SessionErrorKind::ended:
        return fmt::format("session {} has ended", text);
    case SessionErrorKind::invalid:
        return fmt::format("invalid request: {}", text);
    }
    // Without a known kind there is no sentence to wrap around the text, so it is returned bare.
    return text;
}

} // namespace quorvane::session
