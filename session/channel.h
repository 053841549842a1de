#pragma once

#include "session/error.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace quorvane::session {

// One channel from the core to one loaded page (onData, onExit or onBlock). The window layer
// implements it; a send never waits for the GUI thread: it enqueues and returns. A send to a page
// that has gone (reloaded or closed) fails with an Io error, which every caller here ignores.
class Channel {
public:
    virtual ~Channel() = default;
    virtual SessionResult<void> send_json(const nlohmann::json& message) = 0;
    virtual SessionResult<void> send_bytes(std::span<const std::uint8_t> bytes) = 0;
    // The load of the page the channel was made for; a reloaded page has a later generation.
    virtual std::uint64_t page_generation() const = 0;
    // The page acknowledges the output its terminal has parsed (ReplayBuffer::acknowledge), so
    // the session may be paced by it.
    virtual bool acknowledges() const { return false; }
};

// The three channels of one attached page.
struct SessionChannels {
    std::shared_ptr<Channel> on_data;
    std::shared_ptr<Channel> on_exit;
    std::shared_ptr<Channel> on_block;
};

// Sends {"code": n} on onExit, or {"code": null} when the shell ended without an exit code.
SessionResult<void> send_exit(Channel& on_exit, std::optional<std::uint32_t> exit_code);

} // namespace quorvane::session
