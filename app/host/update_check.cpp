/*
 * Settles, at start-up, what an update left behind. settle_interrupted_update deals with folder
 * swaps that were cut off, and must run before the install folder is used. check_pending_update
 * then reads the pending record in the data folder, compares its two versions with the running
 * one, and counts the launch, drops the record or copies the backup back and relaunches. Failures
 * in this bookkeeping are logged or ignored so that the launch goes on.
 */
#include "app/host/update_check.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <system_error>

#include "app/host/quit_gate.h"
#include "app/state.h"
#include "core/audit/event.h"
#include "core/log.h"
#include "app/updater/files.h"
#include "app/updater/package.h"
#include "app/updater/status.h"

namespace quorvane::host {

namespace fs = std::filesystem;

namespace {

// A step of the launch's update bookkeeping that failed: the launch goes on, the reason is logged.
void log_failure(std::string_view step, const Result<void>& result)
{
    if (!result)
        log::warn(log::From::quorvane, "{}: {}", step, result.error().display());
}

} // namespace

// Splits at dots and hyphens and keeps the parts that are numbers: "1.4.0-rc.2" gives 1, 4, 0, 2.
// A part that is empty, holds anything but digits after one leading plus, or overflows 64 bits is
// left out.
std::vector<std::uint64_t> version_numbers(std::string_view version)
{
    std::vector<std::uint64_t> out;
    std::size_t start = 0;
    while (start <= version.size()) {
        auto end = version.find_first_of(".-", start);
        if (end == std::string_view::npos)
            end = version.size();
        std::string_view part = version.substr(start, end - start);
        if (part.starts_with('+'))
            part.remove_prefix(1);
        std::uint64_t value = 0;
        if (!part.empty()) {
            auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
            if (ec == std::errc() && ptr == part.data() + part.size())
                out.push_back(value);
        }
        // At the last part `end` is the text's size, so this steps past it and ends the loop.
        start = end + 1;
    }
    return out;
}

bool version_older(std::string_view version, std::string_view than)
{
    auto a = version_numbers(version);
    auto b = version_numbers(than);
    // Compares number by number, so 1.9.0 is older than 1.10.0, which a text comparison would get
    // wrong. When one list is the start of the other, the shorter is older: 1.2 comes before
    // 1.2.0.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}

// Guards the deletion and the copying of a backup whose path comes from the pending record. Both
// paths are resolved first, so links and ".." cannot make a folder elsewhere look like one in the
// rollback folder; it must sit directly in there and contain the program.
bool restorable_backup(const fs::path& data_dir, const fs::path& backup)
{
    std::error_code ec;
    auto rollback = fs::weakly_canonical(data_dir / updater::rollback_folder, ec);
    if (ec)
        return false;
    auto where = fs::weakly_canonical(backup, ec);
    if (ec || where.parent_path() != rollback)
        return false;
    return fs::is_regular_file(where / "bin" / "quorvane", ec);
}

void settle_interrupted_update(const fs::path& executable, const fs::path& data_dir)
{
    // Named by the path alone: a cut-off swap may have left no folder there.
    const auto bin = executable.parent_path();
    // For /opt/quorvane/bin/quorvane the install folder is /opt/quorvane. For /bin/quorvane the
    // parent is the root, which has no name, so nothing is touched; neither is a build tree whose
    // folder is not called "bin".
    if (bin.filename() != "bin" || bin.parent_path().filename().empty())
        return;
    const auto install = bin.parent_path();
    log_failure("could not settle an interrupted update",
        updater::settle_interrupted_swap(install,
            [](const fs::path& folder) { return updater::package::check_install_folder(folder).has_value(); }));
    log_failure("could not settle an interrupted rollback copy",
        updater::settle_interrupted_swap(
            data_dir / updater::rollback_folder / install.filename(), [](const fs::path& folder) {
                std::error_code ec;
                return fs::is_regular_file(folder / "bin" / "quorvane", ec);
            }));
}

void relaunch_now(const App& app, const fs::path& executable)
{
    // Once the new instance runs, this process ends without its exit event, so nothing that event
    // does happens here. If it could not be started, the shell's restart takes over.
    if (auto bundle = relaunch_bundle_path(executable); bundle && open_new_instance(*bundle))
        app.platform->end_process(0);
    app.platform->restart();
    std::abort(); // a shell's restart does not return
}

namespace {

// The install's own entry, for the first start of the new version after a kill between the
// exchange of the install folder and that entry.
void record_missed_install(const App& app, const updater::Pending& pending)
{
    auto state = app.states ? app.states->find<app::AppState>() : nullptr;
    if (!state)
        return;
    {
        // The block lets go of the database lock before the entry is written below.
        auto db = state->lock_db();
        // An entry is added only when the query surely found none: a failed prepare, bind or step
        // returns early, and an unreadable count is taken as 1.
        auto found = db->prepare("SELECT COUNT(*) FROM audit_events WHERE action = 'app.update.install' "
                                 "AND outcome = 'success' AND json_extract(details_json, '$.to') = ?1");
        if (!found || !found->bind(1, pending.to) || !found->step().value_or(false)
            || found->column_int64(0).value_or(1) > 0)
            return;
    }
    updater::audit(app, audit::Actor::system(), "app.update.install", audit::Outcome::success,
        { { "from", pending.from }, { "to", pending.to }, { "rollbackKept", pending.backup.has_value() },
            { "recordedAtStart", true } });
}

} // namespace

// Acts on the pending record by the running version. On the record's `to` version the launch is
// counted until the threshold is reached, then a rollback is tried; on any other version the
// record is dropped.
void check_pending_update(
    const App& app, const fs::path& data_dir, const std::string& version, const fs::path& executable)
{
    auto pending = updater::read_pending(data_dir);
    bool rollback = false;
    bool keep = false;
    // The record is written before the install folder is exchanged: still on the old version,
    // the install never took place, and the copy made for its rollback goes with the record.
    if (pending && pending->to != version && pending->from == version && pending->backup
        && restorable_backup(data_dir, *pending->backup)) {
        std::error_code ignored;
        fs::remove_all(*pending->backup, ignored);
    }
    // Tested before the count below is raised, so it runs on the first counted start alone.
    if (pending && pending->to == version && pending->launches == 0)
        record_missed_install(app, *pending);
    if (pending && pending->to == version) {
        // Were the threshold 3, a stored count of 0 or 1 would be written back as 1 or 2, and a
        // stored 2 would start the rollback. Without a backup there is nothing to go back to, so
        // counting just continues. The sum is 64 bits wide so that a full 32-bit count cannot wrap
        // to 0, and it is capped when stored.
        std::uint64_t launches = std::uint64_t(pending->launches) + 1;
        if (launches < rollback_threshold || !pending->backup) {
            auto counted = *pending;
            counted.launches = static_cast<std::uint32_t>(std::min<std::uint64_t>(launches, UINT32_MAX));
            log_failure("could not count the new version's launch", updater::write_pending(data_dir, counted));
            keep = true;
        } else {
            rollback = true;
        }
    }
    // Deleted before the rollback is tried, so a failed rollback is never tried again.
    if (!keep) {
        std::error_code ignored;
        fs::remove(data_dir / updater::pending_file, ignored);
    }
    if (rollback) {
        bool restored = false;
        auto bundle = relaunch_bundle_path(executable);
        // The backup is checked again right before it is copied over the install folder; a failed
        // check leaves `restored` false and is audited as an error.
        if (bundle && restorable_backup(data_dir, *pending->backup))
            restored = updater::copy_bundle(*pending->backup, *bundle).has_value();
        updater::audit(app, audit::Actor::system(), "app.update.rollback",
            restored ? audit::Outcome::success : audit::Outcome::error,
            { { "from", pending->to }, { "to", pending->from } });
        if (restored) {
            // Written before relaunch_now, which does not return. The restored version reads it on
            // its next start.
            log_failure("could not mark the rolled-back version skipped", updater::write_skip(data_dir, pending->to));
            relaunch_now(app, executable);
        }
    }
    // Running 1.4.0 with 1.5.0 skipped reports the rollback; from 1.5.0 on the skip no longer
    // applies.
    if (auto skipped = updater::read_skip(data_dir); skipped && version_older(version, *skipped))
        updater::set_status(app, updater::status::RolledBack { *skipped });
}

} // namespace quorvane::host
