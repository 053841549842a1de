#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace quorvane::session {

using Piece = std::vector<std::uint8_t>;

// The bounded queue of output pieces between a session's reader (the one sender) and its pump
// (the one receiver). A full queue holds the reader, and with it the shell: output is slowed,
// never dropped. Each end learns when the other has gone.
class OutputQueue {
public:
    // At most 4 MiB between reader and pump per session, in at most 1,024 pieces: a
    // pseudo-terminal read gives 4 KiB at a time while output streams, and a pump held up for a
    // few milliseconds (a busy machine) must not hold the reader, and with it the shell.
    static constexpr std::size_t capacity = 1024;
    static constexpr std::size_t capacity_bytes = 4 * 1'048'576;

    class Sender;
    class Receiver;
    // The two ends of a new queue; dropping an end closes it.
    static std::pair<Sender, Receiver> create();

    class Sender {
    public:
        Sender(Sender&&) = default;
        Sender& operator=(Sender&&) = default;
        ~Sender();
        // Waits while the queue is full; false (the piece is dropped) once the receiver has gone.
        bool send(Piece piece);

    private:
        friend class OutputQueue;
        explicit Sender(std::shared_ptr<OutputQueue> queue) : m_queue(std::move(queue)) { }
        std::shared_ptr<OutputQueue> m_queue;
    };

    class Receiver {
    public:
        Receiver(Receiver&&) = default;
        Receiver& operator=(Receiver&&) = default;
        ~Receiver();
        // Waits for the next piece; none once the sender has gone and every piece was taken.
        std::optional<Piece> receive();
        // The next piece if one is waiting now; none when the queue is empty or closed.
        std::optional<Piece> try_receive();

    private:
        friend class OutputQueue;
        explicit Receiver(std::shared_ptr<OutputQueue> queue) : m_queue(std::move(queue)) { }
        std::shared_ptr<OutputQueue> m_queue;
    };

private:
    std::mutex m_mutex;
    std::condition_variable m_not_full;
    std::condition_variable m_not_empty;
    std::deque<Piece> m_pieces;
    std::size_t m_bytes = 0; // in m_pieces
    bool m_sender_gone = false;
    bool m_receiver_gone = false;
};

} // namespace quorvane::session
