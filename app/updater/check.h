#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/host/app.h"
#include "app/updater/config.h"

namespace quorvane::updater {

// Which checks take a release without asking: the value of `updates.mode`.
enum class UpdateMode { automatic, notify, off };

// "automatic" and "off" exactly; anything else (none included) is notify.
UpdateMode parse_mode(const std::optional<std::string>& text);
std::string_view to_string(UpdateMode mode);

// "beta" exactly is beta; anything else is "stable".
std::string_view channel_name(const std::optional<std::string>& text);

// QUORVANE_UPDATE_BASE_URL when set, UTF-8 and not blank (trimmed), else `built_in`; then without
// trailing slashes.
std::string resolve_base_url(std::string_view built_in);

// The effective value of a setting when it is a JSON string; none otherwise, and when AppState is
// not registered. Holds the settings lock, then the database lock, for the read only.
std::optional<std::string> setting_text(const host::App& app, std::string_view key);

// The install identifier of the data folder's install-id (trimmed); a new one is written when it
// is missing, unreadable or blank (a failed write is ignored and the new one used all the same).
std::string install_id(const std::filesystem::path& data_dir);

// Whether the first-run question about updates has a stored answer ("updates.onboarded" holding
// one of the three modes).
bool first_run_answered(const host::App& app);

// One check: the release of the channel, the stops of the mode, the rollout, the skip file and an
// install waiting for a restart, then download and install. Every outcome is a status and an
// audit entry; it never fails. An automatic check in off mode, or before the first-run question
// is answered, does nothing; a check that finds another one running returns at once and leaves
// the status to that one.
void check(const host::App& app, bool manual);

// How the updater thread waits; the real one sleeps (resuming after signals).
using Sleep = std::function<void(std::chrono::seconds)>;
void sleep_for(std::chrono::seconds duration);

// The updater thread's body: sleep the first pause, check, then sleep the interval after each
// check and check again, for as long as the process lives (it ends only if `sleep` throws).
// While the first-run question is unanswered it checks nothing and waits the first pause again.
[[noreturn]] void run_background_checks(const host::App& app, const Schedule& schedule, const Sleep& sleep);

} // namespace quorvane::updater
