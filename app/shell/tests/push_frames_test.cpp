#include "app/shell/push_frames.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace quorvane::shell {
namespace {

using namespace std::string_literals;

TEST(PushFrames, ItemsAndBytesInOrderWithLittleEndianHeaders)
{
    std::vector<Push> pushes {
        { R"(["e","quorvane://x",null])", Push::Kind::event },
        { "\x00\xff\r\n"s, Push::Kind::bytes, 0x0001'0203'0405'0607ull },
        { R"(["c",9,"j",{"code":3}])", Push::Kind::channel },
    };
    std::string expected = "j\x19\x00\x00\x00"s + R"(["e","quorvane://x",null])"
        + "b\x07\x06\x05\x04\x03\x02\x01\x00\x04\x00\x00\x00\x00\xff\r\n"s + "j\x16\x00\x00\x00"s
        + R"(["c",9,"j",{"code":3}])";
    EXPECT_EQ(encode_pushes(pushes), expected);
}

TEST(PushFrames, EmptyBatchAndEmptyPayloads)
{
    EXPECT_EQ(encode_pushes({}), "");
    std::vector<Push> empty { { "", Push::Kind::bytes, 5 } };
    EXPECT_EQ(encode_pushes(empty), "b\x05\0\0\0\0\0\0\0\0\0\0\0"s);
}

TEST(PushFrames, LargeOutputKeepsItsLength)
{
    std::vector<Push> big { { std::string(300000, 'x'), Push::Kind::bytes, 1 } };
    std::string body = encode_pushes(big);
    ASSERT_EQ(body.size(), 13u + 300000u);
    // 300000 = 0x000493e0
    EXPECT_EQ(body.substr(9, 4), "\xe0\x93\x04\x00"s);
}

Push bytes(std::uint64_t channel, std::size_t size, char fill = 'x')
{
    return { std::string(size, fill), Push::Kind::bytes, channel };
}

TEST(TakeBatch, QuietChannelGoesFirstAndEachChannelKeepsItsOrder)
{
    // Four channels stream full messages; a fifth has one key's echo queued behind them all.
    std::deque<Push> pending;
    for (int round = 0; round < 3; ++round)
        for (std::uint64_t c = 1; c <= 4; ++c)
            pending.push_back(bytes(c, 100, static_cast<char>('a' + round)));
    pending.push_back(bytes(9, 1, '`'));
    auto batch = take_batch(pending, 400);
    ASSERT_FALSE(batch.empty());
    EXPECT_EQ(batch.front().bytes_channel, 9u);
    // The echo and then one message per streaming channel, as far as room allows.
    ASSERT_EQ(batch.size(), 4u);
    for (std::size_t i = 1; i < batch.size(); ++i)
        EXPECT_EQ(batch[i].text[0], 'a');

    // Draining gives every channel its bytes whole and in order.
    std::map<std::uint64_t, std::string> got;
    for (auto& p : batch)
        got[p.bytes_channel] += p.text;
    while (!pending.empty())
        for (auto& p : take_batch(pending, 400))
            got[p.bytes_channel] += p.text;
    for (std::uint64_t c = 1; c <= 4; ++c)
        EXPECT_EQ(got[c], std::string(100, 'a') + std::string(100, 'b') + std::string(100, 'c')) << c;
    EXPECT_EQ(got[9], "`");
}

TEST(TakeBatch, NothingPassesAnEventOrChannelMessage)
{
    std::deque<Push> pending { bytes(1, 300), bytes(1, 300), { R"(["c",2,"j",{"code":0}])", Push::Kind::channel },
        bytes(2, 1), { R"(["e","x",null])", Push::Kind::event } };
    // Channel 2's last byte comes after its exit message, and the event after both.
    auto first = take_batch(pending, 400);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].bytes_channel, 1u);
    auto second = take_batch(pending, 400);
    ASSERT_EQ(second.size(), 4u);
    EXPECT_EQ(second[0].kind, Push::Kind::bytes);
    EXPECT_EQ(second[1].kind, Push::Kind::channel);
    EXPECT_EQ(second[2].bytes_channel, 2u);
    EXPECT_EQ(second[3].kind, Push::Kind::event);
    EXPECT_TRUE(pending.empty());

    // A push larger than a whole batch still goes, alone.
    pending.push_back(bytes(3, 1000));
    pending.push_back(bytes(4, 1));
    EXPECT_EQ(take_batch(pending, 400).size(), 1u);
    EXPECT_EQ(take_batch(pending, 400).size(), 1u);
}

} // namespace
} // namespace quorvane::shell
