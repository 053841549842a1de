#pragma once

#include "session/channel.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace quorvane::ipc {

// The key of a channel argument: the page creates a channel and passes {"__qvChannel": <id>} in
// the argument object; its id is unique within that page.
inline constexpr std::string_view channel_key = "__qvChannel";

// The page a call came from, as seen by channels. Implemented by the window shell, one sink per
// page load. A send only enqueues the message for the page's thread and returns: it never waits
// for the page, so an output pump can never deadlock with a page load. A send to a page that has
// gone (reloaded or closed) answers false. May be called from any thread.
class PageSink {
public:
    virtual ~PageSink() = default;
    // `json_text` is one compact JSON text.
    virtual bool send_json(std::uint64_t channel_id, std::string_view json_text) = 0;
    // The sink copies or encodes the bytes before it returns.
    virtual bool send_bytes(std::uint64_t channel_id, std::span<const std::uint8_t> bytes) = 0;
    // Which load of the page this sink serves; a reloaded page has a later one.
    virtual std::uint64_t page_generation() const { return 0; }
    // The page acknowledges the terminal output it has parsed (a message of the bridge's
    // transport), so sessions shown on it may be paced by it.
    virtual bool acknowledges() const { return false; }
};

// One channel the page passed in a call: messages go to that page, in the order sent. It is the
// channel a terminal session sends on, as it stands; a send to a page that has gone fails with an
// Io error, which only the sender sees.
class PageChannel final : public session::Channel {
public:
    PageChannel(std::shared_ptr<PageSink> page, std::uint64_t id);

    std::uint64_t id() const { return m_id; }
    session::SessionResult<void> send_json(const nlohmann::json& message) override;
    session::SessionResult<void> send_bytes(std::span<const std::uint8_t> bytes) override;
    std::uint64_t page_generation() const override { return m_page ? m_page->page_generation() : 0; }
    bool acknowledges() const override { return m_page && m_page->acknowledges(); }

private:
    std::shared_ptr<PageSink> m_page;
    std::uint64_t m_id;
};

} // namespace quorvane::ipc
