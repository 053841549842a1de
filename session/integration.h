#pragma once

#include "core/error.h"
#include "session/shells.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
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

// How a shell of a known kind is started so that it loads its script from `dir`: the arguments
// after the program and the variables set over the common ones. `user_zdotdir` is the user's own
// ZDOTDIR when it is known (zsh only).
struct IntegrationPlan {
    std::vector<std::string> args;
    EnvPairs env;

    bool operator==(const IntegrationPlan&) const = default;
};
IntegrationPlan integration_plan(
    ShellKind kind, const std::filesystem::path& dir, const std::optional<std::string>& user_zdotdir);

// The user's ZDOTDIR for the zsh plan: the last ZDOTDIR pair of the request (even empty), else
// this process's ZDOTDIR when it is set and valid UTF-8, else unknown.
std::optional<std::string> user_zdotdir(const EnvPairs& request_env);

// Arguments of a shell started without a plan and without arguments of its own, by the shell's
// name: "-l" for the POSIX-like shells, fish and nu; "-NoLogo" for PowerShell; none otherwise.
std::vector<std::string> login_args(std::string_view shell);

// The four variables every shell gets: TERM, COLORTERM, TERM_PROGRAM, TERM_PROGRAM_VERSION.
EnvPairs terminal_env(std::string_view app_version);
// QUORVANE_SESSION_ID.
EnvPairs session_env(std::string_view session_id);

} // namespace quorvane::session
