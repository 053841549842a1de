/*
 * Checks the message catalogs and the choice of language. Two small helpers take a catalog's text
 * apart, and the first test uses them to hold each catalog against the English one, entry by
 * entry. The locale tests go from normalizing a single value to choosing among several environment
 * variables. The last test looks messages up, with the fallbacks for an unknown locale or id and
 * the filling of placeholders.
 */
#include "memory/cli/i18n.h"

#include "core/tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace quorvane::i18n {
namespace {

using testing_support::ScopedEnv;

struct Entry {
    std::string id;
    std::string text;
};

// Reads one "id = text" entry per line and skips lines that start with # or have no separator. The
// cut is at the first separator, so "a = b = c" gives the id a and the text "b = c".
std::vector<Entry> entries_of(std::string_view text)
{
    std::vector<Entry> out;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        // On a last line without a line break, end is npos; the length is then huge and substr
        // cuts it down to the rest of the text.
        std::string_view line = text.substr(start, end - start);
        start = end == std::string_view::npos ? text.size() : end + 1;
        auto eq = line.find(" = ");
        if (eq != std::string_view::npos && !line.starts_with("#"))
            out.push_back({ std::string(line.substr(0, eq)), std::string(line.substr(eq + 3)) });
    }
    return out;
}

// Returns a set, so a translation may reorder or repeat placeholders but not lose, add or rename
// one. Only lowercase names with one space inside each brace are found.
std::set<std::string> placeholders(const std::string& text)
{
    std::set<std::string> names;
    static const std::regex pattern(R"(\{ \$([a-z]+) \})");
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
        names.insert((*it)[1]);
    return names;
}

TEST(Catalogs, TwelveWithTheSameIdsOrderAndPlaceholders)
{
    auto const english = entries_of(catalogs()[0].text);
    // Adding or removing a message means changing this count.
    ASSERT_EQ(english.size(), 38u);
    EXPECT_EQ(english.front().id, "cli-tagline");
    EXPECT_EQ(english.back().id, "cli-hooks-removed");
    // Asserted because the loop uses one index for both lists.
    ASSERT_EQ(catalogs().size(), supported_locales.size());
    for (std::size_t k = 0; k < catalogs().size(); ++k) {
        const auto& c = catalogs()[k];
        SCOPED_TRACE(std::string(c.locale));
        EXPECT_EQ(c.locale, supported_locales[k]);
        EXPECT_TRUE(c.text.starts_with("#"));
        auto const entries = entries_of(c.text);
        // A shorter or longer catalog stops the test here, before the loop can index past the end
        // of the English entries.
        ASSERT_EQ(entries.size(), english.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].id, english[i].id);
            EXPECT_EQ(placeholders(entries[i].text), placeholders(english[i].text)) << entries[i].id;
            if (c.locale != "en") {
                EXPECT_NE(entries[i].text, "") << entries[i].id;
            }
        }
    }
}

TEST(Locale, Normalizing)
{
    struct Case {
        const char* value;
        std::optional<std::string> locale;
    };
    // Encoding, modifier and region are cut off and case is ignored, except that C and POSIX name
    // no language. Portuguese and Chinese each have one catalog, so pt_PT gives pt-BR and zh_TW
    // gives zh-CN.
    std::vector<Case> const cases {
        { "pt_PT.UTF-8", "pt-BR" }, { "zh_TW", "zh-CN" }, { "en_GB@euro", "en" }, { "ES", "es" },
        { "de_DE.UTF-8", "de" }, { "ja", "ja" }, { "ko-KR", "ko" }, { "C", std::nullopt }, { "POSIX", std::nullopt },
        { "", std::nullopt }, { "sv_SE", std::nullopt }, { "c", std::nullopt }, { ".UTF-8", std::nullopt },
        { "\u212Ao_KR", "ko" }, // KELVIN SIGN lower-cases to k
    };
    for (const auto& c : cases)
        EXPECT_EQ(normalize_locale(c.value), c.locale) << c.value;
}

TEST(Locale, FirstVariableThatNamesALanguageDecides)
{
    // All four variables are cleared first, so the machine's own settings cannot decide the
    // result.
    ScopedEnv q { "QUORVANE_LANG", std::nullopt };
    ScopedEnv all { "LC_ALL", std::nullopt };
    ScopedEnv messages { "LC_MESSAGES", std::nullopt };
    ScopedEnv lang { "LANG", std::nullopt };
    EXPECT_EQ(detect_locale(), "en");
    {
        // C names no language, so the search goes on past LC_ALL to LANG.
        ScopedEnv c { "LC_ALL", std::string("C") };
        ScopedEnv de { "LANG", std::string("de_DE.UTF-8") };
        EXPECT_EQ(detect_locale(), "de");
        for (const char* skipped : { "", "C", "POSIX" }) {
            ScopedEnv own { "QUORVANE_LANG", std::string(skipped) };
            EXPECT_EQ(detect_locale(), "de") << skipped;
        }
        // Each variable added from here on outranks the ones that decided before: LC_MESSAGES
        // beats LANG, and QUORVANE_LANG beats them all.
        ScopedEnv fr { "LC_MESSAGES", std::string("fr_FR") };
        EXPECT_EQ(detect_locale(), "fr");
        ScopedEnv ru { "QUORVANE_LANG", std::string("ru") };
        EXPECT_EQ(detect_locale(), "ru");
    }
    // These bytes are not valid UTF-8. They count as naming no language, which leaves the English
    // default.
    ScopedEnv bad { "LANG", std::string("\xff\xfe") };
    EXPECT_EQ(detect_locale(), "en");
}

TEST(Catalog, LookupFallbackAndPlaceholders)
{
    EXPECT_EQ(catalog("en", "cli-forgotten", { { "id", "42" } }), "Forgot 42. Undo with: quorvane-memory restore 42");
    EXPECT_EQ(catalog("en", "cli-error", { { "code", "config" }, { "message", "not valid JSON: expected value" } }),
        "Error (config): not valid JSON: expected value");
    EXPECT_EQ(catalog("de", "cli-no-entries"), "Noch keine Speichereinträge.");
    // An unknown locale falls back to English, and an unknown id comes back as the text itself.
    EXPECT_EQ(catalog("xx", "cli-no-entries"), "No memory entries yet.");
    EXPECT_EQ(catalog("de", "no-such-id"), "no-such-id");
    // A placeholder without its argument stays; a later argument also fills what an earlier value brought in.
    EXPECT_EQ(catalog("en", "cli-error", { { "code", "{ $message }" }, { "message", "m" } }), "Error (m): m");
    EXPECT_EQ(catalog("en", "cli-saved"), "Saved { $id }.");
    EXPECT_EQ(catalog("en", "cli-saved", { { "other", "x" } }), "Saved { $id }.");
}

} // namespace
} // namespace quorvane::i18n
