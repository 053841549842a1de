#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Finding the agents' command-line programs the way the user's own terminal would: the login
// shell is asked first (version managers put their folders on PATH only there), then the
// program's own PATH and the folders package managers install into.
namespace quorvane::commands::agent_cli {

// A slow profile must not hold the new-fold dialog: the login shell gets this long.
inline constexpr std::chrono::milliseconds login_shell_limit { 4'000 };
inline constexpr std::chrono::milliseconds login_shell_poll { 20 };

// Each requested name with the absolute path found for it, or an empty text.
using Lookup = std::map<std::string, std::string>;

// The login shell ($SHELL -l -c, under login_shell_limit, its process group killed at the end)
// and then the candidate folders for every name it did not answer. Never fails.
Lookup locate(const std::vector<std::string>& names, const std::filesystem::path& home);

// The login shell's "name<TAB>path" lines: a later line for a name wins; only requested names
// with a path beginning with "/" count (aliases and functions do not).
Lookup parse_lookup(std::string_view output, const std::vector<std::string>& names);

// Every entry of the folder joined with "bin", in listing order; an unlistable folder gives none.
std::vector<std::filesystem::path> nvm_bin_dirs(const std::filesystem::path& versions);

// The folder search's candidates in order: PATH's components as they stand, the home folder's
// user-level bin folders, nvm's bin folders by path descending, then Homebrew's two.
std::vector<std::filesystem::path> candidate_folders(const std::filesystem::path& home);

} // namespace quorvane::commands::agent_cli
