/*
 * Lists folds, shows one in full and shows its recent activity, and supplies the helpers that the
 * other fold command families share. A handler detects the environment, reads memory.db through a
 * connection that a nested function or lambda owns, and builds its reply only after that
 * connection is closed. Engine errors travel up as MemoryResult and become a command error at the
 * handler through QV_FOLD_TRY. The engine's records are reduced to fixed key lists on the way out,
 * so those lists decide what the interface receives.
 */
#include "app/commands/fold_commands.h"

#include "app/commands/common.h"
#include "memory/db.h"
#include "memory/env.h"
#include "memory/fold/git.h"
#include "memory/fold/model.h"
#include "memory/fold/tools.h"

#include <initializer_list>

namespace quorvane::commands::fold_commands {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// The engine's JSON form of a record with its members in the order the interface documents.
ordered_json in_order(const json& object, std::initializer_list<const char*> keys)
{
    // Keys that are not listed are dropped, so a new engine field reaches the interface only once
    // it is added to the list. A listed key that the object lacks makes `at` throw, so optional
    // fields must be present as null.
    ordered_json out = ordered_json::object();
    for (const char* key : keys)
        out[key] = object.at(key);
    return out;
}

ordered_json fold_json(const fold::Fold& fold)
{
    return in_order(fold::fold_to_json(fold),
        { "id", "name", "slug", "goal", "repo", "baseBranch", "integrationBranch", "folder", "status", "plan",
            "planUpdatedBy", "approvedAt", "createdBy", "createdAt", "updatedAt", "broughtInAt", "broughtInHead",
            "autopilot", "allowInstalls" });
}

constexpr int activity_limit = 60;

// The key is resolved first because the audit rows refer to a fold by its id. Entries come newest
// first.
MemoryResult<std::vector<fold::tools::NewsItem>> read_activity(const FoldEnv& env, std::string_view key)
{
    auto conn = QV_TRY(db::open_memory_db(env.memory_db));
    const auto fold = QV_TRY(fold::model::resolve_fold(conn, key));
    // Member state reports and wake-ups are left out: they would crowd everything else of a busy
    // fold out of its last entries.
    auto st = QV_TRY(conn.prepare("SELECT ts, actor_id, action, details_json FROM audit_events "
                                  "WHERE target_type = 'fold' AND target_id = ?1 "
                                  "AND action NOT IN ('fold.member.state', 'fold.wake') "
                                  "ORDER BY seq DESC LIMIT ?2"));
    // The limit counts rows left after the action filter, so a fold with hundreds of state reports
    // still shows up to 60 other entries.
    QV_TRY(st.bind_all(fold.id, activity_limit));
    std::vector<fold::tools::NewsItem> items;
    while (QV_TRY(st.step()))
        items.push_back(QV_TRY(fold::tools::news_from_row(st)));
    return items;
}

ipc::Reply fold_list(ipc::Call& call)
{
    const auto all = QV_ARG(ipc::arg<bool>(call, "all"));
    const auto env = FoldEnv::detect();
    // The lambda gives QV_TRY a function returning MemoryResult to return from, which the handler
    // itself is not. It also closes the connection before the rows are turned into JSON.
    const auto folds = QV_FOLD_TRY([&]() -> MemoryResult<std::vector<fold::Fold>> {
        auto conn = QV_TRY(db::open_memory_db(env.memory_db));
        return fold::list_folds(conn, all);
    }());
    ordered_json out = ordered_json::array();
    for (const auto& fold : folds)
        out.push_back(fold_json(fold));
    return commands::ordered_reply(out);
}

ipc::Reply fold_detail(ipc::Call& call)
{
    const auto key = QV_ARG(ipc::arg<std::string>(call, "key"));
    const auto env = FoldEnv::detect();
    const auto detail = QV_FOLD_TRY(load_detail(env.memory_db, key));
    return commands::ordered_reply(detail.serialize());
}

ipc::Reply fold_activity(ipc::Call& call)
{
    const auto key = QV_ARG(ipc::arg<std::string>(call, "key"));
    const auto env = FoldEnv::detect();
    const auto items = QV_FOLD_TRY(read_activity(env, key));
    ordered_json out = ordered_json::array();
    for (const auto& item : items)
        out.push_back(ordered_json {
            { "ts", item.ts }, { "actor", item.actor }, { "action", item.action }, { "details", item.details } });
    return commands::ordered_reply(out);
}

} // namespace

FoldEnv FoldEnv::detect()
{
    FoldEnv env;
    env.memory_db = db::memory_db_path();
    env.home = env::home_dir();
    env.folds_dir = fold::folds_dir(env.home);
    // Lets find_memory_program go on to PATH when the program is not in the home folder's usual
    // place.
    env.path_fallback = true;
    return env;
}

Identity app_actor(std::string_view folder)
{
    return Identity { "user", "app", std::string(folder) };
}

ipc::CommandError command_error(const MemoryError& error)
{
    return ipc::CommandError { std::string(error.code()), error.display() };
}

ipc::Reply error_reply(const MemoryError& error)
{
    return ipc::Reply::error(command_error(error));
}

// The verb may have dots of its own: "agent.setup" is recorded as "ui.fold.agent.setup".
void record_ui_fold(app::AppState& state, std::string_view verb, json details)
{
    commands::audit_user_action(state, "ui.fold." + std::string(verb), std::move(details));
}

ipc::ArgResult<std::int64_t> task_arg(const ipc::Call& call, std::string_view key)
{
    return ipc::arg<std::int64_t>(call, key);
}

ordered_json FoldDetail::serialize() const
{
    ordered_json members_json = ordered_json::array();
    // The engine converts the members as one list, unlike tasks and notes, which are converted one
    // by one; the order of the list is kept.
    for (const auto& member : fold::FoldMember::to_json(members))
        members_json.push_back(in_order(member,
            { "member", "agent", "role", "worktree", "branch", "status", "lastPane", "lastSeenAt", "state", "stateAt",
                "label" }));
    ordered_json tasks_json = ordered_json::array();
    for (const auto& [task, notes] : tasks) {
        auto entry = in_order(task.to_json(),
            { "id", "seq", "title", "body", "status", "assignee", "owner", "createdBy", "summary", "commitSha",
                "mergedSha", "updatedAt" });
        ordered_json notes_json = ordered_json::array();
        for (const auto& note : notes)
            notes_json.push_back(in_order(note.to_json(), { "author", "kind", "body", "createdAt" }));
        // Notes are not part of the task's own record and are attached here, as the entry's last
        // member. A task without notes gets an empty array.
        entry["notes"] = std::move(notes_json);
        tasks_json.push_back(std::move(entry));
    }
    return ordered_json {
        { "fold", fold_json(fold) },
        { "members", std::move(members_json) },
        { "tasks", std::move(tasks_json) },
        { "wakeLine", wake_line },
    };
}

// Members and tasks are looked up by the id of the resolved fold, not by the key, so the fold has
// to be read first.
MemoryResult<FoldDetail> load_detail(const std::filesystem::path& memory_db, std::string_view key)
{
    auto conn = QV_TRY(db::open_memory_db(memory_db));
    FoldDetail detail;
    detail.fold = QV_TRY(fold::model::resolve_fold(conn, key));
    detail.members = QV_TRY(fold::model::active_members(conn, detail.fold.id));
    for (auto& task : QV_TRY(fold::model::fold_tasks(conn, detail.fold.id, true))) {
        // The notes are read before the task is moved into the detail, since the query needs its
        // id. This is one query for each task.
        auto notes = QV_TRY(fold::model::task_notes(conn, task.id));
        detail.tasks.emplace_back(std::move(task), std::move(notes));
    }
    return detail;
}

void register_commands(ipc::Dispatcher& dispatcher)
{
    (void)dispatcher.add_sync("fold_list", fold_list);
    (void)dispatcher.add_sync("fold_detail", fold_detail);
    (void)dispatcher.add_sync("fold_activity", fold_activity);
    // Each family adds its own commands to the same dispatcher; a new family needs a call here, or
    // its commands are not registered by this function.
    register_repo_commands(dispatcher);
    register_launch_commands(dispatcher);
    register_task_commands(dispatcher);
    register_merge_commands(dispatcher);
    register_member_commands(dispatcher);
}

} // namespace quorvane::commands::fold_commands
