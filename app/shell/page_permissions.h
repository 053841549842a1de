#pragma once

#include <span>
#include <string_view>

namespace quorvane::shell {

// Who is asking for one of the shell's own page-side commands.
struct PageCaller {
    bool own_origin = false; // the page is quorvane://app/...
    std::string_view window; // the label of the window showing it
    bool automation = false; // the program was started with --automation
};

// The page-side commands of the shell (names without "plugin:", e.g. "window|title") that the
// program grants to its own page in the window "main": the shell's default set of its
// application, event, image, menu, path, resource, tray, webview and window queries, the
// attention request and the URL opener. Everything not listed is refused.
std::span<const std::string_view> granted_page_commands();

// True when `command` (without "plugin:") may run for `caller`: a granted command, asked by the
// program's own origin in the window "main". The menu's automation hooks are granted only
// under --automation, where WebDriver needs them to press menu items.
bool page_command_allowed(std::string_view command, const PageCaller& caller);

// The page's opener may open only these (the "*" stands for any text).
bool url_allowed_for_page(std::string_view url);

} // namespace quorvane::shell
