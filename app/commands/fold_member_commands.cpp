// fold_add_member, fold_rename_member and fold_remove_member.

#include "app/commands/fold_commands.h"

#include "app/commands/common.h"
#include "memory/fold/lifecycle.h"
#include "memory/fold/members.h"

namespace quorvane::commands::fold_commands {

namespace {

using nlohmann::json;
using store::sqlite::Connection;

// Adds the member on the live fold, then answers with the plan that starts its pane.
ipc::Reply fold_add_member(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    const auto key = QV_ARG(ipc::arg<std::string>(call, "key"));
    const auto wanted = QV_ARG(ipc::arg<std::string>(call, "member"));
    const auto env = FoldEnv::detect();
    // The name add_member returns is kept, because the plan must be looked up by the stored name
    // and not by the text the caller sent.
    const auto added
        = QV_FOLD_TRY(on_live_fold(env, key, [&](Connection& conn, const Identity& user, const fold::Fold& fold) {
              return fold::lifecycle::add_member(conn, user, fold.id, wanted);
          }));
    // Opens the database again by its path, so this has to come after the change and not inside
    // the callback.
    const auto plan = QV_FOLD_TRY(launch_plan_for(env, key, added));
    record_ui_fold(*state, "member.add", json { { "fold", key }, { "member", wanted } });
    return commands::ordered_reply(plan.serialize());
}

// "member" says whom to rename and "label" is the new text. The label is passed on to
// rename_member but left out of the record.
ipc::Reply fold_rename_member(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    const auto key = QV_ARG(ipc::arg<std::string>(call, "key"));
    const auto member = QV_ARG(ipc::arg<std::string>(call, "member"));
    const auto label = QV_ARG(ipc::arg<std::string>(call, "label"));
    const auto env = FoldEnv::detect();
    // Capturing by reference works because the callback's result is needed before this statement
    // ends, while the arguments are still alive.
    QV_FOLD_TRY(on_live_fold(env, key, [&](Connection& conn, const Identity& user, const fold::Fold& fold) {
        return fold::members::rename_member(conn, user, fold.id, member, label);
    }));
    record_ui_fold(*state, "member.rename", json { { "fold", key }, { "member", member } });
    return ipc::Reply::null();
}

ipc::Reply fold_remove_member(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    const auto key = QV_ARG(ipc::arg<std::string>(call, "key"));
    const auto member = QV_ARG(ipc::arg<std::string>(call, "member"));
    const auto env = FoldEnv::detect();
    // What remove_member returns is the whole reply, so a change to its type changes what the
    // caller receives.
    const auto released
        = QV_FOLD_TRY(on_live_fold(env, key, [&](Connection& conn, const Identity& user, const fold::Fold& fold) {
              return fold::members::remove_member(conn, user, fold.id, member);
          }));
    record_ui_fold(*state, "member.remove", json { { "fold", key }, { "member", member } });
    return ipc::Reply::json(released);
}

} // namespace

void register_member_commands(ipc::Dispatcher& dispatcher)
{
    (void)dispatcher.add_sync("fold_add_member", fold_add_member);
    (void)dispatcher.add_sync("fold_rename_member", fold_rename_member);
    (void)dispatcher.add_sync("fold_remove_member", fold_remove_member);
}

} // namespace quorvane::commands::fold_commands
