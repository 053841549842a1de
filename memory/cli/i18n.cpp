/*
 * Finds the wording of a message for the user's language and fills in its values. message()
 * detects the locale from the environment on each call and passes it to catalog(), which searches
 * that language's text, then English, then falls back to the id itself. Nothing is cached, so a
 * change in the environment shows at the next message.
 */
#include "memory/cli/i18n.h"

#include "core/complete/text.h"
#include "core/unicode.h"
#include "memory/cli/catalogs/catalogs.h"

#include <cstdlib>

namespace quorvane::i18n {

namespace {

// The text of the first entry with that id, or none.
std::optional<std::string_view> lookup(std::string_view catalog_text, std::string_view id)
{
    std::string_view rest = catalog_text;
    while (!rest.empty()) {
        auto const feed = rest.find('\n');
        std::string_view line = rest.substr(0, feed);
        rest = feed == std::string_view::npos ? std::string_view() : rest.substr(feed + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        auto const eq = line.find(" = ");
        if (eq == std::string_view::npos)
            continue;
        // Splitting at the first " = " lets the wording contain further ones.
        if (unicode::trim(line.substr(0, eq)) == id)
            return line.substr(eq + 3);
    }
    return std::nullopt;
}

std::string_view catalog_text(std::string_view locale)
{
    for (const auto& c : catalogs()) {
        if (c.locale == locale)
            return c.text;
    }
    // An unknown locale code gets English and raises no error.
    return texts::en;
}

void replace_all(std::string& text, std::string_view placeholder, std::string_view value)
{
    std::size_t pos = 0;
    while ((pos = text.find(placeholder, pos)) != std::string::npos) {
        text.replace(pos, placeholder.size(), value);
        // Moves past the inserted value, so a value that contains its own placeholder isn't
        // expanded again and can't loop forever.
        pos += value.size();
    }
}

} // namespace

const std::array<Catalog, 12>& catalogs()
{
    // The codes must be spelled as normalize_locale() returns them, or catalog_text() quietly
    // answers with English.
    static const std::array<Catalog, 12> all { {
        { "en", texts::en },
        { "ar", texts::ar },
        { "de", texts::de },
        { "es", texts::es },
        { "fr", texts::fr },
        { "hi", texts::hi },
        { "it", texts::it },
        { "ja", texts::ja },
        { "ko", texts::ko },
        { "pt-BR", texts::pt_br },
        { "ru", texts::ru },
        { "zh-CN", texts::zh_cn },
    } };
    return all;
}

std::string detect_locale()
{
    for (const char* name : { "QUORVANE_LANG", "LC_ALL", "LC_MESSAGES", "LANG" }) {
        const char* value = std::getenv(name);
        if (value == nullptr || !unicode::is_valid_utf8(value))
            continue;
        // A value naming no supported language doesn't end the search: LC_ALL=C with
        // LANG=de_DE.UTF-8 gives "de".
        if (auto locale = normalize_locale(value))
            return *locale;
    }
    return "en";
}

std::optional<std::string> normalize_locale(std::string_view value)
{
    // "pt_PT.UTF-8" is cut to "pt_PT" here and to "pt" below.
    value = value.substr(0, value.find_first_of(".@"));
    // Full Unicode lower-casing: a KELVIN SIGN lower-cases to "k" like the letter itself.
    std::string language = complete::text::unicode_lower(value.substr(0, value.find_first_of("_-")));
    if (language == "pt")
        return "pt-BR";
    if (language == "zh")
        return "zh-CN";
    for (auto code : supported_locales) {
        // The five-letter codes are skipped, as their languages were answered above.
        if (code.size() == 2 && code == language)
            return std::string(code);
    }
    return std::nullopt;
}

std::string catalog(std::string_view locale, std::string_view id, const MessageArgs& args)
{
    auto found = lookup(catalog_text(locale), id);
    if (!found)
        found = lookup(texts::en, id);
    std::string text(found ? *found : id);
    for (const auto& [name, value] : args)
        replace_all(text, "{ $" + std::string(name) + " }", value);
    return text;
}

std::string message(std::string_view id, const MessageArgs& args)
{
    return catalog(detect_locale(), id, args);
}

} // namespace quorvane::i18n
