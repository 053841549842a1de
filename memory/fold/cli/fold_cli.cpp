/*
 * Turns a parsed fold command into calls on the fold engine and prints the outcome as messages,
 * plain lines or JSON. Control enters at run, which answers help, refuses user commands in a
 * member's pane and opens the database. It then gives start its own path and hands the other
 * commands to subcommand with the detected user as caller. Engine errors pass up unchanged through
 * QV_TRY. A start closes the connection and replaces the process, so it comes back only with an
 * error.
 */
#include "memory/fold/cli/fold_cli.h"

#include "core/canonical.h"
#include "core/unicode.h"
#include "memory/db.h"
#include "memory/env.h"
#include "memory/fold/autopilot.h"
#include "memory/fold/git.h"
#include "memory/fold/lifecycle.h"
#include "memory/fold/model.h"
#include "memory/fold/work.h"
#include "memory/identity.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace quorvane::fold_cli {

namespace {

using nlohmann::json;

constexpr std::string_view help_text
    = "Folds \u2014 several agent CLIs on one goal, each in its own git worktree:\n"
      "  quorvane-memory fold create --goal TEXT --member NAME... [--name TEXT] [--lead NAME] [--base BRANCH]\n"
      "                              [--autopilot ask|hands-off|full] [--installs]\n"
      "  quorvane-memory fold list [--all] [--json]\n"
      "  quorvane-memory fold status FOLD [--json]\n"
      "  quorvane-memory fold task FOLD TITLE... [--body TEXT] [--for MEMBER]\n"
      "  quorvane-memory fold approve FOLD [TASK]\n"
      "  quorvane-memory fold answer FOLD TASK TEXT...\n"
      "  quorvane-memory fold merge FOLD TASK | changes FOLD TASK NOTE... | drop FOLD TASK\n"
      "  quorvane-memory fold add-member FOLD NAME\n"
      "  quorvane-memory fold start        (in a member's pane: its agent, in its worktree)\n"
      "  quorvane-memory fold env FOLD MEMBER\n"
      "  quorvane-memory fold end FOLD\n"
      "\n"
      "FOLD is the fold's name (slug) or id. Members are named after their CLI:\n"
      "claude, codex, gemini, claude-2\u2026 Run the commands inside the repository.\n"
      "--autopilot says how much the agents may do without asking (ask: as usual;\n"
      "hands-off: no prompts, inside the CLI's sandbox; full: no prompts, no\n"
      "sandbox). --installs lets a hands-off fold reach package registries and GitHub.";

// The overload with an error code does not throw: a missing path or one that cannot be examined
// counts as no folder.
bool is_folder(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

std::string seq_text(std::int64_t seq)
{
    return std::to_string(seq);
}

// The worktree's own git folder and the repository's common one; the usual places under the
// repository when git cannot tell.
std::pair<std::string, std::string> git_folders(const fold::Fold& fold, const fold::FoldMember& member)
{
    // Git answers the two questions in the order they are asked, one line each: first the
    // worktree's own git folder, then the common one. The code below depends on that order.
    auto out
        = fold::git::run(member.worktree, { "rev-parse", "--path-format=absolute", "--git-dir", "--git-common-dir" });
    if (out) {
        std::vector<std::string> lines;
        std::string_view rest = *out;
        for (;;) {
            // The last piece has no line feed after it and ends the loop.
            // "/r/.git/worktrees/a\n/r/.git" gives two entries; output without a line feed gives
            // one, which is too few and leads to the fallback.
            auto const feed = rest.find('\n');
            lines.emplace_back(unicode::trim(rest.substr(0, feed)));
            if (feed == std::string_view::npos)
                break;
            rest.remove_prefix(feed + 1);
        }
        if (lines.size() >= 2 && !lines[0].empty() && !lines[1].empty())
            return { lines[0], lines[1] };
    }
    // Git normally names a worktree's folder after the last part of its path. With the repository
    // /r and the worktree /w/claude this gives /r/.git/worktrees/claude and /r/.git.
    std::filesystem::path const git = std::filesystem::path(fold.repo) / ".git";
    return { (git / "worktrees" / std::filesystem::path(member.worktree).filename()).string(), git.string() };
}

MemoryError could_not_start(std::string_view program, std::string_view why)
{
    return MemoryError::invalid_input(fmt::format("could not start {}: {}", program, why));
}

// Replaces this process by the member's agent program; returns only when that fails.
MemoryError exec_agent(const fold::autopilot::AgentLaunch& launch)
{
    // The system calls below take C strings, which end at the first zero byte. Without this check
    // a text holding one would be cut short silently and the agent would start with a different
    // argument or folder.
    auto has_zero = [](const std::string& s) { return s.find('\0') != std::string::npos; };
    bool zero = has_zero(launch.program) || has_zero(launch.cwd);
    for (const auto& arg : launch.args)
        zero = zero || has_zero(arg);
    if (zero)
        return could_not_start(launch.program, "a zero byte in the program, an argument or the folder");
    auto os_error = [](int err) { return fmt::format("{} (os error {})", std::strerror(err), err); };
    // errno is read as the argument of os_error, before strerror or the formatting can change it.
    // The folder must be entered before the exec, because the new program inherits it.
    if (::chdir(launch.cwd.c_str()) != 0)
        return could_not_start(launch.program, os_error(errno));
    ::setenv("PWD", launch.cwd.c_str(), 1);
    // The pointers borrow from launch, which stays alive until the exec has copied them. The first
    // entry is the program's own name, and the closing null pointer is how execvp finds the end of
    // the list. The casts only satisfy its signature; it does not write to the strings.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(launch.program.c_str()));
    for (const auto& arg : launch.args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execvp(launch.program.c_str(), argv.data());
    // Reached only when execvp failed, since a successful call never returns.
    return could_not_start(launch.program, os_error(errno));
}

// Takes the optional itself and not the connection in it, so that the connection can be closed
// before the exec. The optional must hold a value on entry. The two variables read here are the
// ones start_line exports. There is no successful return: the result is an error or the process
// has become the agent.
MemoryResult<void> start(std::optional<store::sqlite::Connection>& conn)
{
    auto fold_id = env::var_nonempty("QUORVANE_FOLD_ID");
    auto member_name = env::var_nonempty("QUORVANE_FOLD_MEMBER");
    if (!fold_id || !member_name)
        return std::unexpected(
            MemoryError::refused("fold start runs in a fold member's pane (its fold identity is not set)"));
    auto const fold = QV_TRY(fold::model::resolve_fold(*conn, *fold_id));
    if (fold.status == fold::FoldStatus::archived)
        return std::unexpected(MemoryError::refused(fmt::format("fold {} has ended", fold.name)));
    auto const member = QV_TRY(fold::model::find_member(*conn, fold.id, *member_name));
    // Both folders are checked here so that the user reads which one is missing, and not just the
    // system error of a failed chdir.
    if (!is_folder(member.worktree))
        return std::unexpected(
            MemoryError::not_found(fmt::format("the workspace of {} in fold {} is missing", member.member, fold.name)));
    if (!is_folder(fold.repo))
        return std::unexpected(MemoryError::not_found(fmt::format("the repository {} is missing", fold.repo)));
    auto const [git_dir, common_dir] = git_folders(fold, member);
    auto const launch
        = fold::autopilot::agent_command(fold, member, fold::parse_agent_kind(member.agent), git_dir, common_dir);
    // The agent program must not inherit the database.
    conn.reset();
    return std::unexpected(exec_agent(launch));
}

// Creates the fold from the current folder and then reads its members back, because the start
// lines need the worktree and agent stored with each member. The output follows the order of use:
// where the fold is, one start line per member, then the first message to send.
MemoryResult<void> create(const cli::fold_cmd::Create& c, store::sqlite::Connection& conn, const Identity& caller,
    const cli::CliContext& context, cli::Output& out)
{
    fold::lifecycle::NewFold request;
    request.goal = c.goal;
    request.repo_dir = context.cwd;
    request.members = c.members;
    request.name = c.name;
    request.lead = c.lead;
    request.base = c.base;
    request.folds_dir = fold::folds_dir(context.home);
    request.autopilot = c.autopilot;
    request.allow_installs = c.installs;
    auto const made = QV_TRY(fold::lifecycle::create_fold(conn, caller, request));
    auto const members = QV_TRY(fold::model::active_members(conn, made.id));
    QV_TRY(out.say("fold-created", { { "slug", made.slug }, { "folder", made.folder } }));
    for (const auto& m : members)
        QV_TRY(out.say("fold-start-member", { { "member", m.member }, { "command", start_line(made.id, m) } }));
    return out.say("fold-first-message", { { "message", std::string(first_message) } });
}

// JSON is decided before the empty case, so a caller that parses the output gets an empty array
// and not the "fold-none" message.
MemoryResult<void> list(const cli::fold_cmd::List& c, store::sqlite::Connection& conn, cli::Output& out)
{
    auto const folds = QV_TRY(fold::list_folds(conn, c.all));
    if (c.json)
        return out.line(print_fold_list(folds));
    if (folds.empty())
        return out.say("fold-none");
    for (const auto& f : folds)
        QV_TRY(out.line(fmt::format("{}  [{}]  {}", f.slug, to_string(f.status), f.name)));
    return {};
}

// The JSON form collects members and tasks before it prints, so a failed query yields an error and
// no partial document. The text form prints while it reads, and an error there can follow lines
// already written.
MemoryResult<void> status(const cli::fold_cmd::Status& c, store::sqlite::Connection& conn, cli::Output& out)
{
    auto const fold = QV_TRY(fold::model::resolve_fold(conn, c.fold));
    if (!c.json)
        return print_fold_status(out, conn, fold);
    auto const members = QV_TRY(fold::model::active_members(conn, fold.id));
    json tasks = json::array();
    for (const auto& t : QV_TRY(fold::model::fold_tasks(conn, fold.id, true)))
        tasks.push_back(t.to_json());
    // Each inner pair begins with a string, which makes the JSON library build an object from this
    // list and not an array of arrays.
    json const doc { { "fold", fold::fold_to_json(fold) }, { "members", fold::FoldMember::to_json(members) },
        { "tasks", std::move(tasks) } };
    return out.line(canonical::to_pretty_json(doc));
}

// The fold is loaded here only for the branch name in the messages; merge_task gets the key as
// typed. A conflict is a normal answer: the files are printed and the command succeeds. Errors are
// left for merges that could not be attempted or completed otherwise.
MemoryResult<void> merge(
    const cli::fold_cmd::Merge& c, store::sqlite::Connection& conn, const Identity& caller, cli::Output& out)
{
    auto const fold = QV_TRY(fold::model::resolve_fold(conn, c.fold));
    auto const outcome = QV_TRY(fold::lifecycle::merge_task(conn, caller, c.fold, c.task));
    if (outcome.kind == fold::lifecycle::MergeOutcome::Kind::merged)
        return out.say("fold-merged",
            { { "seq", seq_text(c.task) }, { "branch", fold.integration_branch },
                { "commit", std::string(unicode::first_scalars(outcome.head, 10)) } });
    std::string files;
    // The separator goes before every file but the first: "a.txt" and "b.txt" become "a.txt,
    // b.txt".
    for (const auto& f : outcome.files)
        files += (files.empty() ? "" : ", ") + f;
    return out.say(
        "fold-conflict", { { "seq", seq_text(c.task) }, { "branch", fold.integration_branch }, { "files", files } });
}

// Tests the alternatives one after another; the variant holds exactly one, so the order does not
// matter. Start and Help must not arrive here, because the last step takes whatever is left as
// End. run handles both earlier.
MemoryResult<void> subcommand(const cli::FoldCommand& command, store::sqlite::Connection& conn, const Identity& caller,
    const cli::CliContext& context, cli::Output& out)
{
    namespace fc = cli::fold_cmd;
    namespace lc = fold::lifecycle;
    if (const auto* c = std::get_if<fc::Create>(&command))
        return create(*c, conn, caller, context, out);
    if (const auto* c = std::get_if<fc::List>(&command))
        return list(*c, conn, out);
    if (const auto* c = std::get_if<fc::Status>(&command))
        return status(*c, conn, out);
    if (const auto* c = std::get_if<fc::Task>(&command)) {
        auto const task = QV_TRY(lc::add_user_task(conn, caller, c->fold, c->title, c->body, c->for_member));
        return out.say("fold-task-added", { { "seq", seq_text(task.seq) }, { "title", task.title } });
    }
    if (const auto* c = std::get_if<fc::Approve>(&command)) {
        // Without a task number the approval is for the whole plan, and the reply tells how many
        // tasks that opened.
        if (!c->task) {
            auto const opened = QV_TRY(lc::approve_plan(conn, caller, c->fold));
            return out.say("fold-plan-approved", { { "count", std::to_string(opened) } });
        }
        QV_TRY(lc::approve_task(conn, caller, c->fold, *c->task));
        return out.say("fold-task-approved", { { "seq", seq_text(*c->task) } });
    }
    if (const auto* c = std::get_if<fc::Answer>(&command)) {
        // answer_task wants the fold's id, while the lifecycle calls accept the key as typed, so
        // the key is resolved here first.
        auto const fold = QV_TRY(fold::model::load_live_fold(conn, c->fold));
        QV_TRY(fold::work::answer_task(conn, caller, fold.id, std::nullopt, c->task, c->text));
        return out.say("fold-answered", { { "seq", seq_text(c->task) } });
    }
    if (const auto* c = std::get_if<fc::Merge>(&command))
        return merge(*c, conn, caller, out);
    if (const auto* c = std::get_if<fc::Changes>(&command)) {
        auto const task = QV_TRY(lc::request_changes(conn, caller, c->fold, c->task, c->note));
        return out.say("fold-changes-sent", { { "seq", seq_text(c->task) }, { "owner", task.owner.value_or("") } });
    }
    if (const auto* c = std::get_if<fc::Drop>(&command)) {
        QV_TRY(lc::drop_task(conn, caller, c->fold, c->task));
        return out.say("fold-dropped", { { "seq", seq_text(c->task) } });
    }
    if (const auto* c = std::get_if<fc::AddMember>(&command)) {
        // The lookup and the message use the name add_member returned and not the one typed, so
        // they match the member that was stored.
        auto const added = QV_TRY(lc::add_member(conn, caller, c->fold, c->name));
        auto const fold = QV_TRY(fold::model::resolve_fold(conn, c->fold));
        auto const member = QV_TRY(fold::model::find_member(conn, fold.id, added));
        return out.say("fold-start-member", { { "member", added }, { "command", start_line(fold.id, member) } });
    }
    if (const auto* c = std::get_if<fc::Env>(&command)) {
        auto const fold = QV_TRY(fold::model::resolve_fold(conn, c->fold));
        auto const member = QV_TRY(fold::model::find_member(conn, fold.id, c->member));
        // Printed as a bare line without message text around it, so that the output can be used as
        // a shell command.
        return out.line(start_line(fold.id, member));
    }
    // Throws for any alternative but End. A new kind of command needs its own branch above.
    const auto& end = std::get<fc::End>(command);
    auto const ended = QV_TRY(lc::end_fold(conn, caller, end.fold));
    return out.say("fold-ended", { { "slug", ended.slug }, { "folder", ended.folder } });
}

} // namespace

// Names the commands that do not act as the user and negates the list. A newly added command
// therefore counts as acting as the user, and is refused in a member's pane, until it is listed
// here.
bool acts_as_user(const cli::FoldCommand& command)
{
    namespace fc = cli::fold_cmd;
    return !(std::holds_alternative<fc::List>(command) || std::holds_alternative<fc::Status>(command)
        || std::holds_alternative<fc::Env>(command) || std::holds_alternative<fc::Start>(command)
        || std::holds_alternative<fc::Help>(command));
}

MemoryResult<void> run(const cli::FoldCommand& command, const cli::CliContext& context, cli::Output& out)
{
    // Answered before the database is opened, so help works even where opening it would fail.
    if (std::holds_alternative<cli::fold_cmd::Help>(command))
        return out.line(help_text);
    // An agent in a member's pane could otherwise approve, merge or end its own fold as the user.
    if (acts_as_user(command) && env::var_nonempty("QUORVANE_FOLD_MEMBER"))
        return std::unexpected(
            MemoryError::refused("this command acts as the user and does not run in a fold member's pane"));
    std::optional<store::sqlite::Connection> conn = QV_TRY(db::open_memory_db(context.db_path));
    if (std::holds_alternative<cli::fold_cmd::Start>(command))
        return start(conn);
    // Not needed for start, which takes its identity from the pane's environment and the stored
    // member.
    Identity const caller = identity::detect_user(context.cwd);
    return subcommand(command, *conn, caller, context, out);
}

// The parts are chained with &&, so a failed cd stops the line before anything is exported or
// started. The exported variables remain set in the pane's shell and pass to the agent and its
// children; the refusal in run relies on that.
std::string start_line(std::string_view fold_id, const fold::FoldMember& member)
{
    using fold::autopilot::shell_quote;
    return fmt::format("cd {} && export QUORVANE_FOLD_ID={} QUORVANE_FOLD_MEMBER={} QUORVANE_AGENT={} && "
                       "quorvane-memory fold start",
        shell_quote(member.worktree), shell_quote(fold_id), shell_quote(member.member), shell_quote(member.agent));
}

// The plain json type sorts its keys by name, so each object is copied key by key into an ordered
// one. A key listed here must be present in fold_to_json, even if its value is null, because at()
// throws when it is missing. A field added there stays out of this output until it is listed.
std::string print_fold_list(const std::vector<fold::Fold>& folds)
{
    static constexpr std::string_view keys[] = { "id", "name", "slug", "goal", "repo", "baseBranch",
        "integrationBranch", "folder", "status", "plan", "planUpdatedBy", "approvedAt", "createdBy", "createdAt",
        "updatedAt", "broughtInAt", "broughtInHead", "autopilot", "allowInstalls" };
    auto array = nlohmann::ordered_json::array();
    for (const auto& f : folds) {
        json const sorted = fold::fold_to_json(f);
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        for (auto key : keys)
            object[std::string(key)] = sorted.at(std::string(key));
        array.push_back(std::move(object));
    }
    // Indents by two and keeps non-ASCII text as it is. Invalid UTF-8 becomes the replacement
    // character; the default handler would throw.
    return array.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

MemoryResult<void> print_fold_status(cli::Output& out, store::sqlite::Connection& conn, const fold::Fold& fold)
{
    QV_TRY(out.say("fold-status-head",
        { { "slug", fold.slug }, { "status", std::string(to_string(fold.status)) }, { "goal", fold.goal } }));
    QV_TRY(out.say("fold-members"));
    for (const auto& m : QV_TRY(fold::model::active_members(conn, fold.id))) {
        // In an ISO 8601 time the first 16 characters end with the minutes. A member that was
        // never seen gets "-".
        std::string const seen = m.last_seen_at ? std::string(unicode::first_scalars(*m.last_seen_at, 16)) : "-";
        QV_TRY(out.line(
            fmt::format("  {}{}  {}  {}  {}", m.member, m.role == "lead" ? " *" : "", m.branch, m.worktree, seen)));
    }
    QV_TRY(out.say("fold-tasks"));
    auto const tasks = QV_TRY(fold::model::fold_tasks(conn, fold.id, false));
    // The heading is already out at this point, so an empty fold still shows the section with a
    // line saying that it has no tasks.
    if (tasks.empty())
        return out.line("  " + i18n::message("fold-no-tasks"));
    for (const auto& t : tasks) {
        // An owner takes precedence over an assignee. The arrow marks a task that is meant for
        // someone but has no owner yet: assignee codex without an owner prints "→codex". With
        // neither, the column is empty.
        std::string const holder = t.owner ? *t.owner : t.assignee ? "\u2192" + *t.assignee : std::string();
        QV_TRY(out.line(fmt::format("  {:>3}. [{}] {}  {}", t.seq, to_string(t.status), t.title, holder)));
    }
    return {};
}

} // namespace quorvane::fold_cli
