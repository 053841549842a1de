#pragma once

#include "core/store/blocks.h"
#include "core/store/database.h"
#include "core/store/sqlite.h"
#include "session/blocks/spill_file.h"
#include "session/blocks/tracker.h"
#include "session/channel.h"
#include "session/replay.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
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

class BlockRecorder;

// Output held in memory across every session before the rest goes to spill files.
constexpr std::uint64_t default_held_memory = 16 * 1'048'576;
// How often held events are tried again when no new output comes to try them.
constexpr std::chrono::seconds held_retry_interval { 1 };

// The block events every session holds while the database refuses writes. Held output is kept in
// memory up to a bound shared by all sessions, and beyond it in one spill file per session in
// `spill_folder` (beside the database). One thread tries the held events again every second, also
// for sessions whose shell has ended, and reports how many commands wait: every second while some
// do, and once when none do any more.
class HeldWrites {
public:
    using Notify = std::function<void(std::size_t commands)>;

    HeldWrites(
        std::filesystem::path spill_folder, std::uint64_t memory_limit = default_held_memory, Notify notify = {});
    ~HeldWrites();
    HeldWrites(const HeldWrites&) = delete;
    HeldWrites& operator=(const HeldWrites&) = delete;

    // Commands of every session whose block events are held now.
    std::size_t commands() const;
    const std::filesystem::path& spill_folder() const { return m_spill_folder; }

    // For the recorders. A recorder that holds events is kept (and retried) until it holds none.
    void report(const std::shared_ptr<BlockRecorder>& recorder, std::size_t commands);
    // Counts `bytes` as held in memory when they fit under the bound.
    bool take_memory(std::uint64_t bytes);
    void give_memory(std::uint64_t bytes);

private:
    void run();

    const std::filesystem::path m_spill_folder;
    const std::uint64_t m_memory_limit;
    Notify m_notify;
    std::atomic<std::uint64_t> m_memory { 0 };
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<const BlockRecorder*, std::pair<std::shared_ptr<BlockRecorder>, std::size_t>> m_held;
    std::size_t m_reported = 0;
    bool m_dirty = false;
    bool m_stop = false;
    std::thread m_thread;
};

// What a writer of the recorder did with an event: stored it (or dropped it for good), or held
// it because the database refuses writes for now, to be tried again later.
enum class Write : std::uint8_t { stored, held };

// Writes a session's tracker events to the app database (blocks, output, full-text rows and
// "command.run" entries), keeps the session's ReplayBuffer's block state, and sends block events
// on onBlock. Runs on the session's recorder thread "pty-rec-<id>" (on the pump's own thread when
// no thread could be started), and on HeldWrites' thread for a retry. No failure is reported to
// the caller. While the database refuses writes (a full disk, an I/O error, a read-only or locked
// file) the events are kept, in order, and written once each with the next batch, or by the
// HeldWrites retry, once it accepts them again, so a finished command is neither lost nor left
// running; the first refusal is logged, once. When held output fits neither in memory nor in the
// spill file, recording waits (and with it the shell's output) until one of them takes it. Any
// other failed write is rolled back and dropped, and the page then simply gets no event for that
// block.
class BlockRecorder : public std::enable_shared_from_this<BlockRecorder> {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // The application's shared connection; once it is gone, events are dropped.
    BlockRecorder(
        std::string session_id, std::string start_cwd, std::uint64_t max_output_bytes,
        std::weak_ptr<store::database::SharedConnection> database, std::shared_ptr<session::ReplayBuffer> replay,
        Clock clock = [] { return std::chrono::steady_clock::now(); });
    // Once `database` reports the application gone, events are dropped.
    BlockRecorder(
        std::string session_id, std::string start_cwd, std::uint64_t max_output_bytes, WithDatabase database,
        std::shared_ptr<session::ReplayBuffer> replay, Clock clock = [] { return std::chrono::steady_clock::now(); });

    // Handles one batch's events in order, after any the database refused before; an empty batch
    // (the session's end) only retries those. Takes the recorder's lock, then the app-database
    // lock (released before any ReplayBuffer lock is taken). While held output fits nowhere it
    // waits, without the recorder's lock, for the retry or the next second.
    void record(std::vector<TrackerEvent> events);
    // Where held events are counted, bounded and retried; without it they stay in memory and are
    // tried again only with the next batch.
    void hold_with(std::weak_ptr<HeldWrites> held);
    // Tries the held events again (HeldWrites' thread); waits while the recorder writes.
    void retry();
    ~BlockRecorder();

private:
    struct RunningBlock {
        std::string block_id;
        std::uint64_t seq = 0;
        std::vector<std::uint8_t> pending;
        std::vector<std::uint8_t> index_bytes;
        std::chrono::steady_clock::time_point last_flush;
        bool held = false; // the last write of pending was refused
        // The plain text of index_bytes, made once they are full rather than at the finish,
        // which the end of the session waits for.
        std::optional<std::string> index_text;
    };
    // Where a started block runs: its folder and that folder's git branch, read from disk
    // before the app-database lock is taken.
    struct Place {
        std::string folder;
        std::optional<std::string> branch;
    };
    // A held event; the bytes of a held Output are counted in memory or moved to the spill file.
    struct Held {
        TrackerEvent event;
        std::uint64_t counted = 0;
        std::optional<SpillFile::Extent> spilled;
        std::optional<Place> place; // a Started's, once read
    };
    // Whether what stays held after a drain fits in memory and the spill file.
    enum class Room : std::uint8_t { enough, none };
    using Outgoing = std::vector<store::blocks::BlockEvent>;

    // Writes what is held, then keeps the rest within bounds; Room::none when some held output
    // fits neither in memory nor in the spill file.
    Room drain();
    Room keep_within_bounds();
    void place_started();
    void forget_held();
    std::size_t held_commands() const;

    Write apply(store::sqlite::Connection& connection, Held& entry, Outgoing& outgoing);
    Write start(store::sqlite::Connection& connection, const Started& event, const Place& place, Outgoing& outgoing);
    // Takes the event's bytes once it no longer needs to be tried again.
    Write output(store::sqlite::Connection& connection, Output& event);
    Write finish(store::sqlite::Connection& connection, std::optional<std::int32_t> exit_status, bool interrupted,
        bool interactive, Outgoing& outgoing);
    // True for a failure that says the database refuses writes for now; logs the first one.
    bool refused(const CoreError& error);
    void publish(const Outgoing& outgoing);

    std::mutex m_mutex;
    // Signalled when a retry has drained, for a record waiting for room.
    std::condition_variable m_drained;
    const std::string m_session_id;
    const std::string m_start_cwd;
    const std::uint64_t m_max_output_bytes;
    WithDatabase m_database;
    // The application's shared connection, when the recorder was given it rather than an
    // accessor: a stream of output waits for its checkpoints.
    std::weak_ptr<store::database::SharedConnection> m_shared;
    std::shared_ptr<session::ReplayBuffer> m_replay;
    Clock m_clock;
    std::optional<std::string> m_last_cwd;
    std::optional<RunningBlock> m_running;
    // Events not yet written because the database refused them, oldest first.
    std::deque<Held> m_backlog;
    bool m_refusing = false;
    std::weak_ptr<HeldWrites> m_held;
    std::optional<SpillFile> m_spill; // in HeldWrites' folder, once held with it
    std::size_t m_reported = 0;       // commands last reported as held
};

} // namespace quorvane::blocks
