#pragma once

#include "app/ipc/command_error.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace quorvane::ipc {

using Bytes = std::vector<std::uint8_t>;

// The one answer of a call. A result is a JSON value (null for a command without a value) or, for
// `doc_image` only, raw bytes. A failure is either a command error {code, message} (the command
// failed on its own account) or a plain-text rejection (the call itself failed: unknown name,
// unreadable argument, unregistered state).
class Reply {
public:
    enum class Kind : std::uint8_t {
        json,
        bytes,
        error,
        rejection,
    };

    static Reply json(nlohmann::json value);
    static Reply null();
    static Reply bytes(Bytes body);
    static Reply error(CommandError error);
    static Reply error_from_core(CoreError error);
    static Reply rejection(std::string text);

    Kind kind() const;
    bool ok() const { return kind() == Kind::json || kind() == Kind::bytes; }

    // Valid only for the matching kind.
    const nlohmann::json& value() const;
    const Bytes& body() const;
    const CommandError& command_error() const;
    const std::string& rejection_text() const;

    // The value the page's call rejects with: the error object of `reject_json`, or the
    // rejection text as a JSON string. JSON null for a successful reply.
    nlohmann::json rejection_value() const;

private:
    struct Rejection {
        std::string text;
    };
    using Payload = std::variant<nlohmann::json, Bytes, CommandError, Rejection>;
    explicit Reply(Payload payload) : m_payload(std::move(payload)) { }
    Payload m_payload;
};

// Delivers a call's reply to whoever made the call. Every call receives exactly one reply: the
// first `reply` wins and later ones are dropped; when the last copy goes without having replied,
// the call is rejected with "command {} ended without a reply". Copies share one state and may
// be used from any thread (the window shell marshals the reply to its own thread).
class Responder {
public:
    using Sink = std::function<void(Reply)>;

    Responder() = default;
    Responder(std::string command, Sink sink);

    void reply(Reply reply) const;
    bool replied() const;
    explicit operator bool() const { return m_state != nullptr; }

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace quorvane::ipc
