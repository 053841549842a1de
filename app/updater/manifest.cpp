/*
 * Turns the release manifest into a Release and provides the values for a staged rollout.
 * parse_manifest reads the version and notes from the top level and the download from the
 * platform's entry when there is one. rollout_of and bucket_of both work on a scale of one
 * hundred, so that an installation's bucket can be compared with the manifest's percentage.
 */
#include "app/updater/manifest.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

namespace quorvane::updater {

namespace {

std::string unset(std::string_view field)
{
    return fmt::format("the `{}` field was not set on the updater response", field);
}

const nlohmann::json* string_member(const nlohmann::json& object, const char* key)
{
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? &*it : nullptr;
}

} // namespace

app::Attempt<Release> parse_manifest(std::string_view text)
{
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded())
        return std::unexpected(std::string("the release manifest is not valid JSON"));
    if (!doc.is_object())
        return std::unexpected(std::string("the release manifest is not a JSON object"));
    Release release;
    const auto* version = string_member(doc, "version");
    // "name" is used also when "version" is present but not a string.
    if (!version)
        version = string_member(doc, "name");
    if (!version)
        return std::unexpected(unset("version"));
    release.version = version->get<std::string>();
    if (const auto* notes = string_member(doc, "notes"))
        release.notes = notes->get<std::string>();
    const nlohmann::json* source = &doc;
    if (auto platforms = doc.find("platforms"); platforms != doc.end() && platforms->is_object()) {
        auto entry = platforms->find(std::string(platform_target));
        // The entry replaces the top level as a whole: if it has a url but no signature, parsing
        // fails rather than pairing it with the top-level signature.
        if (entry != platforms->end() && entry->is_object())
            source = &*entry;
    }
    const auto* url = string_member(*source, "url");
    if (!url)
        return std::unexpected(unset("url"));
    const auto* signature = string_member(*source, "signature");
    if (!signature)
        return std::unexpected(unset("signature"));
    release.url = url->get<std::string>();
    release.signature = signature->get<std::string>();
    // `url`, `signature` and `source` point into `doc`, so their strings are copied before it is
    // moved away.
    release.manifest = std::move(doc);
    return release;
}

int rollout_of(const nlohmann::json& manifest)
{
    if (!manifest.is_object())
        return 100;
    auto it = manifest.find("rollout");
    if (it == manifest.end() || !it->is_number())
        return 100;
    double value = it->get<double>();
    // NaN would pass through clamp unchanged, and converting it to int is undefined.
    if (std::isnan(value))
        return 100;
    // 12.9 gives 12, 150 gives 100 and -5 gives 0.
    return static_cast<int>(std::trunc(std::clamp(value, 0.0, 100.0)));
}

int bucket_of(std::string_view install_id)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest {};
    unsigned int length = 0;
    ::EVP_Digest(install_id.data(), install_id.size(), digest.data(), &length, ::EVP_sha256(), nullptr);
    // The first two digest bytes form a number up to 65535: 0x12 and 0x34 make 4660, which is
    // bucket 60. The same id gives the same bucket each time.
    return ((digest[0] << 8) | digest[1]) % 100;
}

std::string expected_trusted_comment(std::string_view version)
{
    return fmt::format("quorvane {} {}", version, platform_target);
}

} // namespace quorvane::updater
