#include "session/pump.h"

#include "core/thread_name.h"
#include "session/marks/scanner.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <variant>
#include <vector>

namespace quorvane::session {

namespace {

// The block recorder's own thread: the pump hands it each batch's events, in order, and goes on
// with the next batch while the database is written. Whatever waits when the recorder comes back
// is recorded in one call, the output of consecutive batches joined, so a block streaming output
// costs a transaction per round of the recorder rather than one per batch. Up to 8 MiB of output
// may wait; more holds the pump, so a database that stays slow slows the shell instead of
// growing memory.
class RecorderThread {
public:
    using Record = std::function<void(std::vector<blocks::TrackerEvent>)>;

    RecorderThread(Record record, const std::string& session_id)
        : m_record(std::move(record))
        , m_thread([this] { run(); })
    {
        name_thread(m_thread, "pty-rec-", session_id);
    }

    // Waits until every batch handed over has been recorded.
    ~RecorderThread()
    {
        {
            std::lock_guard lock(m_mutex);
            m_closed = true;
        }
        m_waiting_changed.notify_all();
        m_thread.join();
    }

    void hand_over(std::vector<blocks::TrackerEvent> events)
    {
        const std::size_t bytes = output_bytes(events);
        {
            std::unique_lock lock(m_mutex);
            m_room.wait(lock, [&] { return m_waiting_bytes < max_waiting_bytes; });
            m_waiting.push_back(std::move(events));
            m_waiting_bytes += bytes;
        }
        m_waiting_changed.notify_one();
    }

private:
    static constexpr std::size_t max_waiting_bytes = 8 * 1'048'576;

    static std::size_t output_bytes(const std::vector<blocks::TrackerEvent>& events)
    {
        std::size_t bytes = 0;
        for (const auto& event : events)
            if (const auto* output = std::get_if<blocks::Output>(&event))
                bytes += output->bytes.size();
        return bytes;
    }

    // The batches' events in order, each run of one block's output as one Output.
    static std::vector<blocks::TrackerEvent> join(std::vector<std::vector<blocks::TrackerEvent>> batches)
    {
        std::size_t later_bytes = 0;
        for (std::size_t b = 1; b < batches.size(); ++b)
            later_bytes += output_bytes(batches[b]);
        std::vector<blocks::TrackerEvent> events = std::move(batches.front());
        for (std::size_t b = 1; b < batches.size(); ++b) {
            for (auto& event : batches[b]) {
                auto* output = std::get_if<blocks::Output>(&event);
                if (output)
                    later_bytes -= output->bytes.size();
                auto* last = events.empty() ? nullptr : std::get_if<blocks::Output>(&events.back());
                if (!output || !last || last->seq != output->seq) {
                    events.push_back(std::move(event));
                    continue;
                }
                // Room for this and all the output behind it at once, rather than growing batch
                // by batch.
                if (last->bytes.capacity() < last->bytes.size() + output->bytes.size())
                    last->bytes.reserve(last->bytes.size() + output->bytes.size() + later_bytes);
                last->bytes.insert(last->bytes.end(), output->bytes.begin(), output->bytes.end());
            }
        }
        return events;
    }

    void run()
    {
        std::vector<std::vector<blocks::TrackerEvent>> batches;
        for (;;) {
            {
                std::unique_lock lock(m_mutex);
                m_waiting_changed.wait(lock, [&] { return !m_waiting.empty() || m_closed; });
                if (m_waiting.empty())
                    return;
                batches.swap(m_waiting);
                m_waiting_bytes = 0;
            }
            m_room.notify_one();
            m_record(join(std::move(batches)));
            batches.clear();
        }
    }

    Record m_record;
    std::mutex m_mutex;
    std::condition_variable m_waiting_changed;
    std::condition_variable m_room;
    std::vector<std::vector<blocks::TrackerEvent>> m_waiting;
    std::size_t m_waiting_bytes = 0;
    bool m_closed = false;
    std::thread m_thread;
};

} // namespace

void read_pty(PtyReader reader, OutputQueue::Sender sender, std::shared_ptr<ReplayBuffer> replay, FlowLimits flow)
{
    std::vector<std::uint8_t> buffer(read_piece_bytes);
    for (;;) {
        auto n = reader.read(buffer);
        if (!n || *n == 0)
            return; // end of output or a failed read: the pump sees the queue close
        if (!sender.send(Piece(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(*n))))
            return; // the pump has gone
        replay->pace_reader(*n, flow);
    }
}

void pump_output(
    OutputQueue::Receiver receiver, PumpContext context, ChildProcess child, std::shared_ptr<std::atomic<bool>> exited)
{
    blocks::BlockTracker tracker;
    std::vector<blocks::TrackerEvent> events;
    std::optional<RecorderThread> recorder;
    if (context.record_blocks) {
        try {
            recorder.emplace(context.record_blocks, context.session_id);
        } catch (const std::system_error&) {
            // No thread to spare: the pump records the blocks itself.
        }
    }
    auto record = [&](std::vector<blocks::TrackerEvent> batch_events) {
        if (recorder)
            recorder->hand_over(std::move(batch_events));
        else if (context.record_blocks)
            context.record_blocks(std::move(batch_events));
    };

    // While output streams, a batch waits a moment for the pieces right behind it: a program
    // writing in small pieces (seq, a build log) would otherwise cost this thread a wake-up, and
    // the recorder, the page's push and its terminal a round each, per read. Output after a pause
    // is handled at once.
    using Clock = std::chrono::steady_clock;
    constexpr auto streaming = std::chrono::milliseconds(4);
    constexpr auto gather = std::chrono::milliseconds(1);
    Clock::time_point last_batch;
    while (auto first = receiver.receive()) {
        Piece batch = std::move(*first);
        if (const auto received = Clock::now(); received - last_batch < streaming && batch.size() < batch_bytes)
            std::this_thread::sleep_until(received + gather);
        if (auto more = receiver.try_receive()) {
            // Pieces are waiting: coalesce them into one batch, allocated once.
            Piece joined;
            joined.reserve(batch_bytes + read_piece_bytes);
            joined.insert(joined.end(), batch.begin(), batch.end());
            do {
                joined.insert(joined.end(), more->begin(), more->end());
            } while (joined.size() < batch_bytes && (more = receiver.try_receive()));
            batch = std::move(joined);
        }

        // One pass over the batch finds its marks and keeps the modes.
        marks::MarkCollector found;
        marks::MarkReader marks(found);
        {
            auto replay = context.replay->lock();
            replay->take_output(batch, marks);
            replay->send_output(batch);
        }
        // Last, as it may take the batch's bytes for the recorder.
        events.clear();
        tracker.feed_batch(std::move(batch), found.marks, events);
        if (!events.empty())
            record(std::move(events));
        last_batch = Clock::now();
    }

    // The queue is closed and empty: the shell's output has ended. Every block is recorded
    // before the session row is ended; the recorder is called even with no event, as its last
    // chance to write what the database refused before.
    events.clear();
    tracker.end_of_output(events);
    record(std::move(events));
    recorder.reset();
    const auto code = child.wait();
    exited->store(true);
    if (context.end_session)
        context.end_session(code);
    context.replay->lock()->shell_ended(code);
}

} // namespace quorvane::session
