/*
 * Passes output pieces from one thread to another through a bounded queue that both ends own
 * together. send and receive wait on a condition each and wake the other side after changing the
 * queue; destroying an end sets its flag and wakes a waiting peer.
 */
#include "session/output_queue.h"

namespace quorvane::session {

std::pair<OutputQueue::Sender, OutputQueue::Receiver> OutputQueue::create()
{
    auto queue = std::make_shared<OutputQueue>();
    return { Sender(queue), Receiver(queue) };
}

OutputQueue::Sender::~Sender()
{
    // A moved-from end holds no queue and must not close it.
    if (!m_queue)
        return;
    std::lock_guard lock(m_queue->m_mutex);
    m_queue->m_sender_gone = true;
    m_queue->m_not_empty.notify_all();
}

bool OutputQueue::Sender::send(Piece piece)
{
    std::unique_lock lock(m_queue->m_mutex);
    // The byte test counts what is already queued, not the new piece, so a piece larger than
    // capacity_bytes is still accepted instead of waiting forever.
    m_queue->m_not_full.wait(lock, [&] {
        return m_queue->m_receiver_gone || (m_queue->m_pieces.size() < capacity && m_queue->m_bytes < capacity_bytes);
    });
    if (m_queue->m_receiver_gone)
        return false;
    m_queue->m_bytes += piece.size();
    m_queue->m_pieces.push_back(std::move(piece));
    m_queue->m_not_empty.notify_one();
    return true;
}

OutputQueue::Receiver::~Receiver()
{
    if (!m_queue)
        return;
    std::lock_guard lock(m_queue->m_mutex);
    m_queue->m_receiver_gone = true;
    m_queue->m_pieces.clear();
    m_queue->m_bytes = 0;
    m_queue->m_not_full.notify_all();
}

std::optional<Piece> OutputQueue::Receiver::receive()
{
    std::unique_lock lock(m_queue->m_mutex);
    m_queue->m_not_empty.wait(lock, [&] { return m_queue->m_sender_gone || !m_queue->m_pieces.empty(); });
    // Tested after the wait, so pieces left by a departed sender are still delivered.
    if (m_queue->m_pieces.empty())
        return std::nullopt;
    Piece piece = std::move(m_queue->m_pieces.front());
    m_queue->m_pieces.pop_front();
    m_queue->m_bytes -= piece.size();
    m_queue->m_not_full.notify_one();
    return piece;
}

std::optional<Piece> OutputQueue::Receiver::try_receive()
{
    std::lock_guard lock(m_queue->m_mutex);
    if (m_queue->m_pieces.empty())
        return std::nullopt;
    Piece piece = std::move(m_queue->m_pieces.front());
    m_queue->m_pieces.pop_front();
    m_queue->m_bytes -= piece.size();
    m_queue->m_not_full.notify_one();
    return piece;
}

} // namespace quorvane::session
