#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/error.h"

namespace quorvane::updater {

// The updater's bookkeeping in the data folder (written in place).
inline constexpr std::string_view pending_file = "update-pending.json";
inline constexpr std::string_view skip_file = "update-skip";
inline constexpr std::string_view rollback_folder = "rollback";
// The marker the install step writes into the install folder; its presence makes the folder the
// program's bundle.
inline constexpr std::string_view install_marker = "quorvane.install";

// An installed update that has not yet been confirmed by the new version.
struct Pending {
    std::string from;
    std::string to;
    std::optional<std::filesystem::path> backup;
    std::uint32_t launches = 0;
    std::optional<std::string> notes;
    bool operator==(const Pending&) const = default;
};

// The record of update-pending.json; none when the file is absent, unreadable, or not an object
// with string `from` and `to`, an unsigned 32-bit `launches`, and `backup`/`notes` strings, null
// or absent (other members are ignored).
std::optional<Pending> read_pending(const std::filesystem::path& data_dir);

// Writes the record as JSON indented by two spaces, members in the order from, to, backup,
// launches, notes, with no line ending after the last brace. A backup path that is not UTF-8, or
// a failed write, is an error.
Result<void> write_pending(const std::filesystem::path& data_dir, const Pending& pending);

// The skipped version in update-skip, trimmed; none when absent, unreadable or blank.
std::optional<std::string> read_skip(const std::filesystem::path& data_dir);

// The install folder of an executable: it lies in a folder named "bin" whose parent holds the
// file quorvane.install; that parent is the bundle. None otherwise (a build tree has no marker).
std::optional<std::filesystem::path> bundle_path(const std::filesystem::path& executable);

// Replaces `target` with a copy of `source` that keeps permission bits and symbolic links. An
// existing target is removed first (its removal's error is returned and nothing is copied).
Result<void> copy_bundle(const std::filesystem::path& source, const std::filesystem::path& target);

} // namespace quorvane::updater
