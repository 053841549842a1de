/*
 * Records sends in memory under one mutex: a send either appends a copy of its message or, once
 * `gone` is set, returns an io error and records nothing. The public fields are reached without
 * that mutex, so a test must read or set them only while no other thread is sending.
 */
#pragma once

#include "session/channel.h"

#include <mutex>
#include <vector>

namespace quorvane::test {

// A channel that keeps what it was sent; `gone` makes it answer like a reloaded page.
class RecordingChannel final : public session::Channel {
public:
    session::SessionResult<void> send_json(const nlohmann::json& message) override
    {
        std::lock_guard lock(m_mutex);
        if (gone)
            return std::unexpected(session::SessionError::io("page is gone"));
        json.push_back(message);
        return {};
    }
    session::SessionResult<void> send_bytes(std::span<const std::uint8_t> data) override
    {
        std::lock_guard lock(m_mutex);
        if (gone)
            return std::unexpected(session::SessionError::io("page is gone"));
        bytes.emplace_back(data.begin(), data.end());
        return {};
    }
    std::uint64_t page_generation() const override { return 1; }

    std::vector<nlohmann::json> json;
    std::vector<std::vector<std::uint8_t>> bytes;
    bool gone = false;

private:
    std::mutex m_mutex;
};

} // namespace quorvane::test
