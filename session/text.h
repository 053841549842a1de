#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quorvane::text {

// Raw terminal output as a reader would see it: escape sequences and control bytes removed,
// carriage returns and backspaces applied within each line, trailing blanks of every line cut,
// and zsh's partial-line marker at the very end removed. Always valid UTF-8; pure, no limit of
// its own (callers bound the input).
std::string plain_text(std::span<const std::uint8_t> bytes);
std::string plain_text(std::string_view bytes);

} // namespace quorvane::text
