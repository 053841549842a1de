#pragma once

#include <string_view>

// The twelve catalogue texts, one translation unit each so that translators touch one file.
namespace quorvane::i18n::texts {

extern const std::string_view en;
extern const std::string_view ar;
extern const std::string_view de;
extern const std::string_view es;
extern const std::string_view fr;
extern const std::string_view hi;
extern const std::string_view it;
extern const std::string_view ja;
extern const std::string_view ko;
extern const std::string_view pt_br;
extern const std::string_view ru;
extern const std::string_view zh_cn;

} // namespace quorvane::i18n::texts
