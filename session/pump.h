#pragma once

#include "session/blocks/tracker.h"
#include "session/output_queue.h"
#include "session/pty.h"
#include "session/replay.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The two threads of a live session: the reader moves the pseudo-terminal's output onto the
// bounded queue; the pump batches it, scans it for marks, records blocks, keeps the replay
// buffer, sends it to the page and, at the shell's end, ends the session.
namespace quorvane::session {

// Largest single read of the pseudo-terminal.
inline constexpr std::size_t read_piece_bytes = 65'536;
// A batch takes waiting pieces until it reaches this size (it may exceed it by one piece).
inline constexpr std::size_t batch_bytes = 262'144;

// What the pump needs besides the queue, the shell process and the exited flag. The callbacks are
// the application's part: the block recorder (which writes blocks and sends block events) and the
// end of the session row. Either may be empty, for instance when the application state is gone.
struct PumpContext {
    std::string session_id;
    std::shared_ptr<ReplayBuffer> replay;
    // One batch's tracker events, in order; called without the replay buffer's lock held.
    std::function<void(std::vector<blocks::TrackerEvent> events)> record_blocks;
    // Ends the session row with the shell's exit code (none when it ended without one); called
    // before the exit reaches the page.
    std::function<void(std::optional<std::uint32_t> exit_code)> end_session;
    // How far the reader runs ahead of a page that acknowledges what it has parsed.
    FlowLimits flow;
};

// Body of the thread "pty-read-<id>": reads pieces of up to 64 KiB until the end of output, a
// read failure, or the pump going away; after each read it waits while the attached page is too
// far behind (ReplayBuffer::pace_reader).
void read_pty(PtyReader reader, OutputQueue::Sender sender, std::shared_ptr<ReplayBuffer> replay, FlowLimits flow);

// Body of the thread "pty-fwd-<id>": runs until the queue is closed, then the exit sequence
// (close the running block, wait for the shell, set the exited flag, end the session row, send
// the exit code). Reports nothing; no failure stops it.
void pump_output(
    OutputQueue::Receiver receiver, PumpContext context, ChildProcess child, std::shared_ptr<std::atomic<bool>> exited);

} // namespace quorvane::session
