/*
 * The tests fix the exact bytes that canonical::to_json and to_pretty_json write: key order,
 * number form, escapes and the replacement of invalid UTF-8. They also cover the unicode helpers
 * for white space, trimming, counting and validity. Non-ASCII text is spelled as byte escapes, so
 * the expected bytes can be read directly.
 */
#include "core/canonical.h"
#include "core/unicode.h"

#include <gtest/gtest.h>

namespace {

using namespace quorvane;
using nlohmann::json;

TEST(Canonical, WritesKnownValues)
{
    struct Case {
        json value;
        const char* text;
    };
    // Keys are ordered by byte value: B (0x42) comes before a (0x61), and a comes before aa
    // because it is a prefix of it. Array elements keep their order.
    json keys = json::object();
    keys["b"] = 1;
    keys["a"] = 2;
    keys["B"] = 3;
    keys["aa"] = json { { "z", 1 }, { "y", json::array({ 3, 1, 2 }) } };
    const Case cases[] = {
        { keys, R"({"B":3,"a":2,"aa":{"y":[3,1,2],"z":1},"b":1})" },
        { json::object(), "{}" },
        { json::array(), "[]" },
        { json { { "k", nullptr }, { "t", true }, { "f", false } }, R"({"f":false,"k":null,"t":true})" },
        { json(std::string("\t\x1f/\xc3\xa9\"\\\b\f\n\r\x7f")), "\"\\t\\u001f/\xc3\xa9\\\"\\\\\\b\\f\\n\\r\x7f\"" },
        { json(-42), "-42" },
        { json(std::uint64_t { 18446744073709551615u }), "18446744073709551615" },
        { json(100.0), "100.0" },
        { json(1.2), "1.2" },
        { json(1e21), "1e+21" },
        { json(0.1 + 0.2), "0.30000000000000004" },
        { json::parse(R"({"\u00e9":1,"z":2,"":0})"), "{\"\":0,\"z\":2,\"\xc3\xa9\":1}" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(canonical::to_json(c.value), c.text);
}

TEST(Canonical, ReadingBackTheTextGivesTheSameCanonicalText)
{
    // 12345678901234567890 is above the signed 64-bit maximum but fits in an unsigned one, so it
    // must not turn into a floating-point number on the way.
    json value = json::parse(R"({"n":[1,-2,3.5,1e-7,12345678901234567890],"s":"x\ny","o":{"b":{},"a":[]}})");
    std::string text = canonical::to_json(value);
    EXPECT_EQ(canonical::to_json(json::parse(text)), text);
}

TEST(Canonical, InvalidUtf8IsReplacedNotThrown)
{
    // The literal is split because the b would otherwise be read as one more digit of the hex
    // escape.
    json value = { { "bad",
        std::string("a\xff"
                    "b\xc3") } };
    std::string text;
    ASSERT_NO_THROW(text = canonical::to_json(value));
    // The stray byte 0xff and the cut-off lead byte 0xc3 each become one U+FFFD, and the letters
    // around them stay.
    EXPECT_EQ(text,
        "{\"bad\":\"a\xef\xbf\xbd"
        "b\xef\xbf\xbd\"}");
    EXPECT_TRUE(unicode::is_valid_utf8(text));
}

TEST(Canonical, PrettyFormIndentsByTwoAndKeepsEmptyContainersShort)
{
    json value = { { "b", json::array({ 1, json::object() }) }, { "a", json::array() }, { "c", 1.0 } };
    EXPECT_EQ(canonical::to_pretty_json(value), "{\n  \"a\": [],\n  \"b\": [\n    1,\n    {}\n  ],\n  \"c\": 1.0\n}");
    EXPECT_EQ(canonical::to_pretty_json(json::object()), "{}");
}

TEST(Unicode, WhiteSpaceTrimCountAndValidity)
{
    EXPECT_TRUE(unicode::contains_white_space("ab\tc"));
    EXPECT_TRUE(unicode::contains_white_space("ab\xe3\x80\x80"));  // U+3000
    EXPECT_TRUE(unicode::contains_white_space("\xc2\x85"));        // U+0085
    EXPECT_FALSE(unicode::contains_white_space("ab\xe2\x80\x8b")); // U+200B is not White_Space
    EXPECT_FALSE(unicode::contains_white_space("a\xff"));
    EXPECT_EQ(unicode::trim(" \xc2\xa0x y\n"), "x y");
    EXPECT_EQ(unicode::trim("   "), "");
    // Code points are counted, not bytes: 2 + 3 + 4 + 1 = 10 bytes give 4 characters.
    EXPECT_EQ(unicode::count_chars("\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"
                                   "a"),
        4u);
    EXPECT_TRUE(unicode::is_valid_utf8("\xc3\xa9\xf0\x9f\x98\x80"));
    // In order: a byte that never occurs in UTF-8, a sequence cut short, an overlong form, a
    // surrogate and a value above U+10FFFF.
    for (const char* bad : { "\xff", "\xc3", "\xc0\x80", "\xed\xa0\x80", "\xf4\x90\x80\x80" })
        EXPECT_FALSE(unicode::is_valid_utf8(bad)) << bad;
}

} // namespace
