#include "app/shell/graphics.h"

#include <gtest/gtest.h>

namespace quorvane::shell {
namespace {

TEST(Graphics, TellsSoftwareRasterisersFromGraphicsHardware)
{
    struct Case {
        const char* renderer;
        bool software;
    };
    for (auto [renderer, software] : std::initializer_list<Case> {
             { "llvmpipe (LLVM 15.0.6, 256 bits)", true },
             { "softpipe", true },
             { "Software Rasterizer", true },
             { "Mesa DRI swrast", true },
             { "Google SwiftShader", true },
             { "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false },
             { "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false },
             { "NVIDIA GeForce RTX 3060/PCIe/SSE2", false },
             { "virgl (Intel(R) Iris(R) Xe Graphics)", false },
             { "", false },
         })
        EXPECT_EQ(is_software_renderer(renderer), software) << renderer;
}

} // namespace
} // namespace quorvane::shell
