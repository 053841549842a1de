#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "app/host/app.h"

namespace quorvane::host {

enum class RunEventKind { ready, exit_requested, close_requested, exit };

// One event of the window shell's loop. Exit and close requests can be prevented.
struct RunEvent {
    RunEventKind kind;
    std::optional<int> exit_code; // exit requests: none when it came from outside the program
    bool prevented = false;
    void prevent() { prevented = true; }
};

// The program's run-event handler (main thread). Exit requests without a code and window close
// requests pass only when the quit gate allows; the exit event ends every live session, records
// "app.quit" and reopens the install folder when a restart through it was confirmed.
// `end_sessions` takes every live terminal session out of its registry and tells each shell to
// end (nothing when the registry is not registered); `executable` names the running program.
void on_run_event(const App& app, RunEvent& event, const std::function<void()>& end_sessions,
    const std::filesystem::path& executable);

} // namespace quorvane::host
