/*
 * Holds the four forms an answer can take and makes sure a call is answered once. Copies of a
 * responder share one state, whose flag lets the first reply through and drops later ones. When
 * the last copy goes without a reply, the state's destructor sends a rejection itself.
 */
#include "app/ipc/reply.h"

#include <fmt/format.h>

#include <atomic>
#include <utility>

namespace quorvane::ipc {

Reply Reply::json(nlohmann::json value)
{
    return Reply(Payload(std::in_place_index<0>, std::move(value)));
}
Reply Reply::null()
{
    return json(nlohmann::json());
}
Reply Reply::bytes(Bytes body)
{
    return Reply(Payload(std::in_place_index<1>, std::move(body)));
}
Reply Reply::error(CommandError error)
{
    return Reply(Payload(std::in_place_index<2>, std::move(error)));
}
Reply Reply::error_from_core(CoreError error)
{
    return Reply::error(command_error_from_core(std::move(error)));
}
Reply Reply::rejection(std::string text)
{
    return Reply(Payload(std::in_place_index<3>, Rejection { std::move(text) }));
}

Reply::Kind Reply::kind() const
{
    // The order of Kind must match the payload's alternatives: 0 json, 1 bytes, 2 error, 3
    // rejection.
    return static_cast<Kind>(m_payload.index());
}
const nlohmann::json& Reply::value() const
{
    // Like the accessors below, throws std::bad_variant_access when the reply is of another kind,
    // so check kind() first.
    return std::get<0>(m_payload);
}
const Bytes& Reply::body() const
{
    return std::get<1>(m_payload);
}
const CommandError& Reply::command_error() const
{
    return std::get<2>(m_payload);
}
const std::string& Reply::rejection_text() const
{
    return std::get<3>(m_payload).text;
}

nlohmann::json Reply::rejection_value() const
{
    switch (kind()) {
    case Kind::error:
        return reject_json(command_error());
    case Kind::rejection:
        return nlohmann::json(rejection_text());
    // Successful replies have no rejection value and give JSON null.
    case Kind::json:
    case Kind::bytes:
        break;
    }
    return nlohmann::json();
}

struct Responder::State {
    std::string command;
    Sink sink;
    std::atomic<bool> replied { false };

    void deliver(Reply reply)
    {
        // The exchange sets and tests in one step, so of two threads replying together just one
        // reaches the sink.
        if (replied.exchange(true))
            return;
        if (sink)
            sink(std::move(reply));
    }

    ~State()
    {
        // A handler that lost its responder must not leave the page's call waiting forever.
        deliver(Reply::rejection(fmt::format("command {} ended without a reply", command)));
    }
};

Responder::Responder(std::string command, Sink sink) : m_state(std::make_shared<State>())
{
    m_state->command = std::move(command);
    m_state->sink = std::move(sink);
}

void Responder::reply(Reply reply) const
{
    // A responder without a state drops the reply.
    if (m_state)
        m_state->deliver(std::move(reply));
}

bool Responder::replied() const
{
    return m_state && m_state->replied.load();
}

} // namespace quorvane::ipc
