/*
 * Starts shells on pseudo-terminals, keeps the sessions by id and builds the bytes that restore a
 * page's terminal. A spawn first puts a null entry in the registry map under the id, then does the
 * slow work without the lock, and finally swaps in the session or removes the entry. Lookups treat
 * a null entry as absent, while the session limit counts it. Calls by id take a shared pointer
 * under the registry lock and release the lock before touching the terminal, where a session has
 * separate locks for its writer, its primary side and its killer.
 */
#include "session/registry.h"

#include "core/thread_name.h"
#include "core/unicode.h"
#include "session/shells.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <thread>

#include <signal.h>
#include <sys/wait.h>

namespace quorvane::session {

Session::Session(
    SessionInfo info, std::shared_ptr<std::atomic<bool>> exited, Pty primary, PtyWriter writer, ProcessKiller killer)
    : m_info(std::move(info))
    , m_exited(std::move(exited))
    , m_primary(std::move(primary))
    , m_writer(std::move(writer))
    , m_killer(std::move(killer))
{
}

namespace {

// Undoes a started shell whose threads could not be started: nobody else will wait for it.
void abandon(ChildProcess& child)
{
    ::kill(child.pid(), SIGKILL);
    // Reaps the killed process; without the wait it would stay a zombie until this process ends.
    child.wait();
}

} // namespace

std::vector<std::uint8_t> replay_bytes(const ReplayState& state)
{
    // Replayed in this order, each only when it differs from its default (set for 25 alone).
    static constexpr std::array<std::uint16_t, 13> replay_order { 1, 25, 1000, 1002, 1003, 1004, 1005, 1006, 1015, 2004,
        47, 1047, 1049 };
    const auto ring = state.ring.bytes();
    const std::uint64_t start = state.dropped;
    const std::uint64_t end = start + ring.size();
    // While the alternate screen is on, only what came before it is copied. With dropped 1000 and
    // 500 bytes in the ring, a switch at 1200 leaves the first 200 bytes, and one at 800, already
    // dropped, is clamped to 1000 and leaves none.
    std::uint64_t cut = end;
    if (state.alt_screen)
        cut = std::clamp(state.alt_start.value_or(end), start, end);
    auto kept = ring.first(static_cast<std::size_t>(cut - start));
    if (state.dropped > 0) {
        // Older output was dropped, so the first line may be incomplete.
        auto newline = std::find(kept.begin(), kept.end(), std::uint8_t('\n'));
        kept
            = newline == kept.end() ? kept.last(0) : kept.subspan(static_cast<std::size_t>(newline - kept.begin()) + 1);
    }
    std::vector<std::uint8_t> out(kept.begin(), kept.end());
    auto append = [&](std::string_view text) { out.insert(out.end(), text.begin(), text.end()); };
    // The copied output may stop with colours or bold switched on; this turns them off before the
    // modes follow.
    if (state.alt_screen)
        append("\x1b[0m");
    for (std::uint16_t mode : replay_order) {
        auto it = state.modes.find(mode);
        if (it == state.modes.end())
            continue;
        // A mode whose sequence has left the ring is restored here: 2004 set gives `ESC[?2004h`,
        // 25 reset gives `ESC[?25l`, and 25 set gives nothing.
        const bool by_default = mode == 25;
        if (it->second != by_default)
            append(fmt::format("\x1b[?{}{}", mode, it->second ? 'h' : 'l'));
    }
    return out;
}

SessionResult<SessionInfo> Session::spawn(
    SessionRegistry& registry, const std::string& id, SpawnOptions options, PumpContext context)
{
    if (unicode::trim(id).empty())
        return std::unexpected(SessionError::invalid("session id is empty"));
    // The count and duplicate checks hold a place under the registry lock, so a concurrent spawn
    // cannot slip past them; the lock is released before any terminal work.
    QV_TRY(registry.reserve(id));
    // The steps run in a lambda so that each early return reaches the release below. A failed
    // reserve returns before this, so a duplicate id does not remove the place held by the other
    // spawn.
    auto result = [&]() -> SessionResult<SessionInfo> {
        if (unicode::trim(options.shell).empty())
            return std::unexpected(SessionError::invalid("shell is empty"));
        auto pty = Pty::open(clamp_size(options.cols, options.rows));
        if (!pty)
            return std::unexpected(std::move(pty).error());
        const std::string cwd = start_directory(options.cwd);

        std::optional<IntegrationPlan> plan;
        auto kind = shell_kind(options.shell);
        // The plan brings its own arguments, so it is tried only when the caller gave none.
        // Without a folder, a known shell kind or a successful install, plan stays empty and the
        // login arguments are used.
        if (!options.args && options.integration_dir && kind && install_integration(*options.integration_dir))
            plan = integration_plan(*kind, *options.integration_dir, user_zdotdir(options.env));

        CommandSpec command;
        command.program = options.shell;
        command.args = options.args ? *options.args : plan ? plan->args : login_args(options.shell);
        command.cwd = cwd;
        command.env = terminal_env(options.app_version);
        for (auto& pair : session_env(id))
            command.env.push_back(std::move(pair));
        // A later pair wins over an earlier one of the same name, so the caller's variables
        // override the terminal and session ones, and the plan's override the caller's.
        command.env.insert(command.env.end(), options.env.begin(), options.env.end());
        if (plan)
            command.env.insert(command.env.end(), plan->env.begin(), plan->env.end());

        auto child = pty->spawn(command);
        if (!child)
            return std::unexpected(std::move(child).error());
        // This process must give up its copy of the secondary side: while it held one, the reader
        // would not see the terminal close after the shell and its children had let go of theirs.
        pty->drop_secondary();
        auto reader = pty->clone_reader(*child);
        auto writer = reader ? pty->take_writer() : std::unexpected(reader.error());
        if (!reader || !writer) {
            abandon(*child);
            return std::unexpected(reader ? writer.error() : reader.error());
        }
        auto killer = child->killer();
        // Taken now because child is moved into the pump thread's arguments below, and the failure
        // path there still needs the process id.
        const pid_t pid = child->pid();
        auto exited = std::make_shared<std::atomic<bool>>(false);
        auto [sender, receiver] = OutputQueue::create();

        std::thread reader_thread;
        std::thread pump_thread;
        try {
            reader_thread = std::thread(read_pty, std::move(*reader), std::move(sender), context.replay, context.flow);
            name_thread(reader_thread, "pty-read-", id);
        } catch (const std::system_error& e) {
            abandon(*child);
            return std::unexpected(SessionError::io(e.what()));
        }
        try {
            pump_thread = std::thread(pump_output, std::move(receiver), std::move(context), std::move(*child), exited);
            name_thread(pump_thread, "pty-fwd-", id);
        } catch (const std::system_error& e) {
            // The reader ends once its queue has no receiver; the shell is ours to end.
            reader_thread.detach();
            ::kill(pid, SIGKILL);
            return std::unexpected(SessionError::io(e.what()));
        }
        reader_thread.detach();
        pump_thread.detach();

        SessionInfo info { id, options.shell, shell_name(options.shell), cwd, static_cast<std::uint32_t>(pid),
            plan.has_value() };
        registry.insert(std::make_shared<Session>(info, exited, std::move(*pty), std::move(*writer), killer));
        return info;
    }();
    if (!result)
        registry.release(id);
    return result;
}

SessionResult<void> Session::write(std::span<const std::uint8_t> bytes)
{
    if (exited())
        return std::unexpected(SessionError::ended(m_info.id));
    // Writing may block while the terminal's input queue is full. With a lock of its own it holds
    // up other writes but not a resize or a kill.
    std::lock_guard lock(m_writer_mutex);
    return m_writer.write_all(bytes);
}

SessionResult<void> Session::resize(std::uint16_t cols, std::uint16_t rows)
{
    if (exited())
        return std::unexpected(SessionError::ended(m_info.id));
    std::lock_guard lock(m_primary_mutex);
    return m_primary.resize(clamp_size(cols, rows));
}

SessionResult<void> Session::kill()
{
    if (exited())
        return {};
    std::lock_guard lock(m_killer_mutex);
    return m_killer.kill();
}

std::optional<bool> Session::at_prompt()
{
    if (exited() || !m_info.pid)
        return std::nullopt;
    std::optional<pid_t> group;
    {
        std::lock_guard lock(m_primary_mutex);
        group = m_primary.foreground_process_group();
    }
    if (!group)
        return std::nullopt;
    // The shell leads its own process group, whose id equals its pid. With pid 4100, a foreground
    // group of 4100 means the shell itself has the terminal, and 4177 means a job does.
    return static_cast<std::uint32_t>(*group) == *m_info.pid;
}

SessionResult<std::shared_ptr<Session>> SessionRegistry::find(const std::string& id) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_sessions.find(id);
    if (it == m_sessions.end() || !it->second)
        return std::unexpected(SessionError::not_found(id));
    // The shared pointer keeps the session alive for the caller even if it is closed and erased
    // meanwhile.
    return it->second;
}

SessionResult<void> SessionRegistry::write(const std::string& id, std::span<const std::uint8_t> bytes) const
{
    auto session = QV_TRY(find(id));
    return session->write(bytes);
}

SessionResult<void> SessionRegistry::resize(const std::string& id, std::uint16_t cols, std::uint16_t rows) const
{
    auto session = QV_TRY(find(id));
    return session->resize(cols, rows);
}

SessionResult<std::optional<bool>> SessionRegistry::at_prompt(const std::string& id) const
{
    auto session = QV_TRY(find(id));
    return session->at_prompt();
}

SessionResult<void> SessionRegistry::close(const std::string& id)
{
    std::shared_ptr<Session> session;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_sessions.find(id);
        if (it == m_sessions.end() || !it->second)
            return std::unexpected(SessionError::not_found(id));
        // Taken out of the map before the signal goes out, so a second close of the same id
        // reports not found and the id can be reserved again at once.
        session = std::move(it->second);
        m_sessions.erase(it);
    }
    return session->kill();
}

void SessionRegistry::close_all()
{
    std::vector<std::shared_ptr<Session>> sessions;
    {
        std::lock_guard lock(m_mutex);
        for (auto it = m_sessions.begin(); it != m_sessions.end();) {
            if (it->second) {
                sessions.push_back(std::move(it->second));
                it = m_sessions.erase(it);
            } else {
                ++it; // a spawn in progress keeps its place
            }
        }
    }
    for (const auto& session : sessions)
        (void)session->kill();
}

SessionResult<void> SessionRegistry::reserve(const std::string& id)
{
    std::lock_guard lock(m_mutex);
    // Null entries count too, so spawns running at the same time cannot together exceed the limit.
    if (m_sessions.size() >= max_sessions)
        return std::unexpected(SessionError::invalid(fmt::format("at most {} sessions", max_sessions)));
    if (m_sessions.contains(id))
        return std::unexpected(SessionError::invalid(fmt::format("session {} already exists", id)));
    m_sessions.emplace(id, nullptr);
    return {};
}

void SessionRegistry::release(const std::string& id)
{
    std::lock_guard lock(m_mutex);
    auto it = m_sessions.find(id);
    if (it != m_sessions.end() && !it->second)
        m_sessions.erase(it);
}

void SessionRegistry::insert(std::shared_ptr<Session> session)
{
    std::string id = session->info().id;
    std::lock_guard lock(m_mutex);
    m_sessions.insert_or_assign(std::move(id), std::move(session));
}

// Counts reserved places too, so the result can be larger than the length of ids().
std::size_t SessionRegistry::size() const
{
    std::lock_guard lock(m_mutex);
    return m_sessions.size();
}

std::vector<std::string> SessionRegistry::ids() const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::string> out;
    for (const auto& [id, session] : m_sessions)
        if (session)
            out.push_back(id);
    return out;
}

} // namespace quorvane::session
