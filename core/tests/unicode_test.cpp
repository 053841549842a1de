#include "core/unicode.h"

#include <gtest/gtest.h>

namespace quorvane::unicode {
namespace {

TEST(Unicode, WalkEncodeAndPrefix)
{
    const std::string text = "h\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80";
    std::string rebuilt;
    for (std::size_t pos = 0; pos < text.size();)
        append_utf8(rebuilt, next_scalar(text, pos));
    EXPECT_EQ(rebuilt, text);
    EXPECT_EQ(first_scalars(text, 2), "h\xc3\xa9");
    EXPECT_EQ(first_scalars(text, 9), text);
    std::size_t pos = 0;
    EXPECT_EQ(next_scalar("\xff", pos), U'\xFFFD');
    EXPECT_EQ(pos, 1u);
}

} // namespace
} // namespace quorvane::unicode
