/*
 * Finds the folder where a fold's merged work lies and says how to run it, builds it as a tile, or
 * installs it among the user's tiles. analyze() picks the folder from the files that merged tasks
 * changed, and its TryFolder feeds everything else. fold_try turns it into a plan without running
 * anything; try_tile builds and then scans the files; install_tile builds and then copies. The
 * build comes first because it may produce the very files that are scanned or copied. A failed
 * build is a normal result with its log, not an error.
 */
#include "app/commands/fold_tile_commands.h"

#include "app/commands/common.h"
#include "app/commands/fold_commands.h"
#include "app/commands/tile_commands.h"
#include "app/ipc/runtime.h"
#include "core/child_run.h"
#include "core/files.h"
#include "core/unicode.h"
#include "memory/db.h"
#include "memory/fold/git.h"
#include "memory/fold/model.h"
#include "session/shells.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fmt/format.h>
#include <iterator>
#include <map>
#include <sys/stat.h>

namespace quorvane::commands::fold_tile_commands {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using nlohmann::ordered_json;

// Bytes and characters are the same here, since read_tile_id allows ASCII alone.
constexpr std::size_t max_tile_id_bytes = 100;

// stat follows links, so a link to a file counts. Whether it leaves the tile's folder is a
// separate check in install_tile.
bool regular_file_at(const fs::path& path)
{
    struct stat st { };
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool folder_at(const fs::path& path)
{
    struct stat st { };
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// One of these files is enough to make a folder count as the root of something that can be run or
// built.
bool has_marker(const fs::path& folder)
{
    for (const char* marker : { "tile.json", "package.json", "Cargo.toml", "index.html" })
        if (regular_file_at(folder / marker))
            return true;
    return false;
}

// Counts path parts with the root as one, so "/a/b" gives 3.
std::size_t depth(const fs::path& path)
{
    return static_cast<std::size_t>(std::distance(path.begin(), path.end()));
}

// A missing file, an unreadable one and broken JSON all give nullopt. The false turns off
// exceptions, so a parse error comes back as a discarded value.
std::optional<json> read_json(const fs::path& file)
{
    auto text = files::read_file(file);
    if (!text)
        return std::nullopt;
    auto parsed = json::parse(*text, nullptr, false);
    if (parsed.is_discarded())
        return std::nullopt;
    return parsed;
}

// The command a package.json's scripts give, or none.
std::optional<std::string> node_command(const fs::path& folder)
{
    auto package = read_json(folder / "package.json");
    if (!package || !package->is_object())
        return std::nullopt;
    auto scripts = package->find("scripts");
    if (scripts == package->end() || !scripts->is_object())
        return std::nullopt;
    const std::string pm = package_manager(folder);
    std::string run;
    auto dev = scripts->find("dev");
    // "dev" is preferred; when it is absent or not a string, "start" is tried.
    if (dev != scripts->end() && dev->is_string()) {
        run = pm + " run dev";
        // Vite opens the browser itself when given --open. npm needs "--" before flags meant for
        // the script, so the result is "npm run dev -- --open" but "pnpm run dev --open".
        if (dev->get<std::string>().find("vite") != std::string::npos)
            run += pm == "npm" ? " -- --open" : " --open";
    } else if (scripts->contains("start")) {
        run = pm + " start";
    } else {
        return std::nullopt;
    }
    // An existing node_modules is taken as installed; otherwise the command installs first.
    if (folder_at(folder / "node_modules"))
        return run;
    return pm + " install && " + run;
}

// The analysis on a memory.db connection of its own, closed before the answer.
MemoryResult<TryFolder> analyze_fold(std::string_view key)
{
    auto conn = QV_TRY(db::open_memory_db(fold_commands::FoldEnv::detect().memory_db));
    return analyze(conn, key);
}

// The build's script: the shell's own parameters carry the package manager and whether to install,
// so no text of the project is ever parsed as shell code.
constexpr std::string_view build_script
    = "exec 2>&1; if [ \"$2\" = install ]; then \"$1\" install || exit $?; fi; \"$1\" run build";
constexpr std::chrono::milliseconds build_poll { 50 };
// Output kept while a build runs; only its end is shown, and a noisy install must not fill memory.
constexpr std::size_t kept_output_bytes = 65'536;
// The character "…" as its three UTF-8 bytes.
constexpr std::string_view ellipsis = "\xE2\x80\xA6";

// In UTF-8 each byte after a character's first has the form 10xxxxxx.
bool utf8_continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The output's text, empty when it is not UTF-8, cut to its last max_build_log_bytes after "…" at
// a character boundary.
std::string build_log(const child_run::Outcome& outcome)
{
    std::string_view text = outcome.output;
    // A kept tail may begin inside a character.
    while (outcome.cut && !text.empty() && utf8_continuation(text.front()))
        text.remove_prefix(1);
    // Checked after the trim above, or half a character at the front would throw away a whole good
    // log.
    if (!unicode::is_valid_utf8(text))
        return {};
    if (text.size() <= max_build_log_bytes)
        return std::string(text);
    // Moves forward, not back, so the text stays within the limit. If the cut lands on the second
    // byte of a three-byte character, that byte and the third are skipped. The ellipsis comes on
    // top of the limit.
    std::size_t start = text.size() - max_build_log_bytes;
    while (start < text.size() && utf8_continuation(text[start]))
        ++start;
    return fmt::format("{}{}", ellipsis, text.substr(start));
}

MemoryError install_failure(std::string_view reason)
{
    return MemoryError::invalid_input(fmt::format("could not install the tile: {}", reason));
}

ipc::Reply fold_try(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    const auto key = QV_ARG(ipc::arg<std::string>(call, "key"));
    const auto folder = QV_FOLD_TRY(analyze_fold(key));
    auto plan = try_plan(folder);
    // "known" says whether there is a command to show. It is false for a tile as well, because
    // try_plan gives tiles no command.
    fold_commands::record_ui_fold(*state, "try",
        json { { "fold", key }, { "inYourFolder", folder.in_your_folder }, { "known", !plan["command"].is_null() } });
    return commands::ordered_reply(plan);
}

ipc::Reply fold_try_tile(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    const auto key = QV_ARG(ipc::arg<std::string>(call, "key"));
    const auto result = QV_FOLD_TRY(try_tile(key));
    json tile = nullptr;
    // files is set only after a build that succeeded, so a failed build is recorded with a null
    // tile.
    if (result.files)
        if (auto id = read_tile_id(result.dir))
            tile = *id;
    fold_commands::record_ui_fold(
        *state, "try-tile", json { { "fold", key }, { "built", result.built.ok }, { "tile", tile } });
    return commands::ordered_reply(result.to_json());
}

ipc::Reply fold_install_tile(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    const auto key = QV_ARG(ipc::arg<std::string>(call, "key"));
    const auto result = QV_FOLD_TRY(install_tile(key));
    // A failed build gets this far too: built is false and the tile is null.
    fold_commands::record_ui_fold(*state, "install-tile",
        json { { "fold", key }, { "built", result.built.ok }, { "tile", result.id ? json(*result.id) : json() } });
    return commands::ordered_reply(result.to_json());
}

} // namespace

ordered_json BuildResult::to_json() const
{
    return ordered_json { { "ok", ok }, { "command", command ? ordered_json(*command) : ordered_json() },
        { "log", log } };
}

ordered_json TryTileResult::to_json() const
{
    // The path may hold bytes that are not UTF-8, on which writing the JSON would throw, so they
    // are replaced first.
    return ordered_json { { "dir", files::utf8_lossy(dir.native()) }, { "built", built.to_json() },
        { "files", files ? files->to_json() : ordered_json() } };
}

ordered_json InstallTileResult::to_json() const
{
    return ordered_json { { "dir", files::utf8_lossy(dir.native()) }, { "built", built.to_json() },
        { "id", id ? ordered_json(*id) : ordered_json() } };
}

// Tries SHELL, then the shell the user database names, and settles on /bin/sh when the choice is
// not usable for build_script.
std::string build_shell()
{
    std::string shell;
    const char* value = std::getenv("SHELL");
    if (value != nullptr && unicode::is_valid_utf8(value) && !unicode::trim(value).empty())
        shell = value;
    else
        shell = session::user_database_shell().value_or("");
    // The script is POSIX sh; fish, nu or a "nologin" would refuse or misread it. A relative name
    // would be looked up in the tile folder, which holds the fold's own work.
    constexpr std::array<std::string_view, 5> posix_shells = { "sh", "bash", "dash", "ksh", "zsh" };
    const auto name = session::shell_name(shell);
    // "/usr/bin/fish" fails on its name, "zsh" on the missing slash and an empty string on both;
    // each ends as /bin/sh.
    if (!shell.starts_with('/') || std::find(posix_shells.begin(), posix_shells.end(), name) == posix_shells.end())
        return "/bin/sh";
    return shell;
}

// Runs the "build" script of package.json, after an install when node_modules is missing. With no
// such script nothing runs, and the result comes back as constructed, without a command.
BuildResult build_tile(const fs::path& folder, std::chrono::milliseconds limit)
{
    BuildResult result;
    auto package = read_json(folder / "package.json");
    if (!package || !package->is_object())
        return result;
    auto scripts = package->find("scripts");
    if (scripts == package->end() || !scripts->is_object())
        return result;
    auto build = scripts->find("build");
    if (build == scripts->end() || !build->is_string())
        return result;

    const std::string pm = package_manager(folder);
    const bool installed = folder_at(folder / "node_modules");
    // This text is for display. What runs is build_script, which gets the same choice through its
    // parameters.
    result.command = installed ? pm + " run build" : pm + " install && " + pm + " run build";
    const auto shell = build_shell();
    child_run::Request request;
    request.program = shell;
    // After -c and the script, "quorvane" becomes $0, the package manager $1 and the last word $2;
    // "-" is just something other than "install". -l makes it a login shell, so the user's profile
    // can set PATH.
    request.argv = { shell, "-l", "-c", std::string(build_script), "quorvane", pm, installed ? "-" : "install" };
    request.cwd = folder.string();
    request.limit = limit;
    request.poll_interval = build_poll;
    request.max_output_bytes = kept_output_bytes;
    // The end is kept because build_log shows the end, where a failing build usually prints its
    // error.
    request.overflow = child_run::Request::Overflow::keep_tail;
    auto outcome = child_run::run(request);
    // No outcome at all, as opposed to a build that failed: the error's text takes the place of
    // the log.
    if (!outcome) {
        result.ok = false;
        result.log = outcome.error().text;
        return result;
    }
    result.ok = outcome->succeeded();
    result.log = build_log(*outcome);
    return result;
}

// Copies a tree over what is already there: files of the same name are replaced, and others in the
// target stay.
Result<void> copy_dir(const fs::path& source, const fs::path& target)
{
    std::error_code ec;
    fs::create_directories(target, ec);
    if (ec)
        return std::unexpected(CoreError::io(ec.message()));
    fs::directory_iterator it(source, ec);
    // Testing ec first stops the walk at the first error of any step, and the check after the loop
    // reports it.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        // symlink_status does not follow links, so a link is neither folder nor file below and is
        // left out. That also keeps a link to a parent folder from causing endless recursion.
        const auto status = it->symlink_status(ec);
        if (ec)
            break;
        const auto to = target / it->path().filename();
        if (fs::is_directory(status)) {
            QV_TRY(copy_dir(it->path(), to));
        } else if (fs::is_regular_file(status)) {
            fs::copy_file(it->path(), to, fs::copy_options::overwrite_existing, ec);
            if (ec)
                break;
        }
    }
    if (ec)
        return std::unexpected(CoreError::io(ec.message()));
    return {};
}

MemoryResult<TryTileResult> try_tile(std::string_view key)
{
    const auto folder = QV_TRY(analyze_fold(key));
    // Checked before the build, so the scripts of a project that is not a tile are not run.
    if (!read_tile_id(folder.dir))
        return std::unexpected(MemoryError::refused("this fold didn't build a tile"));
    TryTileResult out { folder.dir, build_tile(folder.dir), std::nullopt };
    // Scanned after the build so that its output is included; without a good build files stays
    // empty.
    if (out.built.ok)
        out.files = tile_files::scan_folder(folder.dir);
    return out;
}

// Builds in the user's own folder and copies tile.json, main.js and any locales into the tiles
// folder. The checks on both files come before the first write there.
MemoryResult<InstallTileResult> install_tile(std::string_view key)
{
    const auto folder = QV_TRY(analyze_fold(key));
    if (!folder.in_your_folder)
        return std::unexpected(MemoryError::refused("bring the work in before installing the tile"));
    InstallTileResult out { folder.dir, build_tile(folder.dir), std::nullopt };
    // Returned as a value, so the caller gets the log; the empty id says nothing was installed.
    if (!out.built.ok)
        return out;
    // Read after the build, since the build may write or change tile.json.
    const auto id = read_tile_id(folder.dir);
    if (!id)
        return std::unexpected(install_failure("tile.json has no usable id"));
    if (!regular_file_at(folder.dir / "main.js"))
        return std::unexpected(install_failure("main.js is missing; build the tile first"));
    // Only what lies in the tile's own folder is installed: a link out of it could carry any of
    // the user's files into the tiles folder.
    for (const char* name : { "tile.json", "main.js" })
        if (!tile_files::resolves_within(folder.dir / name, folder.dir))
            return std::unexpected(install_failure(fmt::format("{} points outside the tile's folder", name)));
    const auto tiles = tile_commands::tiles_folder();
    if (!tiles)
        return std::unexpected(install_failure(tiles.error().text));
    // read_tile_id allows no slash and no leading dot, so the target is a direct child of the
    // tiles folder.
    const auto target = *tiles / *id;
    std::error_code ec;
    fs::create_directories(target, ec);
    // A call that succeeds clears ec, so without the test a good second copy would hide a failed
    // first one.
    for (const char* name : { "tile.json", "main.js" })
        if (!ec)
            fs::copy_file(folder.dir / name, target / name, fs::copy_options::overwrite_existing, ec);
    if (ec)
        return std::unexpected(install_failure(ec.message()));
    // Locales are optional: when the folder is missing or leads outside the tile, the install goes
    // on without it.
    const auto locales = folder.dir / "locales";
    if (folder_at(locales) && tile_files::resolves_within(locales, folder.dir)) {
        auto copied = copy_dir(locales, target / "locales");
        if (!copied)
            return std::unexpected(install_failure(copied.error().text));
    }
    // Set last, so an id in the result means every copy succeeded.
    out.id = *id;
    return out;
}

// Chooses the folder that most of the merged work belongs to. Each changed file votes for the
// nearest folder above it that has a marker, and the folder with the most votes wins.
MemoryResult<TryFolder> analyze(store::sqlite::Connection& conn, std::string_view key)
{
    const auto fold = QV_TRY(fold::model::resolve_fold(conn, key));
    TryFolder out;
    // Once brought in, the work is in the user's own repository; until then it is in the fold's
    // integration worktree.
    if (fold.brought_in_at) {
        out.dir = QV_TRY(fold::git::common_dir(fold.repo));
        out.in_your_folder = true;
    } else {
        out.dir = fs::path(fold.folder) / "wt" / "_integration";
    }
    const fs::path base = out.dir.lexically_normal();

    std::map<fs::path, std::size_t> counts;
    for (const auto& task : QV_TRY(fold::model::fold_tasks(conn, fold.id, false))) {
        if (task.status != fold::TaskStatus::merged || !task.merged_sha)
            continue;
        // "^1" is the commit's first parent, so for a merge the diff lists what it brought to the
        // branch it went into. quotepath=off keeps names outside ASCII as they are instead of
        // quoted and escaped.
        auto changed = fold::git::run(
            out.dir, { "-c", "core.quotepath=off", "diff", "--name-only", *task.merged_sha + "^1", *task.merged_sha });
        // A diff that fails costs that task its votes but does not stop the analysis.
        if (!changed)
            continue;
        std::string_view rest = *changed;
        while (!rest.empty()) {
            auto feed = rest.find('\n');
            auto line = rest.substr(0, feed);
            rest = feed == std::string_view::npos ? std::string_view() : rest.substr(feed + 1);
            if (line.ends_with('\r'))
                line.remove_suffix(1);
            if (line.empty())
                continue;
            // Climbs from the file's folder towards base. With a marker in "tiles/clock", the file
            // "tiles/clock/src/a.ts" passes "src" and adds one to "tiles/clock". A file with no
            // marked folder above it adds nothing.
            for (fs::path folder = (base / fs::path(line)).lexically_normal().parent_path();
                 tile_files::lies_within(folder, base); folder = folder.parent_path()) {
                if (has_marker(folder)) {
                    ++counts[folder];
                    break;
                }
                // Base itself has been tried by now, and the climb must not go above it.
                if (folder == base)
                    break;
            }
        }
    }

    // Most votes win, then the deeper folder: with 3 for "/r", 3 for "/r/a" and 2 for "/r/b",
    // "/r/a" is chosen. The pointer stays valid because the map no longer changes.
    const std::pair<const fs::path, std::size_t>* best = nullptr;
    for (const auto& entry : counts) {
        // The map is in path order, so on a full tie the later entry wins.
        if (best == nullptr || entry.second > best->second
            || (entry.second == best->second && depth(entry.first) >= depth(best->first)))
            best = &entry;
    }
    // With no votes the result stays at the repository or worktree folder set at the start.
    if (best != nullptr)
        out.dir = best->first;
    return out;
}

// Judged by lock file, and the first match wins when several are present. Without one it is npm.
std::string package_manager(const fs::path& folder)
{
    if (regular_file_at(folder / "pnpm-lock.yaml"))
        return "pnpm";
    if (regular_file_at(folder / "yarn.lock"))
        return "yarn";
    if (regular_file_at(folder / "bun.lockb") || regular_file_at(folder / "bun.lock"))
        return "bun";
    return "npm";
}

// The id also names the installed tile's folder, so it is held to a narrow form: "clock-2.1"
// passes, while "Clock", ".clock" and "a/b" give nullopt.
std::optional<std::string> read_tile_id(const fs::path& folder)
{
    auto manifest = read_json(folder / "tile.json");
    if (!manifest || !manifest->is_object())
        return std::nullopt;
    auto id = manifest->find("id");
    if (id == manifest->end() || !id->is_string())
        return std::nullopt;
    auto text = id->get<std::string>();
    if (text.empty() || text.size() > max_tile_id_bytes || text.front() == '.')
        return std::nullopt;
    bool const allowed = std::all_of(text.begin(), text.end(),
        [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'; });
    return allowed ? std::optional<std::string>(text) : std::nullopt;
}

// The first match decides, so a folder with both a usable tile.json and a package.json is a tile.
// A tile leaves the command null, and so does "unknown"; only kind tells them apart.
ordered_json try_plan(const TryFolder& folder)
{
    json command = nullptr;
    json tile = nullptr;
    std::string kind = "unknown";
    if (auto id = read_tile_id(folder.dir)) {
        tile = *id;
        kind = "tile";
    } else if (auto node = node_command(folder.dir)) {
        command = *node;
        kind = "node";
    } else if (regular_file_at(folder.dir / "Cargo.toml")) {
        command = "cargo run";
        kind = "rust";
    } else if (regular_file_at(folder.dir / "index.html")) {
        // Loopback only: the user's work in progress is not served to the whole network.
        command = "python3 -m http.server 8000 --bind 127.0.0.1";
        kind = "static";
    }
    return ordered_json { { "dir", files::utf8_lossy(folder.dir.native()) }, { "command", command },
        { "inYourFolder", folder.in_your_folder }, { "tile", tile }, { "kind", kind } };
}

void register_commands(ipc::Dispatcher& dispatcher)
{
    (void)dispatcher.add_sync("fold_try", fold_try);
    // A build may run for minutes: both wait on the blocking pool, never on a command thread.
    commands::add_blocking(dispatcher, "fold_try_tile", fold_try_tile);
    commands::add_blocking(dispatcher, "fold_install_tile", fold_install_tile);
}

} // namespace quorvane::commands::fold_tile_commands
