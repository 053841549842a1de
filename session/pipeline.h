#pragma once

#include "core/store/database.h"
#include "session/blocks/recorder.h"
#include "session/pump.h"

#include <cstdint>
#include <memory>
#include <string>

namespace quorvane::session {

// Where one session of the application sends its output besides the page.
struct PipelineOptions {
    std::string session_id;
    std::shared_ptr<ReplayBuffer> replay;
    // The application's database; the recorder and the end of the row skip their work once it
    // is gone.
    std::weak_ptr<store::database::SharedConnection> database;
    // The folder a block runs in until the shell reports one.
    std::string start_cwd;
    std::uint64_t block_output_cap = 0;
    // Where the recorder holds what the database refuses; none keeps it in memory.
    std::shared_ptr<blocks::HeldWrites> held;
};

// The pump's context for a session of the application: its block recorder, and the end of its
// session row with the shell's exit code.
PumpContext connect_pump(PipelineOptions options);

} // namespace quorvane::session
