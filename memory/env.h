#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::env {

// The value with Unicode white space trimmed, possibly empty; none when unset or not UTF-8.
std::optional<std::string> var_trimmed(const char* name);
// As var_trimmed, but none also when the trimmed value is empty.
std::optional<std::string> var_nonempty(const char* name);
// HOME when set and not empty, otherwise "/".
std::filesystem::path home_dir();
// The per-user data folder both executables share: $XDG_DATA_HOME/dev.quorvane.app when that
// variable holds an absolute path, else ~/.local/share/dev.quorvane.app.
std::filesystem::path app_data_dir();

// The application identifier that names the data folder, shared with the desktop program.
inline constexpr std::string_view app_identifier = "dev.quorvane.app";

} // namespace quorvane::env
