#include "app/shell/graphics.h"

#include <gtk/gtk.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cctype>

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
        if (auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER)))
            renderer = name;
        gdk_gl_context_clear_current();
    }
    g_clear_error(&error);
    if (context)
        g_object_unref(context);
    return renderer;
}

bool is_software_renderer(std::string_view renderer)
{
    std::string lower(renderer);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    constexpr std::array<std::string_view, 5> software { "llvmpipe", "softpipe", "swrast", "software rasterizer",
        "swiftshader" };
    return std::ranges::any_of(software, [&](std::string_view name) { return lower.find(name) != std::string::npos; });
}

} // namespace quorvane::shell
