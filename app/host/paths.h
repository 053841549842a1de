#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "core/error.h"

namespace quorvane::host {

// The identifier both executables share; it names the per-user data folder.
inline constexpr std::string_view application_id = "dev.quorvane.app";

// The user's home folder: HOME when set and not empty, else the user database's entry for the
// current user; none when neither gives one.
std::optional<std::filesystem::path> home_dir();

// $XDG_DATA_HOME/<id> when XDG_DATA_HOME is an absolute path, else <home>/.local/share/<id>;
// none when there is no home folder either.
std::optional<std::filesystem::path> data_dir();

// Creates the data folder (the folder itself with mode 0700, missing parents as usual); an
// existing folder is left as it is. Fails with InvalidInput "cannot create data dir: {}".
Result<void> create_data_dir(const std::filesystem::path& path);

} // namespace quorvane::host
