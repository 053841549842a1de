#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "app/updater/attempt.h"

namespace quorvane::updater::package {

// Extracts a gzip tar archive into the existing folder `into`. Entries are files, folders and
// symbolic links named relative to the archive's root; an absolute name, a ".." part, or a path
// through a symbolic link is refused. Modes are kept without set-id bits; no owner is restored.
Attempt<void> extract(std::span<const std::uint8_t> archive, const std::filesystem::path& into);

// An install folder: bin/quorvane, bin/quorvane-memory and the marker quorvane.install.
Attempt<void> check_install_folder(const std::filesystem::path& folder);

} // namespace quorvane::updater::package
