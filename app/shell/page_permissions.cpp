/*
 * Decides which of the page's commands and URLs the shell lets through, using lists fixed at
 * compile time. A command passes two gates in order: first who asks, then whether its exact name
 * is in a sorted table. One prefix, the menu's automation hooks, is answered from the caller's
 * flag instead of the table. URLs go through a separate check that compares only how they begin.
 * Nothing here changes at run time, so the functions may be called in any order and from any
 * thread.
 */
#include "app/shell/page_permissions.h"

#include <algorithm>
#include <array>

namespace quorvane::shell {

namespace {

using namespace std::string_view_literals;

// Sorted, so a lookup is one binary search.
constexpr auto granted = [] {
    // The array's size is deduced from its entries, so adding or removing a command stops the
    // build at the assertion below until the total there is changed too.
    std::array list {
        // application (8)
        "app|bundle_type"sv,
        "app|identifier"sv,
        "app|name"sv,
        "app|register_listener"sv,
        "app|remove_listener"sv,
        "app|supports_multiple_windows"sv,
        "app|tauri_version"sv,
        "app|version"sv,
        // events (4)
        "event|emit"sv,
        "event|emit_to"sv,
        "event|listen"sv,
        "event|unlisten"sv,
        // images (5)
        "image|from_bytes"sv,
        "image|from_path"sv,
        "image|new"sv,
        "image|rgba"sv,
        "image|size"sv,
        // menus (22)
        "menu|append"sv,
        "menu|create_default"sv,
        "menu|get"sv,
        "menu|insert"sv,
        "menu|is_checked"sv,
        "menu|is_enabled"sv,
        "menu|items"sv,
        "menu|new"sv,
        "menu|popup"sv,
        "menu|prepend"sv,
        "menu|remove"sv,
        "menu|remove_at"sv,
        "menu|set_accelerator"sv,
        "menu|set_as_app_menu"sv,
        "menu|set_as_help_menu_for_nsapp"sv,
        "menu|set_as_window_menu"sv,
        "menu|set_as_windows_menu_for_nsapp"sv,
        "menu|set_checked"sv,
        "menu|set_enabled"sv,
        "menu|set_icon"sv,
        "menu|set_text"sv,
        "menu|text"sv,
        // URL opener (1)
        "opener|open_url"sv,
        // paths (8)
        "path|basename"sv,
        "path|dirname"sv,
        "path|extname"sv,
        "path|is_absolute"sv,
        "path|join"sv,
        "path|normalize"sv,
        "path|resolve"sv,
        "path|resolve_directory"sv,
        // resources (1)
        "resources|close"sv,
        // tray (12)
        "tray|get_by_id"sv,
        "tray|new"sv,
        "tray|remove_by_id"sv,
        "tray|set_icon"sv,
        "tray|set_icon_as_template"sv,
        "tray|set_icon_with_as_template"sv,
        "tray|set_menu"sv,
        "tray|set_show_menu_on_left_click"sv,
        "tray|set_temp_dir_path"sv,
        "tray|set_title"sv,
        "tray|set_tooltip"sv,
        "tray|set_visible"sv,
        // webview queries (4)
        "webview|get_all_webviews"sv,
        "webview|internal_toggle_devtools"sv,
        "webview|webview_position"sv,
        "webview|webview_size"sv,
        // window queries (28) and the attention request (1)
        "window|activity_name"sv,
        "window|available_monitors"sv,
        "window|current_monitor"sv,
        "window|cursor_position"sv,
        "window|get_all_windows"sv,
        "window|inner_position"sv,
        "window|inner_size"sv,
        "window|internal_toggle_maximize"sv,
        "window|is_always_on_top"sv,
        "window|is_closable"sv,
        "window|is_decorated"sv,
        "window|is_enabled"sv,
        "window|is_focused"sv,
        "window|is_fullscreen"sv,
        "window|is_maximizable"sv,
        "window|is_maximized"sv,
        "window|is_minimizable"sv,
        "window|is_minimized"sv,
        "window|is_resizable"sv,
        "window|is_visible"sv,
        "window|monitor_from_point"sv,
        "window|outer_position"sv,
        "window|outer_size"sv,
        "window|primary_monitor"sv,
        "window|request_user_attention"sv,
        "window|scale_factor"sv,
        "window|scene_identifier"sv,
        "window|theme"sv,
        "window|title"sv,
    };
    // The groups above are laid out for the reader, while the binary search needs one order across
    // the whole list. The lambda runs at compile time, so a new entry may go in any group.
    std::sort(list.begin(), list.end());
    return list;
}();

static_assert(granted.size() == 92 + 2, "the default set plus attention and the opener");

// The star may stand for nothing: "mailto:*" also matches the bare text "mailto:". A pattern
// without a trailing star must equal the whole text.
bool glob_match(std::string_view pattern, std::string_view text)
{
    // Only a trailing "*" occurs in the opener's patterns.
    if (pattern.ends_with('*'))
        return text.starts_with(pattern.substr(0, pattern.size() - 1));
    return pattern == text;
}

} // namespace

// The span points at static storage, so it stays valid for the whole run.
std::span<const std::string_view> granted_page_commands()
{
    return granted;
}

bool page_command_allowed(std::string_view command, const PageCaller& caller)
{
    // This test comes before both grants, so the automation flag cannot admit another origin or
    // window.
    if (!caller.own_origin || caller.window != "main")
        return false;
    // These names are not in the table, so without this branch they would be refused even under
    // automation.
    if (command.starts_with("menu|automation_"))
        return caller.automation;
    return std::binary_search(granted.begin(), granted.end(), command);
}

bool url_allowed_for_page(std::string_view url)
{
    for (std::string_view pattern : { "https://*", "http://*", "mailto:*" })
        if (glob_match(pattern, url))
            return true;
    return false;
}

} // namespace quorvane::shell
