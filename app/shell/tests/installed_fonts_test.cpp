#include "app/shell/installed_fonts.h"

#include <fontconfig/fontconfig.h>

#include <cctype>

#include <gtest/gtest.h>

namespace quorvane::shell {
namespace {

// A family the machine has, whatever fonts it carries; empty when it has none.
std::string some_installed_family()
{
    FcPattern* any = FcPatternCreate();
    FcObjectSet* family = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, any, family);
    std::string out;
    FcChar8* name = nullptr;
    if (fonts && fonts->nfont > 0 && FcPatternGetString(fonts->fonts[0], FC_FAMILY, 0, &name) == FcResultMatch)
        out = reinterpret_cast<const char*>(name);
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(family);
    FcPatternDestroy(any);
    return out;
}

TEST(InstalledFonts, KeepsTheFamiliesTheSystemHasInTheirOrderAndDropsTheRest)
{
    ASSERT_TRUE(FcInit());
    const std::string present = some_installed_family();
    if (present.empty()) {
        FcFini();
        GTEST_SKIP() << "this machine has no fonts";
    }
    std::string shouted = present;
    for (auto& c : shouted)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Fontconfig's fallback answers every missing family with some font: the missing ones must
    // still be dropped, or the page would keep paying for them.
    const std::vector<std::string> asked { "Qv Missing Family", present, "Segoe Qv Nowhere", shouted };
    EXPECT_EQ(installed_families(asked), (std::vector<std::string> { present, shouted }));
    EXPECT_TRUE(installed_families({}).empty());
    // Fontconfig keeps its configuration until it is ended; nothing else here uses it.
    FcFini();
}

} // namespace
} // namespace quorvane::shell
