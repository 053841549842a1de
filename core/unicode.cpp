#include "core/unicode.h"

#include <cstdint>

namespace quorvane::unicode {

namespace {

constexpr char32_t replacement = 0xFFFD;

// Length of the valid sequence at `pos`, or 0 with `consumed` set to the length of the maximal
// invalid subpart to replace.
std::size_t valid_sequence(std::string_view bytes, std::size_t pos, std::size_t& consumed)
{
    const auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    const std::uint8_t lead = at(pos);
    if (lead < 0x80)
        return 1;
    std::size_t need = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        consumed = 1;
        return 0;
    }
    std::size_t i = pos + 1;
    for (std::size_t k = 0; k < need; ++k, ++i) {
        const std::uint8_t lo = k == 0 ? low : 0x80;
        const std::uint8_t hi = k == 0 ? high : 0xBF;
        if (i >= bytes.size() || at(i) < lo || at(i) > hi) {
            consumed = i - pos;
            return 0;
        }
    }
    return need + 1;
}

} // namespace

std::string decode_lossy(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        // Runs of ASCII are the common case of terminal output.
        std::size_t run = pos;
        while (run < bytes.size() && static_cast<std::uint8_t>(bytes[run]) < 0x80)
            ++run;
        out.append(bytes.substr(pos, run - pos));
        pos = run;
        if (pos >= bytes.size())
            break;
        std::size_t consumed = 0;
        const std::size_t length = valid_sequence(bytes, pos, consumed);
        if (length > 0) {
            out.append(bytes.substr(pos, length));
            pos += length;
        } else {
            append_utf8(out, replacement);
            pos += consumed;
        }
    }
    return out;
}

bool is_valid(std::string_view bytes)
{
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t consumed = 0;
        const std::size_t length = valid_sequence(bytes, pos, consumed);
        if (length == 0)
            return false;
        pos += length;
    }
    return true;
}

bool is_white_space(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680
        || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F
        || c == 0x205F || c == 0x3000;
}

char32_t next_scalar(std::string_view text, std::size_t& pos)
{
    const auto at = [&](std::size_t i) -> char32_t {
        return i < text.size() ? static_cast<std::uint8_t>(text[i]) & 0x3F : 0;
    };
    const auto lead = static_cast<std::uint8_t>(text[pos]);
    char32_t c;
    if (lead < 0x80) {
        c = lead;
        pos += 1;
    } else if (lead < 0xE0) {
        c = (char32_t(lead & 0x1F) << 6) | at(pos + 1);
        pos += 2;
    } else if (lead < 0xF0) {
        c = (char32_t(lead & 0x0F) << 12) | (at(pos + 1) << 6) | at(pos + 2);
        pos += 3;
    } else {
        c = (char32_t(lead & 0x07) << 18) | (at(pos + 1) << 12) | (at(pos + 2) << 6) | at(pos + 3);
        pos += 4;
    }
    if (pos > text.size())
        pos = text.size();
    return c;
}

void append_utf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string_view trim_white_space(std::string_view text)
{
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t next = begin;
        if (!is_white_space(next_scalar(text, next)))
            break;
        begin = next;
    }
    std::size_t end = text.size();
    while (end > begin) {
        std::size_t start = end - 1;
        while (start > begin && (static_cast<std::uint8_t>(text[start]) & 0xC0) == 0x80)
            --start;
        std::size_t probe = start;
        if (!is_white_space(next_scalar(text, probe)))
            break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

std::size_t scalar_count(std::string_view text)
{
    std::size_t count = 0;
    for (const char byte : text) {
        if ((static_cast<std::uint8_t>(byte) & 0xC0) != 0x80)
            ++count;
    }
    return count;
}

std::string_view first_scalars(std::string_view text, std::size_t count)
{
    std::size_t pos = 0;
    while (pos < text.size() && count > 0) {
        next_scalar(text, pos);
        --count;
    }
    return text.substr(0, pos);
}

} // namespace quorvane::unicode
