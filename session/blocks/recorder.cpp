#include "session/blocks/recorder.h"

#include "core/git.h"
#include "session/text.h"

#include <algorithm>
#include <cstdio>

namespace quorvane::blocks {

namespace sb = store::blocks;

session::SessionResult<void> send_block_event(session::Channel& on_block, const sb::BlockEvent& event)
{
    return on_block.send_json(event.to_json());
}

BlockRecorder::BlockRecorder(std::string session_id, std::string start_cwd, std::uint64_t max_output_bytes,
    WithDatabase database, std::shared_ptr<session::ReplayBuffer> replay,
    Clock clock)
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
    : BlockRecorder(std::move(session_id), std::move(start_cwd), max_output_bytes,
          [weak = std::move(database)](const std::function<void(store::sqlite::Connection&)>& work) {
              const auto shared = weak.lock();
              if (!shared)
                  return false;
              auto connection = shared->lock();
              work(*connection);
              return true;
          },
          std::move(replay), std::move(clock))
{
}

void BlockRecorder::record(std::vector<TrackerEvent> events)
{
    if (!m_database)
        return;
    std::lock_guard recorder_lock(m_mutex);
    if (events.empty() && m_backlog.empty())
        return;
    for (auto& event : events)
        m_backlog.push_back(std::move(event));
    Outgoing outgoing;
    const bool available = m_database([&](store::sqlite::Connection& connection) {
        while (!m_backlog.empty()) {
            if (apply(connection, m_backlog.front(), outgoing))
                return;
            m_backlog.pop_front();
        }
        if (m_refusing) {
            m_refusing = false;
            std::fprintf(stderr, "quorvane: blocks of session %s are recorded again\n", m_session_id.c_str());
        }
    });
    if (!available) {
        m_backlog.clear();
        return;
    }
    // The app-database lock is released here, before any ReplayBuffer lock is taken.
    publish(outgoing);
}

bool BlockRecorder::apply(store::sqlite::Connection& connection, TrackerEvent& event, Outgoing& outgoing)
{
    if (auto* started = std::get_if<Started>(&event))
        return start(connection, *started, outgoing);
    if (auto* out = std::get_if<Output>(&event)) {
        output(connection, *out);
        return false;
    }
    if (auto* finished = std::get_if<Finished>(&event)) {
        if (m_running && m_running->seq == finished->seq)
            return finish(connection, finished->exit_status, finished->interrupted, finished->interactive, outgoing);
        return false;
    }
    if (auto* cwd = std::get_if<CwdChanged>(&event)) {
        m_last_cwd = cwd->path;
        outgoing.push_back(sb::BlockEvent::cwd(cwd->path));
    }
    return false;
}

bool BlockRecorder::refused(const CoreError& error)
{
    if (!store::sqlite::refuses_writes_for_now(error))
        return false;
    if (!m_refusing) {
        m_refusing = true;
        std::fprintf(stderr, "quorvane: could not record a block of session %s (%s); it is kept and written once "
                             "the database accepts writes again\n",
            m_session_id.c_str(), error.display().c_str());
    }
    return true;
}

bool BlockRecorder::start(store::sqlite::Connection& connection, const Started& event, Outgoing& outgoing)
{
    if (m_running && finish(connection, std::nullopt, true, false, outgoing))
        return true;
    const std::string folder = event.cwd ? *event.cwd : m_last_cwd ? *m_last_cwd : m_start_cwd;
    sb::NewBlock block {
        m_session_id,
        static_cast<std::int64_t>(event.seq),
        event.command,
        std::string(to_string(event.source)),
        folder,
        git::current_branch(folder),
    };
    auto stored = sb::insert_running(connection, block);
    if (!stored)
        return refused(stored.error());
    m_running = RunningBlock { stored->id, event.seq, {}, {}, m_clock() };
    outgoing.push_back(sb::BlockEvent::started(event.seq, std::move(*stored)));
    return false;
}

void BlockRecorder::output(store::sqlite::Connection& connection, const Output& event)
{
    if (!m_running || m_running->seq != event.seq)
        return;
    RunningBlock& running = *m_running;
    const std::size_t room = max_index_bytes - std::min(max_index_bytes, running.index_bytes.size());
    running.index_bytes.insert(running.index_bytes.end(), event.bytes.begin(),
        event.bytes.begin() + static_cast<std::ptrdiff_t>(std::min(room, event.bytes.size())));
    running.pending.insert(running.pending.end(), event.bytes.begin(), event.bytes.end());

    const auto now = m_clock();
    const std::size_t amount = now - running.last_flush >= flush_interval
        ? running.pending.size()
        : running.pending.size() / sb::output_piece_bytes * sb::output_piece_bytes;
    if (amount == 0)
        return;
    // Bytes the database refused stay pending and go with the next write; after any other
    // failure they are lost, and the block's counters show only what was stored.
    auto written = sb::append_output(connection, running.block_id, std::span(running.pending).first(amount),
        m_max_output_bytes);
    if (!written && refused(written.error()))
        return;
    running.last_flush = now;
    running.pending.erase(running.pending.begin(), running.pending.begin() + static_cast<std::ptrdiff_t>(amount));
}

bool BlockRecorder::finish(store::sqlite::Connection& connection, std::optional<std::int32_t> exit_status,
    bool interrupted, bool interactive, Outgoing& outgoing)
{
    if (!m_running)
        return false;
    RunningBlock& running = *m_running;
    // Each step that succeeded is not repeated on a retry: the output goes in once.
    if (auto written = sb::append_output(connection, running.block_id, running.pending, m_max_output_bytes); !written) {
        if (refused(written.error()))
            return true;
        // Without its last output the block stays running until the next start-up interrupts it.
        m_running.reset();
        return false;
    }
    running.pending.clear();
    const std::string index_text = text::plain_text(running.index_bytes);
    const auto exit_code = exit_status ? std::optional<std::int64_t>(*exit_status) : std::nullopt;
    auto closed = sb::close_running(connection, running.block_id, exit_code,
        interrupted ? sb::BlockState::interrupted : sb::BlockState::finished, interactive, index_text);
    if (!closed && refused(closed.error()))
        return true;
    const RunningBlock done = std::move(running);
    m_running.reset();
    if (!closed || !*closed)
        return false;
    auto block = sb::get(connection, done.block_id, sb::Deleted::include);
    if (block && *block)
        outgoing.push_back(sb::BlockEvent::finished(done.seq, std::move(**block)));
    return false;
}

void BlockRecorder::publish(const Outgoing& outgoing)
{
    if (!m_replay)
        return;
    for (const auto& event : outgoing) {
        auto state = m_replay->lock();
        switch (event.kind) {
        case sb::BlockEvent::Kind::started:
            state->running_block = event;
            break;
        case sb::BlockEvent::Kind::finished:
            state->running_block.reset();
            break;
        case sb::BlockEvent::Kind::cwd:
            state->last_cwd = event;
            break;
        }
        if (state->channels && state->channels->on_block)
            (void)send_block_event(*state->channels->on_block, event);
    }
}

} // namespace quorvane::blocks
