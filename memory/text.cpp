#include "memory/text.h"

#include <unicode/uchar.h>
#include <unicode/ucasemap.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace quorvane::text {

namespace {

// One decoded character with its byte range; invalid bytes decode to U+FFFD one at a time.
struct Decoded {
    char32_t c;
    std::size_t begin;
    std::size_t end;
};

template<typename Fn>
void each_char(std::string_view s, Fn&& fn)
{
    auto const* bytes = reinterpret_cast<const std::uint8_t*>(s.data());
    auto const length = static_cast<std::int32_t>(s.size());
    std::int32_t i = 0;
    while (i < length) {
        std::int32_t const begin = i;
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0)
            c = 0xFFFD;
        if (!fn(Decoded { static_cast<char32_t>(c), static_cast<std::size_t>(begin), static_cast<std::size_t>(i) }))
            return;
    }
}

void append_utf8(std::string& out, char32_t c)
{
    char buffer[4];
    std::int32_t n = 0;
    UBool error = false;
    U8_APPEND(reinterpret_cast<std::uint8_t*>(buffer), n, 4, static_cast<UChar32>(c), error);
    if (!error)
        out.append(buffer, static_cast<std::size_t>(n));
}

} // namespace

bool is_white_space(char32_t c)
{
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE);
}

bool is_valid_utf8(std::string_view s)
{
    auto const* bytes = reinterpret_cast<const std::uint8_t*>(s.data());
    auto const length = static_cast<std::int64_t>(s.size());
    std::int64_t i = 0;
    while (i < length) {
        // U8_NEXT takes int32 offsets; walk in windows so very long lines are checked too.
        if (bytes[i] < 0x80) {
            ++i;
            continue;
        }
        std::int32_t j = 0;
        std::int32_t const window = static_cast<std::int32_t>(std::min<std::int64_t>(length - i, 4));
        UChar32 c = 0;
        U8_NEXT(bytes + i, j, window, c);
        if (c < 0)
            return false;
        i += j;
    }
    return true;
}

std::string lossy_utf8(std::string_view s)
{
    if (is_valid_utf8(s))
        return std::string(s);
    std::string out;
    out.reserve(s.size());
    each_char(s, [&](Decoded d) {
        append_utf8(out, d.c);
        return true;
    });
    return out;
}

std::string_view trim(std::string_view s)
{
    std::size_t first = s.size();
    std::size_t last = 0;
    each_char(s, [&](Decoded d) {
        if (!is_white_space(d.c)) {
            if (first == s.size())
                first = d.begin;
            last = d.end;
        }
        return true;
    });
    if (first == s.size())
        return s.substr(s.size());
    return s.substr(first, last - first);
}

std::string to_lower(std::string_view s)
{
    std::string const input = lossy_utf8(s);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCaseMap, decltype(&ucasemap_close)> map(ucasemap_open("", 0, &status), &ucasemap_close);
    if (U_FAILURE(status))
        return input;
    std::string out(input.size() + 16, '\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        status = U_ZERO_ERROR;
        std::int32_t const n = ucasemap_utf8ToLower(map.get(), out.data(), static_cast<std::int32_t>(out.size()),
            input.data(), static_cast<std::int32_t>(input.size()), &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.assign(static_cast<std::size_t>(n), '\0');
            continue;
        }
        if (U_FAILURE(status))
            return input;
        out.resize(static_cast<std::size_t>(n));
        return out;
    }
    return input;
}

std::size_t char_count(std::string_view s)
{
    std::size_t n = 0;
    each_char(s, [&](Decoded) {
        ++n;
        return true;
    });
    return n;
}

std::vector<std::string_view> split_white_space(std::string_view s)
{
    std::vector<std::string_view> words;
    std::size_t start = std::string_view::npos;
    each_char(s, [&](Decoded d) {
        if (is_white_space(d.c)) {
            if (start != std::string_view::npos)
                words.push_back(s.substr(start, d.begin - start));
            start = std::string_view::npos;
        } else if (start == std::string_view::npos) {
            start = d.begin;
        }
        return true;
    });
    if (start != std::string_view::npos)
        words.push_back(s.substr(start));
    return words;
}

std::string replace_white_space(std::string_view s, std::string_view with)
{
    std::string out;
    out.reserve(s.size());
    each_char(s, [&](Decoded d) {
        if (is_white_space(d.c))
            out.append(with);
        else
            out.append(s.substr(d.begin, d.end - d.begin));
        return true;
    });
    return out;
}

bool is_blank(std::string_view s)
{
    return trim(s).empty();
}

} // namespace quorvane::text
