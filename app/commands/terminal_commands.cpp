/*
 * Runs shell sessions for a page that may reload while they live. Spawning writes a session row,
 * registers a replay buffer and starts the shell, whose output a page loaded later can pick up
 * from that buffer. After a load the calls belong in this order: terminal_begin for a new
 * generation, terminal_attach for each pane that is kept, then terminal_reap, which closes the
 * sessions still at an older generation. The registry's mutex guards just its map; each buffer has
 * a lock of its own.
 */
#include "app/commands/terminal_commands.h"

#include "app/ipc/args.h"
#include "app/json_helpers.h"
#include "core/audit/chain.h"
#include "core/ids.h"
#include "core/store/blocks.h"
#include "core/store/sessions.h"
#include "core/unicode.h"
#include "session/blocks/recorder.h"
#include "session/integration.h"
#include "session/pipeline.h"
#include "session/shells.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <cmath>

namespace quorvane::commands::terminal_commands {

namespace {

using session::EnvPairs;

// 50 MiB: the block output cap when the setting gives none.
constexpr std::uint64_t default_block_output_cap = 52'428'800;
// As many as the page's mirror keeps.
constexpr std::int64_t replayed_blocks_limit = 2000;

// Absent args are not the same as an empty list: spawn_session plans shell integration only when
// args is absent. An absent shell and a blank one both end up as the default shell.
struct SpawnRequest {
    std::optional<std::string> shell;
    std::optional<std::vector<std::string>> args;
    std::optional<std::string> cwd;
    EnvPairs env;
    std::uint16_t cols = 0;
    std::uint16_t rows = 0;
};

// Stops at the first field that fails, so the caller gets one error even when several fields are
// wrong, and a partly read request is never returned. Only cols and rows are read as required
// values.
Expected<SpawnRequest, std::string> read_spawn_request(const nlohmann::json& record)
{
    SpawnRequest request;
    auto shell = ipc::field<std::optional<std::string>>(record, "shell");
    if (!shell)
        return std::unexpected(shell.error());
    auto args = ipc::field<std::optional<std::vector<std::string>>>(record, "args");
    if (!args)
        return std::unexpected(args.error());
    auto cwd = ipc::field<std::optional<std::string>>(record, "cwd");
    if (!cwd)
        return std::unexpected(cwd.error());
    auto env = ipc::field<std::optional<EnvPairs>>(record, "env");
    if (!env)
        return std::unexpected(env.error());
    auto cols = ipc::field<std::uint16_t>(record, "cols");
    if (!cols)
        return std::unexpected(cols.error());
    auto rows = ipc::field<std::uint16_t>(record, "rows");
    if (!rows)
        return std::unexpected(rows.error());
    request.shell = std::move(*shell);
    request.args = std::move(*args);
    request.cwd = std::move(*cwd);
    // An absent env becomes an empty list here, so later code has one case to handle.
    request.env = env->value_or(EnvPairs {});
    request.cols = *cols;
    request.rows = *rows;
    return request;
}

ipc::Reply session_failure(const session::SessionError& error)
{
    return ipc::Reply::error(session_error_reply(error));
}

// All three channels are required. Both callers read them before they touch a session, so a bad
// channel leaves the sessions as they were.
ipc::ArgResult<session::SessionChannels> channels_arg(const ipc::Call& call)
{
    auto on_data = ipc::channel_arg(call, "onData");
    if (!on_data)
        return std::unexpected(std::move(on_data).error());
    auto on_exit = ipc::channel_arg(call, "onExit");
    if (!on_exit)
        return std::unexpected(std::move(on_exit).error());
    auto on_block = ipc::channel_arg(call, "onBlock");
    if (!on_block)
        return std::unexpected(std::move(on_block).error());
    return session::SessionChannels { std::make_shared<ipc::PageChannel>(std::move(*on_data)),
        std::make_shared<ipc::PageChannel>(std::move(*on_exit)),
        std::make_shared<ipc::PageChannel>(std::move(*on_block)) };
}

// Works in the order row, buffer, shell. A failure of the row stops before anything is registered;
// a failure of the shell takes the buffer out again and ends the row.
ipc::Reply spawn_session(const std::shared_ptr<app::AppState>& state, session::SessionRegistry& terminals,
    ReattachRegistry& reattach, const std::shared_ptr<blocks::HeldWrites>& held, SpawnRequest request,
    session::SessionChannels channels)
{
    const std::string default_shell = session::default_shell();
    auto integration_setting = setting_value(*state, "terminal.shellIntegration");
    // Only the boolean false turns integration off. A missing setting, or a value of another type
    // such as 0 or the text "false", leaves it on.
    const bool integration_on
        = !(integration_setting && integration_setting->is_boolean() && !integration_setting->get<bool>());
    std::optional<std::filesystem::path> integration_dir;
    // The version is part of the path, so different versions of the app do not share integration
    // files.
    if (integration_on)
        integration_dir = state->data_dir() / "shell-integration" / state->version();

    // Trimming serves only to detect a blank name; a name that is not blank is passed on
    // untrimmed.
    std::string shell = request.shell && !unicode::trim(*request.shell).empty() ? *request.shell : default_shell;
    const std::string cwd = session::start_directory(request.cwd);
    const std::string id = ids::new_id();

    // The integration files are installed before the row is recorded, so that "session.start"
    // tells the truth: a failed install starts the shell without integration.
    bool planned = integration_dir && !request.args && session::shell_kind(shell);
    if (planned && !session::install_integration(*integration_dir)) {
        planned = false;
        // Without this reset the spawn options below would still carry the directory whose install
        // failed, although the row says there is no integration.
        integration_dir.reset();
    }

    {
        // Held for this one write only: the settings read below and the failure path after the
        // spawn take locks again.
        auto db = state->lock_db();
        if (auto started = store::sessions::start_session(*db, id, shell, cwd, planned); !started)
            return ipc::Reply::error_from_core(std::move(started).error());
    }

    const std::uint64_t cap = block_output_cap(setting_value(*state, "blocks.maxOutputMegabytes"));
    // The buffer starts in the current generation, so the session belongs to the page that spawned
    // it. Made in generation 3, it becomes stale only when terminal_begin moves the counter to 4
    // and no attach follows.
    auto replay = std::make_shared<session::ReplayBuffer>(std::move(channels), reattach.generation());
    // Registered before the shell starts, so the first acknowledgement or attach already finds the
    // buffer.
    reattach.insert(id, replay);

    session::SpawnOptions options;
    options.shell = shell;
    options.env = std::move(request.env);
    options.app_version = state->version();
    options.args = std::move(request.args);
    options.cwd = cwd;
    options.integration_dir = integration_dir;
    options.cols = request.cols;
    options.rows = request.rows;
    // The pump gets the same buffer as the registry, so what it keeps there is what
    // terminal_attach replays.
    session::PumpContext context = session::connect_pump({ id, replay, state->database(), cwd, cap, held });

    auto spawned = session::Session::spawn(terminals, id, std::move(options), std::move(context));
    if (!spawned) {
        // Undoes the two earlier steps: the buffer leaves the registry and the row is ended
        // without an exit code. A failure to end the row is ignored, because the spawn's error is
        // what the page needs.
        reattach.remove(id);
        {
            auto db = state->lock_db();
            (void)store::sessions::end_session(*db, id, std::nullopt);
        }
        return session_failure(spawned.error());
    }
    return ipc::Reply::json(session_info_json(*spawned));
}

// Both lookups come first, so an unknown id changes nothing. The new page then gets the past
// output and state on its own channels before the buffer takes those channels over for what
// follows.
ipc::Reply attach_session(session::SessionRegistry& terminals, ReattachRegistry& reattach, app::AppState& state,
    const std::string& id, std::uint16_t cols, std::uint16_t rows, session::SessionChannels channels)
{
    auto found = terminals.find(id);
    if (!found)
        return session_failure(found.error());
    const session::SessionInfo info = (*found)->info();
    // The two registries can disagree for a moment, since terminal_close removes the buffer before
    // it closes the session. Such a session is reported as not found.
    auto replay = reattach.find(id);
    if (!replay)
        return session_failure(session::SessionError::not_found(id));
    // Read before the slower work. If another load calls terminal_begin meanwhile, this attach
    // still records the older number and the session stays stale for the newer page.
    const std::uint64_t generation = reattach.generation();
    // The stored blocks behind the replayed marks, so the page knows their ids and times; read
    // before the replay's lock, which is never held with the database's. They travel in the
    // reply: the page takes them once it has both the reply and the parsed replay, which a
    // channel message, delivered on its own path, could reach it after.
    nlohmann::json stored = nlohmann::json::array();
    {
        auto db = state.lock_db();
        // A failed read counts as no stored blocks, so the attach still goes on and the output is
        // replayed.
        for (const auto& block : store::blocks::ended_of_session(*db, id, replayed_blocks_limit)
                                     .value_or(std::vector<store::blocks::Block>()))
            stored.push_back(block.serialize());
    }

    session::ShellExit exit;
    {
        // One hold of the lock covers the replay, the state messages and the switch of channels,
        // so they all describe the same moment.
        auto guard = replay->lock();
        const auto bytes = session::replay_bytes(*guard);
        (void)channels.on_data->send_bytes(bytes);
        // The stored list was read before this lock, so the running block may be in it by now.
        // With a last stored seq of 7, a running block 8 is added and a running block 7 is not
        // added twice. An empty list takes it in any case.
        if (guard->running_block && guard->running_block->block
            && (stored.empty() || stored.back()["seq"].get<std::int64_t>() < guard->running_block->block->seq))
            stored.push_back(guard->running_block->block->serialize());
        if (guard->last_cwd)
            (void)channels.on_block->send_json(guard->last_cwd->to_json());
        if (guard->running_block)
            (void)channels.on_block->send_json(guard->running_block->to_json());
        // A shell may have ended while no page was attached, so its exit is sent again from the
        // kept record, after the output and block it belongs to.
        if (guard->exit.ended)
            (void)session::send_exit(*channels.on_exit, guard->exit.code);
        // Must follow the sends above, because it moves the channels away. The size tells the
        // buffer how many bytes this page has already been sent.
        guard->attach(std::move(channels), bytes.size());
        // Keeps the session out of the next terminal_reap. stale() reads this number without the
        // buffer's lock, which is why it is stored atomically.
        replay->attach_generation.store(generation);
        // Copied under the lock, so the resize and the reply agree with the exit that was or was
        // not sent.
        exit = guard->exit;
    }
    // The new page may have another size than the old one. A failed resize is ignored, since the
    // attach itself has already taken place.
    if (!exit.ended)
        (void)(*found)->resize(cols, rows);

    nlohmann::json reply = nlohmann::json::object();
    reply["session"] = session_info_json(info);
    reply["exited"] = exit.ended;
    // A null code does not say whether the shell still runs; the page has to look at "exited" for
    // that.
    reply["code"] = exit.code ? nlohmann::json(*exit.code) : nlohmann::json();
    reply["blocks"] = std::move(stored);
    return ipc::Reply::json(std::move(reply));
}

// Must run after the page's attaches, since whatever has not been attached or spawned in this
// generation is closed. In generation 3, sessions at 2 go and those at 3 stay. With nothing stale
// it answers 0 and writes no audit event.
std::size_t reap(session::SessionRegistry& terminals, ReattachRegistry& reattach, app::AppState& state)
{
    const auto stale = reattach.stale(reattach.generation());
    if (stale.empty())
        return 0;
    // A failed close is ignored: the entry is removed and counted all the same, so it does not
    // come back at the next reap.
    for (const auto& id : stale) {
        (void)terminals.close(id);
        reattach.remove(id);
    }
    audit::NewAuditEvent event(audit::Actor::system(), "app.reload.reap");
    event.details = { { "closed", stale.size() } };
    auto db = state.lock_db();
    audit::chain::append_or_log(*db, std::move(event));
    return stale.size();
}

// Copies byte by byte without decoding, so multi-byte characters and control bytes stay as they
// are. Where char is signed, a value of -61 becomes the byte 195.
std::vector<std::uint8_t> data_bytes(const std::string& text)
{
    return { text.begin(), text.end() };
}

} // namespace

void ReattachRegistry::insert(const std::string& id, std::shared_ptr<session::ReplayBuffer> replay)
{
    std::lock_guard lock(m_mutex);
    // Replacing an entry drops only the registry's reference to the old buffer; unlike remove(),
    // it does not detach its channels.
    m_entries.insert_or_assign(id, std::move(replay));
}

// The shared pointer keeps the buffer valid for the caller even if another thread removes the id
// right afterwards.
std::shared_ptr<session::ReplayBuffer> ReattachRegistry::find(const std::string& id) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_entries.find(id);
    return it == m_entries.end() ? nullptr : it->second;
}

void ReattachRegistry::remove(const std::string& id)
{
    // Holds the buffer past the erase, as the registry's reference may be the last one. It is
    // declared before the guard on the buffer's lock, so that lock is released before the buffer
    // can be freed.
    std::shared_ptr<session::ReplayBuffer> removed;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_entries.find(id);
        if (it == m_entries.end())
            return;
        removed = std::move(it->second);
        m_entries.erase(it);
    }
    // The pane is gone: its output channel goes, so a reader held back for it goes on at once
    // and the shell's end is not kept waiting for acknowledgements that will never come. Its
    // exit and block channels stay for the shell's end.
    auto state = removed->lock();
    // There are no channels when a page load has already detached the session; the count below is
    // cleared in both cases.
    if (state->channels)
        state->channels->on_data.reset();
    state->unacked = 0;
}

std::vector<std::string> ReattachRegistry::stale(std::uint64_t generation) const
{
    std::vector<std::string> ids;
    {
        std::lock_guard lock(m_mutex);
        // Strictly below: a session attached in the generation asked about is not stale.
        for (const auto& [id, replay] : m_entries)
            if (replay->attach_generation.load() < generation)
                ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Copies the pointers so that callers can lock each buffer, or wait on it, without holding the
// registry's mutex. Sessions inserted later are not in the list.
std::vector<std::shared_ptr<session::ReplayBuffer>> ReattachRegistry::all() const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::shared_ptr<session::ReplayBuffer>> out;
    out.reserve(m_entries.size());
    for (const auto& [id, replay] : m_entries)
        out.push_back(replay);
    return out;
}

ipc::CommandError session_error_reply(const session::SessionError& error)
{
    return ipc::CommandError { error.code(), error.message() };
}

nlohmann::json session_info_json(const session::SessionInfo& info)
{
    nlohmann::json out = nlohmann::json::object();
    out["id"] = info.id;
    out["shell"] = info.shell;
    out["shellId"] = info.shell_id;
    out["cwd"] = info.cwd;
    json::write_optional_int_field(out, "pid", info.pid);
    out["shellIntegration"] = info.shell_integration;
    return out;
}

std::optional<nlohmann::json> setting_value(app::AppState& state, std::string_view key)
{
    // The lock lasts for this one read. spawn_session calls it outside its own database lock,
    // which keeps the order of settings first, then database.
    return state.lock_settings()->get(key);
}

std::uint64_t block_output_cap(const std::optional<nlohmann::json>& value)
{
    if (!value || !value->is_number())
        return default_block_output_cap;
    const double v = value->get<double>();
    // NaN would pass through the clamp unchanged, and converting it to an integer is undefined
    // behaviour.
    if (!std::isfinite(v))
        return default_block_output_cap;
    // Clamping comes before the conversion, so the double always fits. 2.7 gives 2 MiB (2097152
    // bytes), 0.5 is raised to 1 MiB, and 5000 is lowered to 1024 MiB.
    return static_cast<std::uint64_t>(std::floor(std::clamp(v, 1.0, 1024.0))) * 1'048'576;
}

void on_page_load(const ipc::States& states)
{
    auto reattach = states.find<ReattachRegistry>();
    if (!reattach)
        return;
    // The attach generation is left alone, so each session turns stale at the next terminal_begin
    // unless the new page attaches to it.
    for (const auto& replay : reattach->all())
        replay->lock()->attach(std::nullopt);
}

void end_all(const ipc::States& states, std::chrono::milliseconds limit)
{
    auto reattach = states.find<ReattachRegistry>();
    // Taken before the sessions are closed, so the wait below still covers a session whose entry
    // is removed meanwhile.
    const auto replays = reattach ? reattach->all() : std::vector<std::shared_ptr<session::ReplayBuffer>> {};
    // A reader held back for a page that owes acknowledgements would never reach the end of
    // output: the page will not parse any more of it.
    for (const auto& replay : replays)
        replay->lock()->attach(std::nullopt);
    if (auto sessions = states.find<session::SessionRegistry>())
        sessions->close_all();
    // One deadline for all sessions together: with a limit of 2000 ms, three slow shells share
    // those 2000 ms.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Each check takes the buffer's lock only briefly and sleeps without it, so the pump can
    // record the end. Once the deadline has passed, each buffer left is checked once and not
    // waited for.
    for (const auto& replay : replays)
        while (!replay->lock()->exit.ended && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void acknowledge(const ipc::States& states, std::uint64_t page_generation, const std::string& id, std::uint64_t count,
    std::optional<double> bytes_per_second, bool skipping)
{
    auto reattach = states.find<ReattachRegistry>();
    if (!reattach)
        return;
    // The id can be unknown simply because its pane was closed while the acknowledgement was on
    // its way.
    if (auto replay = reattach->find(id))
        replay->acknowledge(page_generation, count, bytes_per_second, skipping);
}

// Each handler reads its states and arguments before it acts, so a rejected call leaves the
// session unchanged.
void register_commands(ipc::Dispatcher& dispatcher)
{
    (void)dispatcher.add_sync("terminal_spawn", [](ipc::Call& call) -> ipc::Reply {
        auto state = QV_ARG(ipc::state<app::AppState>(call, "state"));
        auto terminals = QV_ARG(ipc::state<session::SessionRegistry>(call, "terminals"));
        auto reattach = QV_ARG(ipc::state<ReattachRegistry>(call, "reattach"));
        auto request = QV_ARG(ipc::record_arg<SpawnRequest>(call, "request", read_spawn_request));
        auto channels = QV_ARG(channels_arg(call));
        return spawn_session(state, *terminals, *reattach, call.states->find<blocks::HeldWrites>(), std::move(request),
            std::move(channels));
    });
    (void)dispatcher.add_inline("terminal_write", [](ipc::Call& call) -> ipc::Reply {
        auto terminals = QV_ARG(ipc::state<session::SessionRegistry>(call, "terminals"));
        auto id = QV_ARG(ipc::arg<std::string>(call, "id"));
        auto data = QV_ARG(ipc::arg<std::string>(call, "data"));
        const auto bytes = data_bytes(data);
        if (auto written = terminals->write(id, bytes); !written)
            return session_failure(written.error());
        // The registry is optional here: without it, or without a buffer for the id, the write
        // still succeeds and only the time of typing goes unrecorded.
        auto reattach = call.states ? call.states->find<ReattachRegistry>() : nullptr;
        auto replay = reattach ? reattach->find(id) : nullptr;
        // Input that terminal_answer recognises has been written to the shell like any other, but
        // does not count as typing.
        if (replay && !session::terminal_answer(bytes))
            replay->typed(std::chrono::steady_clock::now());
        return ipc::Reply::null();
    });
    (void)dispatcher.add_inline("terminal_resize", [](ipc::Call& call) -> ipc::Reply {
        auto terminals = QV_ARG(ipc::state<session::SessionRegistry>(call, "terminals"));
        auto id = QV_ARG(ipc::arg<std::string>(call, "id"));
        auto cols = QV_ARG(ipc::arg<std::uint16_t>(call, "cols"));
        auto rows = QV_ARG(ipc::arg<std::uint16_t>(call, "rows"));
        if (auto resized = terminals->resize(id, cols, rows); !resized)
            return session_failure(resized.error());
        return ipc::Reply::null();
    });
    (void)dispatcher.add_sync("terminal_close", [](ipc::Call& call) -> ipc::Reply {
        auto terminals = QV_ARG(ipc::state<session::SessionRegistry>(call, "terminals"));
        auto reattach = QV_ARG(ipc::state<ReattachRegistry>(call, "reattach"));
        auto id = QV_ARG(ipc::arg<std::string>(call, "id"));
        // Comes before the close because it releases a reader held back for acknowledgements,
        // which could delay the shell's end. The buffer is gone even if the close then fails.
        reattach->remove(id);
        if (auto closed = terminals->close(id); !closed)
            return session_failure(closed.error());
        return ipc::Reply::null();
    });
    (void)dispatcher.add_sync("terminal_begin", [](ipc::Call& call) -> ipc::Reply {
        auto reattach = QV_ARG(ipc::state<ReattachRegistry>(call, "reattach"));
        // Meant to be called once per load: a second call would make the sessions attached since
        // the first one stale.
        return ipc::Reply::json(reattach->begin());
    });
    (void)dispatcher.add_sync("terminal_attach", [](ipc::Call& call) -> ipc::Reply {
        auto state = QV_ARG(ipc::state<app::AppState>(call, "state"));
        auto terminals = QV_ARG(ipc::state<session::SessionRegistry>(call, "terminals"));
        auto reattach = QV_ARG(ipc::state<ReattachRegistry>(call, "reattach"));
        auto id = QV_ARG(ipc::arg<std::string>(call, "id"));
        auto cols = QV_ARG(ipc::arg<std::uint16_t>(call, "cols"));
        auto rows = QV_ARG(ipc::arg<std::uint16_t>(call, "rows"));
        auto channels = QV_ARG(channels_arg(call));
        return attach_session(*terminals, *reattach, *state, id, cols, rows, std::move(channels));
    });
    (void)dispatcher.add_sync("terminal_reap", [](ipc::Call& call) -> ipc::Reply {
        auto reattach = QV_ARG(ipc::state<ReattachRegistry>(call, "reattach"));
        auto terminals = QV_ARG(ipc::state<session::SessionRegistry>(call, "terminals"));
        auto state = QV_ARG(ipc::state<app::AppState>(call, "state"));
        return ipc::Reply::json(reap(*terminals, *reattach, *state));
    });
    (void)dispatcher.add_inline("terminal_at_prompt", [](ipc::Call& call) -> ipc::Reply {
        auto terminals = QV_ARG(ipc::state<session::SessionRegistry>(call, "terminals"));
        auto id = QV_ARG(ipc::arg<std::string>(call, "id"));
        auto at_prompt = terminals->at_prompt(id);
        if (!at_prompt)
            return session_failure(at_prompt.error());
        // Two layers: a failed result was answered as an error above, while an empty optional
        // becomes null, which the page must tell apart from false.
        return *at_prompt ? ipc::Reply::json(**at_prompt) : ipc::Reply::null();
    });
}

} // namespace quorvane::commands::terminal_commands
