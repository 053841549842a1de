#pragma once

#include "core/store/blocks.h"
#include "core/store/database.h"
#include "core/store/sqlite.h"
#include "session/blocks/tracker.h"
#include "session/channel.h"
#include "session/replay.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::blocks {

// Output kept per block for its full-text row; the row itself keeps at most 1,048,576 characters.
constexpr std::size_t max_index_bytes = 2'097'152;
// Output is written in whole pieces, the rest after this long without a write or at the finish.
constexpr std::chrono::seconds flush_interval { 1 };

// Runs `work` with the app database's one connection, holding the app-database lock for the whole
// call; answers false without running it once the application state is gone. The desktop program
// supplies it from its application state.
using WithDatabase = std::function<bool(const std::function<void(store::sqlite::Connection&)>& work)>;

// Sends one block event as JSON on an onBlock channel; the page's absence is returned, not raised.
session::SessionResult<void> send_block_event(session::Channel& on_block, const store::blocks::BlockEvent& event);

// Writes a session's tracker events to the app database (blocks, output, full-text rows and
// "command.run" entries), keeps the session's ReplayBuffer's block state, and sends block events
// on onBlock. Runs on the pump's thread. No failure is reported to the caller. While the database
// refuses writes (a full disk, an I/O error, a read-only or locked file) the events are kept, in
// order, and written with the next batch or at the session's end once it accepts them again, so a
// finished command is not left running; the first refusal is logged, once. Any other failed write
// is rolled back and dropped, and the page then simply gets no event for that block.
class BlockRecorder {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // The application's shared connection; once it is gone, events are dropped.
    BlockRecorder(std::string session_id, std::string start_cwd, std::uint64_t max_output_bytes,
        std::weak_ptr<store::database::SharedConnection> database, std::shared_ptr<session::ReplayBuffer> replay,
        Clock clock = [] { return std::chrono::steady_clock::now(); });
    // Once `database` reports the application gone, events are dropped.
    BlockRecorder(std::string session_id, std::string start_cwd, std::uint64_t max_output_bytes,
        WithDatabase database, std::shared_ptr<session::ReplayBuffer> replay,
        Clock clock = [] { return std::chrono::steady_clock::now(); });

    // Handles one batch's events in order, after any the database refused before; an empty batch
    // (the session's end) only retries those. Takes the recorder's lock, then the app-database
    // lock (released before any ReplayBuffer lock is taken).
    void record(std::vector<TrackerEvent> events);

private:
    struct RunningBlock {
        std::string block_id;
        std::uint64_t seq = 0;
        std::vector<std::uint8_t> pending;
        std::vector<std::uint8_t> index_bytes;
        std::chrono::steady_clock::time_point last_flush;
    };
    using Outgoing = std::vector<store::blocks::BlockEvent>;

    // Each answers true when the database refused the event and it must be tried again later.
    bool apply(store::sqlite::Connection& connection, TrackerEvent& event, Outgoing& outgoing);
    bool start(store::sqlite::Connection& connection, const Started& event, Outgoing& outgoing);
    void output(store::sqlite::Connection& connection, const Output& event);
    bool finish(store::sqlite::Connection& connection, std::optional<std::int32_t> exit_status, bool interrupted,
        bool interactive, Outgoing& outgoing);
    // True for a failure that says the database refuses writes for now; logs the first one.
    bool refused(const CoreError& error);
    void publish(const Outgoing& outgoing);

    std::mutex m_mutex;
    const std::string m_session_id;
    const std::string m_start_cwd;
    const std::uint64_t m_max_output_bytes;
    WithDatabase m_database;
    std::shared_ptr<session::ReplayBuffer> m_replay;
    Clock m_clock;
    std::optional<std::string> m_last_cwd;
    std::optional<RunningBlock> m_running;
    // Events not yet written because the database refused them, oldest first.
    std::deque<TrackerEvent> m_backlog;
    bool m_refusing = false;
};

} // namespace quorvane::blocks
