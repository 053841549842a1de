#pragma once

#include <string>
#include <string_view>

struct xcb_connection_t;

namespace quorvane::shell {

// The OpenGL renderer's name as the display's GL reports it ("llvmpipe (LLVM 15.0.6, 256 bits)",
// "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"), or empty when no GL context can be made.
// Needs GTK to be initialised.
std::string gl_renderer();

// The X server GTK will draw on, asked before GTK starts whether it offers direct rendering.
// The connection is held until the probe ends, which is after GTK has its own: an X server with
// no other client resets itself when the last one leaves (Xvfb does), and a GTK connecting then
// finds no display.
class XServerProbe {
public:
    XServerProbe();
    ~XServerProbe();
    XServerProbe(const XServerProbe&) = delete;
    XServerProbe& operator=(const XServerProbe&) = delete;

    // True when the server offers no direct rendering at all (neither DRI2 nor DRI3, nor
    // NVIDIA's own GLX): GL on it can then only rasterise on the processor, which is known
    // without starting a GL driver. False where GTK would take another display (WAYLAND_DISPLAY or
    // GDK_BACKEND set otherwise), when the display cannot be opened, or when it renders directly.
    bool renders_in_software() const { return m_software; }

private:
    xcb_connection_t* m_connection = nullptr;
    bool m_software = false;
};

// True for a renderer that rasterises on the processor (Mesa's llvmpipe, softpipe and swrast,
// SwiftShader): WebGL there costs more than drawing without it.
bool is_software_renderer(std::string_view renderer);

} // namespace quorvane::shell
