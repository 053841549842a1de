/*
 * Turns a tile's folder on disk into a LocalTile that can be sent as JSON. list_folders finds the
 * folders, scan_folder reads the known files of one tile through read_file, and read_file relies
 * on resolves_within to keep links from leading outside the tile. Problems are returned as values
 * or passed over, so a damaged tile still gives whatever could be read.
 */
#include "app/commands/tile_files.h"

#include "core/files.h"
#include "core/unicode.h"

#include <algorithm>
#include <fmt/format.h>
#include <sys/stat.h>

namespace quorvane::commands::tile_files {

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

ordered_json text_or_null(const std::optional<std::string>& text)
{
    return text ? ordered_json(*text) : ordered_json();
}

} // namespace

ordered_json LocalTile::to_json() const
{
    ordered_json catalogs = ordered_json::object();
    for (const auto& [name, text] : locales)
        catalogs[name] = text;
    return ordered_json { { "folder", folder }, { "manifest", text_or_null(manifest) }, { "code", text_or_null(code) },
        { "locales", std::move(catalogs) }, { "error", text_or_null(error) } };
}

bool lies_within(const fs::path& path, const fs::path& folder)
{
    // The four-iterator form stops at the end of the shorter path. /a/b/c against /a/b uses up the
    // folder's parts and is within; /a against /a/b leaves "b" over and is not. Only names are
    // compared, which is why resolves_within resolves both sides first.
    auto [folder_end, path_at] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return folder_end == folder.end();
}

bool resolves_within(const fs::path& path, const fs::path& folder)
{
    std::error_code ec;
    auto resolved_folder = fs::canonical(folder, ec);
    if (ec)
        return false;
    auto resolved_path = fs::canonical(path, ec);
    return !ec && lies_within(resolved_path, resolved_folder);
}

std::vector<fs::path> list_folders(const fs::path& folder, Hidden hidden)
{
    std::vector<fs::path> out;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (hidden == Hidden::skip && it->path().filename().native().starts_with('.'))
            continue;
        // Kept apart from ec, because an error in ec ends the loop and one unreadable entry must
        // not hide those after it.
        std::error_code type_error;
        if (it->is_directory(type_error) && !type_error)
            out.push_back(it->path());
    }
    return out;
}

Expected<std::optional<std::string>, std::string> read_file(
    const fs::path& tile_folder, const fs::path& path, std::size_t limit)
{
    struct stat st { };
    if (::stat(path.c_str(), &st) != 0)
        return std::optional<std::string> {};
    const auto name = files::file_name_of(path);
    if (!resolves_within(path, tile_folder))
        return std::unexpected(fmt::format("{} points outside the tile's folder", name));
    // Has to come before the read: opening a named pipe, for instance, could block.
    if (!S_ISREG(st.st_mode))
        return std::unexpected(fmt::format("{} is not a file", name));
    if (static_cast<std::uint64_t>(st.st_size) > limit)
        return std::unexpected(fmt::format("{} is larger than {} bytes", name, limit));
    auto text = files::read_file(path);
    // The file may have grown since it was measured; what is handed on keeps to the limit.
    if (text && text->size() > limit)
        return std::unexpected(fmt::format("{} is larger than {} bytes", name, limit));
    if (!text || !unicode::is_valid_utf8(*text))
        return std::unexpected(fmt::format("{} is not UTF-8 text", name));
    return std::optional<std::string>(std::move(*text));
}

LocalTile scan_folder(const fs::path& folder)
{
    LocalTile tile;
    tile.folder = files::file_name_of(folder);

    auto manifest = read_file(folder, folder / "tile.json", max_manifest_bytes);
    if (!manifest)
        tile.error = manifest.error();
    else if (!*manifest)
        tile.error = "tile.json is missing";
    else
        tile.manifest = std::move(**manifest);

    auto code = read_file(folder, folder / "main.js", max_code_bytes);
    if (!code) {
        // An earlier tile.json problem stands. A missing main.js is no problem and just leaves
        // code unset.
        if (!tile.error)
            tile.error = code.error();
    } else if (*code) {
        tile.code = std::move(**code);
    }

    auto locales = list_folders(folder / "locales", Hidden::keep);
    std::sort(locales.begin(), locales.end());
    // The limit counts folders, not catalogs: a folder without tile.ftl still uses one of the 64
    // places.
    if (locales.size() > max_locales)
        locales.resize(max_locales);
    for (const auto& locale : locales) {
        auto name = files::file_name_of(locale);
        if (name.empty())
            continue;
        // Checked against the whole tile folder, so a linked locale may point elsewhere in the
        // tile but not out of it.
        auto catalog = read_file(folder, locale / "tile.ftl", max_catalog_bytes);
        if (catalog && *catalog)
            tile.locales[name] = std::move(**catalog);
    }
    return tile;
}

} // namespace quorvane::commands::tile_files
