/*
 * Keeps runs of bytes in one on-disk file and hands them back by offset and length. The first
 * append opens the file, and m_size marks the logical end: it moves only after a complete write,
 * and reads are bounded by it. Both directions pass explicit offsets, so no seek position is
 * shared. Destruction closes the descriptor but leaves the file on disk; only remove unlinks it.
 */
#include "session/blocks/spill_file.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace quorvane::blocks {

SpillFile::SpillFile(std::filesystem::path path) : m_path(std::move(path)) { }

SpillFile::~SpillFile()
{
    close();
}

std::optional<SpillFile::Extent> SpillFile::append(std::span<const std::uint8_t> bytes)
{
    if (m_fd < 0) {
        m_fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0)
            return std::nullopt;
        m_created = true;
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n
            = ::pwrite(m_fd, bytes.data() + written, bytes.size() - written, static_cast<off_t>(m_size + written));
        // An interrupted call moved no bytes, so the same range is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        written += static_cast<std::size_t>(n);
    }
    const Extent extent { m_size, bytes.size() };
    m_size += bytes.size();
    return extent;
}

std::optional<std::vector<std::uint8_t>> SpillFile::read(const Extent& extent) const
{
    if (m_fd < 0 || extent.offset + extent.size > m_size)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(extent.size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n
            = ::pread(m_fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(extent.offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means the file ended before the extent was filled; a short result is refused rather
        // than returned.
        if (n <= 0)
            return std::nullopt;
        done += static_cast<std::size_t>(n);
    }
    return bytes;
}

void SpillFile::remove()
{
    close();
    if (m_created)
        ::unlink(m_path.c_str());
    m_created = false;
    m_size = 0;
}

void SpillFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

} // namespace quorvane::blocks
