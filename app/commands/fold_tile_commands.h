#pragma once

#include "app/commands/tile_files.h"
#include "app/ipc/dispatcher.h"
#include "core/error.h"
#include "core/store/sqlite.h"
#include "memory/error.h"

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

// Trying what a fold made: which project folder its merged work belongs to and how that project
// starts; and for a tile, building it with the project's package manager, handing its files to
// the interface for a trial, or installing it into the tiles folder.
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

// A tile build may install dependencies first; past this it is killed with everything it started.
inline constexpr std::chrono::seconds build_limit { 600 };
// The end of a build's output the user is shown.
inline constexpr std::size_t max_build_log_bytes = 6'000;

// What building a tile came to: ok when nothing needed building or the build exited with 0; the
// command line shown (none when nothing ran); its output's end, or why it could not start.
struct BuildResult {
    bool ok = true;
    std::optional<std::string> command;
    std::string log;

    // {ok, command, log}
    nlohmann::ordered_json to_json() const;
};

// The login shell a build runs in: SHELL when set, UTF-8 and not blank, else the account's shell,
// else /bin/sh; one that cannot run a POSIX script (not sh, bash, dash, ksh or zsh) is /bin/sh.
std::string build_shell();

// Runs the package.json "build" script when there is one: "<pm> run build", after "<pm> install"
// without node_modules, in build_shell() -l with the folder as working folder, standard error
// joined to the output, in a process group of its own that is killed whole after `limit`. Never
// fails: a build that cannot start, fails or runs too long answers ok false.
BuildResult build_tile(const std::filesystem::path& folder, std::chrono::milliseconds limit = build_limit);

// Copies the folder's regular files (contents and permissions, replacing files of the same name)
// and folders into `target`, creating it; symbolic links and other entries are passed over, so
// nothing outside the source is copied through one. The first file system error ends the copy.
Result<void> copy_dir(const std::filesystem::path& source, const std::filesystem::path& target);

// The answer of fold_try_tile: the tile folder, its build and, after a good build, its files.
struct TryTileResult {
    std::filesystem::path dir;
    BuildResult built;
    std::optional<tile_files::LocalTile> files;

    nlohmann::ordered_json to_json() const;
};

// The answer of fold_install_tile: the folder, its build and the installed id (none after a failed
// build, when nothing is copied).
struct InstallTileResult {
    std::filesystem::path dir;
    BuildResult built;
    std::optional<std::string> id;

    nlohmann::ordered_json to_json() const;
};

// Builds the fold's tile where the analysis found it and reads its files. Refused "this fold
// didn't build a tile" without a usable tile id there; errors of the fold and the analysis.
MemoryResult<TryTileResult> try_tile(std::string_view key);

// Builds the fold's tile in the user's own checkout and copies tile.json, main.js and "locales" into
// the tiles folder under its id, keeping files an earlier installation left. Refused "bring the
// work in before installing the tile" before that; invalid input "could not install the tile: ..."
// for a missing id or main.js, a file resolving outside the tile's folder, or a failed copy.
MemoryResult<InstallTileResult> install_tile(std::string_view key);

void register_commands(ipc::Dispatcher& dispatcher);

} // namespace quorvane::commands::fold_tile_commands
