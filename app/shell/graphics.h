#pragma once

#include <string>
#include <string_view>

namespace quorvane::shell {

// The OpenGL renderer's name as the display's GL reports it ("llvmpipe (LLVM 15.0.6, 256 bits)",
// "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"), or empty when no GL context can be made.
// Needs GTK to be initialised.
std::string gl_renderer();

// True when the X server GTK will draw on offers no direct rendering at all (neither DRI2 nor
// DRI3, nor NVIDIA's own GLX): GL on it can then only rasterise on the processor, which is known
// without starting a GL driver. False where GTK would take another display (WAYLAND_DISPLAY or
// GDK_BACKEND set otherwise), when the display cannot be opened, or when it renders directly.
// Needs no GTK: it answers before GTK starts.
bool x_server_renders_in_software();

// True for a renderer that rasterises on the processor (Mesa's llvmpipe, softpipe and swrast,
// SwiftShader): WebGL there costs more than drawing without it.
bool is_software_renderer(std::string_view renderer);

} // namespace quorvane::shell
