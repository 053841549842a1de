// fold_create, fold_launch and fold_end, and how a member's pane is started.

#include "app/commands/fold_commands.h"

#include "app/commands/common.h"
#include "memory/db.h"
#include "memory/fold/autopilot.h"
#include "memory/fold/lifecycle.h"
#include "memory/fold/model.h"

#include <cstdlib>
#include <string_view>
#include <sys/stat.h>

namespace quorvane::commands::fold_commands {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// The file name looked for, first in the user's own bin folder and then along PATH.
constexpr std::string_view memory_program = "quorvane-memory";

// The engine's input as the request gives it; the autopilot word is checked before anything is
// made.
struct CreateRequest {
    fold::lifecycle::NewFold fold;
    // Also copied into fold.repo_dir; create() reads this copy to build the actor the fold is
    // created under.
    std::string repo_dir;
    // The word as sent. When absent, create() reads it as "ask".
    std::optional<std::string> autopilot;
};

// A text that is empty or only white space counts as not given.
std::optional<std::string> given(std::optional<std::string> text)
{
    // find_first_not_of gives npos for an empty string too, so one test covers both cases.
    if (text && text->find_first_not_of(" \t\n\r\f\v") == std::string::npos)
        return std::nullopt;
    return text;
}

// Fields are read in the order below, and the first one that fails ends the read with its error.
Expected<CreateRequest, std::string> read_request(const json& value)
{
// The return inside leaves read_request itself, which is why this is a macro and not a helper
// function. A type with a comma in it, such as a map, would be split into two macro arguments.
#define QV_FIELD(target, type, key)                    \
    do {                                               \
        auto qv_field_ = ipc::field<type>(value, key); \
        if (!qv_field_)                                \
            return std::unexpected(qv_field_.error()); \
        target = std::move(*qv_field_);                \
    } while (0)
    CreateRequest r;
    QV_FIELD(r.fold.goal, std::string, "goal");
    QV_FIELD(r.fold.name, std::optional<std::string>, "name");
    QV_FIELD(r.fold.base, std::optional<std::string>, "base");
    QV_FIELD(r.fold.lead, std::optional<std::string>, "lead");
    QV_FIELD(r.repo_dir, std::string, "repoDir");
    QV_FIELD(r.fold.members, std::vector<std::string>, "members");
    QV_FIELD(r.autopilot, std::optional<std::string>, "autopilot");
    std::optional<bool> allow;
    QV_FIELD(allow, std::optional<bool>, "allowInstalls");
#undef QV_FIELD
    // A copy, not a move: r.repo_dir is still needed after this.
    r.fold.repo_dir = r.repo_dir;
    // Installs are off unless the request turns them on.
    r.fold.allow_installs = allow.value_or(false);
    // A blank base or lead sent by a form becomes nullopt here, so create_fold sees the same value
    // as when the field was left out.
    r.fold.base = given(std::move(r.fold.base));
    r.fold.lead = given(std::move(r.fold.lead));
    return r;
}

// A regular file (links followed) that someone may execute.
bool is_program(const std::filesystem::path& path)
{
    struct stat info { };
    // The mask 0111 accepts an execute bit of owner, group or others, so it does not prove that
    // this user may run the file. A path that cannot be read counts as no program.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 0111) != 0;
}

struct Created {
    FoldDetail detail;
    std::vector<LaunchPlan> plans;
};

// Makes the fold, then reads it back for the reply and builds one launch plan for each active
// member.
MemoryResult<Created> create(const FoldEnv& env, const CreateRequest& request)
{
    auto input = request.fold;
    input.folds_dir = env.folds_dir;
    // Parsed before the database is opened, so an unknown word leaves no half-made fold behind.
    input.autopilot = QV_TRY(fold::parse_autopilot(request.autopilot.value_or("ask")));

    std::string id;
    {
        // The inner block ends this connection before load_detail goes to the same database by its
        // path.
        auto conn = QV_TRY(db::open_memory_db(env.memory_db));
        id = QV_TRY(fold::lifecycle::create_fold(conn, app_actor(request.repo_dir), input)).id;
    }
    Created created { QV_TRY(load_detail(env.memory_db, id)), {} };
    auto conn = QV_TRY(db::open_memory_db(env.memory_db));
    const auto fold = QV_TRY(fold::model::resolve_fold(conn, id));
    // Looked up once, so every plan of this fold starts its pane in the same way.
    const auto start = memory_start_command(env);
    for (const auto& member : QV_TRY(fold::model::active_members(conn, fold.id)))
        created.plans.push_back(build_launch_plan(fold, member, start));
    return created;
}

// The reply is an array of two: the fold's detail, then the list of plans. The record takes slug,
// autopilot and installs from the stored fold, but the members as the request named them.
ipc::Reply fold_create(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    const auto request = QV_ARG(ipc::record_arg<CreateRequest>(call, "request", read_request));
    const auto env = FoldEnv::detect();
    const auto created = QV_FOLD_TRY(create(env, request));
    const auto& fold = created.detail.fold;
    record_ui_fold(*state, "create",
        json { { "fold", fold.slug }, { "members", fold::string_list(request.fold.members) },
            { "autopilot", fold.autopilot }, { "allowInstalls", fold.allow_installs } });
    ordered_json plans = ordered_json::array();
    for (const auto& plan : created.plans)
        plans.push_back(plan.serialize());
    return commands::ordered_reply(ordered_json::array({ created.detail.serialize(), std::move(plans) }));
}

// Builds the plan afresh from the database and the disk, so a memory program installed or removed
// since fold_create changes the answer. It changes nothing and records nothing.
ipc::Reply fold_launch(ipc::Call& call)
{
    const auto key = QV_ARG(ipc::arg<std::string>(call, "key"));
    const auto member = QV_ARG(ipc::arg<std::string>(call, "member"));
    const auto plan = QV_FOLD_TRY(launch_plan_for(FoldEnv::detect(), key, member));
    return commands::ordered_reply(plan.serialize());
}

ipc::Reply fold_end(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    const auto key = QV_ARG(ipc::arg<std::string>(call, "key"));
    const auto env = FoldEnv::detect();
    // The record below is reached only when the fold was really ended; a failure returns here.
    QV_FOLD_TRY(
        on_live_fold(env, key, [](store::sqlite::Connection& conn, const Identity& user, const fold::Fold& fold) {
            return fold::lifecycle::end_fold(conn, user, fold.id);
        }));
    record_ui_fold(*state, "end", json { { "fold", key } });
    return ipc::Reply::null();
}

} // namespace

// The environment goes out as a list of [name, value] pairs, which keeps the order
// build_launch_plan set.
ordered_json LaunchPlan::serialize() const
{
    ordered_json pairs = ordered_json::array();
    for (const auto& [name, value] : env)
        pairs.push_back(ordered_json::array({ name, value }));
    return ordered_json { { "member", member }, { "cwd", cwd }, { "env", std::move(pairs) }, { "command", command } };
}

// The user's own install wins over PATH, and PATH is searched only when env.path_fallback allows
// it.
std::optional<std::filesystem::path> find_memory_program(const FoldEnv& env)
{
    auto installed = env.home / ".local" / "bin" / memory_program;
    if (is_program(installed))
        return installed;
    if (!env.path_fallback)
        return std::nullopt;
    const char* path = std::getenv("PATH");
    if (!path)
        return std::nullopt;
    std::string_view rest(path);
    // Walks PATH one entry at a time. "/usr/bin::/opt/bin" gives "/usr/bin", then an empty entry
    // that is passed over, then "/opt/bin". An empty PATH gives a single empty entry and ends with
    // nullopt.
    while (true) {
        const auto colon = rest.find(':');
        const std::filesystem::path entry(rest.substr(0, colon));
        // An empty or relative entry names the current folder, which differs for every pane.
        if (entry.is_absolute()) {
            auto candidate = entry / memory_program;
            if (is_program(candidate))
                return candidate;
        }
        // No colon left means the entry just tried was the last one.
        if (colon == std::string_view::npos)
            return std::nullopt;
        rest.remove_prefix(colon + 1);
    }
}

// An allow list: a space, a quote, "$", "~" or a byte outside ASCII asks for quoting. Empty text
// gives false.
bool needs_shell_quoting(std::string_view text)
{
    for (const char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/'
            || c == '.' || c == '_' || c == '-' || c == '+';
        if (!plain)
            return true;
    }
    return false;
}

// Gives the line to type into a shell, or nullopt when no program is found. With home "/home/me"
// and the program in its .local/bin, the result is "~/.local/bin/quorvane-memory fold start".
std::optional<std::string> memory_start_command(const FoldEnv& env)
{
    const auto program = find_memory_program(env);
    if (!program)
        return std::nullopt;
    const auto whole = program->string();
    const auto home = env.home.string();
    // The closing slash stops "/home/me" from matching a program under "/home/me2".
    const auto prefix = home.ends_with('/') ? home : home + "/";
    if (whole.starts_with(prefix)) {
        const auto rest = whole.substr(prefix.size());
        // Only the part after home is tested, because the shell does not split what "~" expands
        // to. If that part needs quotes, the whole path is quoted below, since a quoted "~" would
        // not expand.
        if (!needs_shell_quoting(rest))
            return "~/" + rest + " fold start";
    }
    return (needs_shell_quoting(whole) ? fold::autopilot::shell_quote(whole) : whole) + " fold start";
}

// With a start command the pane opens in the fold's repo and runs the memory program; without one
// it opens in the member's worktree and runs the agent directly. The three environment variables
// are the same both ways.
LaunchPlan build_launch_plan(
    const fold::Fold& fold, const fold::FoldMember& member, const std::optional<std::string>& start_command)
{
    LaunchPlan plan;
    plan.member = member.member;
    plan.env = { { "QUORVANE_FOLD_ID", fold.id }, { "QUORVANE_FOLD_MEMBER", member.member },
        { "QUORVANE_AGENT", member.agent } };
    if (start_command) {
        plan.cwd = fold.repo;
        plan.command = *start_command;
        return plan;
    }
    plan.cwd = member.worktree;
    // Stays as the command when the agent's name is not one parse_agent_kind knows.
    plan.command = member.agent;
    if (const auto kind = fold::parse_agent_kind(member.agent)) {
        switch (*kind) {
        case fold::AgentKind::claude:
            plan.command = "claude";
            break;
        case fold::AgentKind::codex:
            plan.command = "codex";
            break;
        case fold::AgentKind::gemini:
            plan.command = "gemini";
            break;
        // The one kind whose program is not called by the kind's own name.
        case fold::AgentKind::cursor:
            plan.command = "cursor-agent";
            break;
        }
    }
    return plan;
}

// Looks up fold and member anew, so it also serves a member that fold_add_member has just stored.
MemoryResult<LaunchPlan> launch_plan_for(const FoldEnv& env, std::string_view key, std::string_view member)
{
    auto conn = QV_TRY(db::open_memory_db(env.memory_db));
    const auto fold = QV_TRY(fold::model::resolve_fold(conn, key));
    const auto found = QV_TRY(fold::model::find_member(conn, fold.id, member));
    return build_launch_plan(fold, found, memory_start_command(env));
}

void register_launch_commands(ipc::Dispatcher& dispatcher)
{
    (void)dispatcher.add_sync("fold_create", fold_create);
    (void)dispatcher.add_sync("fold_launch", fold_launch);
    (void)dispatcher.add_sync("fold_end", fold_end);
}

} // namespace quorvane::commands::fold_commands
