#pragma once

#include <cstdint>
#include <span>

#include "app/host/app.h"
#include "app/updater/manifest.h"
#include "core/audit/event.h"

namespace quorvane::updater {

// Installs a downloaded and verified package over the install folder of the running program:
// backs the folder up into the data folder's "rollback", extracts the package beside the install
// folder, swaps it in, and writes the pending record. Sets `installed`, or `failed` at stage
// install (the old program stays whole), and audits "app.update.install". Never fails.
void install(
    const host::App& app, const audit::Actor& actor, const Release& release, std::span<const std::uint8_t> package);

} // namespace quorvane::updater
