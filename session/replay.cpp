/*
 * Holds a terminal's reader back when the page showing its output falls behind. The reader adds
 * what it has read to a count of unacknowledged bytes and, at the high mark, sleeps until that
 * count is down to the low mark, the page is gone or it has been silent too long. Other threads
 * change the state through a guard, whose destructor wakes the reader when something relevant
 * changed. One mutex covers the state, and an atomic flag lets callers skip it for unpaced pages.
 */
#include "session/replay.h"

#include <algorithm>
#include <chrono>

namespace quorvane::session {

void ReplayState::attach(std::optional<SessionChannels> page, std::uint64_t unacked_bytes)
{
    channels = std::move(page);
    // The channels go in first, so that paced() answers for the new page. An unpaced page starts
    // at zero because acknowledge() ignores it and could not lower a debt.
    restart(paced() ? unacked_bytes : 0);
}

ReplayBuffer::Guard::Guard(ReplayBuffer& buffer)
    : m_lock(buffer.m_mutex)
    , m_buffer(buffer)
    , m_state(&buffer.m_state)
    , m_flow(buffer.m_state)
    , m_page(buffer.m_state.channels ? buffer.m_state.channels->on_data.get() : nullptr)
{
}

ReplayBuffer::Guard::~Guard()
{
    // Compared with the copies taken at lock time, so a guard that only read the state wakes
    // nobody.
    const Channel* page = m_state->channels ? m_state->channels->on_data.get() : nullptr;
    const bool changed = page != m_page || static_cast<const FlowState&>(*m_state) != m_flow;
    if (changed)
        m_buffer.m_paced.store(m_state->paced(), std::memory_order_relaxed);
    // Unlocked before the notify, so that a woken reader does not at once block on this mutex.
    m_lock.unlock();
    if (changed)
        m_buffer.m_changed.notify_all();
}

ReplayBuffer::ReplayBuffer(std::optional<SessionChannels> channels, std::uint64_t generation, std::uint64_t ring_cap)
    : attach_generation(generation)
{
    m_state.attach(std::move(channels));
    m_state.ring_cap = ring_cap;
    m_paced.store(m_state.paced());
}

void ReplayBuffer::acknowledge(
    std::uint64_t page_generation, std::uint64_t count, std::optional<double> bytes_per_second, bool skipping)
{
    auto state = lock();
    if (!state->paced() || state->channels->on_data->page_generation() != page_generation)
        return;
    state->acknowledged(count, bytes_per_second, skipping);
}

void ReplayBuffer::typed(std::chrono::steady_clock::time_point now)
{
    // The flag is only a hint read without the lock; paced() is asked again under it.
    if (!m_paced.load(std::memory_order_relaxed))
        return;
    auto state = lock();
    if (state->paced())
        state->FlowState::typed(now);
}

void ReplayBuffer::pace_reader(std::uint64_t count, const FlowLimits& limits)
{
    if (!m_paced.load(std::memory_order_relaxed))
        return;
    std::unique_lock lock(m_mutex);
    if (!m_state.paced())
        return;
    m_state.unacked += count;
    m_state.most_unacked = std::max(m_state.most_unacked, m_state.unacked);
    auto now = std::chrono::steady_clock::now();
    if (m_state.unacked < m_state.window(limits, now).high)
        return;
    // Any acknowledgement is progress, and so is a new page: a slow page is waited for, only a
    // silent one is dropped.
    const Channel* page = m_state.channels->on_data.get();
    // The lowest debt seen so far: a drop from 900 to 800 renews the deadline, while a wake-up
    // still at 900 does not.
    std::uint64_t owed = m_state.unacked;
    auto deadline = now + limits.stall;
    // The page's pace and the typing may change while the reader waits; the resume mark follows.
    while (m_state.paced() && m_state.unacked > m_state.window(limits, now).low) {
        m_changed.wait_until(lock, deadline);
        now = std::chrono::steady_clock::now();
        if (m_state.channels && m_state.channels->on_data.get() != page) {
            page = m_state.channels->on_data.get();
            owed = m_state.unacked;
            deadline = now + limits.stall;
        } else if (m_state.unacked < owed) {
            owed = m_state.unacked;
            deadline = now + limits.stall;
        } else if (now >= deadline && m_state.paced()) {
            // No guard is at work here, so the flag is cleared by hand.
            m_state.attach(std::nullopt);
            m_paced.store(false);
            return;
        }
    }
}

} // namespace quorvane::session
