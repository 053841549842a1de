/*
 * Checks when a PushQueue asks its caller for a flush and what it then hands out. A true result
 * from an add tells the caller to schedule one flush; take() is that flush and starts a delivery,
 * and delivered() ends a delivery and says whether another flush is due. The tests play the caller
 * themselves, without a window or main loop, so the order of the calls is the scenario.
 */
#include "app/shell/push_queue.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvane::shell {
namespace {

TEST(PushQueue, OneFlushIsAskedForUntilItRuns)
{
    PushQueue queue;
    EXPECT_TRUE(queue.add(R"(["e","a",1])", Push::Kind::event));
    EXPECT_FALSE(queue.add(R"(["c",1,"j",2])", Push::Kind::channel));
    EXPECT_FALSE(queue.add_bytes(1, "out"));

    auto batch = queue.take(true);
    ASSERT_EQ(batch.pushes.size(), 3u);
    EXPECT_FALSE(batch.flush_again);
    // A push while the one delivery is on its way asks for the next flush.
    EXPECT_TRUE(queue.add_bytes(1, "more"));
}

TEST(PushQueue, AtMostTwoDeliveriesOnTheirWayAndTheRestGathers)
{
    PushQueue queue;
    const std::string chunk(PushQueue::max_message_bytes, 'x');
    ASSERT_TRUE(queue.add_bytes(1, chunk));
    // Ten full messages now wait. Two takes of 4 leave 2, and the chunk added while both
    // deliveries are out makes the 3 of the third take.
    for (int i = 0; i < 9; ++i)
        EXPECT_FALSE(queue.add_bytes(1, chunk));

    auto first = queue.take(true);
    EXPECT_EQ(first.pushes.size(), 4u);
    EXPECT_TRUE(first.flush_again) << "a second delivery may start at once";
    auto second = queue.take(true);
    EXPECT_EQ(second.pushes.size(), 4u);
    EXPECT_FALSE(second.flush_again) << "two are on their way";
    EXPECT_FALSE(queue.add_bytes(1, chunk)) << "no flush while two are on their way";

    EXPECT_TRUE(queue.delivered()) << "a slot is free and pushes wait";
    EXPECT_FALSE(queue.delivered()) << "the flush asked for has not run yet";
    auto third = queue.take(true);
    EXPECT_EQ(third.pushes.size(), 3u);
    EXPECT_FALSE(third.flush_again);
    EXPECT_FALSE(queue.delivered()) << "nothing waits";
    EXPECT_TRUE(queue.add(R"(["e","a",1])", Push::Kind::event));
}

TEST(PushQueue, BytesOfOneChannelJoinWhileNewestUpToAMessage)
{
    PushQueue queue;
    ASSERT_TRUE(queue.add_bytes(1, "ab"));
    EXPECT_FALSE(queue.add_bytes(1, "cd"));
    EXPECT_FALSE(queue.add_bytes(2, "ef"));
    EXPECT_FALSE(queue.add_bytes(1, "gh"));
    // This cannot join "gh", because the two together would exceed max_message_bytes, so it starts
    // a fourth push after "abcd", "ef" and "gh".
    EXPECT_FALSE(queue.add_bytes(1, std::string(PushQueue::max_message_bytes, 'x')));
    auto batch = queue.take(true);
    ASSERT_EQ(batch.pushes.size(), 4u);
    std::string channel_one;
    for (const auto& push : batch.pushes) {
        EXPECT_EQ(push.kind, Push::Kind::bytes);
        if (push.bytes_channel == 1 && push.text.size() < 16)
            channel_one += push.text + "|";
    }
    EXPECT_EQ(channel_one, "abcd|gh|");
}

TEST(PushQueue, WithoutAPageOrAfterClosingNothingIsKept)
{
    PushQueue queue;
    ASSERT_TRUE(queue.add(R"(["e","a",1])", Push::Kind::event));
    EXPECT_TRUE(queue.take(false).pushes.empty());
    EXPECT_TRUE(queue.take(true).pushes.empty()) << "what waited was dropped";

    // True again: the take without a page ended the earlier flush request as well as dropping the
    // push.
    EXPECT_TRUE(queue.add_bytes(1, "x"));
    queue.close();
    EXPECT_FALSE(queue.add(R"(["e","a",1])", Push::Kind::event));
    EXPECT_TRUE(queue.take(true).pushes.empty());
}

TEST(PushQueue, ANewPageKeepsOnlyTheEvents)
{
    PushQueue queue;
    ASSERT_TRUE(queue.add(R"(["c",1,"j",2])", Push::Kind::channel));
    EXPECT_FALSE(queue.add(R"(["e","a",1])", Push::Kind::event));
    EXPECT_FALSE(queue.add_bytes(1, "x"));
    // Both kinds of channel push go, JSON and bytes, while the event queued between them stays.
    queue.drop_channel_messages();
    auto batch = queue.take(true);
    ASSERT_EQ(batch.pushes.size(), 1u);
    EXPECT_EQ(batch.pushes[0].text, R"(["e","a",1])");
}

} // namespace
} // namespace quorvane::shell
