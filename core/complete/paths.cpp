/*
 * Completes a partly typed path from what is on disk at that moment. The text is cut at its last
 * slash into a folder part and a name prefix; complete works out which real folder is meant,
 * list_dir reads and filters it, and the result is sorted and then shortened. The folder as typed
 * and the folder to open travel separately, so a candidate keeps the user's spelling, such as ~/,
 * while opendir gets the expanded path. A folder that cannot be found or opened gives an empty
 * list.
 */
#include "core/complete/paths.h"

#include "core/complete/text.h"
#include "core/files.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace quorvane::complete::paths {

namespace {

// Adds a slash only where the folder lacks one: "/" and "etc" give "/etc", "/srv" and "src/" give
// "/srv/src/". An empty folder returns the rest unchanged, so a relative path never turns into an
// absolute one.
std::string join(const std::string& folder, std::string_view rest)
{
    if (folder.empty())
        return std::string(rest);
    if (rest.empty())
        return folder;
    if (folder.back() == '/')
        return folder + std::string(rest);
    return folder + "/" + std::string(rest);
}

} // namespace

nlohmann::ordered_json to_json(const PathCandidate& candidate)
{
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["text"] = candidate.text;
    out["isDir"] = candidate.is_dir;
    return out;
}

std::vector<PathCandidate> list_dir(
    const std::string& folder, std::string_view typed_folder, std::string_view prefix, DirsOnly dirs_only)
{
    std::vector<PathCandidate> out;
    bool show_hidden = !prefix.empty() && prefix.front() == '.';
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return out;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view raw = entry->d_name;
        if (raw == "." || raw == "..")
            continue;
        std::string name = files::utf8_lossy(raw);
        if (!name.starts_with(prefix))
            continue;
        if (name.front() == '.' && !show_hidden)
            continue;
        struct stat st { };
        bool is_dir = false;
        // stat gets the raw bytes, since a name altered by the lossy decoding would not be found
        // on disk. It follows symbolic links, so a link to a folder counts as a folder; a dangling
        // link fails here and stays as a plain entry unless only folders are wanted.
        if (::stat(join(folder, raw).c_str(), &st) != 0) {
            if (dirs_only == DirsOnly::yes)
                continue;
        } else if (S_ISDIR(st.st_mode)) {
            is_dir = true;
        } else if (dirs_only == DirsOnly::yes) {
            continue;
        }
        std::string text(typed_folder);
        text += name;
        if (is_dir)
            text += '/';
        out.push_back({ std::move(text), is_dir });
    }
    ::closedir(dir);
    return out;
}

void sort_entries(std::vector<PathCandidate>& candidates)
{
    // Lowered once per candidate: the order is the same as lowering per comparison.
    std::vector<std::pair<std::string, std::size_t>> keys;
    keys.reserve(candidates.size());
    for (std::size_t i = 0; i < candidates.size(); ++i)
        keys.emplace_back(text::unicode_lower(candidates[i].text), i);
    // The comparison reads is_dir through the stored index, so the candidates must stay in place
    // until the sort is done; only then are they moved out.
    std::stable_sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
        bool a_dir = candidates[a.second].is_dir, b_dir = candidates[b.second].is_dir;
        if (a_dir != b_dir)
            return a_dir;
        return a.first < b.first;
    });
    std::vector<PathCandidate> sorted;
    sorted.reserve(candidates.size());
    for (auto& key : keys)
        sorted.push_back(std::move(candidates[key.second]));
    candidates = std::move(sorted);
}

std::vector<PathCandidate> complete(
    const std::string& cwd, std::string_view partial, DirsOnly dirs_only, const std::optional<std::string>& home)
{
    if (partial == "~")
        return { { "~/", true } };

    // "src/ma" becomes "src/" and "ma"; "src/" leaves an empty prefix, which matches every name
    // that is not hidden.
    auto slash = partial.rfind('/');
    std::string_view typed_folder = slash == std::string_view::npos ? std::string_view() : partial.substr(0, slash + 1);
    std::string_view prefix = slash == std::string_view::npos ? partial : partial.substr(slash + 1);

    std::string folder;
    if (slash == std::string_view::npos) {
        folder = cwd;
    } else if (slash != 0 && partial.starts_with("~/")) {
        if (!home || home->empty())
            return {};
        // Dropping the two characters of "~/" leaves the part below home: "~/a/b" opens "a/" under
        // it, and "~/b" opens home itself.
        folder = join(*home, typed_folder.substr(2));
    } else if (typed_folder.starts_with('/')) {
        folder = std::string(typed_folder);
    } else {
        // "~name/" also ends up here: it is not expanded but taken as a folder under cwd.
        folder = join(cwd, typed_folder);
    }
    // An empty cwd names no folder (opendir("") fails as well; this keeps it explicit).
    if (folder.empty())
        return {};

    auto candidates = list_dir(folder, typed_folder, prefix, dirs_only);
    sort_entries(candidates);
    if (candidates.size() > max_candidates)
        candidates.resize(max_candidates);
    return candidates;
}

} // namespace quorvane::complete::paths
