#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "app/attempt.h"

namespace quorvane::updater::package {

// Room kept free beyond the unpacked package, for the file system's own records.
inline constexpr std::uint64_t room_margin = std::uint64_t(8) << 20;

// Whether the unpacked archive, by the sizes in its headers, fits in `free_bytes` with the
// margin; "not enough disk space: ..." when it does not.
app::Attempt<void> check_room(std::span<const std::uint8_t> archive, std::uint64_t free_bytes);

// Extracts a gzip tar archive into the existing folder `into`. Entries are files, folders and
// symbolic links named relative to the archive's root; an absolute name, a ".." part, a path
// through a symbolic link, or a link whose target leaves the package is refused. Files get 0755
// when the archive marks them executable, else 0644, and folders 0755; no owner is restored.
// Every file is synced and its size checked against the archive before this succeeds.
app::Attempt<void> extract(std::span<const std::uint8_t> archive, const std::filesystem::path& into);

// An install folder: bin/quorvane, bin/quorvane-memory and the marker quorvane.install.
app::Attempt<void> check_install_folder(const std::filesystem::path& folder);

} // namespace quorvane::updater::package
