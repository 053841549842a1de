/*
 * Checks what the page may ask of the shell: which commands are granted and to which caller, which
 * addresses it may open, and how path commands are answered. The permission checks take a command
 * name and a description of the caller, and both must fit. The path tests supply their own
 * folders, so their results do not depend on the machine.
 */
#include "app/shell/page_permissions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/shell/page_facilities.h"

namespace quorvane::shell {
namespace {

// The shell's own page in the main window, the caller that the ordinary grants are meant for. The
// last flag is off; turning it on is what admits menu|automation_press below.
constexpr PageCaller own_page { true, "main", false };

TEST(PagePermissions, GrantsTheDefaultSetAttentionAndTheOpener)
{
    auto all = granted_page_commands();
    // The exact number makes a command added to or dropped from the grants show up here as a
    // deliberate change.
    EXPECT_EQ(all.size(), 94u);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
    // This finds equal neighbours only, so it proves the absence of duplicates just because the
    // list was found sorted above.
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    for (auto command : { "window|title", "window|inner_size", "window|request_user_attention", "opener|open_url",
             "menu|set_as_app_menu", "resources|close", "event|listen", "app|version", "path|join",
             "webview|internal_toggle_devtools", "tray|new" })
        EXPECT_TRUE(page_command_allowed(command, own_page)) << command;
}

TEST(PagePermissions, RefusesChangesToTheWindowAndEverythingUnlisted)
{
    // The names with a trailing space, with nothing after the bar, and with no text at all show
    // that a command must match in full; a granted beginning is not enough.
    for (auto command : { "window|set_title", "window|set_size", "window|close", "window|hide", "window|create",
             "webview|create_webview", "app|exit", "process|exit", "process|restart", "app|app_hide", "dialog|open",
             "dialog|save", "updater|check", "opener|open_path", "opener|reveal_item_in_dir", "webview|print",
             "webview|clear_all_browsing_data", "window|title ", "", "window|", "menu|automation_press" })
        EXPECT_FALSE(page_command_allowed(command, own_page)) << command;
}

TEST(PagePermissions, OnlyTheOwnPageInTheMainWindow)
{
    EXPECT_FALSE(page_command_allowed("window|title", { false, "main", false }));
    EXPECT_FALSE(page_command_allowed("window|title", { true, "other", false }));
    EXPECT_TRUE(page_command_allowed("menu|automation_press", { true, "main", true }));
    // The last flag adds a command but does not replace the check that the caller is the shell's
    // own page.
    EXPECT_FALSE(page_command_allowed("menu|automation_press", { false, "main", true }));
}

TEST(PageOpener, OnlyWebAndMailAddresses)
{
    for (auto url : { "https://example.com/x", "http://a", "mailto:me@example.com" })
        EXPECT_TRUE(url_allowed_for_page(url)) << url;
    // The upper-case scheme is refused too, so the comparison is exact about case.
    for (auto url :
        { "file:///etc/passwd", "tel:123", "HTTPS://example.com", "javascript:1", "quorvane://app/index.html", "" })
        EXPECT_FALSE(url_allowed_for_page(url)) << url;
}

TEST(PageFacilities, PathOperations)
{
    // Just two folders are filled in, which is why asking for the runtime folder further down has
    // to fail.
    KnownFolders folders;
    folders.home = "/home/me";
    folders.app_data = "/home/me/.local/share/dev.quorvane.app";
    struct Case {
        const char* command;
        nlohmann::json args;
        nlohmann::json want;
    } cases[] = {
        { "path|normalize", { { "path", "/a/./b/../c/" } }, "/a/c" },
        { "path|normalize", { { "path", "" } }, "." },
        { "path|join", { { "paths", { "a", "b/", "../c" } } }, "a/c" },
        { "path|join", { { "paths", { "a", "/abs" } } }, "/abs" },
        { "path|dirname", { { "path", "/a/b.txt" } }, "/a" },
        { "path|dirname", { { "path", "b.txt" } }, "." },
        { "path|dirname", { { "path", "/" } }, "/" },
        { "path|extname", { { "path", "/a/b.tar.gz" } }, "gz" },
        { "path|extname", { { "path", "/a/.bashrc" } }, "" },
        { "path|basename", { { "path", "/a/b.md/" } }, "b.md" },
        { "path|basename", { { "path", "/a/b.md" }, { "ext", ".md" } }, "b" },
        { "path|is_absolute", { { "path", "rel/x" } }, false },
        { "path|resolve_directory", { { "directory", "home" } }, "/home/me" },
        { "path|resolve_directory", { { "directory", "appData" }, { "path", "x/../y" } },
            "/home/me/.local/share/dev.quorvane.app/y" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.args.dump());
        auto answer = path_command(c.command, c.args, folders);
        // The answer has two layers. An empty outer value means that the command is not a path
        // command known here, and an inner error means that a known command was refused.
        ASSERT_TRUE(answer && *answer) << (answer && !*answer ? answer->error() : "");
        EXPECT_EQ(**answer, c.want);
    }
    for (auto [command, args] : { std::pair { "path|join", nlohmann::json { { "paths", { "a", 1 } } } },
             std::pair { "path|basename", nlohmann::json::object() },
             std::pair { "path|resolve_directory", nlohmann::json { { "directory", "nowhere" } } },
             std::pair { "path|resolve_directory", nlohmann::json { { "directory", "runtime" } } } }) {
        // Known commands with bad arguments must still give an outer value, holding an error; an
        // unknown command, as in the last check, gives none.
        auto answer = path_command(command, args, folders);
        ASSERT_TRUE(answer) << command;
        EXPECT_FALSE(*answer) << command << " " << args.dump();
    }
    EXPECT_FALSE(path_command("path|unknown", { { "path", "x" } }, folders));
}

} // namespace
} // namespace quorvane::shell
