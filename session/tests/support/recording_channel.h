#pragma once

#include "session/channel.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace quorvane::session::testing {

// A channel in place of the page: keeps every message, and lets a test wait for a condition on
// them with a deadline. A page that acknowledges paces its session; the test acknowledges for it.
class RecordingChannel final : public Channel {
public:
    explicit RecordingChannel(bool acknowledges = false) : m_acknowledges(acknowledges) { }

    SessionResult<void> send_json(const nlohmann::json& message) override
    {
        std::lock_guard lock(m_mutex);
        if (m_gone)
            return std::unexpected(SessionError::io("the page has gone"));
        m_json.push_back(message);
        m_changed.notify_all();
        return {};
    }

    SessionResult<void> send_bytes(std::span<const std::uint8_t> bytes) override
    {
        std::lock_guard lock(m_mutex);
        if (m_gone)
            return std::unexpected(SessionError::io("the page has gone"));
        m_bytes.append(bytes.begin(), bytes.end());
        m_sizes.push_back(bytes.size());
        m_changed.notify_all();
        return {};
    }

    std::uint64_t page_generation() const override { return 1; }
    bool acknowledges() const override { return m_acknowledges; }

    void go_away()
    {
        std::lock_guard lock(m_mutex);
        m_gone = true;
    }

    std::string bytes()
    {
        std::lock_guard lock(m_mutex);
        return m_bytes;
    }
    // What has arrived so far, without copying it: a page polling a stream of megabytes must not
    // hold the sender behind a copy.
    std::size_t size()
    {
        std::lock_guard lock(m_mutex);
        return m_bytes.size();
    }
    std::vector<std::size_t> sizes()
    {
        std::lock_guard lock(m_mutex);
        return m_sizes;
    }
    std::vector<nlohmann::json> json()
    {
        std::lock_guard lock(m_mutex);
        return m_json;
    }

    // True once `done` holds for the bytes and messages received, false after `limit`.
    bool wait_for(const std::function<bool(const std::string& bytes, const std::vector<nlohmann::json>& json)>& done,
        std::chrono::milliseconds limit = std::chrono::seconds(60))
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, limit, [&] { return done(m_bytes, m_json); });
    }

    bool wait_for_text(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(60))
    {
        return wait_for(
            [&](const std::string& bytes, const auto&) { return bytes.find(text) != std::string::npos; }, limit);
    }

private:
    const bool m_acknowledges;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_bytes;
    std::vector<std::size_t> m_sizes;
    std::vector<nlohmann::json> m_json;
    bool m_gone = false;
};

struct RecordingChannels {
    explicit RecordingChannels(bool acknowledges = false) : data(std::make_shared<RecordingChannel>(acknowledges)) { }

    std::shared_ptr<RecordingChannel> data;
    std::shared_ptr<RecordingChannel> exit = std::make_shared<RecordingChannel>();
    std::shared_ptr<RecordingChannel> block = std::make_shared<RecordingChannel>();

    SessionChannels channels() const { return { data, exit, block }; }
};

} // namespace quorvane::session::testing
