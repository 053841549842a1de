#pragma once

#include "core/error.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

// The form of the `keyboard.bindings` value: command id -> up to four shortcuts. Which command
// ids exist and whether two commands share a shortcut is the interface's business.
namespace quorvane::settings::keybindings {

inline constexpr std::size_t max_commands = 300;
inline constexpr std::size_t max_shortcuts = 4;
inline constexpr std::size_t max_command_id_bytes = 64;
inline constexpr std::size_t max_shortcut_bytes = 48;

// Success, or InvalidInput with the first failure's message (without the setting's key), checking
// commands in the byte order of their ids.
Result<void> check_bindings(const nlohmann::json& value);

// One shortcut such as "Ctrl+Shift+T": modifiers, each once, then one key; at least one of Ctrl,
// Alt and Meta unless the key is a function key.
Result<void> check_shortcut(std::string_view shortcut);

// F1 to F12, without a leading zero.
bool is_function_key(std::string_view key);

} // namespace quorvane::settings::keybindings
