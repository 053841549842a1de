/*
 * Answers the page's requests about tiles and about the main window's capture protection, turning
 * each ipc::Call into an ipc::Reply. A handler that needs the database gathers its arguments and
 * converts scope or source names first and takes the lock last, so a bad argument is answered
 * without waiting for it. Core errors become error replies through QV_CORE or null_or_error. The
 * local scan and the folder opener work on the file system and share tiles_folder, while the
 * remaining tile handlers go through store::tiles. The handlers can be called once
 * register_commands has run.
 */
#include "app/commands/tile_commands.h"

#include "app/commands/common.h"
#include "app/commands/tile_files.h"
#include "app/host/paths.h"
#include "core/store/tiles.h"

#include <algorithm>
#include <fmt/format.h>

// Returns from a handler with the command error when the result holds a CoreError.
#define QV_CORE(expr)                                                               \
    ({                                                                              \
        auto&& qv_core_result_ = (expr);                                            \
        if (!qv_core_result_)                                                       \
            return ipc::Reply::error_from_core(std::move(qv_core_result_).error()); \
        std::move(qv_core_result_).value();                                         \
    })

namespace quorvane::commands::tile_commands {

namespace {

namespace fs = std::filesystem;
namespace tiles = store::tiles;
using nlohmann::json;
using nlohmann::ordered_json;

// Tile folders one scan reads; the whole answer travels to the page in one message.
constexpr std::size_t max_local_tiles = 100;

// For store calls that yield no value: success becomes a null reply and failure carries the
// store's own error. Its callers still hold the database lock here, since their db lives until
// they return.
ipc::Reply null_or_error(Result<void> done)
{
    if (!done)
        return ipc::Reply::error_from_core(std::move(done).error());
    return ipc::Reply::null();
}

ipc::Reply tile_local_scan(ipc::Call&)
{
    const auto folder = QV_CORE(tiles_folder());
    // A folder that does not exist lists as empty, so a first run answers [] rather than an error.
    auto folders = tile_files::list_folders(folder, tile_files::Hidden::skip);
    // Listing order is unspecified, so sorting has to come before the cut: of 130 unchanged
    // folders the page gets the same first 100 by path on each scan.
    std::sort(folders.begin(), folders.end());
    if (folders.size() > max_local_tiles)
        folders.resize(max_local_tiles);
    ordered_json out = ordered_json::array();
    for (const auto& tile : folders)
        out.push_back(tile_files::scan_folder(tile).to_json());
    return commands::ordered_reply(out);
}

ipc::Reply tile_open_folder(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    auto platform = QV_ARG(commands::platform(call));
    const auto folder = QV_CORE(tiles_folder());
    std::error_code ec;
    // Lets the command work before any tile was added; a folder that already exists is not an
    // error here.
    fs::create_directories(folder, ec);
    if (ec)
        return ipc::Reply::error_from_core(CoreError::io(ec.message()));
    std::string error;
    if (!platform->open_uri(folder.string(), error))
        return ipc::Reply::error_from_core(
            CoreError::invalid_input(fmt::format("could not open the folder: {}", error)));
    // Reached only after the platform accepted the request, so a failed attempt leaves no such
    // entry.
    commands::audit_user_action(*state, "tile.folder.open", json::object());
    return ipc::Reply::null();
}

ipc::Reply tile_records(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    // The lambda's scope ends the lock as soon as the list is read. Building the JSON below needs
    // only the returned records, so other database users do not wait for it.
    auto records = [&] {
        auto db = state->lock_db();
        return tiles::list(*db);
    }();
    const auto list = QV_CORE(std::move(records));
    ordered_json out = ordered_json::array();
    for (const auto& record : list)
        out.push_back(record.to_json());
    return commands::ordered_reply(out);
}

ipc::Reply tile_found(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    const auto id = QV_ARG(ipc::arg<std::string>(call, "id"));
    const auto version = QV_ARG(ipc::arg<std::string>(call, "version"));
    const auto source_name = QV_ARG(ipc::arg<std::string>(call, "source"));
    const auto source = QV_CORE(tiles::parse_source(source_name));
    auto db = state->lock_db();
    const auto record = QV_CORE(tiles::found(*db, id, version, source));
    return commands::ordered_reply(record.to_json());
}

ipc::Reply tile_set_enabled(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    const auto id = QV_ARG(ipc::arg<std::string>(call, "id"));
    const auto enabled = QV_ARG(ipc::arg<bool>(call, "enabled"));
    auto db = state->lock_db();
    return null_or_error(tiles::set_enabled(*db, id, enabled, audit::Actor::user()));
}

// The granted list and the fingerprint go to the store together and unchanged, with the user as
// actor; this handler compares neither with the tile.
ipc::Reply tile_consent(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    const auto id = QV_ARG(ipc::arg<std::string>(call, "id"));
    const auto granted = QV_ARG(ipc::arg<std::vector<std::string>>(call, "granted"));
    const auto fingerprint = QV_ARG(ipc::arg<std::string>(call, "consentHash"));
    auto db = state->lock_db();
    return null_or_error(tiles::set_consent(*db, id, granted, fingerprint, audit::Actor::user()));
}

ipc::Reply tile_remove(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    const auto id = QV_ARG(ipc::arg<std::string>(call, "id"));
    auto db = state->lock_db();
    return null_or_error(tiles::remove(*db, id, audit::Actor::user()));
}

ipc::Reply tile_restore(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    const auto id = QV_ARG(ipc::arg<std::string>(call, "id"));
    auto db = state->lock_db();
    return null_or_error(tiles::restore(*db, id, audit::Actor::user()));
}

ipc::Reply tile_storage_all(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    const auto tile = QV_ARG(ipc::arg<std::string>(call, "tile"));
    const auto scope = QV_CORE(tiles::parse_scope(QV_ARG(ipc::arg<std::string>(call, "scope"))));
    auto entries = [&] {
        auto db = state->lock_db();
        return tiles::storage_list(*db, tile, scope);
    }();
    // Not const, unlike the list in tile_records, because the loop moves each value out of it.
    auto list = QV_CORE(std::move(entries));
    // Starts as an object so that a tile with no entries answers {} and not null. Plain json sorts
    // its keys, so the order of the store's list does not reach the page.
    json out = json::object();
    for (auto& [key, value] : list)
        out[key] = std::move(value);
    return ipc::Reply::json(std::move(out));
}

ipc::Reply tile_storage_set(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    const auto tile = QV_ARG(ipc::arg<std::string>(call, "tile"));
    const auto scope_name = QV_ARG(ipc::arg<std::string>(call, "scope"));
    const auto key = QV_ARG(ipc::arg<std::string>(call, "key"));
    const auto value = QV_ARG(commands::json_value_arg(call, "value"));
    const auto scope = QV_CORE(tiles::parse_scope(scope_name));
    auto db = state->lock_db();
    return null_or_error(tiles::storage_set(*db, tile, scope, key, value));
}

ipc::Reply tile_storage_delete(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    const auto tile = QV_ARG(ipc::arg<std::string>(call, "tile"));
    const auto scope_name = QV_ARG(ipc::arg<std::string>(call, "scope"));
    const auto key = QV_ARG(ipc::arg<std::string>(call, "key"));
    const auto scope = QV_CORE(tiles::parse_scope(scope_name));
    // The deletion is attributed to the tile itself, not to the user as in tile_remove or
    // tile_set_enabled. The set command passes no actor at all.
    const audit::Actor actor { audit::ActorType::tile, tile, std::nullopt };
    auto db = state->lock_db();
    return ipc::Reply::json(QV_CORE(tiles::storage_delete(*db, tile, scope, key, actor)));
}

ipc::Reply tile_audit(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    const auto id = QV_ARG(ipc::arg<std::string>(call, "id"));
    const auto version = QV_ARG(ipc::arg<std::string>(call, "version"));
    const auto action = QV_ARG(ipc::arg<std::string>(call, "action"));
    const auto details = QV_ARG(commands::json_value_arg(call, "details"));
    // One budget for the program's run: the entries of earlier runs are already in the log.
    static tiles::EventBudget budget;
    // The budget is shared by the calls for every tile. Taking the lock before passing it on makes
    // concurrent calls use it one at a time.
    auto db = state->lock_db();
    return null_or_error(tiles::record_event(*db, id, version, action, details, budget));
}

ipc::Reply window_set_capture_protected(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    auto platform = QV_ARG(commands::platform(call));
    const auto on = QV_ARG(ipc::arg<bool>(call, "protected"));
    std::string error;
    // Both failing cases return from inside the switch, so the audit entry below is written only
    // after a change reported as done. The platform's error text is used only for the failed case;
    // a missing window is answered as not found.
    switch (platform->set_capture_protected(on, error)) {
    case host::CaptureChange::no_window:
        return ipc::Reply::error_from_core(CoreError::not_found("the main window"));
    case host::CaptureChange::failed:
        return ipc::Reply::error_from_core(
            CoreError::invalid_input(fmt::format("could not change capture protection: {}", error)));
    case host::CaptureChange::done:
        break;
    }
    commands::audit_user_action(*state, "app.window.protect", json { { "on", on } });
    return ipc::Reply::null();
}

} // namespace

// The scan and the folder opener both take the path from here, so they agree on the place. A home
// folder of /home/user gives /home/user/.quorvane/tiles.
Result<fs::path> tiles_folder()
{
    auto home = host::home_dir();
    if (!home)
        return std::unexpected(CoreError::invalid_input("the home folder is unknown"));
    return *home / ".quorvane" / "tiles";
}

// The handlers are in an unnamed namespace, so a new one can be called from the page only after it
// is added here under its command name.
void register_commands(ipc::Dispatcher& dispatcher)
{
    (void)dispatcher.add_sync("tile_local_scan", tile_local_scan);
    (void)dispatcher.add_sync("tile_open_folder", tile_open_folder);
    (void)dispatcher.add_sync("tile_records", tile_records);
    (void)dispatcher.add_sync("tile_found", tile_found);
    (void)dispatcher.add_sync("tile_set_enabled", tile_set_enabled);
    (void)dispatcher.add_sync("tile_consent", tile_consent);
    (void)dispatcher.add_sync("tile_remove", tile_remove);
    (void)dispatcher.add_sync("tile_restore", tile_restore);
    (void)dispatcher.add_sync("tile_storage_all", tile_storage_all);
    (void)dispatcher.add_sync("tile_storage_set", tile_storage_set);
    (void)dispatcher.add_sync("tile_storage_delete", tile_storage_delete);
    (void)dispatcher.add_sync("tile_audit", tile_audit);
    (void)dispatcher.add_sync("window_set_capture_protected", window_set_capture_protected);
}

} // namespace quorvane::commands::tile_commands
