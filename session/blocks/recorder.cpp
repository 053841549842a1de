#include "session/blocks/recorder.h"

#include "core/git.h"
#include "session/text.h"

#include <algorithm>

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
    Outgoing outgoing;
    const bool available = m_database([&](store::sqlite::Connection& connection) {
        for (auto& event : events) {
            if (auto* started = std::get_if<Started>(&event)) {
                start(connection, *started, outgoing);
            } else if (auto* out = std::get_if<Output>(&event)) {
                output(connection, *out);
            } else if (auto* finished = std::get_if<Finished>(&event)) {
                if (m_running && m_running->seq == finished->seq)
                    finish(connection, finished->exit_status, finished->interrupted, finished->interactive, outgoing);
            } else if (auto* cwd = std::get_if<CwdChanged>(&event)) {
                m_last_cwd = cwd->path;
                outgoing.push_back(sb::BlockEvent::cwd(cwd->path));
            }
        }
    });
    // The app-database lock is released here, before any ReplayBuffer lock is taken.
    if (available)
        publish(outgoing);
}

void BlockRecorder::start(store::sqlite::Connection& connection, Started& event, Outgoing& outgoing)
{
    if (m_running)
        finish(connection, std::nullopt, true, false, outgoing);
    const std::string folder = event.cwd ? *event.cwd : m_last_cwd ? *m_last_cwd : m_start_cwd;
    sb::NewBlock block {
        m_session_id,
        static_cast<std::int64_t>(event.seq),
        std::move(event.command),
        std::string(to_string(event.source)),
        folder,
        git::current_branch(folder),
    };
    auto stored = sb::insert_running(connection, block);
    if (!stored)
        return;
    m_running = RunningBlock { stored->id, event.seq, {}, {}, m_clock() };
    outgoing.push_back(sb::BlockEvent::started(event.seq, std::move(*stored)));
}

void BlockRecorder::output(store::sqlite::Connection& connection, Output& event)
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
    running.last_flush = now;
    // A failed write loses these bytes; the block's counters show only what was stored.
    (void)sb::append_output(connection, running.block_id, std::span(running.pending).first(amount), m_max_output_bytes);
    running.pending.erase(running.pending.begin(), running.pending.begin() + static_cast<std::ptrdiff_t>(amount));
}

void BlockRecorder::finish(store::sqlite::Connection& connection, std::optional<std::int32_t> exit_status,
    bool interrupted, bool interactive, Outgoing& outgoing)
{
    if (!m_running)
        return;
    RunningBlock running = std::move(*m_running);
    m_running.reset();
    // Without its last output the block stays running until the next start-up interrupts it.
    if (!sb::append_output(connection, running.block_id, running.pending, m_max_output_bytes))
        return;
    const std::string index_text = text::plain_text(running.index_bytes);
    const auto exit_code = exit_status ? std::optional<std::int64_t>(*exit_status) : std::nullopt;
    auto closed = sb::close_running(connection, running.block_id, exit_code,
        interrupted ? sb::BlockState::interrupted : sb::BlockState::finished, interactive, index_text);
    if (!closed || !*closed)
        return;
    auto block = sb::get(connection, running.block_id, sb::Deleted::include);
    if (block && *block)
        outgoing.push_back(sb::BlockEvent::finished(running.seq, std::move(**block)));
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
