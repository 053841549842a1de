#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "app/host/app.h"
#include "core/audit/event.h"

namespace quorvane::ipc {
class Dispatcher;
}

namespace quorvane::updater {

enum class FailedStage { check, download, install };

// "check", "download", "install".
std::string_view to_string(FailedStage stage);

namespace status {
struct Idle {
    bool operator==(const Idle&) const = default;
};
struct Checking {
    bool operator==(const Checking&) const = default;
};
struct Available {
    std::string version;
    std::optional<std::string> notes;
    bool operator==(const Available&) const = default;
};
struct Installed {
    std::string version;
    bool operator==(const Installed&) const = default;
};
struct Updated {
    std::string from;
    std::string to;
    std::optional<std::string> notes;
    bool operator==(const Updated&) const = default;
};
struct RolledBack {
    std::string version;
    bool operator==(const RolledBack&) const = default;
};
struct Failed {
    FailedStage stage;
    std::string message;
    bool operator==(const Failed&) const = default;
};
} // namespace status

// What the updater is doing, as the interface shows it.
using UpdateStatus = std::variant<status::Idle, status::Checking, status::Available, status::Installed, status::Updated,
    status::RolledBack, status::Failed>;

// {"state": "idle" | "checking" | "available" | "installed" | "updated" | "rolledBack" |
// "failed", then the variant's fields in their order}; `notes` is always written, null when none.
nlohmann::ordered_json to_json(const UpdateStatus& status);

// The managed state of the updater: the current status behind its own lock, idle at first.
class UpdaterState {
public:
    UpdateStatus current() const;
    void replace(UpdateStatus status);

    // One check (with its download and install) at a time: true when none was running and this
    // caller may run one; it ends it with end_check.
    bool try_begin_check() { return !m_checking.exchange(true); }
    void end_check() { m_checking = false; }

private:
    mutable std::mutex m_mutex;
    UpdateStatus m_status = status::Idle {};
    std::atomic<bool> m_checking { false };
};

// Stores the status in UpdaterState (when registered) and emits it to the page as the event
// "quorvane://update-status", also when it did not change. The lock is released before the
// event goes out. Never fails.
void set_status(const host::App& app, UpdateStatus status);

inline constexpr std::string_view status_event = "quorvane://update-status";

// Appends one entry to the app's audit log (no target, workspace or session) under the
// database lock of AppState; dropped when AppState is not registered or the append fails.
void audit(
    const host::App& app, audit::Actor actor, std::string action, audit::Outcome outcome, nlohmann::json details);

// Registers `update_status` (answers the current status), `update_check_now` (a manual check,
// asynchronous, answers null) and `update_mark_healthy` (answers the status).
void register_commands(ipc::Dispatcher& dispatcher);

} // namespace quorvane::updater
