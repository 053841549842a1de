/*
 * Hands out channel sinks tied to the page load they were made in. The owner and its sinks share
 * one atomic counter; a sink keeps the value it read when built and sends through the Platform
 * only while the two still match. Raising the counter therefore turns off the earlier sinks at
 * once, even those still held by running calls.
 */
#include "app/host/page_sinks.h"

namespace quorvane::host {

class PageSinks::Sink final : public ipc::PageSink {
public:
    Sink(Platform& platform, std::shared_ptr<std::atomic<std::uint64_t>> generation)
        : m_platform(platform)
        , m_generation(std::move(generation))
        , m_mine(m_generation->load())
    {
    }

    bool send_json(std::uint64_t channel_id, std::string_view json_text) override
    {
        if (m_generation->load() != m_mine)
            return false;
        m_platform.send_channel_json(channel_id, json_text);
        return true;
    }

    bool send_bytes(std::uint64_t channel_id, std::span<const std::uint8_t> bytes) override
    {
        if (m_generation->load() != m_mine)
            return false;
        m_platform.send_channel_bytes(channel_id, bytes);
        return true;
    }

    std::uint64_t page_generation() const override { return m_mine; }
    // The window's page runs the bridge, which acknowledges what its terminals have parsed.
    bool acknowledges() const override { return true; }

private:
    Platform& m_platform;
    std::shared_ptr<std::atomic<std::uint64_t>> m_generation;
    std::uint64_t m_mine;
};

PageSinks::PageSinks(Platform& platform)
    : m_platform(platform)
    , m_generation(std::make_shared<std::atomic<std::uint64_t>>(0))
    , m_current(std::make_shared<Sink>(platform, m_generation))
{
}

std::shared_ptr<ipc::PageSink> PageSinks::current()
{
    return m_current;
}

void PageSinks::page_load_started()
{
    // The count goes up before the new sink is built, because the constructor reads it: on the
    // first load it goes from 0 to 1, the old sink still holds 0 and returns false, and the new
    // one holds 1.
    m_generation->fetch_add(1);
    m_current = std::make_shared<Sink>(m_platform, m_generation);
}

} // namespace quorvane::host
