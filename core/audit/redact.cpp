#include "core/audit/redact.h"

#include "core/unicode.h"

#include <array>

namespace quorvane::audit::redact {

namespace {

// Published prefixes of the vendor tokens worth catching. Order does not matter: any match
// redacts, and "sk-" already covers the longer "sk-ant-".
constexpr std::array<std::string_view, 8> token_prefixes = {
    "sk-ant-",     // Anthropic API keys
    "sk-",         // OpenAI and others sharing the secret-key prefix
    "ghp_",        // GitHub classic personal access tokens
    "gho_",        // GitHub OAuth access tokens
    "github_pat_", // GitHub fine-grained personal access tokens
    "xoxb-",       // Slack bot tokens
    "xoxp-",       // Slack user tokens
    "AKIA",        // AWS access key ids
};

constexpr std::array<std::string_view, 9> sensitive_words = {
    "password",
    "passwd",
    "secret",
    "token",
    "apikey",
    "authorization",
    "cookie",
    "privatekey",
    "credential",
};

// Lower-cases the key as Unicode does and drops "-" and "_". The words searched for are ASCII,
// and the only non-ASCII characters whose lower case holds ASCII letters are KELVIN SIGN (k) and
// CAPITAL I WITH DOT ABOVE (i and a combining dot); every other non-ASCII character lower-cases
// to non-ASCII and can never be part of a match, so it is kept as it is.
std::string normalise_key(std::string_view key)
{
    std::string out;
    out.reserve(key.size());
    for (std::size_t i = 0; i < key.size(); ++i) {
        char c = key[i];
        if (c == '-' || c == '_')
            continue;
        if (c >= 'A' && c <= 'Z') {
            out.push_back(static_cast<char>(c - 'A' + 'a'));
        } else if (key.substr(i, 3) == "\xe2\x84\xaa") { // U+212A KELVIN SIGN
            out.push_back('k');
            i += 2;
        } else if (key.substr(i, 2) == "\xc4\xb0") { // U+0130
            out += "i\xcc\x87";
            i += 1;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

} // namespace

bool looks_like_token(std::string_view text)
{
    if (text.size() < 16)
        return false;
    bool prefixed = false;
    for (std::string_view prefix : token_prefixes)
        prefixed = prefixed || text.starts_with(prefix);
    return prefixed && !unicode::contains_white_space(text);
}

bool is_sensitive_key(std::string_view key)
{
    std::string normalised = normalise_key(key);
    for (std::string_view word : sensitive_words) {
        if (normalised.find(word) != std::string::npos)
            return true;
    }
    return false;
}

std::pair<std::string, nlohmann::json> redact_entries(std::string_view key, const nlohmann::json& value)
{
    if (is_sensitive_key(key))
        return { std::string(key), nlohmann::json(replacement) };
    return { std::string(key), redact_value(value) };
}

nlohmann::json redact_value(const nlohmann::json& value)
{
    if (value.is_string()) {
        if (looks_like_token(value.get_ref<const std::string&>()))
            return nlohmann::json(replacement);
        return value;
    }
    if (value.is_array()) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& element : value)
            out.push_back(redact_value(element));
        return out;
    }
    if (value.is_object()) {
        nlohmann::json out = nlohmann::json::object();
        for (const auto& [key, member] : value.items()) {
            auto [out_key, out_value] = redact_entries(key, member);
            out[out_key] = std::move(out_value);
        }
        return out;
    }
    return value;
}

} // namespace quorvane::audit::redact
