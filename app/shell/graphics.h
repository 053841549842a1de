#pragma once

#include <string>
#include <string_view>

namespace quorvane::shell {

// The OpenGL renderer's name as the display's GL reports it ("llvmpipe (LLVM 15.0.6, 256 bits)",
// "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"), or empty when no GL context can be made.
// Needs GTK to be initialised.
std::string gl_renderer();

// True for a renderer that rasterises on the processor (Mesa's llvmpipe, softpipe and swrast,
// SwiftShader): WebGL there costs more than drawing without it.
bool is_software_renderer(std::string_view renderer);

} // namespace quorvane::shell
