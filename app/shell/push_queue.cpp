/*
 * Keeps the waiting pushes behind one mutex and tells callers when a flush is due. A true result,
 * or flush_again, hands out the single right to flush, which m_flush_scheduled records until take
 * clears it. Each non-empty batch needs one matching delivered call to free its place in flight.
 */
#include "app/shell/push_queue.h"

#include <utility>

namespace quorvane::shell {

template<typename Add>
bool PushQueue::enqueue(Add add)
{
    std::lock_guard lock(m_mutex);
    if (m_closed)
        return false;
    add();
    if (m_flush_scheduled || m_in_flight >= max_in_flight)
        return false;
    m_flush_scheduled = true;
    return true;
}

bool PushQueue::add(std::string item, Push::Kind kind)
{
    return enqueue([&] { m_pushes.push_back({ std::move(item), kind }); });
}

bool PushQueue::add_bytes(std::uint64_t channel, std::string_view bytes)
{
    return enqueue([&] {
        if (!m_pushes.empty()) {
            // Only the newest push may grow, since joining an older one would put output ahead of
            // pushes queued after it.
            Push& last = m_pushes.back();
            if (last.kind == Push::Kind::bytes && last.bytes_channel == channel
                && last.text.size() + bytes.size() <= max_message_bytes) {
                last.text += bytes;
                return;
            }
        }
        m_pushes.push_back({ std::string(bytes), Push::Kind::bytes, channel });
    });
}

PushQueue::Batch PushQueue::take(bool page_open)
{
    std::lock_guard lock(m_mutex);
    m_flush_scheduled = false;
    if (m_pushes.empty() || !page_open) {
        m_pushes.clear();
        return {};
    }
    Batch batch { take_batch(m_pushes, max_batch_bytes) };
    ++m_in_flight;
    if (!m_pushes.empty() && m_in_flight < max_in_flight) {
        // The flag is set again before the lock is released, so an add before the next take asks
        // for no second flush.
        m_flush_scheduled = true;
        batch.flush_again = true;
    }
    return batch;
}

bool PushQueue::delivered()
{
    std::lock_guard lock(m_mutex);
    // This frees a place, so the limit on deliveries needs no check below.
    --m_in_flight;
    if (m_pushes.empty() || m_flush_scheduled)
        return false;
    m_flush_scheduled = true;
    return true;
}

void PushQueue::drop_channel_messages()
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_pushes, [](const Push& p) { return p.kind != Push::Kind::event; });
}

void PushQueue::close()
{
    std::lock_guard lock(m_mutex);
    m_closed = true;
    m_pushes.clear();
}

} // namespace quorvane::shell
