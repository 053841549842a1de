/*
 * Checks the UTF-8 helpers on valid, truncated and malformed input, and on characters at the edges
 * of the control ranges. Malformed bytes are written as hex escapes, and expected results are
 * compared byte for byte.
 */
#include "core/unicode.h"

#include <gtest/gtest.h>

namespace quorvane::unicode {
namespace {

TEST(Unicode, DecodeLossyReplacesMaximalInvalidSubparts)
{
    const std::string fffd = "\xef\xbf\xbd";
    // A truncated E2 82 costs one replacement, but the surrogate ED A0 80 costs three, because A0
    // may not follow ED and so each byte fails alone. Some literals are split because a hex escape
    // would swallow a following "a" or "b".
    const struct {
        std::string in, out;
    } cases[] = {
        { "plain", "plain" },
        { "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80" },
        { "a\xff"
          "b",
            "a" + fffd + "b" },
        { "\xe2\x82", fffd },
        { "\xe2\x82"
          "a",
            fffd + "a" },
        { "\xc0\xaf", fffd + fffd },
        { "\xed\xa0\x80", fffd + fffd + fffd },
        { "\xf4\x90\x80\x80", fffd + fffd + fffd + fffd },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(decode_lossy(c.in), c.out);
        EXPECT_TRUE(is_valid_utf8(decode_lossy(c.in)));
    }
}

TEST(Unicode, WalkEncodeAndPrefix)
{
    const std::string text = "h\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80";
    std::string rebuilt;
    // The loop has no step of its own: next_scalar moves pos.
    for (std::size_t pos = 0; pos < text.size();)
        append_utf8(rebuilt, next_scalar(text, pos));
    EXPECT_EQ(rebuilt, text);
    EXPECT_EQ(first_scalars(text, 2), "h\xc3\xa9");
    // The text has four scalars, so asking for nine returns all of it.
    EXPECT_EQ(first_scalars(text, 9), text);
    std::size_t pos = 0;
    EXPECT_EQ(next_scalar("\xff", pos), U'\xFFFD');
    EXPECT_EQ(pos, 1u);
}

TEST(Unicode, ControlCharactersAreC0DelAndC1)
{
    // U+0085 lies inside the C1 range, while U+00A0 is the first character past it.
    const std::pair<std::string_view, bool> cases[] = {
        { "plain text", false },
        { "", false },
        { "tab\there", true },
        { "del\x7f", true },
        { "next\u0085line", true },
        { "nbsp\u00a0", false },
        { "caf\u00e9 \u4e2d", false },
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(has_control_chars(text), expected);
    }
}

} // namespace
} // namespace quorvane::unicode
