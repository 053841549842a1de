#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The messages the command line prints for people, in the user's language. The catalogues are
// carried in the program (one message a line, "{ $name }" placeholders, a small subset of Fluent);
// English is the source and the fallback.
namespace quorvane::i18n {

inline constexpr std::array<std::string_view, 12> supported_locales { "en", "ar", "de", "es", "fr", "hi", "it", "ja",
    "ko", "pt-BR", "ru", "zh-CN" };

struct Catalog {
    std::string_view locale;
    std::string_view text;
};

// Every catalogue, English first.
const std::array<Catalog, 12>& catalogs();

using MessageArgs = std::vector<std::pair<std::string_view, std::string>>;

// The first of QUORVANE_LANG, LC_ALL, LC_MESSAGES and LANG that names a supported language
// decides; "en" when none does.
std::string detect_locale();
// "pt_PT.UTF-8" is "pt-BR", "zh_TW" "zh-CN", "en_GB@euro" "en"; none for C, POSIX and the rest.
std::optional<std::string> normalize_locale(std::string_view value);
// The text of `id` in the locale's catalogue, else in English, else the id itself, with every
// "{ $name }" of each argument replaced in the order given.
std::string catalog(std::string_view locale, std::string_view id, const MessageArgs& args = {});
// catalog() in the locale detected now.
std::string message(std::string_view id, const MessageArgs& args = {});

} // namespace quorvane::i18n
