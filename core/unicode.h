#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Small UTF-8 helpers shared by the audit redaction and the settings checks. They never fail:
// a byte that does not start a valid sequence counts as one character of its own.
namespace quorvane::unicode {

// True for the characters Unicode lists as White_Space.
bool is_white_space(char32_t c);

// True when the text holds a White_Space character anywhere.
bool contains_white_space(std::string_view text);

// Number of Unicode scalar values in valid UTF-8 text.
std::size_t count_chars(std::string_view text);

// True when the text holds a C0 or C1 control character or DEL (U+0000 to U+001F, U+007F to
// U+009F).
bool has_control_chars(std::string_view text);

// The text without White_Space characters at either end.
std::string_view trim(std::string_view text);

// True when the bytes are well-formed UTF-8 (no overlongs, surrogates or values past U+10FFFF).
bool is_valid_utf8(std::string_view text);

// The bytes as UTF-8 text, each maximal invalid subpart replaced by U+FFFD (the Unicode
// standard's recommendation, so a truncated sequence costs one replacement, not one per byte).
std::string decode_lossy(std::string_view bytes);

// Walking valid UTF-8 text (decoded with decode_lossy first).

// Decodes the scalar value starting at `pos` and moves `pos` past it.
char32_t next_scalar(std::string_view text, std::size_t& pos);

// Appends the UTF-8 form of a scalar value.
void append_utf8(std::string& out, char32_t c);

// The first `count` scalar values (all of the text when it has fewer).
std::string_view first_scalars(std::string_view text, std::size_t count);

} // namespace quorvane::unicode
