#include "core/audit/redact.h"

#include <gtest/gtest.h>

namespace {

using namespace quorvane::audit;
using nlohmann::json;

TEST(AuditRedact, SensitiveKeysAreReplacedWhateverTheValue)
{
    for (const char* key :
        { "password", "Password", "db_password", "x-api-key", "API_KEY", "Authorization", "set-cookie", "privateKey",
            "private_key", "credentials", "tokens", "access-token", "passwd", "clientSecret",
            "TO\xe2\x84\xaa"
            "EN" /* KELVIN SIGN lower-cases to k */ }) {
        SCOPED_TRACE(key);
        for (json value : { json("v"), json(3), json(nullptr), json::array({ 1 }), json { { "a", 1 } } }) {
            json out = redact::redact_value(json { { key, value } });
            EXPECT_EQ(out, (json { { key, "[redacted]" } }));
        }
    }
    for (const char* key : { "author", "key", "keyboard", "pass", "auth", "apiKe", "passage" }) {
        SCOPED_TRACE(key);
        json in = { { key, "value" } };
        EXPECT_EQ(redact::redact_value(in), in);
    }
    EXPECT_TRUE(redact::is_sensitive_key("pass_wd_")) << "separators are dropped before matching";
}

TEST(AuditRedact, TokenLookingStrings)
{
    struct Case {
        std::string text;
        bool redacted;
    };
    const Case cases[] = {
        { "sk-ant-api03-abcdefgh", true }, { "sk-0123456789abc", true }, // 16 bytes
        { "sk-0123456789ab", false },                                    // 15 bytes
        { "ghp_0123456789abcdef", true }, { "gho_0123456789abcdef", true }, { "github_pat_0123456789", true },
        { "xoxb-0123456789abc", true }, { "xoxp-0123456789abc", true }, { "AKIA0123456789ABCDEF", true },
        { "akia0123456789abcdef", false }, // prefixes are case-sensitive
        { "sk-0123456789 abcdef", false }, { "sk-0123456789\tabcdef", false }, { "sk-0123456789abcdef\n", false },
        { "sk-0123456789abc\xc2\xa0x", false }, // U+00A0
        { "my key sk-0123456789abcdef", false }, { "xsk-0123456789abcdef", false },
        { "sk-\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9x", true }, // 16 bytes, 10 characters
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(redact::redact_value(json(c.text)), c.redacted ? json("[redacted]") : json(c.text));
    }
}

TEST(AuditRedact, WalksArraysAndNestedObjectsWithoutTouchingTheInput)
{
    const json in = json::parse(R"({
        "list": ["ghp_0123456789abcdef", "plain", 1, null, true],
        "outer": {"inner": {"value": "AKIA0123456789ABCDEF", "secretName": {"x": 1}}, "n": 2.5},
        "keep": "hello"
    })");
    const json copy = in;
    json out = redact::redact_value(in);
    EXPECT_EQ(in, copy);
    EXPECT_EQ(out, json::parse(R"({
        "list": ["[redacted]", "plain", 1, null, true],
        "outer": {"inner": {"value": "[redacted]", "secretName": "[redacted]"}, "n": 2.5},
        "keep": "hello"
    })"));
    auto [key, value] = redact::redact_entries("cookie", json::array({ "a" }));
    EXPECT_EQ(key, "cookie");
    EXPECT_EQ(value, "[redacted]");
}

} // namespace
