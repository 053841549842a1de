#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 helpers shared by the store and the terminal layer. Terminal output and files on disk are
// arbitrary bytes; everything the program stores or sends as text goes through decode_lossy first,
// so the other functions may assume valid UTF-8.
namespace quorvane::unicode {

// The bytes as UTF-8 text, each maximal invalid subsequence replaced by U+FFFD (the replacement
// rule of the Unicode standard, so a truncated sequence costs one replacement, not one per byte).
std::string decode_lossy(std::string_view bytes);

// True when the bytes are well-formed UTF-8 (no surrogates, no overlong forms).
bool is_valid(std::string_view bytes);

// Unicode White_Space property.
bool is_white_space(char32_t c);

// Decodes the scalar value starting at `pos` of valid UTF-8 text and moves `pos` past it.
char32_t next_scalar(std::string_view text, std::size_t& pos);

// Appends the UTF-8 form of a scalar value.
void append_utf8(std::string& out, char32_t c);

// Valid UTF-8 text without the White_Space characters at either end.
std::string_view trim_white_space(std::string_view text);

// Number of Unicode scalar values of valid UTF-8 text.
std::size_t scalar_count(std::string_view text);

// The first `count` scalar values of valid UTF-8 text (all of it when it has fewer).
std::string_view first_scalars(std::string_view text, std::size_t count);

} // namespace quorvane::unicode
