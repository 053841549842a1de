// Build-time tool: decodes the small icon (a 32 by 32 PNG) and writes its pixels as the C++ source
// of `window_icon_rgba`, so the window has its icon without reading a file at run time.
//
//     quorvane_embed_icon <icon .png> <output .cpp>

#include "app/shell/window_icon.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: quorvane_embed_icon <icon .png> <output .cpp>\n");
        return 2;
    }
    GError* error = nullptr;
    GdkPixbuf* icon = gdk_pixbuf_new_from_file(argv[1], &error);
    if (!icon) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error ? error->message : "cannot be read");
        return 1;
    }
    constexpr int size = quorvane::shell::window_icon_size;
    if (gdk_pixbuf_get_width(icon) != size || gdk_pixbuf_get_height(icon) != size || !gdk_pixbuf_get_has_alpha(icon)
        || gdk_pixbuf_get_bits_per_sample(icon) != 8 || gdk_pixbuf_get_n_channels(icon) != 4) {
        std::fprintf(stderr, "%s: not a %d by %d RGBA image of 8 bits a channel\n", argv[1], size, size);
        return 1;
    }
    const guchar* pixels = gdk_pixbuf_read_pixels(icon);
    const int stride = gdk_pixbuf_get_rowstride(icon);
    std::ofstream out(argv[2], std::ios::trunc);
    out << "// Generated from " << argv[1] << " at build time.\n"
        << "#include \"app/shell/window_icon.h\"\n\n"
        << "namespace quorvane::shell {\n\n"
        << "const std::array<std::uint8_t, window_icon_size * window_icon_size * 4> window_icon_rgba = {\n";
    char byte[8];
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size * 4; ++x) {
            std::snprintf(byte, sizeof byte, "0x%02x,", pixels[y * stride + x]);
            out << (x % 16 == 0 ? "    " : " ") << byte << (x % 16 == 15 ? "\n" : "");
        }
    }
    out << "};\n\n} // namespace quorvane::shell\n";
    g_object_unref(icon);
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
        return 1;
    }
    return 0;
}
