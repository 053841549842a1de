/*
 * Chooses which waiting pushes go in the next delivery and packs a batch into one byte string.
 * take_batch alternates between taking events and channel messages from the front and sharing the
 * remaining room among the channels of the next run of bytes. encode_pushes then writes the chosen
 * pushes as consecutive frames. Neither takes a lock, so the caller must guard the deque.
 */
#include "app/shell/push_frames.h"

#include <algorithm>

namespace quorvane::shell {

namespace {

// Shifting puts the low byte first on any host: the 32-bit value 258 is written as 2, 1, 0, 0.
template<typename Int>
void append_le(std::string& out, Int value)
{
    for (std::size_t i = 0; i < sizeof(Int); ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xff);
}

} // namespace

std::string encode_pushes(std::span<const Push> pushes)
{
    // The largest header takes 13 bytes: 1 for the kind, 8 for the channel and 4 for the length. A
    // JSON frame needs 5, so the sum is an upper bound.
    std::size_t size = 0;
    for (const Push& p : pushes)
        size += 13 + p.text.size();
    std::string out;
    out.reserve(size);
    for (const Push& p : pushes) {
        if (p.kind == Push::Kind::bytes) {
            out += 'b';
            append_le(out, p.bytes_channel);
        } else
            out += 'j';
        append_le(out, static_cast<std::uint32_t>(p.text.size()));
        out += p.text;
    }
    return out;
}

std::vector<Push> take_batch(std::deque<Push>& pending, std::size_t max_bytes)
{
    std::vector<Push> batch;
    std::size_t size = 0;
    // An empty batch accepts a push of any size; otherwise an oversized one would block the queue
    // forever.
    auto fits = [&](const Push& p) { return batch.empty() || size + p.text.size() <= max_bytes; };
    auto take = [&](Push& p) {
        size += p.text.size();
        batch.push_back(std::move(p));
    };
    for (;;) {
        while (!pending.empty() && pending.front().kind != Push::Kind::bytes) {
            if (!fits(pending.front()))
                return batch;
            take(pending.front());
            pending.pop_front();
        }
        // The run of bytes pushes before the next push of another kind, queued per channel, the
        // channel with the least waiting first: a channel that streams takes what room is left.
        std::size_t end = 0;
        while (end < pending.size() && pending[end].kind == Push::Kind::bytes)
            ++end;
        if (end == 0)
            return batch;
        struct Queue {
            std::uint64_t channel;
            std::vector<std::size_t> items;
            std::size_t next = 0;
            std::size_t bytes = 0;
            bool full = false;
        };
        std::vector<Queue> queues;
        for (std::size_t i = 0; i < end; ++i) {
            auto channel = pending[i].bytes_channel;
            auto q = std::find_if(queues.begin(), queues.end(), [&](const Queue& q) { return q.channel == channel; });
            if (q == queues.end())
                q = queues.insert(queues.end(), Queue { channel, {} });
            q->items.push_back(i);
            q->bytes += pending[i].text.size();
        }
        // Being stable, the sort keeps channels with equal totals in the order they first appear.
        std::stable_sort(
            queues.begin(), queues.end(), [](const Queue& a, const Queue& b) { return a.bytes < b.bytes; });
        std::vector<bool> taken(end, false);
        // With room for 10 bytes, channel A holding 4, 4, 4 and B holding 3, the first round takes
        // B's 3 and A's 4. In the second, another 4 would make 11, so A is marked full and the
        // loop ends.
        for (bool any = true; any;) {
            any = false;
            for (Queue& q : queues) {
                if (q.full || q.next == q.items.size())
                    continue;
                std::size_t i = q.items[q.next];
                // A channel whose next push does not fit waits whole, so its order holds.
                if (!fits(pending[i])) {
                    q.full = true;
                    continue;
                }
                take(pending[i]);
                taken[i] = true;
                ++q.next;
                any = true;
            }
        }
        std::size_t kept = 0;
        // Pushes left behind slide down in order: if 0 and 2 of four were taken, 1 and 3 move to 0
        // and 1. The index test avoids moving a push onto itself.
        for (std::size_t i = 0; i < end; ++i)
            if (!taken[i] && kept++ != i)
                pending[kept - 1] = std::move(pending[i]);
        pending.erase(
            pending.begin() + static_cast<std::ptrdiff_t>(kept), pending.begin() + static_cast<std::ptrdiff_t>(end));
        // What is left of the run goes before the push after it.
        if (kept > 0)
            return batch;
    }
}

} // namespace quorvane::shell
