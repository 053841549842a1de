#include "core/unicode.h"

#include <gtest/gtest.h>

namespace quorvane::unicode {
namespace {

TEST(Unicode, DecodeLossyReplacesMaximalInvalidSubparts)
{
    const std::string fffd = "\xef\xbf\xbd";
    const struct {
        std::string in, out;
    } cases[] = {
        { "plain", "plain" },
        { "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80" },
        { "a\xff" "b", "a" + fffd + "b" },
        { "\xe2\x82", fffd },             // truncated three-byte sequence: one replacement
        { "\xe2\x82" "a", fffd + "a" },
        { "\xc0\xaf", fffd + fffd },      // overlong
        { "\xed\xa0\x80", fffd + fffd + fffd }, // surrogate
        { "\xf4\x90\x80\x80", fffd + fffd + fffd + fffd }, // above U+10FFFF
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(decode_lossy(c.in), c.out);
        EXPECT_TRUE(is_valid(decode_lossy(c.in)));
        EXPECT_EQ(is_valid(c.in), c.in == c.out);
    }
}

TEST(Unicode, TrimCountAndPrefix)
{
    EXPECT_EQ(trim_white_space("\t \xe3\x80\x80x y\xc2\xa0\n"), "x y");
    EXPECT_EQ(trim_white_space(" \t "), "");
    EXPECT_EQ(scalar_count("h\xc3\xa9\xe2\x82\xac"), 3u);
    EXPECT_EQ(first_scalars("h\xc3\xa9\xe2\x82\xac", 2), "h\xc3\xa9");
    EXPECT_EQ(first_scalars("ab", 5), "ab");
}

} // namespace
} // namespace quorvane::unicode
