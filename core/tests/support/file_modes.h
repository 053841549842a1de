#pragma once

#include "core/tests/support/temp_folder.h"

#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace quorvane::testing_support {

// False for a process that writes into read-only folders anyway: root with its capabilities,
// unlike root without them (as CI runs these tests a second time) or any other user.
inline bool file_modes_hold()
{
    TempFolder folder;
    std::filesystem::permissions(folder.path(), std::filesystem::perms(0500));
    const int fd = ::open((folder.path() / "probe").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd >= 0)
        ::close(fd);
    std::filesystem::permissions(folder.path(), std::filesystem::perms(0700));
    return fd < 0;
}

} // namespace quorvane::testing_support
