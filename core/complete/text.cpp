/*
 * Splits text into lines or words and lowers its case. Both splitters return views into the
 * caller's text, which must outlive them, while unicode_lower returns a new string. The word
 * splitter advances one code point at a time through decode_at, which relies on valid UTF-8 and
 * does not check continuation bytes.
 */
#include "core/complete/text.h"

#include "core/case_map.h"
#include "core/unicode.h"

namespace quorvane::complete::text {

namespace {

// Decodes the code point at `i` of valid UTF-8 and its length.
char32_t decode_at(std::string_view s, std::size_t i, std::size_t& len)
{
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    // A lead byte cut off by the end of the text counts as one byte, so the length never points
    // past the end and the caller's loop still advances.
    if (c < 0x80 || i + 1 >= s.size()) {
        len = 1;
        return c;
    }
    // For 0xC3 0xA9 this gives 3 << 6 | 0x29, which is 0xE9.
    if (c < 0xE0) {
        len = 2;
        return (char32_t(c & 0x1F) << 6) | (b(i + 1) & 0x3F);
    }
    if (c < 0xF0 && i + 2 < s.size()) {
        len = 3;
        return (char32_t(c & 0x0F) << 12) | (char32_t(b(i + 1) & 0x3F) << 6) | (b(i + 2) & 0x3F);
    }
    if (i + 3 < s.size()) {
        len = 4;
        return (char32_t(c & 0x07) << 18) | (char32_t(b(i + 1) & 0x3F) << 12) | (char32_t(b(i + 2) & 0x3F) << 6)
            | (b(i + 3) & 0x3F);
    }
    len = 1;
    return c;
}

} // namespace

std::vector<std::string_view> split_lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        auto lf = text.find('\n', start);
        // The last line keeps a carriage return, as no line feed follows it.
        if (lf == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        auto line = text.substr(start, lf - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        start = lf + 1;
    }
    return lines;
}

std::vector<std::string_view> split_unicode_space(std::string_view text)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    // npos means that no word is open.
    std::size_t word_start = std::string_view::npos;
    while (i < text.size()) {
        std::size_t len = 1;
        bool space = unicode::is_white_space(decode_at(text, i, len));
        if (space && word_start != std::string_view::npos) {
            words.push_back(text.substr(word_start, i - word_start));
            word_start = std::string_view::npos;
        } else if (!space && word_start == std::string_view::npos) {
            word_start = i;
        }
        i += len;
    }
    if (word_start != std::string_view::npos)
        words.push_back(text.substr(word_start));
    return words;
}

std::string unicode_lower(std::string_view text)
{
    return case_map::lower(text);
}

} // namespace quorvane::complete::text
