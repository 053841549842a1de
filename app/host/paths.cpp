/*
 * Works out where the program keeps its per-user data and creates that folder. The lookups fall
 * back from environment variables to the user database and answer none instead of guessing a
 * place.
 */
#include "app/host/paths.h"

#include "core/files.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace quorvane::host {

std::optional<std::filesystem::path> home_dir()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home);
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf answers -1 when the system sets no limit, so a fixed size stands in. The buffer
    // holds the strings that `entry` points to and must outlive the reading of pw_dir; the
    // returned path is a copy.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry {};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry; only a null `found` tells that case
    // apart.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir
        && *found->pw_dir)
        return std::filesystem::path(found->pw_dir);
    return std::nullopt;
}

std::optional<std::filesystem::path> data_dir()
{
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / application_id;
    auto home = home_dir();
    if (!home)
        return std::nullopt;
    return *home / ".local" / "share" / application_id;
}

Result<void> create_data_dir(const std::filesystem::path& path)
{
    std::error_code ec;
    // An existing folder still goes through make_private_folder; only a new one gets its mode from
    // the mkdir below.
    if (std::filesystem::is_directory(path, ec)) {
        files::make_private_folder(path);
        return {};
    }
    // A one-part relative path such as "data" has an empty parent, which create_directories must
    // not be given.
    if (auto parent = path.parent_path(); !parent.empty()) {
        std::filesystem::create_directories(parent, ec);
        if (ec)
            return std::unexpected(CoreError::invalid_input("cannot create data dir: " + ec.message()));
    }
    // The folder holds command output, the audit log and the passcode digest: only its owner
    // may enter it.
    if (::mkdir(path.c_str(), 0700) != 0) {
        // errno is saved first, since the is_directory call may change it before the message is
        // built. EEXIST counts as success only when a folder is there, for example one another
        // process made since the check above; a plain file of that name fails.
        int err = errno;
        if (err != EEXIST || !std::filesystem::is_directory(path, ec))
            return std::unexpected(
                CoreError::invalid_input(std::string("cannot create data dir: ") + std::strerror(err)));
    }
    return {};
}

} // namespace quorvane::host
