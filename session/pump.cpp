#include "session/pump.h"

#include "session/marks/scanner.h"

#include <vector>

namespace quorvane::session {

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

void pump_output(OutputQueue::Receiver receiver, PumpContext context, ChildProcess child,
    std::shared_ptr<std::atomic<bool>> exited)
{
    marks::MarkScanner scanner;
    blocks::BlockTracker tracker;
    std::vector<blocks::TrackerEvent> events;

    while (auto first = receiver.receive()) {
        Piece batch = std::move(*first);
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

        auto found = scanner.scan(batch);
        events.clear();
        tracker.feed_batch(batch, found, events);
        {
            auto replay = context.replay->lock();
            replay->take_output(batch);
            if (replay->channels && replay->channels->on_data)
                (void)replay->channels->on_data->send_bytes(batch);
        }
        if (!events.empty() && context.record_blocks)
            context.record_blocks(std::move(events));
    }

    // The queue is closed and empty: the shell's output has ended.
    events.clear();
    tracker.end_of_output(events);
    if (!events.empty() && context.record_blocks)
        context.record_blocks(std::move(events));
    const auto code = child.wait();
    exited->store(true);
    if (context.end_session)
        context.end_session(code);
    auto replay = context.replay->lock();
    replay->exit = ShellExit { true, code };
    if (replay->channels && replay->channels->on_exit)
        (void)send_exit(*replay->channels->on_exit, code);
}

} // namespace quorvane::session
