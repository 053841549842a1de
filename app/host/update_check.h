#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/host/app.h"

namespace quorvane::host {

// Starts without a health mark that roll a new version back (the third one).
inline constexpr std::uint32_t rollback_threshold = 3;

// The start-up half of the update protocol: counts the starts of a freshly installed version
// that have not been confirmed, and at the third one (with a backup) restores the backup over the
// install folder (copied beside it and swapped in, so a failed copy leaves the installed version),
// remembers the failed version in update-skip and relaunches (not returning).
// Whenever the running version is older than the skipped one, the status becomes rolledBack.
// Never fails.
void check_pending_update(const App& app, const std::filesystem::path& data_dir, const std::string& version,
    const std::filesystem::path& executable);

// The first step of start-up: completes or undoes a swap of the install folder (the folder of
// `executable`'s "bin") or of its backup in the data folder's "rollback" that a crash cut off,
// and removes the staging folders, copies and folders set aside that interrupted installs left
// beside them (the backup itself stays). Never fails.
void settle_interrupted_update(const std::filesystem::path& executable, const std::filesystem::path& data_dir);

// A backup start-up may restore: a folder directly inside the data folder's "rollback" that holds
// bin/quorvane. Anything else a pending record names is left alone, so a tampered or stale record
// cannot make start-up copy an arbitrary folder over the program or leave no program behind.
bool restorable_backup(const std::filesystem::path& data_dir, const std::filesystem::path& backup);

// The unsigned numbers in a version text split at "." and "-" (1.2.0-beta.3 gives 1, 2, 0, 3);
// other parts are dropped.
std::vector<std::uint64_t> version_numbers(std::string_view version);

// Element by element; a list that is a prefix of the other is older; equal is not older.
bool version_older(std::string_view version, std::string_view than);

// Reopens the install folder and ends the process with 0, else the shell's restart.
[[noreturn]] void relaunch_now(const App& app, const std::filesystem::path& executable);

} // namespace quorvane::host
