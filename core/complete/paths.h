#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::complete::paths {

// The composer shows a short list; the full order is computed before this cut.
constexpr std::size_t max_candidates = 200;

struct PathCandidate {
    // The folder part as typed, the entry's name, and "/" for a folder.
    std::string text;
    bool is_dir = false;

    bool operator==(const PathCandidate&) const = default;
};

// {text, isDir}.
nlohmann::ordered_json to_json(const PathCandidate& candidate);

enum class DirsOnly : bool { no = false, yes = true };

// Candidates of `folder` whose names start with `prefix`, each prefixed with `typed_folder`.
// Hidden names only when the prefix starts with "."; a folder that cannot be listed gives none.
std::vector<PathCandidate> list_dir(
    const std::string& folder, std::string_view typed_folder, std::string_view prefix, DirsOnly dirs_only);

// Stable: folders first, then by the Unicode lower-case form of the text, byte-wise.
void sort_entries(std::vector<PathCandidate>& candidates);

// Completes a partly typed path the way a shell completes file names: at most 200 candidates,
// never an error. `home` is the home folder (files::home_folder in the program).
std::vector<PathCandidate> complete(
    const std::string& cwd, std::string_view partial, DirsOnly dirs_only, const std::optional<std::string>& home);

} // namespace quorvane::complete::paths
