#pragma once

#include <string>
#include <string_view>
#include <vector>

// Small text helpers shared by the completion providers. Inputs are valid UTF-8 (the providers
// decode with files::utf8_lossy first).
namespace quorvane::complete::text {

// Splits at line feeds; a carriage return before a line feed goes with it; a last line without
// a line feed counts; a final line feed makes no empty line after it.
std::vector<std::string_view> split_lines(std::string_view text);

// Splits at runs of Unicode white space, dropping empty words.
std::vector<std::string_view> split_unicode_space(std::string_view text);

// The Unicode full lower-case mapping of `text` (root locale).
std::string unicode_lower(std::string_view text);

} // namespace quorvane::complete::text
