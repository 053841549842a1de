#pragma once

#include "app/ipc/dispatcher.h"
#include "core/store/sqlite.h"
#include "memory/error.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

// Trying what a fold made: which project folder its merged work belongs to and how that project
// starts. The analysis is shared with building and installing a fold's tile.
namespace quorvane::commands::fold_tile_commands {

// The folder the fold's merged work mostly changed, and whether it lies in the user's own checkout
// (the work was brought in) rather than in the fold's integration worktree.
struct TryFolder {
    std::filesystem::path dir;
    bool in_your_folder = false;
};

// Counts each merged task's changed files for the nearest folder holding tile.json, package.json,
// Cargo.toml or index.html inside the base; the most counted wins, then the deeper, then the later
// in path order; without any, the base itself. Errors: resolving the fold, and the main checkout
// lookup of a brought-in fold; a failing diff of one task is passed over.
MemoryResult<TryFolder> analyze(store::sqlite::Connection& conn, std::string_view key);

// "pnpm", "yarn" or "bun" by the first lock file present, else "npm".
std::string package_manager(const std::filesystem::path& folder);

// The `id` of the folder's tile.json when it is 1 to 100 bytes of a-z, 0-9, "-" and ".", not
// starting with "."; none for anything else.
std::optional<std::string> read_tile_id(const std::filesystem::path& folder);

// {dir, command, inYourFolder, tile, kind} for the chosen folder: a tile, a node project (its dev
// or start script, installing first without node_modules), cargo, a static site served on the
// loopback interface, or unknown.
nlohmann::ordered_json try_plan(const TryFolder& folder);

void register_commands(ipc::Dispatcher& dispatcher);

} // namespace quorvane::commands::fold_tile_commands
