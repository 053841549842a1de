/*
 * Chooses the shell and folder for a new terminal and lists the shells a user can pick. Choices
 * run through fallbacks, from the environment over the user database to fixed paths, and a
 * candidate that fails its check just gives way to the next. The list gathers candidates in order
 * of preference and then keeps the first path for each shell name, so the order of gathering
 * decides which path wins. Names are reduced by one function, which both the integration lookup
 * and the list rely on.
 */
#include "session/shells.h"

#include "core/complete/text.h"
#include "core/unicode.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace quorvane::session {

namespace {

// A variable's value when it is set and valid UTF-8.
std::optional<std::string> env_text(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || !unicode::is_valid_utf8(value))
        return std::nullopt;
    return std::string(value);
}

bool is_regular_file(const std::string& path)
{
    // The error_code overload reports a missing or unreachable path as false instead of throwing.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::optional<std::string> read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return text.str();
}

} // namespace

std::optional<std::string> user_database_shell()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system states no limit; 16384 bytes are used then.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry {};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_shell)
        return std::nullopt;
    // pw_shell points into the local buffer, so the text is copied out before the buffer goes.
    return std::string(found->pw_shell);
}

std::string_view to_string(ShellKind kind)
{
    switch (kind) {
    case ShellKind::zsh:
        return "zsh";
    case ShellKind::bash:
        return "bash";
    case ShellKind::fish:
        return "fish";
    case ShellKind::powershell:
        return "powershell";
    case ShellKind::nu:
        return "nu";
    }
    // Reached only by a value outside the enumerators.
    return "zsh";
}

std::string shell_name(std::string_view path)
{
    const auto separator = path.find_last_of("/\\");
    std::string_view name = separator == std::string_view::npos ? path : path.substr(separator + 1);
    const auto dot = name.rfind('.');
    // Only the last extension goes: "zsh-5.9" becomes "zsh-5", which matches no kind, while ".zsh"
    // keeps its dot because the dot is at position 0.
    if (dot != std::string_view::npos && dot > 0)
        name = name.substr(0, dot);
    return complete::text::unicode_lower(unicode::decode_lossy(name));
}

std::optional<ShellKind> shell_kind(std::string_view path)
{
    const std::string name = shell_name(path);
    if (name == "zsh")
        return ShellKind::zsh;
    if (name == "bash")
        return ShellKind::bash;
    if (name == "fish")
        return ShellKind::fish;
    if (name == "pwsh" || name == "powershell")
        return ShellKind::powershell;
    if (name == "nu")
        return ShellKind::nu;
    return std::nullopt;
}

std::string default_shell()
{
    if (auto shell = env_text("SHELL"); shell && is_regular_file(*shell))
        return *shell;
    if (auto shell = user_database_shell(); shell && is_regular_file(*shell))
        return *shell;
    for (const char* candidate : { "/bin/zsh", "/bin/bash", "/bin/sh" }) {
        if (is_regular_file(candidate))
            return candidate;
    }
    return "/bin/sh";
}

// Only the requested folder is checked to exist; HOME and USERPROFILE are returned as they are
// set.
std::string start_directory(const std::optional<std::string>& requested)
{
    if (requested) {
        std::error_code ec;
        if (!requested->empty() && std::filesystem::is_directory(*requested, ec))
            return *requested;
    }
    if (auto home = env_text("HOME"))
        return *home;
    if (auto profile = env_text("USERPROFILE"))
        return *profile;
    return "/";
}

// Each call resumes at m_pos and returns the next usable line. A last line without a line feed
// ends at the text's end, which leaves m_pos one past the size and so ends the loop on the next
// call.
std::optional<std::string> EtcShells::next()
{
    while (m_pos < m_text.size()) {
        auto end = m_text.find('\n', m_pos);
        if (end == std::string::npos)
            end = m_text.size();
        std::string_view line(m_text.data() + m_pos, end - m_pos);
        m_pos = end + 1;
        // Handles CRLF line ends; trimming and the comment check then see the bare line.
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        line = unicode::trim(line);
        if (line.empty() || line.front() == '#')
            continue;
        return std::string(line);
    }
    return std::nullopt;
}

nlohmann::json ShellList::to_json() const
{
    nlohmann::json list = nlohmann::json::array();
    for (const auto& shell : shells)
        list.push_back({ { "id", shell.id }, { "path", shell.path } });
    return { { "defaultShell", default_shell }, { "shells", std::move(list) } };
}

ShellList list_shells(const std::filesystem::path& etc_shells)
{
    ShellList list;
    list.default_shell = default_shell();
    // First in the list, so it survives the removal of duplicate names below.
    std::vector<std::string> candidates { default_shell() };
    if (auto text = read_file(etc_shells); text && unicode::is_valid_utf8(*text)) {
        EtcShells lines(std::move(*text));
        while (auto path = lines.next()) {
            if (is_regular_file(*path))
                candidates.push_back(std::move(*path));
        }
    }
    if (auto path_variable = env_text("PATH")) {
        // For each name the first folder in PATH that has it wins, as in a shell's own lookup.
        for (const char* name : { "fish", "nu", "pwsh" }) {
            std::string_view folders = *path_variable;
            while (true) {
                const auto colon = folders.find(':');
                // Without a further colon the count is npos, which takes the whole rest as the
                // last folder.
                const std::string_view folder = folders.substr(0, colon);
                if (!folder.empty()) {
                    std::string candidate = std::string(folder) + "/" + name;
                    if (is_regular_file(candidate)) {
                        candidates.push_back(std::move(candidate));
                        break;
                    }
                }
                if (colon == std::string_view::npos)
                    break;
                folders.remove_prefix(colon + 1);
            }
        }
    }
    for (auto& path : candidates) {
        std::string id = shell_name(path);
        if (id.empty())
            continue;
        // With /bin/bash and /usr/bin/bash both found, only the earlier one is kept, as both are
        // named "bash".
        bool seen = false;
        for (const auto& entry : list.shells)
            seen = seen || entry.id == id;
        if (!seen)
            list.shells.push_back({ std::move(id), std::move(path) });
    }
    return list;
}

} // namespace quorvane::session
