#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quorvane::git {

// The branch checked out in the repository that contains `folder`, read from its HEAD without
// running git: the branch name, the first seven hex digits of a detached HEAD, or none (outside a
// repository, unreadable or unusual files). Never fails. `folder` is used as given and need not
// exist; worktree and submodule ".git" files are followed.
std::optional<std::string> current_branch(const std::filesystem::path& folder);

} // namespace quorvane::git
