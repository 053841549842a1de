#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "app/attempt.h"

namespace quorvane::updater::signature {

// A minisign Ed25519 public key.
struct PublicKey {
    std::array<std::uint8_t, 8> key_id {};
    std::array<std::uint8_t, 32> key {};
};

// A minisign signature file: the signature over the data ("Ed") or over its BLAKE2b-512 digest
// ("ED"), and the trusted comment with its global signature.
struct Signature {
    bool prehashed = false;
    std::array<std::uint8_t, 8> key_id {};
    std::array<std::uint8_t, 64> data_signature {};
    std::string trusted_comment;
    std::array<std::uint8_t, 64> global_signature {};
};

// The key from its base64 line, alone or inside the text of a .pub file (comment lines skipped).
app::Attempt<PublicKey> parse_public_key(std::string_view text);

// The four lines of a signature file: untrusted comment, signature, "trusted comment: ", global
// signature.
app::Attempt<Signature> parse(std::string_view file_text);

// The key ids match and the global signature covers the signature and its trusted comment, so
// the comment is the signer's.
app::Attempt<void> verify_trusted_comment(const Signature& signature, const PublicKey& key);

// verify_trusted_comment, then the signature over `data`.
app::Attempt<void> verify(const Signature& signature, const PublicKey& key, std::span<const std::uint8_t> data);

} // namespace quorvane::updater::signature

namespace quorvane::updater::signature {

// parse() of the base64-encoded text of a signature file (the manifest's form).
app::Attempt<Signature> parse_base64(std::string_view encoded);

} // namespace quorvane::updater::signature
