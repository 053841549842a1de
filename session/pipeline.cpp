/*
 * Builds the callbacks through which the pump records blocks and closes the session's row.
 */
#include "session/pipeline.h"

#include "core/store/sessions.h"

namespace quorvane::session {

PumpContext connect_pump(PipelineOptions options)
{
    PumpContext context;
    context.session_id = options.session_id;
    context.replay = options.replay;
    // The callback below shares ownership of the recorder, which keeps it alive as long as the
    // context.
    auto recorder = std::make_shared<blocks::BlockRecorder>(
        options.session_id, std::move(options.start_cwd), options.block_output_cap, options.database, options.replay);
    recorder->hold_with(options.held);
    context.record_blocks
        = [recorder](std::vector<blocks::TrackerEvent> events) { recorder->record(std::move(events)); };
    // The database handle is moved only here, after the recorder was given it.
    context.end_session
        = [database = std::move(options.database), id = options.session_id](std::optional<std::uint32_t> code) {
              // Holding the connection keeps the database alive until the row is written.
              auto connection = database.lock();
              if (!connection)
                  return;
              auto db = connection->lock();
              (void)store::sessions::end_session(*db, id, code ? std::optional<std::int64_t>(*code) : std::nullopt);
          };
    return context;
}

} // namespace quorvane::session
