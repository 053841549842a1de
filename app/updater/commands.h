#pragma once

#include "app/host/app.h"
#include "app/updater/status.h"

namespace quorvane::app {
class AppState;
}

namespace quorvane::updater {

// Confirms that the running version started: when the pending record names it as `to`, removes
// the record, audits "app.update.healthy" and sets and answers `updated`; otherwise answers the
// current status and changes nothing.
UpdateStatus mark_healthy(const host::App& app, app::AppState& state, UpdaterState& updater);

} // namespace quorvane::updater
