#pragma once

#include <array>
#include <cstdint>

namespace quorvane::shell {

inline constexpr int window_icon_size = 32;

// The default window icon: icons/32x32.png as raw RGBA pixels, row by row from the top, decoded at
// build time (tools/embed_icon.cpp) so that the window has its icon without reading a file.
extern const std::array<std::uint8_t, window_icon_size * window_icon_size * 4> window_icon_rgba;

} // namespace quorvane::shell
