#pragma once

#include "core/error.h"

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace quorvane::session {

enum class SessionErrorKind : std::uint8_t {
    spawn,
    io,
    not_found,
    ended,
    invalid,
};

// The error of the terminal-session library. `text` is a session id (not_found, ended), a reason
// (invalid) or the platform's error text (spawn, io).
struct SessionError {
    SessionErrorKind kind = SessionErrorKind::io;
    std::string text;

    SessionError() = default;
    SessionError(SessionErrorKind kind, std::string text) : kind(kind), text(std::move(text)) { }
    // A store failure met inside the session layer travels as an I/O failure with the store's
    // own display text, so QV_TRY can pass core results up.
    SessionError(const CoreError& error) : kind(SessionErrorKind::io), text(error.display()) { }

    static SessionError spawn(std::string text) { return { SessionErrorKind::spawn, std::move(text) }; }
    static SessionError io(std::string text) { return { SessionErrorKind::io, std::move(text) }; }
    static SessionError not_found(std::string id) { return { SessionErrorKind::not_found, std::move(id) }; }
    static SessionError ended(std::string id) { return { SessionErrorKind::ended, std::move(id) }; }
    static SessionError invalid(std::string reason) { return { SessionErrorKind::invalid, std::move(reason) }; }

    // "session-spawn", "session-io", "session-not-found", "session-ended" or "session-invalid".
    std::string code() const;
    // "could not start the shell: {}", "terminal I/O failed: {}", "no session {}",
    // "session {} has ended" or "invalid request: {}".
    std::string message() const;

    bool operator==(const SessionError&) const = default;
};

template<typename T>
using SessionResult = Expected<T, SessionError>;

} // namespace quorvane::session
