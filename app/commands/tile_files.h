#pragma once

#include "core/expected.h"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// Reading tile folders for the interface: manifest, code and catalogs as unparsed text, each with
// a size limit and kept inside its folder, and one problem text per folder, so that one broken
// folder never spoils the others.
namespace quorvane::commands::tile_files {

inline constexpr std::size_t max_manifest_bytes = 65'536;
inline constexpr std::size_t max_code_bytes = 2'097'152;
inline constexpr std::size_t max_catalog_bytes = 262'144;
// Catalogs read from one tile's "locales" folder.
inline constexpr std::size_t max_locales = 64;

// What one tile folder gave.
struct LocalTile {
    std::string folder;
    std::optional<std::string> manifest;
    std::optional<std::string> code;
    std::map<std::string, std::string> locales;
    std::optional<std::string> error;

    // {folder, manifest, code, locales, error}
    nlohmann::ordered_json to_json() const;
};

// Whether `path` is `folder` or lies below it, component by component: "/a/bc" is not in "/a/b".
bool lies_within(const std::filesystem::path& path, const std::filesystem::path& folder);
// The same after resolving both to canonical paths (links, "." and ".."); false when either
// cannot be resolved.
bool resolves_within(const std::filesystem::path& path, const std::filesystem::path& folder);

enum class Hidden : std::uint8_t { skip, keep };

// The entries of the folder that are folders (following links), in listing order; names beginning
// with "." are left out with Hidden::skip. Unreadable entries are passed over; a folder that cannot
// be listed gives none.
std::vector<std::filesystem::path> list_folders(const std::filesystem::path& folder, Hidden hidden);

// The file's text; none when it is missing (a dangling link too); else the problem: "{} points
// outside the tile's folder" (after resolving links), "{} is not a file", "{} is larger than {}
// bytes", "{} is not UTF-8 text", with the file's name.
Expected<std::optional<std::string>, std::string> read_file(
    const std::filesystem::path& tile_folder, const std::filesystem::path& path, std::size_t limit);

// tile.json (required), main.js and the first 64 locale folders' tile.ftl; the first problem of
// tile.json or main.js is the error, a catalog that cannot be read is left out. Never fails.
LocalTile scan_folder(const std::filesystem::path& folder);

} // namespace quorvane::commands::tile_files
