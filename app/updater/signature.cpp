/*
 * Decodes minisign public keys and signature files and checks them with libsodium. Text is split
 * into lines, base64 is decoded strictly, and the fixed byte layout is copied into PublicKey or
 * Signature; these own their data, so the input text may go away afterwards. Parsing checks shape
 * alone. Authenticity comes from verify, which first runs verify_trusted_comment and then checks
 * the signature over the data, hashing that data beforehand when the signature says so.
 */
#include "app/updater/signature.h"

#include <sodium.h>

#include <algorithm>
#include <vector>

namespace quorvane::updater::signature {

namespace {

constexpr std::string_view trusted_prefix = "trusted comment: ";
constexpr std::string_view untrusted_prefix = "untrusted comment: ";

// The static runs sodium_init once, even with concurrent callers, and keeps its answer for the
// life of the process, a failure included. sodium_init gives 1 when already initialised, hence >=
// 0.
bool sodium_ready()
{
    static const bool ready = ::sodium_init() >= 0;
    return ready;
}

std::string_view trim(std::string_view text)
{
    constexpr std::string_view blanks = " \t\r\n";
    auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Decoded bytes never outnumber the characters, so text.size() is room enough until the final
// resize. Given an end pointer, sodium_base642bin stops at a foreign character and still returns
// 0; comparing `end` with the end of the text is what rejects trailing junk. No characters are
// ignored, so callers trim first.
app::Attempt<std::vector<std::uint8_t>> decode_base64(std::string_view text)
{
    std::vector<std::uint8_t> out(text.size());
    std::size_t length = 0;
    const char* end = nullptr;
    if (::sodium_base642bin(
            out.data(), out.size(), text.data(), text.size(), nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL)
            != 0
        || end != text.data() + text.size())
        return std::unexpected(std::string("not valid base64"));
    out.resize(length);
    return out;
}

// The views point into `text`, which must outlive them. A final newline adds no empty line, but
// blank lines in between are kept: "a\r\n\nb\n" gives "a", "" and "b".
std::vector<std::string_view> lines_of(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        auto end = text.find('\n');
        auto line = text.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

} // namespace

app::Attempt<PublicKey> parse_public_key(std::string_view text)
{
    std::string_view line;
    // Blank and comment lines are passed over, and the last remaining line wins. With none left,
    // `line` stays empty and the build counts as having no key.
    for (auto candidate : lines_of(text)) {
        candidate = trim(candidate);
        if (!candidate.empty() && !candidate.starts_with(untrusted_prefix))
            line = candidate;
    }
    if (line.empty())
        return std::unexpected(std::string("this build has no update public key"));
    auto bytes = decode_base64(line);
    // 42 bytes: two for the algorithm, eight for the key id, 32 for the key, so the key starts at
    // offset 10. The size test must come before the indexing.
    if (!bytes || bytes->size() != 2 + 8 + 32 || (*bytes)[0] != 'E' || (*bytes)[1] != 'd')
        return std::unexpected(std::string("the update public key is not a minisign public key"));
    PublicKey key;
    std::copy_n(bytes->begin() + 2, 8, key.key_id.begin());
    std::copy_n(bytes->begin() + 10, 32, key.key.begin());
    return key;
}

app::Attempt<Signature> parse(std::string_view file_text)
{
    auto lines = lines_of(file_text);
    // Blank lines are forgiven at the end of the file alone; one at the start or in the middle
    // breaks the count of four.
    while (!lines.empty() && trim(lines.back()).empty())
        lines.pop_back();
    if (lines.size() != 4 || !lines[0].starts_with(untrusted_prefix) || !lines[2].starts_with(trusted_prefix))
        return std::unexpected(std::string("the signature is not a minisign signature file"));
    auto data = decode_base64(trim(lines[1]));
    if (!data || data->size() != 2 + 8 + 64 || (*data)[0] != 'E' || ((*data)[1] != 'd' && (*data)[1] != 'D'))
        return std::unexpected(std::string("the signature's algorithm or length is not supported"));
    auto global = decode_base64(trim(lines[3]));
    if (!global || global->size() != 64)
        return std::unexpected(std::string("the signature's trusted comment is not signed"));
    Signature sig;
    sig.prehashed = (*data)[1] == 'D';
    std::copy_n(data->begin() + 2, 8, sig.key_id.begin());
    std::copy_n(data->begin() + 10, 64, sig.data_signature.begin());
    // The comment is kept untrimmed, since its exact bytes are signed; only the prefix and the
    // line ending are gone.
    sig.trusted_comment = std::string(lines[2].substr(trusted_prefix.size()));
    std::copy_n(global->begin(), 64, sig.global_signature.begin());
    return sig;
}

app::Attempt<Signature> parse_base64(std::string_view encoded)
{
    auto text = decode_base64(trim(encoded));
    if (!text)
        return std::unexpected(std::string("the signature is not valid base64"));
    // The view into the local `text` is enough because parse copies what it keeps.
    return parse(std::string_view(reinterpret_cast<const char*>(text->data()), text->size()));
}

app::Attempt<void> verify_trusted_comment(const Signature& signature, const PublicKey& key)
{
    if (!sodium_ready())
        return std::unexpected(std::string("the signature cannot be checked"));
    if (signature.key_id != key.key_id)
        return std::unexpected(std::string("the signature was made with another key"));
    // The global signature covers the 64 raw signature bytes followed directly by the comment,
    // without prefix or newline. This order must match the signer's byte for byte.
    std::vector<std::uint8_t> signed_text(signature.data_signature.begin(), signature.data_signature.end());
    signed_text.insert(signed_text.end(), signature.trusted_comment.begin(), signature.trusted_comment.end());
    if (::crypto_sign_verify_detached(
            signature.global_signature.data(), signed_text.data(), signed_text.size(), key.key.data())
        != 0)
        return std::unexpected(std::string("the signature's trusted comment does not verify"));
    return {};
}

app::Attempt<void> verify(const Signature& signature, const PublicKey& key, std::span<const std::uint8_t> data)
{
    // Going first, this also ensures that libsodium is initialised and the key ids match before
    // the data is hashed.
    if (auto comment = verify_trusted_comment(signature, key); !comment)
        return comment;
    // The maximum size is 64 bytes, the BLAKE2b-512 length that a prehashed signature covers. The
    // array is declared outside the branch because `message` may point into it until the check
    // below.
    std::array<std::uint8_t, crypto_generichash_BYTES_MAX> digest {};
    std::span<const std::uint8_t> message = data;
    if (signature.prehashed) {
        ::crypto_generichash(digest.data(), digest.size(), data.data(), data.size(), nullptr, 0);
        message = digest;
    }
    if (::crypto_sign_verify_detached(signature.data_signature.data(), message.data(), message.size(), key.key.data())
        != 0)
        return std::unexpected(std::string("the package signature does not match"));
    return {};
}

} // namespace quorvane::updater::signature
