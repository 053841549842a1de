#pragma once

#include "app/ipc/channel.h"
#include "app/ipc/command_error.h"
#include "app/ipc/dispatcher.h"
#include "app/state.h"
#include "session/error.h"
#include "session/registry.h"
#include "session/replay.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The terminal commands: spawning, writing to, resizing and closing live sessions, and the
// re-attach protocol that lets sessions outlive a reload of the page.
namespace quorvane::commands::terminal_commands {

// The global event that tells the page how many commands' blocks wait for the database to take
// writes again: {"commands": N}, every second while N > 0 and once when it is back to 0.
inline constexpr std::string_view held_blocks_event = "quorvane://blocks-held";

// The re-attach state of every session (managed state "reattach"): its shared output state,
// which holds the channels of the page now showing it, and the attach-generation counter.
class ReattachRegistry {
public:
    // Starts a new attach generation for a page that has just loaded; the first call answers 1.
    std::uint64_t begin() { return m_generation.fetch_add(1) + 1; }
    std::uint64_t generation() const { return m_generation.load(); }

    // Replaces any earlier entry of the id.
    void insert(const std::string& id, std::shared_ptr<session::ReplayBuffer> replay);
    std::shared_ptr<session::ReplayBuffer> find(const std::string& id) const;
    // Also detaches the session's output from its page's onData channel; a missing id is not an
    // error.
    void remove(const std::string& id);
    // Ids whose last attach generation is below `generation`, in ascending byte order.
    std::vector<std::string> stale(std::uint64_t generation) const;
    std::vector<std::shared_ptr<session::ReplayBuffer>> all() const;

private:
    std::atomic<std::uint64_t> m_generation { 0 };
    mutable std::mutex m_mutex;
    std::map<std::string, std::shared_ptr<session::ReplayBuffer>> m_entries;
};

// Code "session-" and the kind; the error's message.
ipc::CommandError session_error_reply(const session::SessionError& error);

// {"id", "shell", "shellId", "cwd", "pid" (null when unknown), "shellIntegration"}.
nlohmann::json session_info_json(const session::SessionInfo& info);

// One setting's effective value for the session layer, read under the settings lock and then the
// database lock; none for an unknown key.
std::optional<nlohmann::json> setting_value(app::AppState& state, std::string_view key);

// Bytes of output kept per block: blocks.maxOutputMegabytes clamped to 1..1024 MiB (integer part),
// 50 MiB when the value is missing, not a number or not finite.
std::uint64_t block_output_cap(const std::optional<nlohmann::json>& value);

// The page-load hook: when a page starts loading, every session is detached from its channels
// (its output then goes only to its replay buffer until terminal_attach). The shells keep
// running. Does nothing when the re-attach registry is not registered yet; never fails.
void on_page_load(const ipc::States& states);

// Program exit: detaches every session from its page, hangs every shell up and waits, at most
// `limit`, until each pump has recorded its blocks and ended its session row, so their entries come
// before the exit's own and none is cut off by the process ending. Never fails.
void end_all(const ipc::States& states, std::chrono::milliseconds limit);

// The page of load `page_generation` has parsed `count` more bytes of the session's output, at
// about `bytes_per_second` when it has measured that, and is `skipping` what its terminal could
// never show or not (the acknowledgement of the bridge's transport, not a command). Unknown
// sessions and other pages' acknowledgements are ignored; never fails.
void acknowledge(const ipc::States& states, std::uint64_t page_generation, const std::string& id, std::uint64_t count,
    std::optional<double> bytes_per_second, bool skipping);

// terminal_spawn, terminal_write, terminal_resize, terminal_close, terminal_begin,
// terminal_attach, terminal_reap and terminal_at_prompt.
void register_commands(ipc::Dispatcher& dispatcher);

} // namespace quorvane::commands::terminal_commands
