#pragma once

#include "app/shell/push_frames.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::shell {

// The pushes waiting for the page and the pacing of their deliveries, apart from the main loop
// that sends them. Producers on any thread add; the main loop, when an add or a finished delivery
// tells it to, flushes: it takes a batch and sends it. At most `max_in_flight` deliveries are on
// their way at once; while the page takes them, later pushes gather into the next batch, so a
// fast producer gets a few large deliveries instead of a flood of messages.
class PushQueue {
public:
    // Output for one channel joins into messages of up to this many bytes, and one delivery
    // carries up to about four of them: large enough for a fast producer, small enough not to
    // stall the page.
    static constexpr std::size_t max_message_bytes = 256 * 1024;
    static constexpr std::size_t max_batch_bytes = 4 * max_message_bytes;
    // With two, the next delivery already waits in the web process when the page has taken the
    // last, so output never waits for a round trip.
    static constexpr int max_in_flight = 2;

    // Adds an event or a channel's JSON message (`kind` event or channel). True when the caller
    // must have the main loop flush: no flush is pending and a delivery may start. Nothing is
    // added once the queue is closed.
    [[nodiscard]] bool add(std::string item, Push::Kind kind);
    // Adds output for a channel; it joins that channel's waiting bytes when they are the newest
    // push, so a stream of small reads reaches the page as a few large writes to its terminal.
    [[nodiscard]] bool add_bytes(std::uint64_t channel, std::string_view bytes);

    struct Batch {
        std::vector<Push> pushes;
        // Another batch may start now: flush again at once.
        bool flush_again = false;
    };
    // For the flush: the next batch, counted as a delivery in flight until `delivered`. Empty
    // when nothing waits, or when there is no page (`page_open` false), which drops what waits.
    Batch take(bool page_open);
    // A delivery ended (the page took it or it failed). True when the caller must flush now.
    [[nodiscard]] bool delivered();

    // The page that owned the channels is going: its successor numbers channels afresh, so only
    // events stay.
    void drop_channel_messages();
    // The window is gone: what waits is dropped and later adds are ignored.
    void close();

private:
    template<typename Add>
    bool enqueue(Add add);

    std::mutex m_mutex;
    std::deque<Push> m_pushes;
    bool m_closed = false;
    bool m_flush_scheduled = false;
    int m_in_flight = 0;
};

} // namespace quorvane::shell
