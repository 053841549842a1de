#include "app/shell/installed_fonts.h"

#include <fontconfig/fontconfig.h>

#include <memory>

#include <nlohmann/json.hpp>

namespace quorvane::shell {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// The pattern's string values of `object`; for the family only those bound strongly or "same":
// the requested family and what the configuration treats as equal to it, not the weak fallbacks
// every family gets.
std::vector<const FcChar8*> pattern_strings(FcPattern* pattern, const char* object, bool strong_only)
{
    std::vector<const FcChar8*> out;
    FcValue value;
    FcValueBinding binding;
    for (int id = 0; FcPatternGetWithBinding(pattern, object, id, &value, &binding) == FcResultMatch; ++id)
        if (value.type == FcTypeString && (!strong_only || binding != FcValueBindingWeak))
            out.push_back(value.u.s);
    return out;
}

bool any_string_matching(FcPattern* font, FcPattern* pattern, const char* object, bool strong_only)
{
    auto wanted = pattern_strings(pattern, object, strong_only);
    FcChar8* name = nullptr;
    for (int id = 0; FcPatternGetString(font, object, id, &name) == FcResultMatch; ++id)
        for (const FcChar8* w : wanted)
            if (FcStrCmpIgnoreCase(name, w) == 0)
                return true;
    return false;
}

// The engine's rule for a named family: the best match for the configured pattern counts only
// when its family is one of the strongly bound families, or its PostScript or full name is the
// pattern's.
bool resolves(const std::string& family)
{
    Pattern pattern(FcPatternCreate());
    if (!pattern || !FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str())))
        return false;
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern font(FcFontMatch(nullptr, pattern.get(), &result));
    if (!font)
        return false;
    return any_string_matching(font.get(), pattern.get(), FC_FAMILY, true)
        || any_string_matching(font.get(), pattern.get(), FC_POSTSCRIPT_NAME, false)
        || any_string_matching(font.get(), pattern.get(), FC_FULLNAME, false);
}

} // namespace

std::optional<std::vector<std::string>> page_font_families(const AssetTable& assets)
{
    const Asset* asset = find_asset(assets, "/font-families.json");
    if (!asset)
        return std::nullopt;
    auto text = decompress(*asset);
    if (!text)
        return std::nullopt;
    auto list = nlohmann::json::parse(*text, nullptr, false);
    if (!list.is_array())
        return std::nullopt;
    std::vector<std::string> out;
    for (const auto& name : list) {
        if (!name.is_string())
            return std::nullopt;
        out.push_back(name.get<std::string>());
    }
    return out;
}

std::vector<std::string> installed_families(const std::vector<std::string>& families)
{
    std::vector<std::string> out;
    if (!FcInit())
        return out;
    for (const auto& family : families)
        if (resolves(family))
            out.push_back(family);
    return out;
}

} // namespace quorvane::shell
