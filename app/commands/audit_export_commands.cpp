#include "app/commands/audit_export_commands.h"

#include "app/commands/common.h"
#include "core/audit/export.h"
#include "core/ids.h"

namespace quorvane::commands::audit_export_commands {

namespace {

// Runs on the blocking pool. The dialog is answered before the database lock is taken; from then
// on the lock is held until the export's own entry is appended, so the file ends with the event
// just before that entry.
ipc::Reply audit_export(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    auto platform = QV_ARG(commands::platform(call));
    host::FileDialogOptions options;
    options.default_name = audit::exports::default_file_name(ids::now_timestamp());
    options.patterns = { "*.jsonl" };
    options.filter_name = "JSON Lines";
    auto chosen = platform->save_file(options);
    if (!chosen || chosen->empty())
        return ipc::Reply::null();

    auto db = state->lock_db();
    auto report = audit::exports::write_file(*db, *chosen);
    audit::exports::record(*db, report);
    if (!report)
        return ipc::Reply::error_from_core(std::move(report).error());
    return commands::ordered_reply(audit::exports::to_json(*report));
}

} // namespace

void register_commands(ipc::Dispatcher& dispatcher)
{
    commands::add_blocking(dispatcher, "audit_export", audit_export);
}

} // namespace quorvane::commands::audit_export_commands
