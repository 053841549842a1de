/*
 * Carries a command's text either into a string or straight to a descriptor; say and line both end
 * in write, so the target is chosen and an errno becomes an Io error in one place.
 */
#include "memory/cli/output.h"

#include <cerrno>
#include <unistd.h>

namespace quorvane::cli {

int write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t const n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

MemoryResult<void> Output::write(std::string_view bytes)
{
    if (m_capture != nullptr) {
        m_capture->append(bytes);
        return {};
    }
    if (int err = write_all(m_fd, bytes))
        return std::unexpected(MemoryError::io_from_errno(err));
    return {};
}

MemoryResult<void> Output::line(std::string_view text)
{
    // Joined first, so that text and line feed go out in one system call whenever the descriptor
    // takes them whole.
    std::string bytes(text);
    bytes += '\n';
    return write(bytes);
}

MemoryResult<void> Output::say(std::string_view id, const i18n::MessageArgs& args)
{
    return line(i18n::message(id, args));
}

} // namespace quorvane::cli
