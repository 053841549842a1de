#include "session/output_queue.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(receiver.receive(), std::nullopt);
    EXPECT_EQ(receiver.try_receive(), std::nullopt);
}

TEST(OutputQueue, FullQueueHoldsTheSenderAndAGoneReceiverReleasesIt)
{
    auto [sender, receiver] = OutputQueue::create();
    for (std::size_t i = 0; i < OutputQueue::capacity; ++i)
        ASSERT_TRUE(sender.send(Piece { 1 }));
    std::thread blocked([&] { EXPECT_FALSE(sender.send(Piece { 2 })); });
    {
        auto gone = std::move(receiver);
    }
    blocked.join();
    EXPECT_FALSE(sender.send(Piece { 3 }));
}

TEST(OutputQueue, TryReceiveNeverWaits)
{
    auto [sender, receiver] = OutputQueue::create();
    EXPECT_EQ(receiver.try_receive(), std::nullopt);
    ASSERT_TRUE(sender.send(Piece { 9 }));
    EXPECT_EQ(receiver.try_receive(), Piece { 9 });
}

} // namespace
} // namespace quorvane::session
