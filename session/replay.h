#pragma once

#include "core/store/blocks.h"
#include "session/channel.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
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

// Flow control toward a page that acknowledges what its terminal has parsed: the reader stops
// reading the pseudo-terminal once the window is unacknowledged and goes on when the page is down
// to the window's resume mark, so the shell waits as it would in a native terminal. A page that
// acknowledges nothing for `stall` is detached as after a page load; the session then goes on
// into its ring.
struct FlowLimits {
    // The window before the page has said how fast it parses, and its ceiling: a page takes a
    // push only between its terminal's parse slices and painted frames, so what is owed must keep
    // the terminal busy until the next push lands.
    std::uint64_t high = 2'097'152;
    std::uint64_t low = 1'572'864;
    std::chrono::milliseconds stall { 10'000 };
    // While keys are typed into the session during a stream, the window holds this much of the
    // page's parsing, since a key's echo waits behind everything owed: about two frames, never
    // less than `floor`. Only then: on a loaded machine the round trip from an acknowledgement to
    // the next push outlasts so little, the terminal idles meanwhile, and a stream nobody types
    // into takes more than twice as long.
    std::chrono::microseconds owed { 33'333 };
    std::uint64_t floor = 65'536;
    // How long after a key the session counts as typed into.
    std::chrono::milliseconds typing { 1'000 };
    // While nobody types, a page whose pace (which counts the output it skips, as it could never
    // be seen, as parsed) is faster than `high` in `reach` gets that much of it, up to `ceiling`:
    // a flood the page mostly skips is then not held at the pace its terminal parses.
    std::chrono::microseconds reach { 50'000 };
    std::uint64_t ceiling = 8'388'608;
};

// Where the reader stops (`high`) and where it goes on (`low`).
struct FlowWindow {
    std::uint64_t high;
    std::uint64_t low;
    bool operator==(const FlowWindow&) const = default;
};

// The window for a page that parses `bytes_per_second` (none or 0: not measured yet): while
// `typing`, `owed` of its parsing within `floor` and `high`; otherwise `reach` of it within `high`
// and `ceiling`; with no pace, `high` and `low`. It resumes at the same share of it as `low` is of
// `high`.
FlowWindow flow_window(const FlowLimits& limits, std::optional<double> bytes_per_second, bool typing);

// True when `bytes` holds only what a terminal sends of itself, not keys: answers to a program's
// queries (cursor position, device attributes and status, mode reports, window sizes, colours
// and other OSC, DCS and APC strings) and focus reports.
bool terminal_answer(std::span<const std::uint8_t> bytes);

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
    // Output read for the attached page and not yet acknowledged by it; kept only while that page
    // acknowledges (see FlowLimits).
    std::uint64_t unacked = 0;
    // How fast that page last said its terminal parses this session's output, in bytes per
    // second; none until it says.
    std::optional<double> parse_rate;
    // When a key last reached the shell while that page owed output.
    std::optional<std::chrono::steady_clock::time_point> typed_at;

    // One batch of output in stream order: the mode parser over it, then the ring append.
    void take_output(std::span<const std::uint8_t> batch);
    // The mode parser alone (tracked modes, alternate screen, ESC c resets).
    void parse_modes(std::span<const std::uint8_t> batch);
    // Offset of the next output byte.
    std::uint64_t stream_offset() const { return dropped + ring.size(); }
    // The attached page acknowledges parsed output, so its pace holds the reader.
    bool paced() const { return channels && channels->on_data && channels->on_data->acknowledges(); }
    // Installs a page's channels (none detaches); a paced page starts owing `unacked` bytes.
    void attach(std::optional<SessionChannels> page, std::uint64_t unacked_bytes = 0);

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
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
        // Any change may let a reader waiting for the page go on.
        ~Guard()
        {
            m_paced.store(m_state->paced(), std::memory_order_relaxed);
            m_lock.unlock();
            m_changed.notify_all();
        }
        ReplayState* operator->() const { return m_state; }
        ReplayState& operator*() const { return *m_state; }

    private:
        friend class ReplayBuffer;
        Guard(std::mutex& mutex, std::condition_variable& changed, std::atomic<bool>& paced, ReplayState& state)
            : m_lock(mutex), m_changed(changed), m_paced(paced), m_state(&state) { }
        std::unique_lock<std::mutex> m_lock;
        std::condition_variable& m_changed;
        std::atomic<bool>& m_paced;
        ReplayState* m_state;
    };

    // Holds the lock while the guard lives.
    Guard lock() { return Guard(m_mutex, m_changed, m_paced, m_state); }

    // The page of load `page_generation` has parsed `count` more bytes of this session's output,
    // and parses about `bytes_per_second` (when it has measured it). An acknowledgement from any
    // other page changes nothing; one beyond what is owed clears what is owed.
    void acknowledge(std::uint64_t page_generation, std::uint64_t count,
        std::optional<double> bytes_per_second = std::nullopt);

    // Keys were written to the session's shell at `now`. Written while the page owes output, they
    // make the window small for `FlowLimits::typing`, so
    // its echo is not queued behind a large window; at rest it changes nothing, so the command
    // that starts a stream does not slow it.
    void typed(std::chrono::steady_clock::time_point now);

    // The reader's part of flow control, after reading `count` bytes: counts them for a paced
    // page and, once it owes its window (flow_window at the page's pace, small while typed
    // into), waits until it is down
    // to the window's resume mark, the page has gone, or it stalled (no acknowledgement for
    // `limits.stall`, which detaches it).
    void pace_reader(std::uint64_t count, const FlowLimits& limits);

    // Read by terminal_reap without the lock; replaced by each re-attach.
    std::atomic<std::uint64_t> attach_generation;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Whether the attached page paces the reader, so an unpaced reader never takes the lock.
    std::atomic<bool> m_paced { false };
    ReplayState m_state;
};

} // namespace quorvane::session
