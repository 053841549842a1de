#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which shell a new terminal runs and where it starts.
namespace quorvane::session {

// The shells for which an integration exists.
enum class ShellKind : std::uint8_t { zsh, bash, fish, powershell, nu };

std::string_view to_string(ShellKind kind);

// The name of a shell program: the last path component (after the last "/" or backslash),
// without its extension (a leading "." is not one), in lower case. "/usr/bin/Bash.exe" is "bash".
std::string shell_name(std::string_view path);

// The integration kind of a shell program by its name; "zsh-5.9" is none.
std::optional<ShellKind> shell_kind(std::string_view path);

// The shell of the user's entry in the user database; none without one.
std::optional<std::string> user_database_shell();

// $SHELL when it names an existing regular file, else the user database's shell, else the first
// of /bin/zsh, /bin/bash and /bin/sh that exists (zsh is not on every Linux machine).
std::string default_shell();

// The requested folder when it is an existing directory (used as given), else $HOME, else
// $USERPROFILE, else "/".
std::string start_directory(const std::optional<std::string>& requested);

// The shell paths listed in the text of /etc/shells, in file order; blank and "#" lines skipped.
class EtcShells {
public:
    explicit EtcShells(std::string text) : m_text(std::move(text)) { }
    std::optional<std::string> next();

private:
    std::string m_text;
    std::size_t m_pos = 0;
};

struct ShellEntry {
    std::string id;
    std::string path;
    bool operator==(const ShellEntry&) const = default;
};

// The answer of terminal_shells: the default shell first, then the shells of /etc/shells that
// exist, then fish, nu and pwsh from PATH; one entry per name.
struct ShellList {
    std::string default_shell;
    std::vector<ShellEntry> shells;

    // {"defaultShell": ..., "shells": [{"id", "path"}, ...]}
    nlohmann::json to_json() const;
};

// Never fails: an unreadable list file or a missing PATH only shortens the list.
ShellList list_shells(const std::filesystem::path& etc_shells = "/etc/shells");

} // namespace quorvane::session
