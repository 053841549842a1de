#include "app/commands/fold_tile_commands.h"

#include "app/commands/common.h"
#include "app/commands/fold_commands.h"
#include "core/files.h"
#include "memory/db.h"
#include "memory/fold/git.h"
#include "memory/fold/model.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <sys/stat.h>

namespace quorvane::commands::fold_tile_commands {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using nlohmann::ordered_json;

constexpr std::size_t max_tile_id_bytes = 100;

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

bool has_marker(const fs::path& folder)
{
    for (const char* marker : { "tile.json", "package.json", "Cargo.toml", "index.html" })
        if (regular_file_at(folder / marker))
            return true;
    return false;
}

// Component-wise: "/a/bc" is not inside "/a/b".
bool is_within(const fs::path& folder, const fs::path& base)
{
    auto [base_end, folder_at] = std::mismatch(base.begin(), base.end(), folder.begin(), folder.end());
    return base_end == base.end();
}

std::size_t depth(const fs::path& path)
{
    return static_cast<std::size_t>(std::distance(path.begin(), path.end()));
}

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
    if (dev != scripts->end() && dev->is_string()) {
        run = pm + " run dev";
        if (dev->get<std::string>().find("vite") != std::string::npos)
            run += pm == "npm" ? " -- --open" : " --open";
    } else if (scripts->contains("start")) {
        run = pm + " start";
    } else {
        return std::nullopt;
    }
    if (folder_at(folder / "node_modules"))
        return run;
    return pm + " install && " + run;
}

ipc::Reply fold_try(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    const auto key = QV_ARG(ipc::arg<std::string>(call, "key"));
    const auto env = fold_commands::FoldEnv::detect();
    const auto folder = QV_FOLD_TRY([&]() -> MemoryResult<TryFolder> {
        auto conn = QV_TRY(db::open_memory_db(env.memory_db));
        return analyze(conn, key);
    }());
    auto plan = try_plan(folder);
    fold_commands::record_ui_fold(*state, "try",
        json { { "fold", key }, { "inYourFolder", folder.in_your_folder }, { "known", !plan["command"].is_null() } });
    return commands::ordered_reply(plan);
}

} // namespace

MemoryResult<TryFolder> analyze(store::sqlite::Connection& conn, std::string_view key)
{
    const auto fold = QV_TRY(fold::model::resolve_fold(conn, key));
    TryFolder out;
    if (fold.brought_in_at) {
        out.dir = QV_TRY(fold::git::common_dir(fold.repo));
        out.in_your_folder = true;
    } else {
        out.dir = fs::path(fold.folder) / "wt" / "_integration";
    }
    const fs::path base = out.dir.lexically_normal();

    std::map<fs::path, std::size_t> counts;
    for (const auto& task : QV_TRY(fold::model::fold_tasks(conn, fold.id, false))) {
        if (task.status != "merged" || !task.merged_sha)
            continue;
        auto changed = fold::git::run(out.dir,
            { "-c", "core.quotepath=off", "diff", "--name-only", *task.merged_sha + "^1", *task.merged_sha });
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
            for (fs::path folder = (base / fs::path(line)).lexically_normal().parent_path();
                 is_within(folder, base); folder = folder.parent_path()) {
                if (has_marker(folder)) {
                    ++counts[folder];
                    break;
                }
                if (folder == base)
                    break;
            }
        }
    }

    const std::pair<const fs::path, std::size_t>* best = nullptr;
    for (const auto& entry : counts) {
        // The map is in path order, so on a full tie the later entry wins.
        if (best == nullptr || entry.second > best->second
            || (entry.second == best->second && depth(entry.first) >= depth(best->first)))
            best = &entry;
    }
    if (best != nullptr)
        out.dir = best->first;
    return out;
}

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
    bool const allowed = std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
    });
    return allowed ? std::optional<std::string>(text) : std::nullopt;
}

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
}

} // namespace quorvane::commands::fold_tile_commands
