/*
 * Answers small read-only questions about the running program, a folder's git branch and the
 * available shells. The handlers share no state of their own: the first reads the AppState, the
 * others ask the git and session layers on each call. Only the first is answered inline; the other
 * two are registered as sync commands.
 */
#include "app/commands/core_served_commands.h"

#include "app/commands/common.h"
#include "core/files.h"
#include "core/git.h"
#include "session/shells.h"

namespace quorvane::commands::core_served_commands {

namespace {

ipc::Reply app_info(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    const auto& version = state->schema_version();
    // The version is held by reference, so its error is copied, not moved out: the state keeps it
    // for the next call.
    if (!version)
        return ipc::Reply::error_from_core(version.error());
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["name"] = product_name;
    out["version"] = state->version();
    out["dataDir"] = files::utf8_lossy(state->data_dir().native());
    out["schemaVersion"] = *version;
    return commands::ordered_reply(out);
}

ipc::Reply git_branch(ipc::Call& call)
{
    auto path = QV_ARG(ipc::arg<std::string>(call, "path"));
    auto branch = git::current_branch(path);
    // No branch is a normal answer, sent as null and not as an error.
    return ipc::Reply::json(branch ? nlohmann::json(*branch) : nlohmann::json(nullptr));
}

ipc::Reply terminal_shells(ipc::Call&)
{
    return ipc::Reply::json(session::list_shells().to_json());
}

} // namespace

void register_commands(ipc::Dispatcher& dispatcher)
{
    (void)dispatcher.add_inline("app_info", app_info);
    (void)dispatcher.add_sync("git_branch", git_branch);
    (void)dispatcher.add_sync("terminal_shells", terminal_shells);
}

} // namespace quorvane::commands::core_served_commands
