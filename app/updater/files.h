#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/error.h"

namespace quorvane::updater {

// The updater's bookkeeping in the data folder (each written to a temporary file and renamed, so
// a crash leaves the old content or the new, never a torn record).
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

// Replaces `target` with a copy of `source` that keeps permission bits and symbolic links. The
// copy is made in a sibling of the target and swapped in (see replace_folder), so a failed copy
// leaves the target as it was.
Result<void> copy_bundle(const std::filesystem::path& source, const std::filesystem::path& target);

// Moves the finished folder `fresh` (a sibling of `target`) into the place of `target`: the two
// are exchanged in one rename and the old one removed. Where the file system cannot exchange,
// the old target is renamed aside, `fresh` renamed into place (the old one renamed back when that
// fails), and the old one removed. On failure `fresh` is removed and the target is as it was.
Result<void> replace_folder(const std::filesystem::path& fresh, const std::filesystem::path& target);

// Start-up, before anything uses `target`: what an interrupted install, copy or swap left beside
// it (the folders of make_sibling) is removed. When `target` is missing, because a crash came
// between the two renames of a swap, the newest leftover that `complete` accepts is renamed into
// its place first: a finished copy before the folder set aside, that before a package.
Result<void> settle_interrupted_swap(
    const std::filesystem::path& target, const std::function<bool(const std::filesystem::path&)>& complete);

#ifdef QUORVANE_TEST_HOOKS
// Tests only: called before each rename of an install, with what it is for, so a test can end
// the process between any two of them.
void set_rename_hook_for_tests(std::function<void(std::string_view)> hook);
// Tests only: swaps folders with two renames, as on a file system without the exchange.
void use_two_rename_swap_for_tests(bool two_renames);
#endif

// A new empty folder beside `target` (hidden, named after it and `purpose`), on the same file
// system so that it can be renamed into the target's place.
Result<std::filesystem::path> make_sibling(const std::filesystem::path& target, std::string_view purpose);

// Writes `text` as the whole content of `path` through a temporary file beside it and a rename.
Result<void> write_file_atomically(const std::filesystem::path& path, std::string_view text);

// Writes the version, without a line ending, as the whole of update-skip.
Result<void> write_skip(const std::filesystem::path& data_dir, std::string_view version);

} // namespace quorvane::updater
