#pragma once

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/host/app.h"

namespace quorvane::app {
class AppState;
}
namespace quorvane::ipc {
class Dispatcher;
}

namespace quorvane::host {

// The quit gate (managed state "gate"): `confirmed` once quitting is allowed (never cleared),
// `asked` while the interface is being asked and has not declined.
struct QuitGate {
    std::atomic<bool> confirmed { false };
    std::atomic<bool> asked { false };
};

// Set by `restart_confirm` when the program runs from its install folder; taken by the exit event.
struct RelaunchFlag {
    std::atomic<bool> value { false };
};

inline constexpr std::string_view quit_requested_event = "quorvane://quit-requested";

// The exit code of the shell's own restart: not 0, not -1.
inline constexpr int restart_exit_code = 2147483647;

// True when a quit may go ahead now: the gate is not registered yet, quitting was confirmed, or
// this is a second request while the interface is still being asked. The first request emits
// "quorvane://quit-requested" (payload null) and answers false.
bool quit_gate_allows(const App& app);

// The install folder the executable runs from (see updater::bundle_path); none in a build tree.
std::optional<std::filesystem::path> relaunch_bundle_path(const std::filesystem::path& executable);

// Starts the program of the install folder anew, detached; true when it was started.
bool open_new_instance(const std::filesystem::path& bundle);

// Appends one entry of the local user (no target) on AppState's connection under its lock; a
// failure is dropped.
void audit_gate_action(app::AppState& state, std::string action, nlohmann::json details);

// quit_request, quit_confirm, quit_cancel and restart_confirm. `executable` names the running
// program for the install-folder rule.
void register_gate_commands(ipc::Dispatcher& dispatcher, App app, std::filesystem::path executable);

} // namespace quorvane::host
