/*
 * Lower-cases or case-folds UTF-8 text. Both entry points first test for pure ASCII and answer it
 * with a plain byte loop. Other text goes through mapped, which converts it to UTF-16, applies the
 * ICU call passed in by the caller and converts the result back. The ICU functions are looked up
 * by name on the first such call and kept in one table for the life of the process.
 */
#include "core/case_map.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/uvernum.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

// ICU's headers rename each entry point after its version (u_strToLower_72); so do the lookups.
#define QV_ICU_NAME_TEXT(name) #name
// The extra level lets the preprocessor expand the argument before # turns it into text; used
// directly, # would give the plain name without its version suffix.
#define QV_ICU_NAME(name) QV_ICU_NAME_TEXT(name)

namespace quorvane::case_map {

namespace {

// decltype does not evaluate its operand, so the types come from ICU's headers without making the
// program link against the library.
struct Icu {
    decltype(&u_strFromUTF8WithSub) from_utf8 = nullptr;
    decltype(&u_strToUTF8WithSub) to_utf8 = nullptr;
    decltype(&u_strToLower) to_lower = nullptr;
    decltype(&u_strFoldCase) fold_case = nullptr;
};

template<typename F>
void find(void* library, char const* name, F& into)
{
    into = reinterpret_cast<F>(dlsym(library, name));
    if (!into) {
        std::fprintf(stderr, "quorvane: %s is missing from ICU\n", name);
        std::_Exit(127);
    }
}

// A missing ICU ends the program as the dynamic loader would have ended it at its start.
Icu const& icu()
{
    // A function-local static is initialised once even when several threads arrive together. The
    // library is not closed afterwards, so the pointers stay valid.
    static Icu const loaded = [] {
        constexpr char const* soname = "libicuuc.so." U_ICU_VERSION_SHORT;
        void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            std::fprintf(stderr, "quorvane: cannot load %s: %s\n", soname, dlerror());
            std::_Exit(127);
        }
        Icu icu;
        find(library, QV_ICU_NAME(u_strFromUTF8WithSub), icu.from_utf8);
        find(library, QV_ICU_NAME(u_strToUTF8WithSub), icu.to_utf8);
        find(library, QV_ICU_NAME(u_strToLower), icu.to_lower);
        find(library, QV_ICU_NAME(u_strFoldCase), icu.fold_case);
        return icu;
    }();
    return loaded;
}

bool is_ascii(std::string_view text)
{
    // The cast matters where char is signed: the byte 0xC3 would be -61 there and pass as below
    // 0x80.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string ascii_lower(std::string_view text)
{
    std::string out(text);
    for (auto& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Runs an ICU call that fills a buffer, again with a larger one when the first was too small.
template<typename T, typename Call>
std::vector<T> filled(std::int32_t guess, Call call)
{
    std::vector<T> out(static_cast<std::size_t>(std::max(guess, 1)));
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t length = call(out.data(), static_cast<std::int32_t>(out.size()), status);
    // On overflow ICU reports the full length it needs, so the second try fits exactly. The
    // missing terminator is then only a warning, which U_SUCCESS accepts; a real failure gives an
    // empty result.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.resize(static_cast<std::size_t>(length));
        status = U_ZERO_ERROR;
        length = call(out.data(), length, status);
    }
    out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
    return out;
}

template<typename Map>
std::string mapped(std::string_view text, Map map)
{
    Icu const& u = icu();
    auto const size = static_cast<std::int32_t>(text.size());
    // UTF-16 never needs more units than UTF-8 has bytes (four bytes become two units), so the
    // first guess is enough here.
    auto const wide = filled<UChar>(size, [&](UChar* dest, std::int32_t capacity, UErrorCode& status) {
        std::int32_t length = 0;
        u.from_utf8(dest, capacity, &length, text.data(), size, 0xFFFD, nullptr, &status);
        return length;
    });
    auto const wide_size = static_cast<std::int32_t>(wide.size());
    // Mapping can lengthen text: folding "ß" turns one unit into two, so the first call overflows
    // and the second gets room for "ss".
    auto const cased = filled<UChar>(wide_size, [&](UChar* dest, std::int32_t capacity, UErrorCode& status) {
        return map(u, dest, capacity, wide.data(), wide_size, status);
    });
    auto const cased_size = static_cast<std::int32_t>(cased.size());
    auto const bytes = filled<char>(size + size / 2, [&](char* dest, std::int32_t capacity, UErrorCode& status) {
        std::int32_t length = 0;
        u.to_utf8(dest, capacity, &length, cased.data(), cased_size, 0xFFFD, nullptr, &status);
        return length;
    });
    return { bytes.begin(), bytes.end() };
}

} // namespace

std::string lower(std::string_view text)
{
    if (is_ascii(text))
        return ascii_lower(text);
    return mapped(text,
        [](Icu const& u, UChar* dest, std::int32_t capacity, UChar const* src, std::int32_t length,
            UErrorCode& status) { return u.to_lower(dest, capacity, src, length, "", &status); });
}

std::string fold(std::string_view text)
{
    if (is_ascii(text))
        return ascii_lower(text);
    return mapped(text,
        [](Icu const& u, UChar* dest, std::int32_t capacity, UChar const* src, std::int32_t length,
            UErrorCode& status) { return u.fold_case(dest, capacity, src, length, U_FOLD_CASE_DEFAULT, &status); });
}

} // namespace quorvane::case_map
