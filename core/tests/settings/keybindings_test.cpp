/*
 * Checks the rules for keyboard shortcuts and for the JSON object that maps command ids to lists
 * of them. check_shortcut() judges one text, and check_bindings() applies it to each list and puts
 * the command id in front of its message. The tables compare the exact message, so they also fix
 * which fault is reported when an input has several.
 */
#include "core/settings/keybindings.h"

#include <gtest/gtest.h>

namespace {

using namespace quorvane::settings::keybindings;
using nlohmann::json;

// Success becomes an empty text, so one table column can hold both valid and refused inputs.
std::string failure(const quorvane::Result<void>& result)
{
    return result ? "" : result.error().text;
}

TEST(Keybindings, Shortcuts)
{
    struct Case {
        std::string shortcut;
        std::string error; // empty: valid
    };
    // The text is split at "+", the last part is the key and those before it are modifiers in any
    // order, each at most once. "Ctrl++A" therefore has an empty modifier. A function key may
    // stand alone or with Shift, other keys need more. Length is checked first: the last case has
    // 20 characters of modifiers and 29 of "x", and is reported as too long although its key is
    // invalid too.
    const Case cases[] = {
        { "Ctrl+Shift+T", "" },
        { "Meta+Comma", "" },
        { "Alt+Meta+ArrowLeft", "" },
        { "Shift+Meta+BracketRight", "" },
        { "Ctrl+Tab", "" },
        { "F12", "" },
        { "F5", "" },
        { "Shift+F1", "" },
        { "Shift+F5", "" },
        { "Meta+Shift+Alt+Ctrl+0", "" },
        { "Ctrl+t", "shortcut 'Ctrl+t' has no valid key" },
        { "Ctrl+Plus", "shortcut 'Ctrl+Plus' has no valid key" },
        { "Ctrl+F13", "shortcut 'Ctrl+F13' has no valid key" },
        { "Ctrl+F0", "shortcut 'Ctrl+F0' has no valid key" },
        { "Ctrl+F01", "shortcut 'Ctrl+F01' has no valid key" },
        { "Ctrl+", "shortcut 'Ctrl+' has no valid key" },
        { "", "shortcut '' has no valid key" },
        { "Ctrl+arrowUp", "shortcut 'Ctrl+arrowUp' has no valid key" },
        { "Cmd+K", "shortcut 'Cmd+K' has an invalid modifier 'Cmd'" },
        { "Ctrl+Ctrl+K", "shortcut 'Ctrl+Ctrl+K' has an invalid modifier 'Ctrl'" },
        { "Ctrl++A", "shortcut 'Ctrl++A' has an invalid modifier ''" },
        { "ctrl+K", "shortcut 'ctrl+K' has an invalid modifier 'ctrl'" },
        { "Shift+A", "shortcut 'Shift+A' needs Ctrl, Alt or Meta" },
        { "K", "shortcut 'K' needs Ctrl, Alt or Meta" },
        { "Ctrl+Alt+Shift+Meta+BracketRight+", "shortcut 'Ctrl+Alt+Shift+Meta+BracketRight+' has no valid key" },
        { std::string(49, 'A'), "shortcut '" + std::string(49, 'A') + "' is too long" },
        { "Ctrl+Alt+Shift+Meta+" + std::string(29, 'x'),
            "shortcut 'Ctrl+Alt+Shift+Meta+" + std::string(29, 'x') + "' is too long" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(failure(check_shortcut(c.shortcut)), c.error) << c.shortcut;
}

TEST(Keybindings, FunctionKeys)
{
    for (const char* key : { "F1", "F9", "F10", "F12" })
        EXPECT_TRUE(is_function_key(key)) << key;
    // The number has no leading zero and nothing after it, so "F01" and "F123" are refused
    // although they begin like valid names.
    for (const char* key : { "F", "F0", "F13", "F01", "F1a", "f1", "F123", "" })
        EXPECT_FALSE(is_function_key(key)) << key;
}

TEST(Keybindings, Bindings)
{
    // The ids are valid and the lists empty, so the count of 301 is the only thing that can be
    // refused.
    json many = json::object();
    for (int i = 0; i < 301; ++i)
        many["cmd" + std::to_string(i)] = json::array();
    struct Case {
        json value;
        std::string error;
    };
    // A braced list turns into a JSON object when each element is a pair that starts with a text,
    // otherwise into an array, so { "Ctrl+Alt+P", "F2" } is a list of two shortcuts. Within a list
    // the first bad shortcut is reported: "Shift+A" hides "Cmd+K" behind it.
    const Case cases[] = {
        { json::object(), "" },
        { json { { "tab.new", json::array() } }, "" },
        { json { { "tab.goto.3", { "Meta+3" } }, { "paneFocus", { "Ctrl+Alt+P", "F2" } } }, "" },
        { json::array(), "expected an object of command shortcuts" },
        { many, "at most 300 commands" },
        { json { { "tab.new", { "Ctrl+1", "Ctrl+2", "Ctrl+3", "Ctrl+4", "Ctrl+5" } } },
            "'tab.new': at most 4 shortcuts" },
        { json { { "Tab.new", json::array() } }, "'Tab.new' is not a command id" },
        { json { { ".tab", json::array() } }, "'.tab' is not a command id" },
        { json { { "tab.", json::array() } }, "'tab.' is not a command id" },
        { json { { "tab..new", json::array() } }, "'tab..new' is not a command id" },
        { json { { "tab-new", json::array() } }, "'tab-new' is not a command id" },
        { json { { std::string(65, 'a'), json::array() } }, "'" + std::string(65, 'a') + "' is not a command id" },
        { json { { "tab.new", "Ctrl+T" } }, "'tab.new': expected a list of shortcuts" },
        { json { { "tab.new", { 5 } } }, "'tab.new': shortcuts must be text" },
        { json { { "tab.new", { "Ctrl+T", "Shift+A", "Cmd+K" } } },
            "'tab.new': shortcut 'Shift+A' needs Ctrl, Alt or Meta" },
        // The first failure in byte order of the ids: "b" sorts before "tab.new".
        { json { { "tab.new", { "K" } }, { "b", { "Ctrl+t" } } }, "'b': shortcut 'Ctrl+t' has no valid key" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(failure(check_bindings(c.value)), c.error) << c.value.dump().substr(0, 80);
    // 64 characters is the longest id allowed, the other side of the 65 refused in the table.
    EXPECT_EQ(failure(check_bindings(json { { std::string(64, 'a'), json::array() } })), "");
}

} // namespace
