/*
 * Replaces white space in UTF-8 text one code point at a time, and leaves case folding to the
 * core's case map.
 */
#include "memory/text.h"

#include "core/case_map.h"
#include "core/unicode.h"

#include <unicode/utf8.h>

#include <cstdint>

namespace quorvane::text {

std::string replace_white_space(std::string_view s, std::string_view with)
{
    std::string out;
    out.reserve(s.size());
    auto const* bytes = reinterpret_cast<const std::uint8_t*>(s.data());
    auto const length = static_cast<std::int32_t>(s.size());
    std::int32_t i = 0;
    while (i < length) {
        std::int32_t const begin = i;
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        // U8_NEXT gives a negative c for ill-formed UTF-8 and still moves i on, so such bytes are
        // copied through unchanged and the loop ends.
        if (c >= 0 && unicode::is_white_space(static_cast<char32_t>(c)))
            out.append(with);
        else
            out.append(s.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(i - begin)));
    }
    return out;
}

std::string fold_case(std::string_view s)
{
    return case_map::fold(s);
}

} // namespace quorvane::text
