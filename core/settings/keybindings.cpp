/*
 * Checks a JSON value that maps command ids to shortcuts, stopping at the first failure.
 * check_bindings walks the object and hands shortcut texts to check_shortcut, which splits them at
 * '+', takes the last piece as the key and the earlier ones as modifiers. Errors from
 * check_shortcut do not name the command, so check_bindings puts its id in front. Nothing is
 * normalised or stored, and names must match in exact case.
 */
#include "core/settings/keybindings.h"

#include <array>
#include <fmt/format.h>
#include <vector>

namespace quorvane::settings::keybindings {

namespace {

// The size must equal the number of names: a spare slot would hold an empty name, and is_valid_key
// would then accept the empty key of "Ctrl+".
constexpr std::array<std::string_view, 26> named_keys = {
    "Tab",
    "End",
    "Home",
    "Enter",
    "Space",
    "Comma",
    "Slash",
    "Quote",
    "Minus",
    "Equal",
    "Escape",
    "Delete",
    "Insert",
    "PageUp",
    "Period",
    "ArrowUp",
    "PageDown",
    "ArrowDown",
    "ArrowLeft",
    "Backspace",
    "Backslash",
    "Semicolon",
    "Backquote",
    "ArrowRight",
    "BracketLeft",
    "BracketRight",
};

constexpr std::array<std::string_view, 4> modifiers = { "Ctrl", "Alt", "Meta", "Shift" };

// Compares byte ranges, so the answer does not depend on the locale and bytes of non-ASCII
// characters fail.
bool is_ascii_alnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool is_command_id(std::string_view id)
{
    if (id.empty() || id.size() > max_command_id_bytes || id[0] < 'a' || id[0] > 'z')
        return false;
    // Counts the characters since the last dot, so that empty segments are caught: "tab.close2"
    // passes, "tab..close" fails at the second dot.
    std::size_t segment_length = 0;
    for (char c : id) {
        if (c == '.') {
            if (segment_length == 0)
                return false;
            segment_length = 0;
        } else if (is_ascii_alnum(c)) {
            ++segment_length;
        } else {
            return false;
        }
    }
    // A trailing dot, as in "tab.", leaves the count at zero.
    return segment_length > 0;
}

bool is_valid_key(std::string_view key)
{
    // Letters are accepted in upper case only: "Ctrl+T" has a valid key, "Ctrl+t" has not.
    if (key.size() == 1)
        return (key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= '0' && key[0] <= '9');
    if (is_function_key(key))
        return true;
    for (std::string_view name : named_keys) {
        if (key == name)
            return true;
    }
    return false;
}

// Returns at least one piece, which check_shortcut relies on when it calls back(): "" gives one
// empty piece, "Ctrl+" gives "Ctrl" and "". The pieces are views into `text` and must not outlive
// it.
std::vector<std::string_view> split_plus(std::string_view text)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        std::size_t plus = text.find('+', start);
        if (plus == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, plus - start));
        start = plus + 1;
    }
}

} // namespace

bool is_function_key(std::string_view key)
{
    // The length limit keeps `number` to two digits; the test for '0' refuses "F0" and "F01".
    if (key.size() < 2 || key.size() > 3 || key[0] != 'F' || key[1] == '0')
        return false;
    int number = 0;
    for (char c : key.substr(1)) {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
    }
    return number >= 1 && number <= 12;
}

Result<void> check_shortcut(std::string_view shortcut)
{
    if (shortcut.size() > max_shortcut_bytes)
        return std::unexpected(CoreError::invalid_input(fmt::format("shortcut '{}' is too long", shortcut)));
    std::vector<std::string_view> pieces = split_plus(shortcut);
    std::string_view key = pieces.back();
    pieces.pop_back();
    if (!is_valid_key(key))
        return std::unexpected(CoreError::invalid_input(fmt::format("shortcut '{}' has no valid key", shortcut)));
    bool has_command_modifier = false;
    std::vector<std::string_view> seen;
    for (std::string_view piece : pieces) {
        bool known = false;
        for (std::string_view name : modifiers)
            known = known || piece == name;
        // A repeated modifier is treated like an unknown one, so "Ctrl+Ctrl+T" fails. Order is
        // free: "Shift+Ctrl+T" passes.
        for (std::string_view earlier : seen)
            known = known && piece != earlier;
        if (!known)
            return std::unexpected(
                CoreError::invalid_input(fmt::format("shortcut '{}' has an invalid modifier '{}'", shortcut, piece)));
        seen.push_back(piece);
        has_command_modifier = has_command_modifier || piece != "Shift";
    }
    // "F5" and "Shift+F5" pass here, "T" and "Shift+T" do not.
    if (!has_command_modifier && !is_function_key(key))
        return std::unexpected(
            CoreError::invalid_input(fmt::format("shortcut '{}' needs Ctrl, Alt or Meta", shortcut)));
    return {};
}

Result<void> check_bindings(const nlohmann::json& value)
{
    if (!value.is_object())
        return std::unexpected(CoreError::invalid_input("expected an object of command shortcuts"));
    if (value.size() > max_commands)
        return std::unexpected(CoreError::invalid_input(fmt::format("at most {} commands", max_commands)));
    // nlohmann keeps object members in the byte order of their keys.
    for (const auto& [id, shortcuts] : value.items()) {
        if (!is_command_id(id))
            return std::unexpected(CoreError::invalid_input(fmt::format("'{}' is not a command id", id)));
        if (!shortcuts.is_array())
            return std::unexpected(CoreError::invalid_input(fmt::format("'{}': expected a list of shortcuts", id)));
        // An empty list passes.
        if (shortcuts.size() > max_shortcuts)
            return std::unexpected(
                CoreError::invalid_input(fmt::format("'{}': at most {} shortcuts", id, max_shortcuts)));
        for (const auto& shortcut : shortcuts) {
            if (!shortcut.is_string())
                return std::unexpected(CoreError::invalid_input(fmt::format("'{}': shortcuts must be text", id)));
            // get_ref throws on another type, so the is_string test has to come first.
            auto checked = check_shortcut(shortcut.get_ref<const std::string&>());
            if (!checked)
                return std::unexpected(CoreError::invalid_input(fmt::format("'{}': {}", id, checked.error().text)));
        }
    }
    return {};
}

} // namespace quorvane::settings::keybindings
