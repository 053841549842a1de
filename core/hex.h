#pragma once

// Header-only so the terminal output scanner, which decodes escapes byte by byte, can inline it.
namespace quorvane::hex {

// The value of a hex digit of either case, -1 for any other character.
constexpr int digit_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace quorvane::hex
