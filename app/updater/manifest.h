#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/attempt.h"

namespace quorvane::updater {

// The platform entry of the manifest this build reads.
inline constexpr std::string_view platform_target = "linux-x86_64";

// A release as the manifest offers it.
struct Release {
    std::string version;
    std::optional<std::string> notes;
    std::string url;
    // The base64 text of the package's minisign signature file.
    std::string signature;
    nlohmann::json manifest;
};

// Reads latest.json: `version` (or `name`), optional `notes`, and `url` and `signature` from
// `platforms` under the platform target, else from the top level.
app::Attempt<Release> parse_manifest(std::string_view text);

// The manifest's top-level `rollout` when it is a number, clamped to 0..100 and truncated toward
// zero; 100 for anything else.
int rollout_of(const nlohmann::json& manifest);

// The first two bytes of SHA-256 of the identifier, big-endian, modulo 100.
int bucket_of(std::string_view install_id);

// The trusted comment a release's signature must carry, so that the unsigned manifest cannot
// offer an older signed package under a newer version.
std::string expected_trusted_comment(std::string_view version);

} // namespace quorvane::updater
