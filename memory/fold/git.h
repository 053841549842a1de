#pragma once

#include "memory/error.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The one way the fold engine runs git: always "-C" with the folder, never prompting on the
// terminal, failures as the "git" kind of MemoryError. Also where fold folders live.
namespace quorvane::fold::git {

// git's standard output, decoded (invalid UTF-8 replaced) and trimmed. A failed run is
// "git {args}: {stderr}"; a git that cannot start is "could not run git: {}".
MemoryResult<std::string> run(const std::filesystem::path& folder, const std::vector<std::string>& args);

// The repository's main checkout, also from inside one of its linked worktrees.
MemoryResult<std::filesystem::path> common_dir(const std::filesystem::path& folder);
// Whether the local branch exists (refs/heads/ only); every failure is false.
bool ref_exists(const std::filesystem::path& folder, std::string_view branch);
// Whether git accepts the name as a branch (`git check-ref-format refs/heads/<name>`); a name
// starting with "-" never is, so that no branch name can read as an option.
bool valid_branch_name(const std::filesystem::path& folder, std::string_view branch);
MemoryResult<void> create_branch(
    const std::filesystem::path& folder, const std::string& branch, const std::string& start_point);
MemoryResult<void> worktree_add(
    const std::filesystem::path& folder, const std::filesystem::path& worktree, const std::string& branch);
MemoryResult<void> worktree_add_branch(const std::filesystem::path& folder, const std::string& branch,
    const std::filesystem::path& worktree, const std::string& start_point);

struct MergeOutcome {
    enum class Kind : std::uint8_t { merged, conflict };
    Kind kind = Kind::merged;
    std::string head;               // merged: the checkout's head after the merge
    std::vector<std::string> files; // conflict: the unmerged paths, in git's order
};

// Whether the checkout in the folder is in the middle of a merge (it has a MERGE_HEAD).
bool merge_in_progress(const std::filesystem::path& folder);
// Merges the revision into the checkout in the folder with a merge commit (nothing to do when it
// is already contained). A conflict is aborted, leaving the checkout as it was, and answered with
// its files. A merge that failed without conflicted files (a hook refused it, local changes stood
// in the way) is git's error of the merge itself; when that merge had begun, it is aborted too.
MemoryResult<MergeOutcome> merge_into(
    const std::filesystem::path& folder, const std::string& revision, const std::string& message);
// The lines of a git listing: "\n" or "\r\n" ends a line; no line for empty output.
std::vector<std::string> lines_of(std::string_view out);

} // namespace quorvane::fold::git

namespace quorvane::fold {

// QUORVANE_FOLDS_DIR when it holds text that is not blank (used untrimmed), else
// {home}/.quorvane/folds with the given home or env::home_dir(). A relative value is made
// absolute against the current folder here, so that later folder changes cannot move it.
std::filesystem::path folds_dir(const std::optional<std::filesystem::path>& home = std::nullopt);

} // namespace quorvane::fold
