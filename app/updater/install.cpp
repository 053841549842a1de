#include "app/updater/install.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>

#include <fmt/format.h>

#include "app/state.h"
#include "app/updater/config.h"
#include "app/updater/files.h"
#include "app/updater/package.h"
#include "app/updater/status.h"

namespace quorvane::updater {

namespace fs = std::filesystem;

namespace {

// The install folder is replaced by a rename in its parent, so both must be writable; no rights
// are raised for either.
app::Attempt<void> require_writable(const fs::path& bundle)
{
    for (const auto& folder : { bundle, bundle.parent_path() })
        if (::access(folder.c_str(), W_OK) != 0)
            return std::unexpected(fmt::format("cannot write {}: {}", folder.string(), std::strerror(errno)));
    return {};
}

// A copy of the install folder under its own name in the data folder's "rollback"; none when it
// cannot be made (the install goes on without one).
std::optional<fs::path> back_up(const fs::path& bundle, const fs::path& data_dir)
{
    const auto folder = data_dir / rollback_folder;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        return std::nullopt;
    auto target = folder / bundle.filename();
    if (!copy_bundle(bundle, target))
        return std::nullopt;
    return target;
}

// The package extracted beside the install folder, checked and swapped in.
app::Attempt<void> replace_program(const fs::path& bundle, std::span<const std::uint8_t> package)
{
    struct statvfs disk { };
    if (::statvfs(bundle.parent_path().c_str(), &disk) != 0)
        return std::unexpected(
            fmt::format("cannot read the free space of {}: {}", bundle.parent_path().string(), std::strerror(errno)));
    if (auto room = package::check_room(package, std::uint64_t(disk.f_bavail) * disk.f_frsize); !room)
        return room;
    auto staging = make_sibling(bundle, "staging");
    if (!staging)
        return std::unexpected(staging.error().display());
    auto abandon = [&](std::string message) -> app::Attempt<void> {
        std::error_code ignored;
        fs::remove_all(*staging, ignored);
        return std::unexpected(std::move(message));
    };
    if (auto extracted = package::extract(package, *staging); !extracted)
        return abandon(extracted.error());
    if (auto complete = package::check_install_folder(*staging); !complete)
        return abandon(complete.error());
    std::error_code ec;
    fs::permissions(*staging, fs::status(bundle, ec).permissions(), ec);
    if (ec)
        return abandon(ec.message());
    if (auto swapped = replace_folder(*staging, bundle); !swapped)
        return std::unexpected(swapped.error().display());
    return {};
}

// The pending record is written before the install folder is replaced: a kill right after the
// exchange must still leave the new program a record to check its health and roll back by.
app::Attempt<void> install_over(const fs::path& executable, const fs::path& data_dir, Pending pending,
    std::span<const std::uint8_t> package, std::optional<fs::path>& backup)
{
    auto bundle = bundle_path(executable);
    if (!bundle)
        return std::unexpected(std::string("the program does not run from an install folder"));
    if (auto writable = require_writable(*bundle); !writable)
        return writable;
    backup = back_up(*bundle, data_dir);
    pending.backup = backup;
    if (auto recorded = write_pending(data_dir, pending); !recorded)
        return std::unexpected(fmt::format("cannot record the update: {}", recorded.error().display()));
    return replace_program(*bundle, package);
}

} // namespace

void install(
    const host::App& app, const audit::Actor& actor, const Release& release, std::span<const std::uint8_t> package)
{
    auto fail = [&](const std::string& message) {
        audit(app, actor, "app.update.install", audit::Outcome::error,
            { { "to", release.version }, { "error", message } });
        set_status(app, status::Failed { FailedStage::install, message });
    };
    auto state = app.states ? app.states->find<app::AppState>() : nullptr;
    if (!state)
        return fail("the program's state is not available");
    auto config = config_of(app);
    std::optional<fs::path> backup;
    // An earlier install that waits for its restart keeps its record.
    const auto earlier = read_pending(state->data_dir());
    if (auto installed = install_over(config->executable, state->data_dir(),
            Pending { state->version(), release.version, std::nullopt, 0, release.notes }, package, backup);
        !installed) {
        // Neither this record nor the copy for a rollback has any use once the install failed.
        std::error_code ignored;
        if (!earlier || !write_pending(state->data_dir(), *earlier))
            fs::remove(state->data_dir() / pending_file, ignored);
        if (backup)
            fs::remove_all(*backup, ignored);
        return fail(installed.error());
    }
    audit(app, actor, "app.update.install", audit::Outcome::success,
        { { "from", state->version() }, { "to", release.version }, { "rollbackKept", backup.has_value() } });
    set_status(app, status::Installed { release.version });
}

} // namespace quorvane::updater
