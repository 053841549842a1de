/*
 * Views a test's text as bytes without copying, so the text must outlive the span.
 */
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quorvane::test {

inline std::span<const std::uint8_t> as_bytes(std::string_view text)
{
    return { reinterpret_cast<const std::uint8_t*>(text.data()), text.size() };
}

} // namespace quorvane::test
