#pragma once

#include "core/store/blocks.h"
#include "session/channel.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvane::session {

// Output a re-attaching page gets back: enough for a screenful of scrollback, bounded per session
// whatever the block output cap.
constexpr std::uint64_t replay_ring_bytes = 2'097'152;

// The DEC private modes a re-attaching page must restore; 47, 1047 and 1049 switch the
// alternate screen.
constexpr std::array<std::uint16_t, 13> tracked_modes { 1, 25, 47, 1000, 1002, 1003, 1004, 1005, 1006, 1015,
    1047, 1049, 2004 };

// Private-mode parameters kept; a longer sequence is ignored whole.
constexpr std::size_t max_mode_params = 64;

enum class ModeState : std::uint8_t { ground, escape, csi_entry, csi_ignore, csi_private };

// The last bytes of a stream, oldest first, in one contiguous block.
class ByteRing {
public:
    // Appends the bytes and drops from the front what exceeds `cap`; returns the count dropped.
    std::uint64_t append(std::span<const std::uint8_t> bytes, std::uint64_t cap);
    std::span<const std::uint8_t> bytes() const { return { m_bytes.data() + m_start, m_bytes.size() - m_start }; }
    std::size_t size() const { return m_bytes.size() - m_start; }

private:
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_start = 0;
};

// How the shell ended, as the pump observed it.
struct ShellExit {
    bool ended = false;
    std::optional<std::uint32_t> code;
    bool operator==(const ShellExit&) const = default;
};

// The fields of one session's output state, reached only through ReplayBuffer::lock(). A stream
// offset counts the session's output bytes from 0; the ring byte at index i has offset dropped + i.
struct ReplayState {
    bool alt_screen = false;
    std::optional<std::uint64_t> alt_start; // offset of the ESC that last switched it on
    ModeState mode_state = ModeState::ground;
    std::string mode_params;
    std::uint64_t last_esc = 0;
    std::map<std::uint16_t, bool> modes; // true = set (h), false = reset (l)
    ByteRing ring;
    std::uint64_t ring_cap = replay_ring_bytes;
    std::uint64_t dropped = 0;
    ShellExit exit;
    std::optional<store::blocks::BlockEvent> last_cwd;      // written by the block recorder
    std::optional<store::blocks::BlockEvent> running_block; // written by the block recorder
    std::optional<SessionChannels> channels;                // none while no page is attached

    // One batch of output in stream order: the mode parser over it, then the ring append.
    void take_output(std::span<const std::uint8_t> batch);
    // The mode parser alone (tracked modes, alternate screen, ESC c resets).
    void parse_modes(std::span<const std::uint8_t> batch);
    // Offset of the next output byte.
    std::uint64_t stream_offset() const { return dropped + ring.size(); }

private:
    void apply_modes(bool set);
};

// The shared output state of one terminal session behind its own lock. The lock is never held
// together with the app-database lock or a registry lock.
class ReplayBuffer {
public:
    ReplayBuffer(std::optional<SessionChannels> channels, std::uint64_t attach_generation,
        std::uint64_t ring_cap = replay_ring_bytes);

    class Guard {
    public:
        ReplayState* operator->() const { return m_state; }
        ReplayState& operator*() const { return *m_state; }

    private:
        friend class ReplayBuffer;
        Guard(std::mutex& mutex, ReplayState& state) : m_lock(mutex), m_state(&state) { }
        std::unique_lock<std::mutex> m_lock;
        ReplayState* m_state;
    };

    // Holds the lock while the guard lives.
    Guard lock() { return Guard(m_mutex, m_state); }

    // Read by terminal_reap without the lock; replaced by each re-attach.
    std::atomic<std::uint64_t> attach_generation;

private:
    std::mutex m_mutex;
    ReplayState m_state;
};

} // namespace quorvane::session
