/*
 * Checks that the script template comes back with its placeholder replaced by the settings as
 * JSON, including font names that are not valid UTF-8.
 */
#include "app/shell/bootstrap_script.h"

#include <gtest/gtest.h>

namespace quorvane::shell {
namespace {

constexpr std::string_view mark = "QUORVANE_BOOTSTRAP_CONFIG";

TEST(BootstrapScript, WritesTheSettingsAsOneJsonLiteralInPlaceOfTheirName)
{
    const struct {
        bool software_graphics;
        std::optional<std::vector<std::string>> fonts;
        std::string settings;
    } cases[] = {
        { false, std::nullopt, R"({"installedFonts":null,"softwareGraphics":false,"token":"t0k"})" },
        // A name that is not UTF-8 is replaced, not thrown on.
        { true, std::vector<std::string> { "Noto Sans", "bad\xff" },
            "{\"installedFonts\":[\"Noto Sans\",\"bad\xEF\xBF\xBD\"],\"softwareGraphics\":true,\"token\":\"t0k\"}" },
    };
    for (const auto& c : cases) {
        const std::string script = bootstrap_script("t0k", c.software_graphics, c.fonts);
        EXPECT_EQ(script.find(mark), std::string::npos);
        EXPECT_NE(script.find(c.settings), std::string::npos) << c.settings;
        // The exact length shows that nothing else in the template changed. In the first case 62
        // characters of settings replace the 25 of the placeholder, so the script is 37 longer
        // than the template.
        EXPECT_EQ(script.size(), bootstrap_template.size() - mark.size() + c.settings.size());
    }
}

} // namespace
} // namespace quorvane::shell
