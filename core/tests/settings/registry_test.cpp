/*
 * Checks the table of built-in settings and the functions that judge values against it.
 * Definitions come from registry::builtin_definitions, and validate_value turns a key and a raw
 * JSON value into either the normalised value to store or an error whose text is compared word for
 * word. The tests first make sure the built-in table agrees with itself, then feed it good and bad
 * values, and then hand parse_definitions small broken documents of their own. strict_equal is
 * both a tool here and a subject: it is needed because nlohmann's own equality does not tell 1
 * from 1.0.
 */
#include "core/settings/registry.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using namespace quorvane;
using namespace quorvane::settings;
using nlohmann::json;

const std::vector<SettingDef>& defs()
{
    return registry::builtin_definitions();
}

// Gives the error text for a refused value and an empty string for an accepted one, so a table of
// cases can hold both outcomes in one column. The error kind is checked on the way, which means a
// refusal of another kind fails the calling test even when its text matches.
std::string failure(std::string_view key, const json& value)
{
    auto result = validate_value(defs(), key, value);
    if (result)
        return "";
    EXPECT_EQ(result.error().kind, CoreErrorKind::invalid_input);
    return result.error().text;
}

TEST(SettingsRegistry, BuiltinDocumentHasTheTwentyNineEntriesInOrder)
{
    ASSERT_EQ(defs().size(), 29u);
    EXPECT_EQ(defs().front().key, "appearance.themeMode");
    EXPECT_EQ(defs().back().key, "updates.channel");
    // Each default goes through the same validator as a user's value, so a default outside its own
    // range or choices is caught here.
    for (const auto& def : defs()) {
        SCOPED_TRACE(def.key);
        EXPECT_EQ(def.scope, "user");
        EXPECT_FALSE(def.since.empty());
        EXPECT_TRUE(validate_value(defs(), def.key, def.default_value));
    }
    // Positions 6, 7 and 25 are fixed by these checks: inserting or moving an entry before them in
    // the built-in document means updating the indexes.
    const SettingDef& font = defs()[6];
    EXPECT_EQ(font.key, "terminal.fontSize");
    EXPECT_EQ(font.kind, SettingKind(NumberKind { 8, 32, true }));
    // Font size must be held as an integer and line height as a floating-point number. Comparing
    // the values alone would not show a default written in the wrong form.
    EXPECT_TRUE(font.default_value.is_number_integer());
    EXPECT_EQ(font.tags, (std::vector<std::string> { "font", "zoom" }));
    EXPECT_TRUE(defs()[7].default_value.is_number_float());
    EXPECT_TRUE(defs()[25].machine);
    EXPECT_EQ(defs()[25].kind, SettingKind(ProfilesKind {}));

    auto document = json::parse(registry::registry_text());
    EXPECT_EQ(document["_meta"]["schemaVersion"], 1);
}

TEST(SettingsRegistry, ValuesAreCheckedAndNormalised)
{
    struct Case {
        const char* key;
        json value;
        json stored;
    };
    // Whole-number settings come back as integers (13.0 becomes 13) and fractional ones as
    // floating point (1 becomes 1.0). The range ends 8 and 2.0 are themselves accepted. A default
    // profile that names no existing profile also passes, since one value is checked without
    // looking at the others.
    const Case cases[] = {
        { "terminal.fontSize", 13.0, 13 },
        { "terminal.fontSize", 8, 8 },
        { "terminal.lineHeight", 1, 1.0 },
        { "terminal.lineHeight", 2.0, 2.0 },
        { "appearance.themeMode", "dark", "dark" },
        { "terminal.cursorBlink", false, false },
        { "terminal.fontFamily", std::string(200, 'x'), std::string(200, 'x') },
        { "terminal.defaultProfile", "no-such-profile", "no-such-profile" },
        { "keyboard.bindings", json { { "tab.new", { "Ctrl+T" } } }, json { { "tab.new", { "Ctrl+T" } } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto stored = validate_value(defs(), c.key, c.value);
        ASSERT_TRUE(stored) << stored.error().display();
        // Plain == would accept 13.0 where 13 is expected and so hide a missing normalisation.
        EXPECT_TRUE(strict_equal(*stored, c.stored)) << stored->dump();
    }
    // Each of these characters takes two bytes in UTF-8, so the text is 200 characters but 400
    // bytes long. It passes only if the limit counts characters.
    std::string wide;
    for (int i = 0; i < 200; ++i)
        wide += "\xc3\xa9";
    EXPECT_TRUE(validate_value(defs(), "terminal.fontFamily", wide)) << "characters, not bytes";
}

TEST(SettingsRegistry, FailuresNameTheKeyAndTheFirstProblem)
{
    struct Case {
        const char* key;
        json value;
        std::string message;
    };
    // A value that breaks several rules shows which rule comes first: 7.5 is both too small and
    // not whole, and the range is reported, while 8.5 lies within 8 to 32 and so reaches the
    // whole-number rule. A number for themeMode gives the same list of choices as a wrong word,
    // and both choices and keys are matched with their case.
    const Case cases[] = {
        { "terminal.fontSize", 7.5, "terminal.fontSize: must be between 8 and 32" },
        { "terminal.fontSize", 8.5, "terminal.fontSize: must be a whole number" },
        { "terminal.fontSize", "14", "terminal.fontSize: expected a number" },
        { "terminal.fontSize", 1e300, "terminal.fontSize: must be between 8 and 32" },
        { "terminal.scrollback", 999, "terminal.scrollback: must be between 1000 and 100000" },
        { "terminal.lineHeight", 2.5, "terminal.lineHeight: must be between 1 and 2" },
        { "appearance.themeMode", 1, "appearance.themeMode: must be one of system, light, dark" },
        { "appearance.themeMode", "Dark", "appearance.themeMode: must be one of system, light, dark" },
        { "terminal.cursorStyle", "beam", "terminal.cursorStyle: must be one of bar, block, underline" },
        { "terminal.cursorBlink", 1, "terminal.cursorBlink: expected true or false" },
        { "terminal.fontFamily", 3, "terminal.fontFamily: expected text" },
        { "terminal.fontFamily", std::string(201, 'x'), "terminal.fontFamily: longer than 200 characters" },
        { "Terminal.fontSize", 13, "unknown setting 'Terminal.fontSize'" },
        { "keyboard.bindings", json { { "tab.new", { "K" } } },
            "keyboard.bindings: 'tab.new': shortcut 'K' needs Ctrl, Alt or Meta" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(failure(c.key, c.value), c.message) << c.key << " " << c.value.dump();
}

TEST(SettingsRegistry, Profiles)
{
    auto profile = [](std::string id) {
        return json { { "id", id }, { "name", "Shell " + id }, { "shell", "/bin/bash" } };
    };
    json fifty_one = json::array();
    for (int i = 0; i < 51; ++i)
        fifty_one.push_back(profile("p" + std::to_string(i)));
    // Erasing index 50 removes the last of the 51 entries and leaves 50, so the two lists sit on
    // either side of the limit.
    json fifty = fifty_one;
    fifty.erase(50);

    // Carries the optional fields too, and shows that an empty cwd is accepted.
    json full = profile("full");
    full["args"] = { "-l" };
    full["cwd"] = "";
    full["env"] = { { "A", "1" } };
    // A name made only of spaces is not empty, yet must be refused like a missing one.
    json spaces = profile("a");
    spaces["name"] = "   ";
    json long_name = profile("a");
    long_name["name"] = std::string(81, 'n');
    json extra = profile("a");
    extra["command"] = "x";
    json bad_args = profile("a");
    bad_args["args"] = { "-l", 3 };
    json too_many_args = profile("a");
    // Every entry is a proper string here, so only the length of the list can cause the refusal.
    // It shares its message with a wrong entry type.
    too_many_args["args"] = json(std::vector<std::string>(65, "x"));
    json bad_env = profile("a");
    bad_env["env"] = { { "A", true } };
    json cwd_number = profile("a");
    cwd_number["cwd"] = 1;
    json no_shell = profile("a");
    no_shell.erase("shell");

    struct Case {
        json value;
        std::string message; // empty: accepted
    };
    // Profiles are numbered from zero, so the text in third place is reported as profile 2. The
    // last two cases show the order of checks within a profile: bad_env has id 'a', so after
    // another 'a' the duplicate id is reported first, and only after 'b' is its env looked at.
    const Case cases[] = {
        { json::array(), "" },
        { fifty, "" },
        { json::array({ full }), "" },
        { json::object(), "expected a list of profiles" },
        { fifty_one, "at most 50 profiles" },
        { json::array({ profile("a"), profile("b"), "text" }), "profile 2 is not an object" },
        { json::array({ extra }), "profile 0 has unknown field 'command'" },
        { json::array({ spaces }), "profile 0: 'name' is missing or invalid" },
        { json::array({ long_name }), "profile 0: 'name' is missing or invalid" },
        { json::array({ no_shell }), "profile 0: 'shell' is missing or invalid" },
        { json::array({ cwd_number }), "profile 0: 'cwd' is missing or invalid" },
        { json::array({ profile("Work") }), "profile 0: id may only contain a-z, 0-9 and '-'" },
        { json::array({ profile("w"), profile("w") }), "duplicate profile id 'w'" },
        { json::array({ bad_args }), "profile 0: 'args' must be a list of strings" },
        { json::array({ too_many_args }), "profile 0: 'args' must be a list of strings" },
        { json::array({ profile("a"), bad_env }), "duplicate profile id 'a'" },
        { json::array({ profile("b"), bad_env }), "profile 1: 'env' must map names to strings" },
    };
    for (const auto& c : cases) {
        // The key prefix is added only to real messages, because an accepted value must still
        // compare equal to an empty string.
        std::string expected = c.message.empty() ? "" : "terminal.profiles: " + c.message;
        EXPECT_EQ(failure("terminal.profiles", c.value), expected) << c.value.dump().substr(0, 120);
    }
}

TEST(SettingsRegistry, DefectiveDocumentsAreRefused)
{
    struct Case {
        const char* text;
        CoreErrorKind kind;
        const char* message; // substring
    };
    // Text that does not parse, or entries with a missing or unknown part, give the json kind. A
    // document that reads well but contradicts itself, through a default its own type refuses or a
    // key defined twice, gives invalid_input. The refused default carries the validator's whole
    // message, which is why "invalid input:" appears inside it.
    const Case cases[] = {
        { "{", CoreErrorKind::json, "parse error" },
        { R"({"_meta":{}})", CoreErrorKind::json, "settings" },
        { R"({"settings":[{"key":"a","type":"colour","default":1,"category":"c","scope":"user","since":"0"}]})",
            CoreErrorKind::json, "unknown setting type 'colour'" },
        { R"({"settings":[{"key":"a","type":"number","min":1,"default":1,"category":"c","scope":"user","since":"0"}]})",
            CoreErrorKind::json, "max" },
        { R"({"settings":[{"key":"a","type":"boolean","default":1,"category":"c","scope":"user","since":"0"}]})",
            CoreErrorKind::invalid_input, "default of a is invalid: invalid input: a: expected true or false" },
        { R"({"settings":[{"key":"a","type":"boolean","default":true,"category":"c","scope":"user","since":"0"},)"
          R"({"key":"a","type":"boolean","default":true,"category":"c","scope":"user","since":"0"}]})",
            CoreErrorKind::invalid_input, "setting a is defined twice" },
    };
    for (const auto& c : cases) {
        auto parsed = registry::parse_definitions(c.text);
        ASSERT_FALSE(parsed) << c.text;
        EXPECT_EQ(parsed.error().kind, c.kind) << c.text;
        EXPECT_NE(parsed.error().text.find(c.message), std::string::npos) << parsed.error().text;
    }
    // The smallest entry accepted: tags and machine may be left out, giving an empty list and
    // false. An unknown top-level member such as "x" does not stop the document from loading.
    auto minimal = registry::parse_definitions(
        R"({"settings":[{"key":"a","type":"boolean","default":true,"category":"c","scope":"user","since":"0"}],"x":1})");
    ASSERT_TRUE(minimal);
    EXPECT_TRUE((*minimal)[0].tags.empty());
    EXPECT_FALSE((*minimal)[0].machine);
}

TEST(SettingsRegistry, StrictEqualTellsWholeFromFloatingNumbers)
{
    EXPECT_FALSE(strict_equal(13, 13.0));
    EXPECT_FALSE(strict_equal(json::array({ 13 }), json::array({ 13.0 })));
    EXPECT_FALSE(strict_equal(json { { "a", 1 } }, json { { "a", 1.0 } }));
    // Signed and unsigned storage of the same whole number count as equal, since which one a value
    // gets depends on how it was built, not on what it means.
    EXPECT_TRUE(strict_equal(json(std::uint64_t { 13 }), json(std::int64_t { 13 })));
    // Both values have the same 64 bits, so a comparison that merely casts one type to the other
    // would wrongly call them equal.
    EXPECT_FALSE(strict_equal(json(std::uint64_t { 18446744073709551615u }), json(std::int64_t { -1 })));
    EXPECT_TRUE(
        strict_equal(json::parse(R"({"a":[1,"x",null,{"b":2.5}]})"), json::parse(R"({"a":[1,"x",null,{"b":2.5}]})")));
    // Same size and same value under different keys: comparing the members' values alone is not
    // enough.
    EXPECT_FALSE(strict_equal(json { { "a", 1 } }, json { { "b", 1 } }));
    EXPECT_FALSE(strict_equal(json(nullptr), json(false)));
    EXPECT_FALSE(strict_equal(json::array(), json::object()));
}

} // namespace
