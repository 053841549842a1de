/*
 * Checks the queue between the thread that reads output and the one that consumes it: order, the
 * limits that make a sender wait, and how each side learns that the other has gone.
 */
#include "session/output_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace quorvane::session {
namespace {

TEST(OutputQueue, DeliversInOrderThenReportsClosedAfterTheLastPiece)
{
    auto [sender, receiver] = OutputQueue::create();
    std::thread producer([s = std::move(sender)]() mutable {
        for (std::uint8_t i = 0; i < 200; ++i)
            ASSERT_TRUE(s.send(Piece { i }));
    });
    for (std::uint8_t i = 0; i < 200; ++i) {
        auto piece = receiver.receive();
        ASSERT_TRUE(piece);
        EXPECT_EQ(piece->at(0), i);
    }
    producer.join();
    // The sender moved into the thread and ended with it, which closes the queue.
    EXPECT_EQ(receiver.receive(), std::nullopt);
    EXPECT_EQ(receiver.try_receive(), std::nullopt);
}

TEST(OutputQueue, FullQueueHoldsTheSenderAndAGoneReceiverReleasesIt)
{
    // Full by count (small pieces) and by bytes (whole reads).
    for (const std::size_t piece_size : { std::size_t { 1 }, std::size_t { 65'536 } }) {
        SCOPED_TRACE(piece_size);
        auto [sender, receiver] = OutputQueue::create();
        // Whichever limit is reached first decides how many pieces fit, so these sends do not
        // wait.
        const std::size_t fits = std::min(OutputQueue::capacity, OutputQueue::capacity_bytes / piece_size);
        for (std::size_t i = 0; i < fits; ++i)
            ASSERT_TRUE(sender.send(Piece(piece_size, 1)));
        // The result is false whether the send was already waiting or starts after the receiver
        // has gone.
        std::thread blocked([&] { EXPECT_FALSE(sender.send(Piece { 2 })); });
        {
            // Moving the receiver into this scope destroys it at the brace; without that, join
            // would wait forever.
            auto gone = std::move(receiver);
        }
        blocked.join();
        EXPECT_FALSE(sender.send(Piece { 3 }));
    }
}

TEST(OutputQueue, TryReceiveNeverWaits)
{
    auto [sender, receiver] = OutputQueue::create();
    // Here nullopt means empty, not closed: the sender still exists.
    EXPECT_EQ(receiver.try_receive(), std::nullopt);
    ASSERT_TRUE(sender.send(Piece { 9 }));
    EXPECT_EQ(receiver.try_receive(), Piece { 9 });
}

} // namespace
} // namespace quorvane::session
