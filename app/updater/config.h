#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/host/app.h"

namespace quorvane::updater {

// Largest package the updater downloads: far above a release, low enough to keep in memory.
inline constexpr std::size_t max_package_bytes = std::size_t(256) << 20;

// How the updater reaches and trusts the release server (managed state, registered by start-up;
// the built-in values when it is not).
struct UpdaterConfig {
    // The release server, unless QUORVANE_UPDATE_BASE_URL names another.
    std::string base_url;
    // The minisign public key of the releases (the base64 line of its .pub file).
    std::string public_key;
    // Tests only: the CA that the local test server's certificate is signed with.
    std::optional<std::filesystem::path> ca_file;
    // The running program, whose install folder an install replaces.
    std::filesystem::path executable;
    std::size_t max_package_bytes = updater::max_package_bytes;

    // The release server and key this build was configured with, and /proc/self/exe.
    static UpdaterConfig built_in();
};

// The registered configuration, else the built-in one.
std::shared_ptr<const UpdaterConfig> config_of(const host::App& app);

// The updater thread's pauses: before the first check, and after each check ends.
struct Schedule {
    std::chrono::seconds first { 30 };
    std::chrono::seconds interval { 3600 };
};

} // namespace quorvane::updater
