/*
 * Decodes command arguments out of hand-made calls and compares the values, or the exact rejection
 * texts, with what the page should get. Single arguments, optional ones, record fields, channels
 * and registered states are each read by their own function, and a failure comes back as a
 * rejection reply naming the argument and the command. The last test measures the nesting of JSON
 * text, which works on the characters without parsing them. No dispatcher is involved, and each
 * call gets a fresh set of states.
 */
#include "app/ipc/args.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace quorvane::ipc {
namespace {

Call make_call(std::string name, Body args, std::shared_ptr<PageSink> page = nullptr)
{
    return Call { std::move(name), std::move(args), std::make_shared<States>(), std::move(page), Responder() };
}

template<typename T>
std::string rejection_of(const ArgResult<T>& result)
{
    // A fixed word for success makes an argument that was wrongly accepted fail the comparison
    // with a readable text.
    if (result)
        return "(read)";
    EXPECT_EQ(result.error().kind(), Reply::Kind::rejection);
    return result.error().rejection_text();
}

TEST(ArgDecoding, RejectionTexts)
{
    struct Case {
        const char* label;
        Body args;
        std::string expected;
    };
    // The key is looked for before its value is checked, so an array as arguments reads as a
    // missing key. For u16 the range ends at 65535: 70000 and -1 are integers of a wrong value,
    // while 80.5, a string and null are of a wrong type.
    const std::vector<Case> cases = {
        { "missing key", nlohmann::json { { "other", 1 } },
            "invalid args `cols` for command `terminal_resize`: command terminal_resize missing required key cols" },
        { "arguments not an object", nlohmann::json::array({ 1 }),
            "invalid args `cols` for command `terminal_resize`: command terminal_resize missing required key cols" },
        { "bytes payload", Bytes { 1, 2, 3 },
            "invalid args `cols` for command `terminal_resize`: command terminal_resize expected a value for key cols "
            "but the IPC call used a bytes payload" },
        { "string for u16", nlohmann::json { { "cols", "secret-passcode" } },
            "invalid args `cols` for command `terminal_resize`: invalid type: string, expected u16" },
        { "float for u16", nlohmann::json { { "cols", 80.5 } },
            "invalid args `cols` for command `terminal_resize`: invalid type: floating point, expected u16" },
        { "above u16", nlohmann::json { { "cols", 70000 } },
            "invalid args `cols` for command `terminal_resize`: invalid value: integer, expected u16" },
        { "negative", nlohmann::json { { "cols", -1 } },
            "invalid args `cols` for command `terminal_resize`: invalid value: integer, expected u16" },
        { "null for required", nlohmann::json { { "cols", nullptr } },
            "invalid args `cols` for command `terminal_resize`: invalid type: null, expected u16" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Call call = make_call("terminal_resize", c.args);
        auto text = rejection_of(arg<std::uint16_t>(call, "cols"));
        EXPECT_EQ(text, c.expected);
        // The string case passes secret-passcode as its value. Rejections name the type of a value
        // but must not repeat the value, which could be private.
        EXPECT_EQ(text.find("secret"), std::string::npos);
    }
}

TEST(ArgDecoding, TypedValuesAndOptionals)
{
    // The two numbers are the largest of their types, 32 and 64 bits wide, and must come through
    // without loss or a detour through floating point.
    Call call = make_call("block_label",
        nlohmann::json { { "id", "b1" }, { "label", nullptr }, { "on", true }, { "limit", 4294967295u },
            { "timeoutMs", 18446744073709551615ull }, { "args", { "-l", "-i" } }, { "extra", { { "x", 1 } } } });
    EXPECT_EQ(*arg<std::string>(call, "id"), "b1");
    // A null and an absent key both read as an empty optional.
    EXPECT_EQ(*arg<std::optional<std::string>>(call, "label"), std::nullopt);
    EXPECT_EQ(*arg<std::optional<std::string>>(call, "absent"), std::nullopt);
    EXPECT_EQ(*arg<bool>(call, "on"), true);
    EXPECT_EQ(*arg<std::uint32_t>(call, "limit"), 4294967295u);
    EXPECT_EQ(*arg<std::uint64_t>(call, "timeoutMs"), 18446744073709551615ull);
    EXPECT_EQ(*arg<std::vector<std::string>>(call, "args"), (std::vector<std::string> { "-l", "-i" }));
    // Optional covers null and absence, not a wrong type: a boolean is still refused.
    EXPECT_EQ(rejection_of(arg<std::optional<std::string>>(call, "on")),
        "invalid args `on` for command `block_label`: invalid type: boolean, expected a string");
    EXPECT_EQ(rejection_of(arg<std::vector<std::string>>(call, "id")),
        "invalid args `id` for command `block_label`: invalid type: string, expected a sequence");
    EXPECT_EQ(arg<nlohmann::json>(call, "extra")->at("x"), 1);
}

TEST(ArgDecoding, RecordFields)
{
    struct Request {
        std::uint16_t cols;
        std::vector<std::pair<std::string, std::string>> env;
    };
    auto read = [](const nlohmann::json& r) -> std::expected<Request, std::string> {
        // Fields are read in turn and the first error is returned. It holds the bare reason, such
        // as the missing field, and record_arg puts the argument and command names in front.
        auto cols = field<std::uint16_t>(r, "cols");
        if (!cols)
            return std::unexpected(cols.error());
        auto env = field<std::optional<std::vector<std::pair<std::string, std::string>>>>(r, "env");
        if (!env)
            return std::unexpected(env.error());
        // An absent or null env becomes an empty list, so callers need not tell these apart.
        return Request { *cols, env->value_or(std::vector<std::pair<std::string, std::string>> {}) };
    };
    auto read_request = [&](nlohmann::json args) {
        Call call = make_call("terminal_spawn", std::move(args));
        return record_arg<Request>(call, "request", read);
    };
    EXPECT_EQ(read_request({ { "request", { { "cols", 80 } } } })->cols, 80);
    EXPECT_EQ(rejection_of(read_request({ { "request", { { "rows", 80 } } } })),
        "invalid args `request` for command `terminal_spawn`: missing field `cols`");
    // A value that is not an object is refused with its type, before any field is looked for.
    EXPECT_EQ(rejection_of(read_request({ { "request", "x" } })),
        "invalid args `request` for command `terminal_spawn`: invalid type: string, expected a map");
    // Each env entry must be an array of exactly two, so A, 1, 2 is refused for its length of 3
    // instead of being cut short.
    EXPECT_EQ(
        rejection_of(read_request({ { "request",
            { { "cols", 1 }, { "env", nlohmann::json::array({ nlohmann::json::array({ "A", "1", "2" }) }) } } } })),
        "invalid args `request` for command `terminal_spawn`: invalid length 3, expected a tuple of size 2");
    // The arrays are spelled out because nlohmann would take a braced list of pairs that start
    // with strings for an object, not for an array of pairs.
    auto env = read_request({ { "request",
        { { "cols", 1 }, { "env", nlohmann::json::array({ nlohmann::json::array({ "A", "1" }) }) } } } });
    ASSERT_TRUE(env);
    EXPECT_EQ(env->env.at(0).second, "1");
}

// Stands in for the page and keeps every message with its channel id in the order of sending. Text
// and bytes are copied into strings, as the views passed in need not outlive the call.
class RecordingSink : public PageSink {
public:
    bool send_json(std::uint64_t id, std::string_view text) override
    {
        messages.emplace_back(id, std::string(text));
        return true;
    }
    bool send_bytes(std::uint64_t id, std::span<const std::uint8_t> bytes) override
    {
        messages.emplace_back(id, std::string(bytes.begin(), bytes.end()));
        return true;
    }
    std::vector<std::pair<std::uint64_t, std::string>> messages;
};

TEST(ArgDecoding, ChannelsSendToTheCallsPage)
{
    auto sink = std::make_shared<RecordingSink>();
    // A channel is an object with its id under the marker key. The bare 7 in onExit has the same
    // number but not the form, so it is refused below.
    Call call
        = make_call("terminal_spawn", nlohmann::json { { "onData", { { "__qvChannel", 7 } } }, { "onExit", 7 } }, sink);
    auto channel = channel_arg(call, "onData");
    ASSERT_TRUE(channel);
    EXPECT_TRUE(channel->send_json(nlohmann::json { { "code", 3 } }));
    const std::uint8_t raw[] = { 'h', 'i' };
    // Raw bytes and JSON go out over the same channel, so both messages carry the id 7.
    EXPECT_TRUE(channel->send_bytes(raw));
    EXPECT_EQ(
        sink->messages, (std::vector<std::pair<std::uint64_t, std::string>> { { 7, R"({"code":3})" }, { 7, "hi" } }));
    EXPECT_EQ(rejection_of(channel_arg(call, "onExit")),
        "invalid args `onExit` for command `terminal_spawn`: invalid type: integer, expected a channel");
}

TEST(StateLookup, UnregisteredStateNamesParameterAndCommand)
{
    Call call = make_call("terminal_reap", nlohmann::json::object());
    // The text has a form of its own, because a missing state is a matter of registration and not
    // of the arguments sent.
    EXPECT_EQ(rejection_of(state<int>(call, "reattach")),
        "state not managed for field `reattach` on command `terminal_reap`");
    auto states = std::make_shared<States>();
    EXPECT_TRUE(states->manage(std::make_shared<int>(5)));
    // One state is kept per type: the second registration returns false and leaves the first
    // value, 5, in place.
    EXPECT_FALSE(states->manage(std::make_shared<int>(6)));
    call.states = states;
    // The first star opens the result and the second one follows the pointer to the state.
    EXPECT_EQ(**state<int>(call, "reattach"), 5);
}

TEST(CallNesting, CountsBracketsOutsideStringsInOnePass)
{
    struct Case {
        std::string text;
        std::size_t nesting;
    };
    // The result is the deepest level, not a sum: the last case reaches 2 and then 3 and gives 3.
    // Brackets within strings do not count, which needs the escapes to be followed: an escaped
    // quote keeps the string open, while an escaped backslash leaves the next quote free to close
    // it. In the fourth case the object, its array, the inner object and the empty array make 4.
    const std::vector<Case> cases {
        { "1", 0 },
        { "\"[[[{{{\"", 0 },
        { "{}", 1 },
        { R"({"a":[1,{"b":[]}],"c":"]]]"})", 4 },
        { R"(["\"[", ["\\", [3]]])", 3 },
        { "[[]][[[]]]", 3 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(json_text_nesting(c.text), c.nesting) << c.text;
    // A value nested far beyond what any parser's stack holds is measured, not parsed.
    const std::size_t deep = 200'000;
    // Each opening bracket adds a level before the first one closes, so the result equals the
    // number of opening brackets.
    EXPECT_EQ(json_text_nesting(std::string(deep, '[') + std::string(deep, ']')), deep);
}

} // namespace
} // namespace quorvane::ipc
