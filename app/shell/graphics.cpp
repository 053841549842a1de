/*
 * Finds out in two ways whether GL drawing falls to the processor. XServerProbe asks the X server
 * for its extensions before GTK starts, while gl_renderer makes a short-lived GL context once GTK
 * runs and returns a name that is_software_renderer can judge. Both lean to "not software" when
 * they cannot tell: an empty name matches nothing, and m_software stays false.
 */
#include "app/shell/graphics.h"

#include <gtk/gtk.h>
#include <epoxy/gl.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace quorvane::shell {

std::string gl_renderer()
{
    GdkWindow* root = gdk_get_default_root_window();
    if (!root)
        return {};
    GError* error = nullptr;
    GdkGLContext* context = gdk_window_create_gl_context(root, &error);
    std::string renderer;
    if (context && gdk_gl_context_realize(context, &error)) {
        gdk_gl_context_make_current(context);
        // The string belongs to GL, so it is copied while the context is current.
        if (auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER)))
            renderer = name;
        gdk_gl_context_clear_current();
    }
    g_clear_error(&error);
    if (context)
        g_object_unref(context);
    return renderer;
}

XServerProbe::XServerProbe()
{
    // GTK tries Wayland first: with a compositor named or at its default socket it draws there.
    const char* backend = std::getenv("GDK_BACKEND");
    // A non-empty GDK_BACKEND decides alone: only exactly "x11" goes on, and the Wayland checks
    // are skipped.
    if (backend && *backend) {
        if (std::strcmp(backend, "x11") != 0)
            return;
    } else {
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if ((wayland && *wayland)
            || (runtime && *runtime && ::access((std::string(runtime) + "/wayland-0").c_str(), F_OK) == 0))
            return;
    }
    m_connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even on failure, so the destructor still has one to release.
    if (xcb_connection_has_error(m_connection))
        return;
    constexpr std::array<std::string_view, 3> direct { "DRI3", "DRI2", "NV-GLX" };
    std::array<xcb_query_extension_cookie_t, direct.size()> asked {};
    // All three queries are sent before a reply is awaited, which costs one round trip instead of
    // three.
    for (std::size_t i = 0; i < direct.size(); ++i)
        asked[i] = xcb_query_extension(m_connection, static_cast<std::uint16_t>(direct[i].size()), direct[i].data());
    bool any = false;
    bool answered = true;
    for (auto cookie : asked) {
        xcb_query_extension_reply_t* reply = xcb_query_extension_reply(m_connection, cookie, nullptr);
        answered = answered && reply;
        any = any || (reply && reply->present);
        std::free(reply);
    }
    // A missing reply leaves the result false: three answers of "not present" give true, two and a
    // lost one give false.
    m_software = answered && !any;
}

XServerProbe::~XServerProbe()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool is_software_renderer(std::string_view renderer)
{
    std::string lower(renderer);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    constexpr std::array<std::string_view, 5> software { "llvmpipe", "softpipe", "swrast", "software rasterizer",
        "swiftshader" };
    // Matches anywhere in the name, so "llvmpipe (LLVM 15.0.6, 256 bits)" counts.
    return std::ranges::any_of(software, [&](std::string_view name) { return lower.find(name) != std::string::npos; });
}

} // namespace quorvane::shell
