/*
 * Decodes, checks and encodes UTF-8 by hand, with two decoders that differ in how they step over
 * bad input. Most functions walk the text with decode(), which moves on by one byte when a
 * sequence is invalid. decode_lossy() uses valid_sequence() instead, which measures how many bad
 * bytes belong together so that they become one replacement. Both reject overlong forms,
 * surrogates and values past U+10FFFF, and both need a position inside the text.
 */
#include "core/unicode.h"

namespace quorvane::unicode {

namespace {

// Lies far above U+10FFFF, so no decoded character can equal it. It also falls outside the white
// space and control ranges, so those checks treat a bad byte as an ordinary character.
constexpr char32_t invalid = 0xFFFFFFFF;

// Decodes the sequence at text[pos]; advances pos by its length (one byte for an invalid one).
char32_t decode(std::string_view text, std::size_t& pos)
{
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t length = 0;
    char32_t value = 0;
    // The smallest value that needs this many bytes. It exposes overlong forms: C0 AF decodes to
    // 0x2F, which is below 0x80.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++pos;
        return invalid;
    }
    // A sequence cut off by the end of the text gives up its lead byte only, so a final E2 82
    // counts as two invalid characters here.
    if (pos + length > text.size()) {
        ++pos;
        return invalid;
    }
    for (std::size_t i = 1; i < length; ++i) {
        unsigned char next = byte(pos + i);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return invalid;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the euro
        // sign.
        value = (value << 6) | (next & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++pos;
        return invalid;
    }
    pos += length;
    return value;
}

// Length of the well-formed sequence at `pos`, or 0 with `consumed` set to the length of the
// maximal invalid subpart there.
std::size_t valid_sequence(std::string_view bytes, std::size_t pos, std::size_t& consumed)
{
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = at(pos);
    std::size_t need = 0;
    // Bounds for the second byte, narrowed below for four lead bytes. E0 and F0 raise the lower
    // bound to shut out overlong forms, ED lowers the upper one to shut out surrogates, and F4
    // lowers it to stop at U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        // Covers stray continuation bytes, C0 and C1, which could only start overlong forms, and
        // F5 upwards.
        consumed = 1;
        return 0;
    }
    std::size_t i = pos + 1;
    for (std::size_t k = 0; k < need; ++k, ++i) {
        const unsigned char lo = k == 0 ? low : 0x80;
        const unsigned char hi = k == 0 ? high : 0xBF;
        // The byte that does not fit is not consumed, so it is looked at afresh: in E2 82 "a" the
        // subpart is two bytes long and "a" survives.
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
    // A starting size only: one bad byte grows into the three bytes of U+FFFD.
    out.reserve(bytes.size());
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        // Runs of ASCII are the common case of terminal output.
        std::size_t run = pos;
        while (run < bytes.size() && static_cast<unsigned char>(bytes[run]) < 0x80)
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
            out.append("\xEF\xBF\xBD");
            // consumed is at least 1 here, so the loop moves forward on bad input too.
            pos += consumed;
        }
    }
    return out;
}

bool is_white_space(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680
        || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool contains_white_space(std::string_view text)
{
    for (std::size_t pos = 0; pos < text.size();) {
        if (is_white_space(decode(text, pos)))
            return true;
    }
    return false;
}

std::size_t count_chars(std::string_view text)
{
    std::size_t count = 0;
    // Invalid bytes count as one character each.
    for (std::size_t pos = 0; pos < text.size(); ++count)
        decode(text, pos);
    return count;
}

bool has_control_chars(std::string_view text)
{
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = decode(text, pos);
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
            return true;
    }
    return false;
}

// Walks forward once, noting where the first other character starts and where the latest one ends:
// for "  a b " begin is 2 and end is 5. The result is a view into the caller's text.
std::string_view trim(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = 0;
    bool seen = false;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t start = pos;
        bool space = is_white_space(decode(text, pos));
        if (!space) {
            if (!seen)
                begin = start;
            seen = true;
            end = pos;
        }
    }
    return seen ? text.substr(begin, end - begin) : std::string_view {};
}

bool is_valid_utf8(std::string_view text)
{
    for (std::size_t pos = 0; pos < text.size();) {
        if (decode(text, pos) == invalid)
            return false;
    }
    return true;
}

// Needs pos < text.size(), as the lead byte is read without a check. An invalid byte comes back as
// U+FFFD and moves pos by one.
char32_t next_scalar(std::string_view text, std::size_t& pos)
{
    const char32_t c = decode(text, pos);
    return c == invalid ? 0xFFFD : c;
}

// Expects a scalar value and does not check for surrogates or values past U+10FFFF. U+20AC takes
// the three-byte branch and becomes E2 82 AC.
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

std::string_view first_scalars(std::string_view text, std::size_t count)
{
    std::size_t pos = 0;
    for (; pos < text.size() && count > 0; --count)
        decode(text, pos);
    return text.substr(0, pos);
}

} // namespace quorvane::unicode
