#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane::shell {

// One interface file kept Brotli-compressed in the executable.
struct Asset {
    std::string_view key; // "/index.html", "/assets/index-3f2a.js"
    const unsigned char* data;
    std::size_t compressed_size;
    std::size_t size;
};

// The read-only table the build writes (see tools/embed_assets.cpp).
struct AssetTable {
    const Asset* entries;
    std::size_t count;
    const short* slots;
    std::size_t slot_count; // a power of two
    std::uint64_t seed;
    const std::string_view* hash_sources; // one "'sha256-...'" per script module
    std::size_t hash_source_count;
};

const AssetTable& embedded_assets();

// The file stored under exactly this key, found with one hash and one comparison; null when none.
const Asset* find_asset(const AssetTable& table, std::string_view key);

// The page-serving rule: the key itself (empty means "/index.html"), then with ".html", then
// with "/index.html" appended, and at last "/index.html"; null only when the table has no page.
const Asset* resolve_asset(const AssetTable& table, std::string_view path);

// The file's original bytes, decompressed afresh on every call; none when the stored bytes are
// damaged (which a build cannot produce).
std::optional<std::string> decompress(const Asset& asset);

// The page and the files it names ("/assets/..."), decompressed: what its first load asks for,
// prepared off the main thread while the window starts. A damaged file is left out, for the
// request to find.
std::vector<std::pair<const Asset*, std::string>> first_load(const AssetTable& table);

// Content type by extension ("text/html; charset=utf-8", "text/javascript", ...).
std::string_view content_type_for(std::string_view key);

// The page's content-security policy; `script_hashes` extends script-src, as sent with HTML.
std::string content_security_policy(std::span<const std::string_view> script_hashes);

} // namespace quorvane::shell
