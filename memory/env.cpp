#include "memory/env.h"

#include "core/unicode.h"

#include <cstdlib>

namespace quorvane::env {

std::optional<std::string> var_trimmed(const char* name)
{
    char const* value = std::getenv(name);
    if (value == nullptr)
        return std::nullopt;
    std::string_view const raw(value);
    if (!unicode::is_valid_utf8(raw))
        return std::nullopt;
    return std::string(unicode::trim(raw));
}

std::optional<std::string> var_nonempty(const char* name)
{
    auto value = var_trimmed(name);
    if (!value || value->empty())
        return std::nullopt;
    return value;
}

std::filesystem::path home_dir()
{
    char const* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0')
        return "/";
    return home;
}

std::filesystem::path app_data_dir()
{
    // The XDG rules ignore a relative value, so a stray relative XDG_DATA_HOME cannot move the
    // database below whatever folder the tool happens to run in.
    char const* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && *xdg == '/')
        return std::filesystem::path(xdg) / app_identifier;
    return home_dir() / ".local" / "share" / app_identifier;
}

} // namespace quorvane::env
