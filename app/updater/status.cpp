/*
 * Holds the updater's current status and publishes its changes. set_status stores a value in
 * UpdaterState, then sends the same value through to_json to the platform as an event; either step
 * is skipped when its receiver is absent. Audit entries take a separate path, through AppState's
 * database lock into the audit chain.
 */
#include "app/updater/status.h"

#include <utility>

#include "app/state.h"
#include "core/audit/chain.h"

namespace quorvane::updater {

namespace {

nlohmann::ordered_json optional_text(const std::optional<std::string>& text)
{
    return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
}

} // namespace

std::string_view to_string(FailedStage stage)
{
    switch (stage) {
    case FailedStage::check:
        return "check";
    case FailedStage::download:
        return "download";
    case FailedStage::install:
        return "install";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so compilers can
    // warn when a new stage is not handled.
    return "check";
}

nlohmann::ordered_json to_json(const UpdateStatus& value)
{
    using nlohmann::ordered_json;
    // The last branch takes whatever the others did not, which today is Failed; a new alternative
    // without `stage` and `message` fails to compile here. ordered_json keeps the insertion order,
    // so the order of these assignments is the order of the fields in the output.
    return std::visit(
        [](const auto& s) -> ordered_json {
            using T = std::decay_t<decltype(s)>;
            ordered_json out = ordered_json::object();
            if constexpr (std::is_same_v<T, status::Idle>) {
                out["state"] = "idle";
            } else if constexpr (std::is_same_v<T, status::Checking>) {
                out["state"] = "checking";
            } else if constexpr (std::is_same_v<T, status::Available>) {
                out["state"] = "available";
                out["version"] = s.version;
                out["notes"] = optional_text(s.notes);
            } else if constexpr (std::is_same_v<T, status::Installed>) {
                out["state"] = "installed";
                out["version"] = s.version;
            } else if constexpr (std::is_same_v<T, status::Updated>) {
                out["state"] = "updated";
                out["from"] = s.from;
                out["to"] = s.to;
                out["notes"] = optional_text(s.notes);
            } else if constexpr (std::is_same_v<T, status::RolledBack>) {
                out["state"] = "rolledBack";
                out["version"] = s.version;
            } else {
                out["state"] = "failed";
                out["stage"] = to_string(s.stage);
                out["message"] = s.message;
            }
            return out;
        },
        value);
}

// Returns a copy made under the lock, so the caller can read it while another thread replaces the
// status.
UpdateStatus UpdaterState::current() const
{
    std::lock_guard lock(m_mutex);
    return m_status;
}

void UpdaterState::replace(UpdateStatus status)
{
    std::lock_guard lock(m_mutex);
    m_status = std::move(status);
}

void set_status(const host::App& app, UpdateStatus status)
{
    // `status` is passed on as a copy, not moved, because the event below still needs it.
    if (app.states)
        if (auto state = app.states->find<UpdaterState>())
            state->replace(status);
    // The replace handler turns invalid UTF-8, say in a failure message, into U+FFFD where dump
    // would otherwise throw. The -1 keeps the JSON on one line.
    if (app.platform)
        app.platform->emit(
            status_event, to_json(status).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void audit(const host::App& app, audit::Actor actor, std::string action, audit::Outcome outcome, nlohmann::json details)
{
    auto state = app.states ? app.states->find<app::AppState>() : nullptr;
    if (!state)
        return;
    // The event is built before lock_db, so the database lock is held for the append alone.
    audit::NewAuditEvent event(std::move(actor), std::move(action));
    event.outcome = outcome;
    event.details = std::move(details);
    auto db = state->lock_db();
    audit::chain::append_or_log(*db, std::move(event));
}

} // namespace quorvane::updater
