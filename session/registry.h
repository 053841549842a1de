#pragma once

#include "session/error.h"
#include "session/integration.h"
#include "session/pump.h"
#include "session/pty.h"
#include "session/replay.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvane::session {

// What a re-attaching page gets first: the kept output (from before the switch while the
// alternate screen is on; from the first line feed once older output was dropped), a colour reset
// when the alternate screen is on, then each tracked mode that differs from its default. Called
// under the replay buffer's lock.
std::vector<std::uint8_t> replay_bytes(const ReplayState& state);

// Most live sessions the registry holds at once.
inline constexpr std::size_t max_sessions = 128;

// What terminal_spawn and terminal_attach report about a session.
struct SessionInfo {
    std::string id;
    std::string shell;
    std::string shell_id;
    std::string cwd;
    std::optional<std::uint32_t> pid;
    bool shell_integration = false;

    bool operator==(const SessionInfo&) const = default;
};

// What the command layer hands to the spawn besides the session id.
struct SpawnOptions {
    std::string shell;
    EnvPairs env;
    std::string app_version;
    std::optional<std::vector<std::string>> args;
    std::optional<std::string> cwd;
    // The versioned integration folder; none when shell integration is off.
    std::optional<std::filesystem::path> integration_dir;
    std::uint16_t cols = 80;
    std::uint16_t rows = 24;
};

class SessionRegistry;

// One live session: its shell in a pseudo-terminal. Shared by the registry and by any command
// that looked it up; the pseudo-terminal handles go when the last holder lets go.
class Session {
public:
    Session(SessionInfo info, std::shared_ptr<std::atomic<bool>> exited, Pty primary, PtyWriter writer,
        ProcessKiller killer);

    // Starts the shell in a new pseudo-terminal with its reader and pump threads and registers
    // it. Invalid for a blank id or shell, the 129th session or a duplicate id; Spawn when the
    // terminal cannot be opened or the shell cannot be started; Io when its handles cannot be
    // taken or its threads started. Nothing is left registered or running after a failure.
    static SessionResult<SessionInfo> spawn(
        SessionRegistry& registry, const std::string& id, SpawnOptions options, PumpContext context);

    const SessionInfo& info() const { return m_info; }
    // Set once by the output pump when the shell has ended.
    bool exited() const { return m_exited->load(); }

    // Ended when the shell has exited; Io on a failed write.
    SessionResult<void> write(std::span<const std::uint8_t> bytes);
    // Clamped to 1..1000 cells; Ended when the shell has exited.
    SessionResult<void> resize(std::uint16_t cols, std::uint16_t rows);
    // Hangs the shell up, unless it has already exited; its end then reaches the pump.
    SessionResult<void> kill();
    // True when the shell itself holds the terminal's foreground, false when another program
    // does, none when the shell has exited or its process id is unknown.
    std::optional<bool> at_prompt();

private:
    SessionInfo m_info;
    std::shared_ptr<std::atomic<bool>> m_exited;
    std::mutex m_primary_mutex;
    Pty m_primary;
    std::mutex m_writer_mutex;
    PtyWriter m_writer;
    std::mutex m_killer_mutex;
    ProcessKiller m_killer;
};

// The live sessions by id (managed state "terminals"). The lock is held only to find, add or
// remove entries, never while a session is written to, resized or killed.
class SessionRegistry {
public:
    // NotFound when there is no such session (a reserved id included).
    SessionResult<std::shared_ptr<Session>> find(const std::string& id) const;
    SessionResult<void> write(const std::string& id, std::span<const std::uint8_t> bytes) const;
    SessionResult<void> resize(const std::string& id, std::uint16_t cols, std::uint16_t rows) const;
    SessionResult<std::optional<bool>> at_prompt(const std::string& id) const;
    // Takes the session out and kills its shell: NotFound, or the kill's Io failure.
    SessionResult<void> close(const std::string& id);
    // Takes every session out and kills each one, ignoring failures (program exit).
    void close_all();

    // Holds a place for a spawn under one lock, so that the limit and duplicate checks cannot
    // race the insert: Invalid "at most 128 sessions" or "session {} already exists".
    SessionResult<void> reserve(const std::string& id);
    // Gives up a reservation of a spawn that failed.
    void release(const std::string& id);
    // Fills the reservation (or any entry) of the session's id.
    void insert(std::shared_ptr<Session> session);

    // Registered sessions, reservations included.
    std::size_t size() const;
    std::vector<std::string> ids() const;

private:
    mutable std::mutex m_mutex;
    std::map<std::string, std::shared_ptr<Session>> m_sessions; // null: reserved by a spawn
};

} // namespace quorvane::session
