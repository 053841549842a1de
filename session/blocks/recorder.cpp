#include "session/blocks/recorder.h"

#include "core/git.h"
#include "core/log.h"
#include "session/text.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace quorvane::blocks {

namespace sb = store::blocks;

HeldWrites::HeldWrites(std::filesystem::path spill_folder, std::uint64_t memory_limit, Notify notify)
    : m_spill_folder(std::move(spill_folder))
    , m_memory_limit(memory_limit)
    , m_notify(std::move(notify))
    , m_thread([this] { run(); })
{
}

HeldWrites::~HeldWrites()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        m_held.clear();
    }
    m_changed.notify_all();
    m_thread.join();
}

std::size_t HeldWrites::commands() const
{
    std::lock_guard lock(m_mutex);
    std::size_t total = 0;
    for (const auto& [key, entry] : m_held)
        total += entry.second;
    return total;
}

void HeldWrites::report(const std::shared_ptr<BlockRecorder>& recorder, std::size_t commands)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stop)
            return;
        auto it = m_held.find(recorder.get());
        const std::size_t before = it == m_held.end() ? 0 : it->second.second;
        if (before == commands && (commands == 0) == (it == m_held.end()))
            return;
        if (commands == 0)
            m_held.erase(recorder.get());
        else
            m_held.insert_or_assign(recorder.get(), std::pair { recorder, commands });
        m_dirty = true;
    }
    m_changed.notify_all();
}

bool HeldWrites::take_memory(std::uint64_t bytes)
{
    std::uint64_t now = m_memory.load();
    do {
        if (now + bytes > m_memory_limit)
            return false;
    } while (!m_memory.compare_exchange_weak(now, now + bytes));
    return true;
}

void HeldWrites::give_memory(std::uint64_t bytes)
{
    m_memory.fetch_sub(bytes);
}

void HeldWrites::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        m_changed.wait_for(lock, held_retry_interval, [&] { return m_stop || m_dirty; });
        if (m_stop)
            return;
        const bool changed = std::exchange(m_dirty, false);
        std::vector<std::shared_ptr<BlockRecorder>> held;
        std::size_t total = 0;
        for (const auto& [key, entry] : m_held) {
            held.push_back(entry.first);
            total += entry.second;
        }
        // The count goes out from this thread alone, so the page hears the changes in order; it
        // is repeated while commands wait, for a page that loads meanwhile.
        const bool tell = total != m_reported || total > 0;
        m_reported = total;
        lock.unlock();
        if (tell && m_notify)
            m_notify(total);
        if (!changed)
            for (const auto& recorder : held)
                recorder->retry();
        held.clear(); // a recorder that holds nothing more may go here, without the lock
        lock.lock();
    }
}

BlockRecorder::BlockRecorder(std::string session_id, std::string start_cwd, std::uint64_t max_output_bytes,
    WithDatabase database, std::shared_ptr<session::ReplayBuffer> replay, Clock clock)
    : m_session_id(std::move(session_id))
    , m_start_cwd(std::move(start_cwd))
    , m_max_output_bytes(max_output_bytes)
    , m_database(std::move(database))
    , m_replay(std::move(replay))
    , m_clock(std::move(clock))
{
}

BlockRecorder::BlockRecorder(std::string session_id, std::string start_cwd, std::uint64_t max_output_bytes,
    std::weak_ptr<store::database::SharedConnection> database, std::shared_ptr<session::ReplayBuffer> replay,
    Clock clock)
    : BlockRecorder(
        std::move(session_id), std::move(start_cwd), max_output_bytes,
        [weak = database](const std::function<void(store::sqlite::Connection&)>& work) {
            const auto shared = weak.lock();
            if (!shared)
                return false;
            auto connection = shared->lock();
            work(*connection);
            return true;
        },
        std::move(replay), std::move(clock))
{
    m_shared = std::move(database);
}

BlockRecorder::~BlockRecorder()
{
    forget_held();
}

void BlockRecorder::hold_with(std::weak_ptr<HeldWrites> held)
{
    std::lock_guard recorder_lock(m_mutex);
    forget_held();
    m_held = std::move(held);
    m_spill.reset();
    if (const auto shared = m_held.lock())
        m_spill.emplace(shared->spill_folder() / ("quorvane.db-held-" + m_session_id));
}

void BlockRecorder::record(std::vector<TrackerEvent> events)
{
    if (!m_database)
        return;
    std::unique_lock recorder_lock(m_mutex);
    if (events.empty() && m_backlog.empty())
        return;
    for (auto& event : events)
        m_backlog.push_back(Held { std::move(event), 0, std::nullopt, std::nullopt });
    // Output that fits neither in memory nor in the spill file holds this thread, and with it
    // the shell, until the database or the disk takes it. The lock is let go meanwhile, so the
    // retry can write and wake it sooner.
    while (drain() == Room::none)
        m_drained.wait_for(recorder_lock, held_retry_interval);
}

void BlockRecorder::retry()
{
    {
        std::lock_guard recorder_lock(m_mutex);
        if (m_backlog.empty() || !m_database)
            return;
        (void)drain();
    }
    m_drained.notify_all();
}

void BlockRecorder::place_started()
{
    // The cwd events ahead of each start in the backlog are applied before it, in order.
    std::optional<std::string> last_cwd = m_last_cwd;
    for (auto& entry : m_backlog) {
        if (const auto* cwd = std::get_if<CwdChanged>(&entry.event)) {
            last_cwd = cwd->path;
        } else if (const auto* started = std::get_if<Started>(&entry.event); started && !entry.place) {
            std::string folder = started->cwd ? *started->cwd : last_cwd ? *last_cwd : m_start_cwd;
            auto branch = git::current_branch(folder);
            entry.place = Place { std::move(folder), std::move(branch) };
        }
    }
}

BlockRecorder::Room BlockRecorder::drain()
{
    // Output streams in faster than a checkpoint folds it in: without the wait the log would not
    // start anew while a command prints. A block's end is written at once, as the end of the
    // session waits for it.
    const bool ends_block = std::any_of(m_backlog.begin(), m_backlog.end(),
        [](const Held& entry) { return std::holds_alternative<Finished>(entry.event); });
    if (const auto shared = m_shared.lock(); shared && !ends_block)
        shared->wait_for_checkpoint();
    // Reading a branch walks the repository's files: done before the app-database lock.
    place_started();
    Outgoing outgoing;
    const auto held = m_held.lock();
    const bool available = m_database([&](store::sqlite::Connection& connection) {
        while (!m_backlog.empty()) {
            Held& front = m_backlog.front();
            if (front.spilled) {
                auto bytes = held && m_spill ? m_spill->read(*front.spilled) : std::nullopt;
                if (!bytes)
                    return; // the spill file cannot be read now; tried again later
                std::get<Output>(front.event).bytes = std::move(*bytes);
                front.spilled.reset();
            }
            if (apply(connection, front, outgoing) == Write::held)
                return;
            if (held && front.counted > 0)
                held->give_memory(front.counted);
            m_backlog.pop_front();
        }
        if (m_refusing && !(m_running && m_running->held)) {
            m_refusing = false;
            log::warn(log::From::quorvane, "blocks of session {} are recorded again", m_session_id);
        }
    });
    if (!available) {
        forget_held();
        m_backlog.clear();
        return Room::enough;
    }
    const Room room = keep_within_bounds();
    if (held) {
        const std::size_t commands = held_commands();
        if (commands != std::exchange(m_reported, commands))
            if (auto self = weak_from_this().lock())
                held->report(self, commands);
    }
    // The app-database lock is released here, before any ReplayBuffer lock is taken.
    publish(outgoing);
    return room;
}

BlockRecorder::Room BlockRecorder::keep_within_bounds()
{
    const auto held = m_held.lock();
    if (!held || !m_spill)
        return Room::enough;
    if (m_backlog.empty()) {
        m_spill->remove();
        return Room::enough;
    }
    for (auto& entry : m_backlog) {
        auto* out = std::get_if<Output>(&entry.event);
        if (!out || entry.counted > 0 || entry.spilled || out->bytes.empty())
            continue;
        if (held->take_memory(out->bytes.size())) {
            entry.counted = out->bytes.size();
            continue;
        }
        entry.spilled = m_spill->append(out->bytes);
        if (!entry.spilled)
            return Room::none;
        out->bytes = {};
    }
    return Room::enough;
}

void BlockRecorder::forget_held()
{
    const auto held = m_held.lock();
    if (!held)
        return;
    for (auto& entry : m_backlog) {
        if (entry.counted > 0)
            held->give_memory(std::exchange(entry.counted, 0));
    }
    if (m_spill)
        m_spill->remove();
}

std::size_t BlockRecorder::held_commands() const
{
    std::set<std::uint64_t> seqs;
    for (const auto& entry : m_backlog) {
        if (const auto* started = std::get_if<Started>(&entry.event))
            seqs.insert(started->seq);
        else if (const auto* out = std::get_if<Output>(&entry.event))
            seqs.insert(out->seq);
        else if (const auto* finished = std::get_if<Finished>(&entry.event))
            seqs.insert(finished->seq);
    }
    if (m_running && m_running->held)
        seqs.insert(m_running->seq);
    return seqs.size();
}

Write BlockRecorder::apply(store::sqlite::Connection& connection, Held& entry, Outgoing& outgoing)
{
    TrackerEvent& event = entry.event;
    if (auto* started = std::get_if<Started>(&event))
        return start(connection, *started, *entry.place, outgoing);
    if (auto* out = std::get_if<Output>(&event))
        return output(connection, *out);
    if (auto* finished = std::get_if<Finished>(&event)) {
        if (m_running && m_running->seq == finished->seq)
            return finish(connection, finished->exit_status, finished->interrupted, finished->interactive, outgoing);
        return Write::stored;
    }
    if (auto* cwd = std::get_if<CwdChanged>(&event)) {
        m_last_cwd = cwd->path;
        outgoing.push_back(sb::BlockEvent::cwd(cwd->path));
    }
    return Write::stored;
}

bool BlockRecorder::refused(const CoreError& error)
{
    if (!store::sqlite::refuses_writes_for_now(error))
        return false;
    if (!m_refusing) {
        m_refusing = true;
        log::warn(log::From::quorvane,
            "could not record a block of session {} ({}); it is kept and written once the database accepts writes "
            "again",
            m_session_id, error.display());
    }
    return true;
}

Write BlockRecorder::start(
    store::sqlite::Connection& connection, const Started& event, const Place& place, Outgoing& outgoing)
{
    if (m_running && finish(connection, std::nullopt, true, false, outgoing) == Write::held)
        return Write::held;
    sb::NewBlock block {
        m_session_id,
        static_cast<std::int64_t>(event.seq),
        event.command,
        std::string(to_string(event.source)),
        place.folder,
        place.branch,
    };
    auto stored = sb::insert_running(connection, block);
    if (!stored)
        return refused(stored.error()) ? Write::held : Write::stored;
    m_running = RunningBlock { stored->id, event.seq, {}, {}, m_clock(), false, std::nullopt };
    outgoing.push_back(sb::BlockEvent::started(event.seq, std::move(*stored)));
    return Write::stored;
}

Write BlockRecorder::output(store::sqlite::Connection& connection, Output& event)
{
    if (!m_running || m_running->seq != event.seq)
        return Write::stored;
    RunningBlock& running = *m_running;
    const auto now = m_clock();
    if (running.held) {
        // What a refused write left pending goes first; until it is stored, later output stays
        // held as events, where it is bounded.
        auto written = sb::append_output(connection, running.block_id, running.pending, m_max_output_bytes);
        if (!written && refused(written.error()))
            return Write::held;
        running.held = false;
        running.last_flush = now;
        running.pending.clear();
    }
    const std::size_t room = max_index_bytes - std::min(max_index_bytes, running.index_bytes.size());
    running.index_bytes.insert(running.index_bytes.end(), event.bytes.begin(),
        event.bytes.begin() + static_cast<std::ptrdiff_t>(std::min(room, event.bytes.size())));
    if (!running.index_text && running.index_bytes.size() == max_index_bytes)
        running.index_text = text::plain_text(running.index_bytes);

    // What is pending here is less than a piece: it goes first, then whole pieces straight from
    // the event's bytes, and only the rest after the last whole piece is kept.
    const std::size_t total = running.pending.size() + event.bytes.size();
    const std::size_t amount
        = now - running.last_flush >= flush_interval ? total : total / sb::output_piece_bytes * sb::output_piece_bytes;
    if (amount == 0) {
        running.pending.insert(running.pending.end(), event.bytes.begin(), event.bytes.end());
        return Write::stored;
    }
    const std::size_t from_event = amount - running.pending.size();
    const std::span<const std::uint8_t> parts[] = { running.pending, std::span(event.bytes).first(from_event) };
    // Bytes the database refused stay pending and go with the next write; after any other
    // failure they are lost, and the block's counters show only what was stored.
    auto written = sb::append_output_parts(connection, running.block_id, parts, m_max_output_bytes);
    if (!written && refused(written.error())) {
        running.held = true;
        running.pending.insert(running.pending.end(), event.bytes.begin(), event.bytes.end());
        return Write::stored;
    }
    running.last_flush = now;
    running.pending.assign(event.bytes.begin() + static_cast<std::ptrdiff_t>(from_event), event.bytes.end());
    return Write::stored;
}

Write BlockRecorder::finish(store::sqlite::Connection& connection, std::optional<std::int32_t> exit_status,
    bool interrupted, bool interactive, Outgoing& outgoing)
{
    if (!m_running)
        return Write::stored;
    RunningBlock& running = *m_running;
    // Each step that succeeded is not repeated on a retry: the output goes in once.
    if (auto written = sb::append_output(connection, running.block_id, running.pending, m_max_output_bytes); !written) {
        if (refused(written.error()))
            return Write::held;
        // Without its last output the block stays running until the next start-up interrupts it.
        m_running.reset();
        return Write::stored;
    }
    running.pending.clear();
    running.held = false;
    const std::string index_text = running.index_text ? *running.index_text : text::plain_text(running.index_bytes);
    const auto exit_code = exit_status ? std::optional<std::int64_t>(*exit_status) : std::nullopt;
    auto closed = sb::close_running(connection, running.block_id, exit_code,
        interrupted ? sb::BlockState::interrupted : sb::BlockState::finished, interactive, index_text);
    if (!closed && refused(closed.error()))
        return Write::held;
    const RunningBlock done = std::move(running);
    m_running.reset();
    if (!closed || !*closed)
        return Write::stored;
    auto block = sb::get(connection, done.block_id, sb::Deleted::include);
    if (block && *block)
        outgoing.push_back(sb::BlockEvent::finished(done.seq, std::move(**block)));
    return Write::stored;
}

void BlockRecorder::publish(const Outgoing& outgoing)
{
    if (!m_replay)
        return;
    for (const auto& event : outgoing)
        m_replay->lock()->publish(event);
}

} // namespace quorvane::blocks
