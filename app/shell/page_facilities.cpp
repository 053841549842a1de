/*
 * Answers the page's questions about the program, its folders and its window. The three command
 * functions share one contract: an empty optional means the command was not recognised, an
 * unexpected carries the error text, and otherwise the value is the JSON answer. Path commands
 * work on path text and on the folders that known_folders() gathers. Window commands go through a
 * sorted table of functions, each given a fresh view of the window; they only read, except for the
 * two toggles for developer tools and maximizing.
 */
#include "app/shell/page_facilities.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <system_error>
#include <utility>

#include <fmt/format.h>

namespace quorvane::shell {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The order of the checks matters: indexing a const object with a missing key is undefined, so
// contains() has to come before it.
Expected<std::string, std::string> text_arg(const json& args, const char* key, std::string_view command)
{
    if (!args.is_object() || !args.contains(key) || !args[key].is_string())
        return std::unexpected(
            fmt::format("invalid args `{}` for command `{}`: missing or not a string", key, command));
    return args[key].get<std::string>();
}

// One entry that is not a string fails the whole list, while an empty list is accepted.
Expected<std::vector<std::string>, std::string> texts_arg(const json& args, std::string_view command)
{
    auto bad = fmt::format("invalid args `paths` for command `{}`: expected a list of strings", command);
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
    // Works on the text alone: links are not followed and the path need not exist. For example
    // /a/./b/../c/ becomes /a/c/ and then /a/c.
    auto out = path.lexically_normal().string();
    // The size check keeps the root, which is a single slash.
    while (out.size() > 1 && out.back() == '/')
        out.pop_back();
    return out.empty() ? "." : out;
}

// An unset, empty or relative variable gives the fallback.
fs::path env_or(const char* name, const fs::path& fallback)
{
    const char* value = std::getenv(name);
    // The base-directory rule ignores relative values.
    if (value && *value == '/')
        return value;
    return fallback;
}

// One window facility's view of the window: its GTK and GDK handles and its state, read once
// per call, and positions and sizes scaled to device pixels.
struct Window {
    // Both references point at the caller's objects, so a Window must not outlive the call that
    // made it.
    const WindowFacts& facts;
    const json& args;
    GtkWindow* window;
    // Null until the window is realized; state is then empty and every flag tested on it reads
    // false.
    GdkWindow* gdk;
    GdkWindowState state;
    int scale;

    // GTK counts in logical pixels: 800 by 600 at scale 2 is reported as 1600 by 1200.
    json size(int w, int h) const { return json { { "width", w * scale }, { "height", h * scale } }; }
    json point(int x, int y) const { return json { { "x", x * scale }, { "y", y * scale } }; }
    GtkAllocation view_allocation() const
    {
        GtkAllocation a;
        gtk_widget_get_allocation(GTK_WIDGET(facts.view), &a);
        return a;
    }
    GdkRectangle frame() const
    {
        // Zeroed first, so a window that is not realized reports position and size 0.
        GdkRectangle frame {};
        if (gdk)
            gdk_window_get_frame_extents(gdk, &frame);
        return frame;
    }
    GdkDisplay* display() const { return gtk_widget_get_display(facts.window); }
};

// No monitor becomes JSON null. Sizes and positions are multiplied by the monitor's own scale
// factor, not the window's: a width of 1920 at factor 2 is given as 3840.
json monitor_json(GdkMonitor* m)
{
    if (!m)
        return nullptr;
    GdkRectangle geo, work;
    gdk_monitor_get_geometry(m, &geo);
    gdk_monitor_get_workarea(m, &work);
    int f = gdk_monitor_get_scale_factor(m);
    const char* model = gdk_monitor_get_model(m);
    // The model name may be null, and a JSON string cannot be built from a null pointer.
    return { { "name", model ? json(model) : json(nullptr) },
        { "size", { { "width", geo.width * f }, { "height", geo.height * f } } },
        { "position", { { "x", geo.x * f }, { "y", geo.y * f } } },
        { "workArea",
            { { "position", { { "x", work.x * f }, { "y", work.y * f } } },
                { "size", { { "width", work.width * f }, { "height", work.height * f } } } } },
        { "scaleFactor", f } };
}

// Measures the web view rather than the window, so the menu bar is not counted.
json inner_size(const Window& w)
{
    GtkAllocation a = w.view_allocation();
    return w.size(a.width, a.height);
}

json inner_position(const Window& w)
{
    int x = 0, y = 0;
    // The origin is in root window coordinates. Without a GDK window the position stays 0, 0.
    if (GdkWindow* inner = gtk_widget_get_window(GTK_WIDGET(w.facts.view)))
        gdk_window_get_origin(inner, &x, &y);
    return w.point(x, y);
}

json state_flag(const Window& w, GdkWindowState flag)
{
    return json((w.state & flag) != 0);
}

using WindowFacility = FacilityAnswer (*)(const Window&);

// Sorted by name for the lookup.
constexpr std::array<std::pair<std::string_view, WindowFacility>, 32> window_facilities = { {
    { "webview|get_all_webviews",
        [](const Window& w) -> FacilityAnswer {
            // The window has one web view, and both go by the same label.
            return json::array({ { { "label", w.facts.label }, { "windowLabel", w.facts.label } } });
        } },
    { "webview|internal_toggle_devtools",
        [](const Window& w) -> FacilityAnswer {
            if (!w.facts.developer_tools)
                return std::unexpected(std::string("developer tools are off in this build"));
            WebKitWebInspector* inspector = webkit_web_view_get_inspector(w.facts.view);
            // The inspector has a web view of its own only while it is open, which tells the two
            // directions of the toggle apart.
            if (webkit_web_inspector_get_web_view(inspector))
                webkit_web_inspector_close(inspector);
            else
                webkit_web_inspector_show(inspector);
            return json(nullptr);
        } },
    // Relative to the window: the menu bar lies above the page.
    { "webview|webview_position",
        [](const Window& w) -> FacilityAnswer {
            GtkAllocation a = w.view_allocation();
            return w.point(a.x, a.y);
        } },
    { "webview|webview_size", [](const Window& w) -> FacilityAnswer { return inner_size(w); } },
    // Mobile platforms' notions; this platform has none.
    { "window|activity_name", [](const Window&) -> FacilityAnswer { return json(nullptr); } },
    { "window|available_monitors",
        [](const Window& w) -> FacilityAnswer {
            json all = json::array();
            for (int i = 0; i < gdk_display_get_n_monitors(w.display()); ++i)
                all.push_back(monitor_json(gdk_display_get_monitor(w.display(), i)));
            return all;
        } },
    { "window|current_monitor",
        [](const Window& w) -> FacilityAnswer {
            // Before the window is realized there is no monitor to name, and the answer is null.
            return monitor_json(w.gdk ? gdk_display_get_monitor_at_window(w.display(), w.gdk) : nullptr);
        } },
    { "window|cursor_position",
        [](const Window& w) -> FacilityAnswer {
            GdkSeat* seat = gdk_display_get_default_seat(w.display());
            GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
            int x = 0, y = 0;
            // Without a seat or a pointer the answer is 0, 0 rather than an error.
            if (pointer)
                gdk_device_get_position(pointer, nullptr, &x, &y);
            return w.point(x, y);
        } },
    { "window|get_all_windows", [](const Window& w) -> FacilityAnswer { return json::array({ w.facts.label }); } },
    { "window|inner_position", [](const Window& w) -> FacilityAnswer { return inner_position(w); } },
    { "window|inner_size", [](const Window& w) -> FacilityAnswer { return inner_size(w); } },
    { "window|internal_toggle_maximize",
        [](const Window& w) -> FacilityAnswer {
            // A window of fixed size is left alone without an error; is_maximizable answers from
            // the same property.
            if (gtk_window_get_resizable(w.window)) {
                if (gtk_window_is_maximized(w.window))
                    gtk_window_unmaximize(w.window);
                else
                    gtk_window_maximize(w.window);
            }
            return json(nullptr);
        } },
    { "window|is_always_on_top",
        [](const Window& w) -> FacilityAnswer { return state_flag(w, GDK_WINDOW_STATE_ABOVE); } },
    { "window|is_closable",
        [](const Window& w) -> FacilityAnswer { return json(gtk_window_get_deletable(w.window) != FALSE); } },
    { "window|is_decorated",
        [](const Window& w) -> FacilityAnswer { return json(gtk_window_get_decorated(w.window) != FALSE); } },
    { "window|is_enabled",
        [](const Window& w) -> FacilityAnswer { return json(gtk_widget_is_sensitive(w.facts.window) != FALSE); } },
    { "window|is_focused",
        [](const Window& w) -> FacilityAnswer { return json(gtk_window_is_active(w.window) != FALSE); } },
    { "window|is_fullscreen",
        [](const Window& w) -> FacilityAnswer { return state_flag(w, GDK_WINDOW_STATE_FULLSCREEN); } },
    { "window|is_maximizable",
        [](const Window& w) -> FacilityAnswer { return json(gtk_window_get_resizable(w.window) != FALSE); } },
    { "window|is_maximized",
        [](const Window& w) -> FacilityAnswer { return json(gtk_window_is_maximized(w.window) != FALSE); } },
    { "window|is_minimizable", [](const Window&) -> FacilityAnswer { return json(true); } },
    { "window|is_minimized",
        [](const Window& w) -> FacilityAnswer { return state_flag(w, GDK_WINDOW_STATE_ICONIFIED); } },
    { "window|is_resizable",
        [](const Window& w) -> FacilityAnswer { return json(gtk_window_get_resizable(w.window) != FALSE); } },
    { "window|is_visible",
        [](const Window& w) -> FacilityAnswer { return json(gtk_widget_is_visible(w.facts.window) != FALSE); } },
    { "window|monitor_from_point",
        [](const Window& w) -> FacilityAnswer {
            // A coordinate that is missing or not a number counts as 0.
            auto coord = [&](const char* key) {
                auto v = w.args.is_object() ? w.args.value(key, json()) : json();
                return v.is_number() ? v.get<double>() : 0.0;
            };
            // The page sends device pixels and GDK expects logical ones, so an x of 2500 at scale
            // 2 asks about 1250.
            return monitor_json(gdk_display_get_monitor_at_point(
                w.display(), static_cast<int>(coord("x") / w.scale), static_cast<int>(coord("y") / w.scale)));
        } },
    { "window|outer_position",
        [](const Window& w) -> FacilityAnswer {
            // The frame extents include the window manager's decorations, unlike the inner
            // position and size.
            GdkRectangle frame = w.frame();
            return w.point(frame.x, frame.y);
        } },
    { "window|outer_size",
        [](const Window& w) -> FacilityAnswer {
            GdkRectangle frame = w.frame();
            return w.size(frame.width, frame.height);
        } },
    { "window|primary_monitor",
        [](const Window& w) -> FacilityAnswer {
            GdkMonitor* m = gdk_display_get_primary_monitor(w.display());
            // Some displays name no primary monitor; the first one stands in, and with no monitors
            // at all the answer is null.
            return monitor_json(m ? m : gdk_display_get_monitor(w.display(), 0));
        } },
    { "window|scale_factor", [](const Window& w) -> FacilityAnswer { return json(w.scale); } },
    { "window|scene_identifier", [](const Window&) -> FacilityAnswer { return json(nullptr); } },
    { "window|theme",
        [](const Window&) -> FacilityAnswer {
            gboolean dark = FALSE;
            // Reads the dark preference in GTK's settings; the name of the theme is not looked at.
            g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark, nullptr);
            return json(dark ? "dark" : "light");
        } },
    { "window|title",
        [](const Window& w) -> FacilityAnswer {
            // A window without a title has a null one, which is answered as an empty string.
            return json(gtk_window_get_title(w.window) ? gtk_window_get_title(w.window) : "");
        } },
} };
// window_command() searches by halving, so an entry out of order could be missed. Too large an
// array count fails here as well, since an unfilled slot has an empty name that sorts before the
// others.
static_assert(std::is_sorted(window_facilities.begin(), window_facilities.end(),
    [](const auto& a, const auto& b) { return a.first < b.first; }));

} // namespace

KnownFolders known_folders(const fs::path& app_data)
{
    KnownFolders f;
    // Read first because three of the folders below default to places under it: with HOME at
    // /home/u and nothing else set, data_home is /home/u/.local/share.
    f.home = env_or("HOME", "/");
    f.data_home = env_or("XDG_DATA_HOME", f.home / ".local" / "share");
    f.config_home = env_or("XDG_CONFIG_HOME", f.home / ".config");
    f.cache_home = env_or("XDG_CACHE_HOME", f.home / ".cache");
    // There is no fallback for this one; it stays empty and path_command() then reports the folder
    // as not known.
    f.runtime = env_or("XDG_RUNTIME_DIR", {});
    f.temp = env_or("TMPDIR", "/tmp");
    f.app_data = app_data;
    std::error_code ec;
    // With the error code a failed read does not throw; executable_dir is simply left empty.
    auto exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        f.executable_dir = exe.parent_path();
    return f;
}

// Names must match exactly. A JSON null is an answer, whereas nullopt says that the command is not
// one of these.
std::optional<FacilityAnswer> app_command(std::string_view command, const json&, const AppIdentity& app)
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

std::optional<FacilityAnswer> path_command(std::string_view command, const json& args, const KnownFolders& folders)
{
    if (command == "path|resolve_directory") {
        auto name = text_arg(args, "directory", command);
        if (!name)
            return std::unexpected(name.error());
        // appData and appConfig are the same folder. appCache borrows the last part of app_data:
        // /home/u/.cache and a data folder ending in demo give /home/u/.cache/demo.
        const std::pair<std::string_view, fs::path> known[] = {
            { "home", folders.home },
            { "data", folders.data_home },
            { "config", folders.config_home },
            { "cache", folders.cache_home },
            { "runtime", folders.runtime },
            { "temp", folders.temp },
            { "appData", folders.app_data },
            { "appConfig", folders.app_data },
            { "appCache", folders.cache_home / folders.app_data.filename() },
            { "appLog", folders.app_data / "logs" },
            { "executable", folders.executable_dir },
        };
        for (auto& [key, folder] : known) {
            if (key != *name)
                continue;
            // Tested before anything is appended, since a subpath would otherwise turn an unknown
            // folder into a relative path.
            if (folder.empty())
                return std::unexpected(fmt::format("the folder {} is not known here", *name));
            fs::path out = folder;
            // Indexing is fine here because text_arg() has already established that args is an
            // object. A path that is not a string is ignored.
            if (args.contains("path") && args["path"].is_string())
                out /= args["path"].get<std::string>();
            return json(normal(out));
        }
        return std::unexpected(fmt::format("unknown folder {}", *name));
    }
    // The two differ only in the start: join begins empty, resolve with the working directory.
    // Joining an empty list gives a single dot.
    if (command == "path|join" || command == "path|resolve") {
        auto parts = texts_arg(args, command);
        if (!parts)
            return std::unexpected(parts.error());
        fs::path out;
        if (command == "path|resolve") {
            std::error_code ec;
            out = fs::current_path(ec);
        }
        // An absolute part replaces what came before it, so resolving /b and c gives /b/c whatever
        // the working directory is.
        for (auto& p : *parts)
            out /= p;
        return json(normal(out));
    }
    // The remaining commands all need a path, and it is checked before their names are compared.
    auto path = text_arg(args, "path", command);
    if (!path)
        return std::unexpected(path.error());
    fs::path p(*path);
    if (command == "path|normalize")
        return json(normal(p));
    if (command == "path|is_absolute")
        return json(p.is_absolute());
    // The commands below use the tidied path so that a trailing slash does not matter: for a/b/
    // the folder is a and the name is b, where the raw text would give an empty name.
    fs::path tidy(normal(p));
    if (command == "path|dirname") {
        if (tidy == "/")
            return json("/");
        auto parent = tidy.parent_path();
        // A bare name such as notes.txt has no parent, and its folder is given as a dot.
        return json(parent.empty() ? "." : parent.string());
    }
    if (command == "path|extname") {
        auto ext = tidy.extension().string();
        // The leading dot is dropped: a.tar.gz gives gz. A name like .bashrc has no extension and
        // gives an empty string.
        return json(ext.empty() ? "" : ext.substr(1));
    }
    if (command == "path|basename") {
        auto base = tidy == "/" ? std::string() : tidy.filename().string();
        if (args.contains("ext") && args["ext"].is_string()) {
            auto ext = args["ext"].get<std::string>();
            // The name must be longer than the extension, so notes.txt without .txt is notes, but
            // a file called just .txt keeps its name.
            if (!ext.empty() && base.size() > ext.size() && base.ends_with(ext))
                base.resize(base.size() - ext.size());
        }
        return json(base);
    }
    return std::nullopt;
}

std::optional<FacilityAnswer> window_command(std::string_view command, const json& args, const WindowFacts& facts)
{
    // Comes before the lookup, as the functions in the table use both handles without checking
    // them.
    if (!facts.window || !facts.view)
        return std::unexpected(std::string("the window is closed"));
    auto found = std::lower_bound(window_facilities.begin(), window_facilities.end(), command,
        [](const auto& entry, std::string_view name) { return entry.first < name; });
    // lower_bound gives the first name not less than the command, so an absent one may land on its
    // neighbour: window|is_open would stop at window|is_resizable.
    if (found == window_facilities.end() || found->first != command)
        return std::nullopt;
    GdkWindow* gdk = gtk_widget_get_window(facts.window);
    const Window window { facts, args, GTK_WINDOW(facts.window), gdk,
        gdk ? gdk_window_get_state(gdk) : GdkWindowState {}, gtk_widget_get_scale_factor(facts.window) };
    return found->second(window);
}

} // namespace quorvane::shell
