#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Unicode text rules the memory tool applies to what agents send: white space is the Unicode
// White_Space property, lower-casing is full (not per byte) Unicode lower-casing, lengths count
// scalar values. Inputs are UTF-8; invalid sequences count as U+FFFD.
namespace quorvane::text {

bool is_white_space(char32_t c);
bool is_valid_utf8(std::string_view s);
// Invalid sequences replaced by U+FFFD.
std::string lossy_utf8(std::string_view s);
std::string_view trim(std::string_view s);
std::string to_lower(std::string_view s);
std::size_t char_count(std::string_view s);
// Words between runs of white space; never an empty word.
std::vector<std::string_view> split_white_space(std::string_view s);
// Every white-space character replaced by `with`.
std::string replace_white_space(std::string_view s, std::string_view with);
bool is_blank(std::string_view s);

} // namespace quorvane::text
