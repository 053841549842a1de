#pragma once

#include "core/error.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane::session {

using EnvPairs = std::vector<std::pair<std::string, std::string>>;

// One shell-integration script as the program carries it, under its name relative to the
// integration folder.
struct IntegrationFile {
    std::string_view name;
    std::string_view text;
};

inline constexpr std::size_t integration_file_count = 9;
// The nine scripts in install order: the zsh bootstrap folder, then the hooks of zsh, bash, fish,
// PowerShell and Nushell.
extern const std::array<IntegrationFile, integration_file_count> integration_files;

// Writes every script whose installed copy is missing or differs (a user's edit is undone), each
// through a temporary file in the same folder renamed into place. Stops at the first file-system
// error (CoreError io); files already written stay, a temporary file is never left behind.
Result<void> install_integration(const std::filesystem::path& dir);

// The four variables every shell gets: TERM, COLORTERM, TERM_PROGRAM, TERM_PROGRAM_VERSION.
EnvPairs terminal_env(std::string_view app_version);
// QUORVANE_SESSION_ID.
EnvPairs session_env(std::string_view session_id);

} // namespace quorvane::session
