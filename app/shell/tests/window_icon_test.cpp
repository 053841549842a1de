/*
 * Compares the pixel array built into the program with the 32 by 32 PNG it should match, byte by
 * byte, and checks the dimensions of two larger icons.
 */
#include "app/shell/window_icon.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <string>

namespace quorvane::shell {
namespace {

// Owns one reference to the pixbuf; a failed load leaves it null, with nothing to release.
struct Loaded {
    GdkPixbuf* pixbuf = nullptr;
    ~Loaded()
    {
        if (pixbuf)
            g_object_unref(pixbuf);
    }
};

Loaded load(const std::string& name)
{
    GError* error = nullptr;
    Loaded loaded { gdk_pixbuf_new_from_file((std::string(QUORVANE_ICONS_DIR) + "/" + name).c_str(), &error) };
    EXPECT_NE(loaded.pixbuf, nullptr) << name << ": " << (error ? error->message : "");
    if (error)
        g_error_free(error);
    return loaded;
}

TEST(WindowIcon, PixelsInTheProgramAreThoseOfTheSmallIcon)
{
    const auto small = load("32x32.png");
    ASSERT_NE(small.pixbuf, nullptr);
    ASSERT_EQ(gdk_pixbuf_get_width(small.pixbuf), window_icon_size);
    ASSERT_EQ(gdk_pixbuf_get_height(small.pixbuf), window_icon_size);
    ASSERT_TRUE(gdk_pixbuf_get_has_alpha(small.pixbuf));
    // Rows in a pixbuf may be padded, while the array is packed at 32 * 4 = 128 bytes a row, so
    // the two sides need separate offsets.
    const int stride = gdk_pixbuf_get_rowstride(small.pixbuf);
    const guchar* pixels = gdk_pixbuf_read_pixels(small.pixbuf);
    // Counting gives one failure with a total instead of up to 4096 separate ones.
    int differing = 0;
    for (int y = 0; y < window_icon_size; ++y) {
        for (int x = 0; x < window_icon_size * 4; ++x) {
            if (pixels[y * stride + x] != window_icon_rgba[static_cast<std::size_t>(y * window_icon_size * 4 + x)])
                ++differing;
        }
    }
    EXPECT_EQ(differing, 0);

    for (const auto& [name, size] : { std::pair { "128x128.png", 128 }, std::pair { "128x128@2x.png", 256 } }) {
        const auto big = load(name);
        ASSERT_NE(big.pixbuf, nullptr);
        EXPECT_EQ(gdk_pixbuf_get_width(big.pixbuf), size) << name;
        EXPECT_EQ(gdk_pixbuf_get_height(big.pixbuf), size) << name;
    }
}

} // namespace
} // namespace quorvane::shell
