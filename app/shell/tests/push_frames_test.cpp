#include "app/shell/push_frames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::shell {
namespace {

using namespace std::string_literals;

TEST(PushFrames, ItemsAndBytesInOrderWithLittleEndianHeaders)
{
    std::vector<Push> pushes{
        {R"(["e","quorvane://x",null])", Push::Kind::event},
        {"\x00\xff\r\n"s, Push::Kind::bytes, 0x0001'0203'0405'0607ull},
        {R"(["c",9,"j",{"code":3}])", Push::Kind::channel},
    };
    std::string expected = "j\x19\x00\x00\x00"s + R"(["e","quorvane://x",null])" +
        "b\x07\x06\x05\x04\x03\x02\x01\x00\x04\x00\x00\x00\x00\xff\r\n"s +
        "j\x16\x00\x00\x00"s + R"(["c",9,"j",{"code":3}])";
    EXPECT_EQ(encode_pushes(pushes), expected);
}

TEST(PushFrames, EmptyBatchAndEmptyPayloads)
{
    EXPECT_EQ(encode_pushes({}), "");
    std::vector<Push> empty{{"", Push::Kind::bytes, 5}};
    EXPECT_EQ(encode_pushes(empty), "b\x05\0\0\0\0\0\0\0\0\0\0\0"s);
}

TEST(PushFrames, LargeOutputKeepsItsLength)
{
    std::vector<Push> big{{std::string(300000, 'x'), Push::Kind::bytes, 1}};
    std::string body = encode_pushes(big);
    ASSERT_EQ(body.size(), 13u + 300000u);
    // 300000 = 0x000493e0
    EXPECT_EQ(body.substr(9, 4), "\xe0\x93\x04\x00"s);
}

} // namespace
} // namespace quorvane::shell
