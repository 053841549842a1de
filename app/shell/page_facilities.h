#pragma once

#include "core/expected.h"

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebView WebKitWebView;

namespace quorvane::shell {

// The answer to one of the shell's page-side commands: its value, or the plain-text refusal the
// page's call rejects with.
using FacilityAnswer = Expected<nlohmann::json, std::string>;

// What the application facility reports about the program.
struct AppIdentity {
    std::string name;
    std::string version;
    std::string identifier;
    std::string shell_version;
};

// The folders "path|resolve_directory" resolves by name.
struct KnownFolders {
    std::filesystem::path home;
    std::filesystem::path data_home;   // $XDG_DATA_HOME or ~/.local/share
    std::filesystem::path config_home; // $XDG_CONFIG_HOME or ~/.config
    std::filesystem::path cache_home;  // $XDG_CACHE_HOME or ~/.cache
    std::filesystem::path runtime;     // $XDG_RUNTIME_DIR, may be empty
    std::filesystem::path temp;
    std::filesystem::path app_data; // the program's data folder
    std::filesystem::path executable_dir;
};

// The folders of this process's environment.
KnownFolders known_folders(const std::filesystem::path& app_data);

// "app|..." commands (name without "plugin:"); none when `command` is not one of them.
std::optional<FacilityAnswer> app_command(std::string_view command, const nlohmann::json& args, const AppIdentity& app);

// What the "window|..." and "webview|..." facilities look at: the program's one window and its
// web view (null once closed), its label and whether developer tools are on.
struct WindowFacts {
    GtkWidget* window = nullptr;
    WebKitWebView* view = nullptr;
    std::string_view label;
    bool developer_tools = false;
};

// "window|..." and "webview|..." commands other than "window|request_user_attention", looked up
// in one table: queries of the window, its monitors and the pointer, in device pixels, and the
// one change they make, the title bar's double click. "the window is closed" without a window;
// none when `command` is not one of them. On the main thread.
std::optional<FacilityAnswer> window_command(
    std::string_view command, const nlohmann::json& args, const WindowFacts& facts);

// "path|..." commands: lexical path operations on POSIX paths, and resolving a known folder
// ({"directory": "home" | "data" | "config" | "cache" | "runtime" | "temp" | "appData" |
// "appConfig" | "appCache" | "appLog" | "executable", "path": optional relative path}).
// None when `command` is not one of them.
std::optional<FacilityAnswer> path_command(
    std::string_view command, const nlohmann::json& args, const KnownFolders& folders);

} // namespace quorvane::shell
