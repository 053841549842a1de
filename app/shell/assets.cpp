/*
 * Looks up, unpacks and describes the interface's embedded files. A request path goes through
 * resolve_asset, which tries several keys with find_asset; the entry found points into the table,
 * and decompress turns its stored bytes into a new string. first_load runs the same lookup and
 * unpacking ahead of time for the page and the files it names. No state is kept between calls.
 */
#include "app/shell/assets.h"

#include <brotli/decode.h>

#include <array>
#include <utility>

#include "app/shell/asset_hash.h"

namespace quorvane::shell {

const Asset* find_asset(const AssetTable& table, std::string_view key)
{
    if (table.slot_count == 0 || table.count == 0)
        return nullptr;
    // The mask stands in for a modulo and works only because slot_count is a power of two: with 8
    // slots it keeps the low three bits, 0 to 7.
    auto slot = asset_hash(key, table.seed) & (table.slot_count - 1);
    short index = table.slots[slot];
    if (index < 0 || static_cast<std::size_t>(index) >= table.count)
        return nullptr;
    const Asset& asset = table.entries[index];
    // The comparison is needed because an unknown key can hash to an occupied slot.
    return asset.key == key ? &asset : nullptr;
}

const Asset* resolve_asset(const AssetTable& table, std::string_view path)
{
    if (path.empty() || path == "/")
        return find_asset(table, "/index.html");
    std::string key(path);
    if (key.front() != '/')
        key.insert(key.begin(), '/');
    if (auto* a = find_asset(table, key))
        return a;
    if (auto* a = find_asset(table, key + ".html"))
        return a;
    // For "docs/" the keys tried are "/docs/", "/docs/.html" and, with the slash dropped here to
    // avoid a double one, "/docs/index.html".
    if (key.back() == '/')
        key.pop_back();
    if (auto* a = find_asset(table, key + "/index.html"))
        return a;
    return find_asset(table, "/index.html");
}

std::optional<std::string> decompress(const Asset& asset)
{
    std::string out(asset.size, '\0');
    std::size_t size = asset.size;
    if (asset.size == 0)
        return out;
    auto result = BrotliDecoderDecompress(
        asset.compressed_size, asset.data, &size, reinterpret_cast<std::uint8_t*>(out.data()));
    // The decoder sets size to the bytes it wrote, so a stream shorter than the recorded size also
    // fails.
    if (result != BROTLI_DECODER_RESULT_SUCCESS || size != asset.size)
        return std::nullopt;
    return out;
}

std::vector<std::pair<const Asset*, std::string>> first_load(const AssetTable& table)
{
    std::vector<std::pair<const Asset*, std::string>> out;
    const Asset* page = find_asset(table, "/index.html");
    if (!page)
        return out;
    auto html = decompress(*page);
    if (!html)
        return out;
    // The build writes every reference as a quoted absolute path.
    constexpr std::string_view prefix = "\"/assets/";
    for (auto at = html->find(prefix); at != std::string::npos; at = html->find(prefix, at + 1)) {
        auto end = html->find('"', at + 1);
        if (end == std::string::npos)
            break;
        // at and end are the two quotes: with them at 10 and 23 the key is the 12 characters from
        // 11 on, as in "/assets/a.js".
        const Asset* named = find_asset(table, std::string_view(*html).substr(at + 1, end - at - 1));
        if (!named)
            continue;
        if (auto bytes = decompress(*named))
            out.emplace_back(named, std::move(*bytes));
    }
    // Moved only after the loop, which still searches html; the page therefore comes last in the
    // result.
    out.emplace_back(page, std::move(*html));
    return out;
}

std::string_view content_type_for(std::string_view key)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 15> types { {
        { ".html", "text/html" },
        { ".js", "text/javascript" },
        { ".mjs", "text/javascript" },
        { ".css", "text/css" },
        { ".json", "application/json" },
        { ".svg", "image/svg+xml" },
        { ".png", "image/png" },
        { ".jpg", "image/jpeg" },
        { ".gif", "image/gif" },
        { ".webp", "image/webp" },
        { ".ico", "image/x-icon" },
        { ".woff2", "font/woff2" },
        { ".woff", "font/woff" },
        { ".ttf", "font/ttf" },
        { ".wasm", "application/wasm" },
    } };
    auto dot = key.rfind('.');
    auto slash = key.rfind('/');
    // A dot counts only after the last slash: "/v1.2/readme" has none there and falls through to
    // the octet-stream type.
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
        auto ext = key.substr(dot);
        for (auto& [e, type] : types)
            if (e == ext)
                return type;
        if (ext == ".ftl" || ext == ".md" || ext == ".txt")
            return "text/plain";
    }
    return "application/octet-stream";
}

std::string content_security_policy(std::span<const std::string_view> script_hashes)
{
    std::string script_src = "script-src 'self'";
    for (auto h : script_hashes) {
        if (h.empty())
            continue;
        // Sources within a directive are separated by spaces, so each hash brings its own in
        // front.
        script_src += ' ';
        script_src += h;
    }
    // Commands travel through the webview's script message handler, not through connections,
    // so connect-src names only the IPC endpoints and never a network origin.
    return "default-src 'self'; " + script_src
        + "; style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; font-src 'self'; "
          "connect-src ipc: http://ipc.localhost; worker-src blob:";
}

} // namespace quorvane::shell
