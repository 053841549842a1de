#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace quorvane::blocks {

// The file where one session's held output waits while neither the database nor memory takes it.
// Bytes are only ever appended and read back by their extent; the file goes as a whole once
// nothing in it waits any more.
class SpillFile {
public:
    struct Extent {
        std::uint64_t offset = 0;
        std::uint64_t size = 0;
        bool operator==(const Extent&) const = default;
    };

    explicit SpillFile(std::filesystem::path path);
    ~SpillFile();
    SpillFile(const SpillFile&) = delete;
    SpillFile& operator=(const SpillFile&) = delete;

    // Appends `bytes` after everything appended before and answers where they lie; none when the
    // file cannot be created or written in full (a full disk), and the next append then starts
    // where this one did.
    std::optional<Extent> append(std::span<const std::uint8_t> bytes);
    // Reads back the bytes of an extent that append answered; none when the file cannot be read.
    std::optional<std::vector<std::uint8_t>> read(const Extent& extent) const;
    // Removes the file; the next append starts a new one.
    void remove();

    const std::filesystem::path& path() const { return m_path; }

private:
    void close();

    const std::filesystem::path m_path;
    int m_fd = -1;
    std::uint64_t m_size = 0;
    bool m_created = false; // the file may exist
};

} // namespace quorvane::blocks
