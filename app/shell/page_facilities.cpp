#include "app/shell/page_facilities.h"

#include <cstdlib>
#include <system_error>

#include <fmt/format.h>

namespace quorvane::shell {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

std::expected<std::string, std::string> text_arg(const json& args, const char* key,
    std::string_view command)
{
    if (!args.is_object() || !args.contains(key) || !args[key].is_string())
        return std::unexpected(fmt::format(
            "invalid args `{}` for command `{}`: missing or not a string", key, command));
    return args[key].get<std::string>();
}

std::expected<std::vector<std::string>, std::string> texts_arg(const json& args,
    std::string_view command)
{
    auto bad = fmt::format("invalid args `paths` for command `{}`: expected a list of strings",
        command);
    if (!args.is_object() || !args.contains("paths") || !args["paths"].is_array())
        return std::unexpected(bad);
    std::vector<std::string> out;
    for (auto& p : args["paths"]) {
        if (!p.is_string())
            return std::unexpected(bad);
        out.push_back(p.get<std::string>());
    }
    return out;
}

// Lexically normal, without the trailing separator that lexically_normal keeps for "a/b/".
std::string normal(const fs::path& path)
{
    if (path.empty())
        return ".";
    auto out = path.lexically_normal().string();
    while (out.size() > 1 && out.back() == '/')
        out.pop_back();
    return out.empty() ? "." : out;
}

fs::path env_or(const char* name, const fs::path& fallback)
{
    const char* value = std::getenv(name);
    // The base-directory rule ignores relative values.
    if (value && *value == '/')
        return value;
    return fallback;
}

} // namespace

KnownFolders known_folders(const fs::path& app_data)
{
    KnownFolders f;
    f.home = env_or("HOME", "/");
    f.data_home = env_or("XDG_DATA_HOME", f.home / ".local" / "share");
    f.config_home = env_or("XDG_CONFIG_HOME", f.home / ".config");
    f.cache_home = env_or("XDG_CACHE_HOME", f.home / ".cache");
    f.runtime = env_or("XDG_RUNTIME_DIR", {});
    f.temp = env_or("TMPDIR", "/tmp");
    f.app_data = app_data;
    std::error_code ec;
    auto exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        f.executable_dir = exe.parent_path();
    return f;
}

std::optional<FacilityAnswer> app_command(std::string_view command, const json&,
    const AppIdentity& app)
{
    if (command == "app|name")
        return json(app.name);
    if (command == "app|version")
        return json(app.version);
    if (command == "app|identifier")
        return json(app.identifier);
    if (command == "app|tauri_version")
        return json(app.shell_version);
    if (command == "app|bundle_type")
        return json(nullptr); // the program is not installed from a package format
    if (command == "app|supports_multiple_windows")
        return json(false);
    // The page's listeners live in the bridge itself; there is nothing to register here.
    if (command == "app|register_listener" || command == "app|remove_listener")
        return json(nullptr);
    return std::nullopt;
}

std::optional<FacilityAnswer> path_command(std::string_view command, const json& args,
    const KnownFolders& folders)
{
    if (command == "path|resolve_directory") {
        auto name = text_arg(args, "directory", command);
        if (!name)
            return std::unexpected(name.error());
        const std::pair<std::string_view, fs::path> known[] = {
            {"home", folders.home},
            {"data", folders.data_home},
            {"config", folders.config_home},
            {"cache", folders.cache_home},
            {"runtime", folders.runtime},
            {"temp", folders.temp},
            {"appData", folders.app_data},
            {"appConfig", folders.app_data},
            {"appCache", folders.cache_home / folders.app_data.filename()},
            {"appLog", folders.app_data / "logs"},
            {"executable", folders.executable_dir},
        };
        for (auto& [key, folder] : known) {
            if (key != *name)
                continue;
            if (folder.empty())
                return std::unexpected(fmt::format("the folder {} is not known here", *name));
            fs::path out = folder;
            if (args.contains("path") && args["path"].is_string())
                out /= args["path"].get<std::string>();
            return json(normal(out));
        }
        return std::unexpected(fmt::format("unknown folder {}", *name));
    }
    if (command == "path|join" || command == "path|resolve") {
        auto parts = texts_arg(args, command);
        if (!parts)
            return std::unexpected(parts.error());
        fs::path out;
        if (command == "path|resolve") {
            std::error_code ec;
            out = fs::current_path(ec);
        }
        for (auto& p : *parts)
            out /= p;
        return json(normal(out));
    }
    auto path = text_arg(args, "path", command);
    if (!path)
        return std::unexpected(path.error());
    fs::path p(*path);
    if (command == "path|normalize")
        return json(normal(p));
    if (command == "path|is_absolute")
        return json(p.is_absolute());
    fs::path tidy(normal(p));
    if (command == "path|dirname") {
        if (tidy == "/")
            return json("/");
        auto parent = tidy.parent_path();
        return json(parent.empty() ? "." : parent.string());
    }
    if (command == "path|extname") {
        auto ext = tidy.extension().string();
        return json(ext.empty() ? "" : ext.substr(1));
    }
    if (command == "path|basename") {
        auto base = tidy == "/" ? std::string() : tidy.filename().string();
        if (args.contains("ext") && args["ext"].is_string()) {
            auto ext = args["ext"].get<std::string>();
            if (!ext.empty() && base.size() > ext.size() && base.ends_with(ext))
                base.resize(base.size() - ext.size());
        }
        return json(base);
    }
    return std::nullopt;
}

} // namespace quorvane::shell
