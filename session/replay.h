#pragma once

#include "session/channel.h"
#include "session/flow_control.h"
#include "session/page_attachment.h"
#include "session/recent_output.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

namespace quorvane::session {

// One session's output state, reached only through ReplayBuffer::lock(): the pump's recent output
// and modes, the page it goes to with what a re-attach sends, and the flow control between the
// reader and a paced page. One lock covers the three, as a re-attach must see the ring, install
// its page and start its flow count at one instant.
struct ReplayState : RecentOutput, PageAttachment, FlowState {
    // Installs a page's channels (none detaches); a paced page starts owing `unacked_bytes`.
    void attach(std::optional<SessionChannels> page, std::uint64_t unacked_bytes = 0);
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
        // A reader waiting for the page is woken only by what can let it go on: less owed, a
        // new pace, another page or none.
        ~Guard();
        ReplayState* operator->() const { return m_state; }
        ReplayState& operator*() const { return *m_state; }

    private:
        friend class ReplayBuffer;
        Guard(ReplayBuffer& buffer);
        std::unique_lock<std::mutex> m_lock;
        ReplayBuffer& m_buffer;
        ReplayState* m_state;
        FlowState m_flow;
        const Channel* m_page;
    };

    // Holds the lock while the guard lives.
    Guard lock() { return Guard(*this); }

    // The page of load `page_generation` has parsed `count` more bytes of this session's output,
    // parses about `bytes_per_second` (when it has measured it) and is `skipping` what its
    // terminal could never show, or not. An acknowledgement from any other page changes nothing;
    // one beyond what is owed clears what is owed.
    void acknowledge(std::uint64_t page_generation, std::uint64_t count,
        std::optional<double> bytes_per_second = std::nullopt, bool skipping = false);

    // Keys were written to the session's shell at `now`. Written while the page owes output, they
    // make the window small for `FlowLimits::typing`, so its echo is not queued behind a large
    // window; at rest it changes nothing, so the command that starts a stream does not slow it.
    void typed(std::chrono::steady_clock::time_point now);

    // The reader's part of flow control, after reading `count` bytes: counts them for a paced
    // page and, once it owes its window (flow_window at the page's pace, small while typed
    // into), waits until it is down to the window's resume mark, the page has gone, or it
    // stalled (no acknowledgement for `limits.stall`, which detaches it).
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
