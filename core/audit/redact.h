#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

// Secrets must never reach audit details: they are stored for good and hashed into the chain, so
// one that got in could never be taken out again.
namespace quorvane::audit::redact {

// The value every redacted secret is replaced by.
inline constexpr std::string_view replacement = "[redacted]";

// A copy of the value with token-looking strings and members whose key names a secret replaced
// by "[redacted]". Same shape, keys unchanged. Never fails.
nlohmann::json redact_value(const nlohmann::json& value);

// The object step of redact_value: the member's value becomes "[redacted]" when the key names a
// secret, else it is redacted recursively.
std::pair<std::string, nlohmann::json> redact_entries(std::string_view key, const nlohmann::json& value);

// True for a string of at least 16 bytes, without white space, that starts with a known vendor
// token prefix.
bool looks_like_token(std::string_view text);

// True when the key, lower-cased without "-" and "_", contains a word that names a secret.
bool is_sensitive_key(std::string_view key);

} // namespace quorvane::audit::redact
