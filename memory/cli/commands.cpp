/*
 * Carries out one parsed command and turns its outcome into an exit status. run() hands the
 * command to dispatch(), which picks a handler by the type held in the variant; the handler prints
 * through Output and returns the first error it meets, which run() prints. Install and uninstall
 * edit the agents' configuration files first and record the change in the database afterwards, so
 * the two can't succeed or fail as one. The memory commands share one path that opens the database
 * and works out the caller from the current folder.
 */
#include "memory/cli/commands.h"

#include "core/audit/chain.h"
#include "core/files.h"
#include "core/unicode.h"
#include "memory/agents/agent_setup.h"
#include "memory/db.h"
#include "memory/fold/cli/fold_cli.h"
#include "memory/fold/wake.h"
#include "memory/identity.h"
#include "memory/mcp/server.h"

#include <fmt/format.h>

#include <sys/stat.h>

namespace quorvane::cli {

namespace {

using agent_config::AgentKind;
using agent_config::ConfigChange;
using agent_config::HookOutcome;

// Fixed English text: only the tagline that help_text() puts above it goes through the message
// catalogues.
constexpr std::string_view usage_text
    = "Usage:\n"
      "  quorvane-memory serve [--workspace DIR]     run the MCP server on stdio (agents start this)\n"
      "  quorvane-memory install [--agent NAME...]   register with installed agent CLIs\n"
      "  quorvane-memory uninstall [--agent NAME...] remove the registration\n"
      "  quorvane-memory status                      show database, registrations and projects\n"
      "  quorvane-memory list [--kind K] [--tag T] [--limit N] [--json]\n"
      "  quorvane-memory search WORDS... [--json]\n"
      "  quorvane-memory add TEXT... [--title T] [--kind K] [--tag T]... [--pin]\n"
      "  quorvane-memory forget ID | restore ID\n"
      "  quorvane-memory fold help                   folds: several agents on one goal\n"
      "  quorvane-memory signal idle|busy            agent hooks report their turns (silent)\n"
      "  quorvane-memory --version | --help\n"
      "\n"
      "Agents: claude, codex, gemini, cursor. Project = git root of the current folder.";

// File names on Linux are plain bytes and need not be UTF-8, while messages are text, so paths are
// converted before they are printed.
std::string path_text(const std::filesystem::path& path)
{
    return files::utf8_lossy(path.native());
}

// Follows symbolic links, and a failing stat counts as absent whatever the reason, an unreadable
// parent folder included.
bool file_exists(const std::filesystem::path& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// The running executable as the system names it, or none.
std::optional<std::filesystem::path> own_executable()
{
    std::error_code ec;
    // The link is read but not resolved. If the binary was deleted or replaced while running,
    // Linux appends " (deleted)" to the name: status shows that as it is, while canonical() in
    // program_path() fails because no such file exists.
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return std::nullopt;
    return path;
}

// Gives the path that gets written into the agents' configuration. A binary named by the caller is
// taken word for word, neither resolved nor checked here; otherwise the running program's own path
// is used with symbolic links removed.
MemoryResult<std::string> program_path(const std::optional<std::string>& binary)
{
    if (binary)
        return *binary;
    auto exe = own_executable();
    if (!exe)
        return std::unexpected(MemoryError::io("cannot find the running program's own path"));
    std::error_code ec;
    auto resolved = std::filesystem::canonical(*exe, ec);
    if (ec)
        return std::unexpected(MemoryError::io(fmt::format("{} (os error {})", ec.message(), ec.value())));
    return path_text(resolved);
}

// An empty list means that no agent was named and stands for all of them.
std::vector<AgentKind> agents_or_all(const std::vector<AgentKind>& agents)
{
    if (!agents.empty())
        return agents;
    return { std::begin(agent_config::all_agents), std::end(agent_config::all_agents) };
}

std::string name_of(AgentKind agent)
{
    return std::string(agent_config::agent_name(agent));
}

// Goes agent by agent: presence, registration, audit, then wake hooks. The first error ends the
// whole command, and agents handled before it keep their changes. Running it again is the way to
// continue, since an agent already set up is answered with "cli-unchanged".
MemoryResult<void> install(const cmd::Install& command, const CliContext& context, Output& out)
{
    // Resolved before the loop, so a failure here leaves each configuration file untouched.
    std::string const program = QV_TRY(program_path(command.binary));
    for (AgentKind agent : agents_or_all(command.agents)) {
        std::string const name = name_of(agent);
        // An absent agent is reported and passed over; it is no error, even when it was named
        // explicitly.
        if (!install::agent_present(agent, context.home)) {
            QV_TRY(out.say("cli-not-present", { { "agent", name } }));
            continue;
        }
        auto const change = QV_TRY(agent_config::register_in_home(agent, program, context.home));
        std::string_view const id = change == ConfigChange::added ? "cli-registered"
            : change == ConfigChange::updated                     ? "cli-updated"
                                                                  : "cli-unchanged";
        QV_TRY(out.say(id, { { "agent", name } }));
        // An unchanged registration leaves no audit event, so repeated installs don't fill the
        // log.
        if (change == ConfigChange::added || change == ConfigChange::updated)
            audit_config_change(context.db_path, "mcp.install", agent, change, out);

        if (!agent_config::wake_hook_file(agent, context.home) || !install::agent_present(agent, context.home))
            continue;
        // Reached for unchanged registrations too, so an agent that was registered earlier without
        // hooks gets them on the next install.
        auto const hooks = QV_TRY(agent_config::ensure_wake_hooks(agent, program, context.home));
        switch (hooks.kind) {
        case HookOutcome::Kind::added:
        case HookOutcome::Kind::replaced:
            QV_TRY(out.say("cli-hooks-added", { { "agent", name } }));
            break;
        case HookOutcome::Kind::skipped:
            QV_TRY(out.say("cli-hooks-skipped", { { "agent", name }, { "program", hooks.other_program } }));
            break;
        // Hooks already in place print nothing, unlike an unchanged registration.
        case HookOutcome::Kind::current:
            break;
        }
    }
    // Printed once after the loop, whatever happened to the single agents.
    QV_TRY(out.say("cli-restart-hint"));
    return {};
}

// Works from the configuration files alone, without asking whether the agent is present, so
// leftovers of a removed agent can still be cleaned up. Registration and hooks are dealt with
// separately: hooks are removed even when the registration is already gone.
MemoryResult<void> uninstall(const cmd::Uninstall& command, const CliContext& context, Output& out)
{
    for (AgentKind agent : agents_or_all(command.agents)) {
        std::string const name = name_of(agent);
        auto const file = agent_config::registration_file(agent, context.home);
        if (auto text = QV_TRY(agent_config::read_config_text(file))) {
            auto edit = QV_TRY(agent_config::unregister(agent, *text));
            // The file is written only when something was taken out; otherwise it isn't touched
            // and nothing is printed.
            if (edit.outcome == ConfigChange::removed) {
                QV_TRY(agent_config::write_atomically(file, edit.text));
                QV_TRY(out.say("cli-removed", { { "agent", name } }));
                audit_config_change(context.db_path, "mcp.uninstall", agent, edit.outcome, out);
            }
        }
        auto const hook_file = agent_config::wake_hook_file(agent, context.home);
        if (!hook_file)
            continue;
        // Read only after the registration edit has been written. Should both live in the same
        // file, this text already contains that edit, and writing it back doesn't undo it.
        if (auto text = QV_TRY(agent_config::read_config_text(*hook_file))) {
            auto edit = QV_TRY(agent_config::drop_wake_hooks(agent, *text));
            if (edit.outcome) {
                QV_TRY(agent_config::write_atomically(*hook_file, edit.text));
                QV_TRY(out.say("cli-hooks-removed", { { "agent", name } }));
            }
        }
    }
    return {};
}

// Agents that aren't present get no line at all, and the program line is left out when the own
// path can't be read. The workspace counts come last because they need the database.
MemoryResult<void> show_status(const CliContext& context, Output& out)
{
    QV_TRY(out.say("cli-status-db", { { "path", path_text(context.db_path) } }));
    if (auto exe = own_executable())
        QV_TRY(out.say("cli-status-binary", { { "path", path_text(*exe) } }));
    for (AgentKind agent : agent_config::all_agents) {
        if (!install::agent_present(agent, context.home))
            continue;
        bool const on = agent_config::registration_state(agent, context.home);
        QV_TRY(out.say(on ? "cli-status-on" : "cli-status-off", { { "agent", name_of(agent) } }));
    }
    // Status never creates the database.
    if (!file_exists(context.db_path))
        return {};
    auto conn = QV_TRY(db::open_memory_db(context.db_path));
    for (const auto& [workspace, count] : QV_TRY(status(conn)))
        QV_TRY(out.say("cli-status-workspace", { { "count", std::to_string(count) }, { "workspace", workspace } }));
    return {};
}

// Takes the whole variant instead of one alternative because the five memory commands share the
// connection and the caller. dispatch() must send only those five here.
MemoryResult<void> memory_command(const CliCommand& command, const CliContext& context, Output& out)
{
    // Opened without the existence check that show_status() makes, so even a list or search goes
    // through the normal opening of the database.
    auto conn = QV_TRY(db::open_memory_db(context.db_path));
    Identity const caller = identity::detect_user(context.cwd);
    if (const auto* list = std::get_if<cmd::List>(&command)) {
        auto entries = QV_TRY(entries::list(conn, caller, list->filter));
        return print_entries(out, entries, list->json);
    }
    if (const auto* search = std::get_if<cmd::Search>(&command)) {
        auto entries = QV_TRY(entries::search(conn, caller, search->query, search->filter));
        return print_entries(out, entries, search->json);
    }
    if (const auto* add = std::get_if<cmd::Add>(&command)) {
        NewEntry entry;
        entry.body = add->text;
        entry.title = add->title;
        entry.kind = add->kind;
        entry.tags = add->tags;
        entry.pinned = add->pin;
        // The id to print comes from the stored entry, as the caller supplies none.
        auto stored = QV_TRY(entries::write(conn, caller, entry));
        return out.say("cli-saved", { { "id", stored.id } });
    }
    if (const auto* forget = std::get_if<cmd::Forget>(&command)) {
        QV_TRY(entries::forget(conn, caller, forget->id));
        // The message repeats the id as the user typed it, inside a ready restore command that
        // undoes this step.
        return out.say("cli-forgotten", { { "id", forget->id } });
    }
    // The last alternative is taken without a test: std::get throws if another type arrives, so a
    // new memory command needs its own branch above.
    const auto& restore = std::get<cmd::Restore>(command);
    QV_TRY(entries::restore(conn, caller, restore.id));
    return out.say("cli-restored", { { "id", restore.id } });
}

// The lines of a body as the text layout counts them: split at line feeds, a carriage return
// before one dropped, no empty line after a final line feed.
std::vector<std::string_view> body_lines(std::string_view body)
{
    // The lines are views into body and stay valid only as long as its text does.
    std::vector<std::string_view> lines;
    while (!body.empty()) {
        auto const feed = body.find('\n');
        std::string_view line = body.substr(0, feed);
        // Only a carriage return that belongs to a line ending goes: "a\r\n\nb\r" gives "a", an
        // empty line and "b\r", since no line feed follows the last one.
        if (feed != std::string_view::npos && line.ends_with('\r'))
            line.remove_suffix(1);
        lines.push_back(line);
        // After a final line feed, feed + 1 equals the size; substr allows that and gives an empty
        // view, which ends the loop without an extra line.
        body = feed == std::string_view::npos ? std::string_view() : body.substr(feed + 1);
    }
    return lines;
}

// With a title, the head line shows it and up to three body lines follow. Without one, the first
// body line moves into the head and no others are shown: a five-line body prints three lines when
// titled and one when untitled. An empty body without a title leaves the head with just the kind.
std::string entry_text(const MemoryEntry& e)
{
    auto const lines = body_lines(e.body);
    std::string out = e.pinned ? "* " : "";
    out += fmt::format(
        "[{}] {}\n", e.kind, e.title.empty() ? (lines.empty() ? std::string_view() : lines[0]) : e.title);
    if (!e.title.empty()) {
        for (std::size_t k = 0; k < lines.size() && k < 3; ++k)
            out += fmt::format("    {}\n", lines[k]);
    }
    out += fmt::format(
        "    {}@{} \u00b7 {} \u00b7 {}", e.author_agent, e.author_pane, unicode::first_scalars(e.updated_at, 16), e.id);
    for (const auto& tag : e.tags)
        out += " #" + tag;
    out += '\n';
    return out;
}

// Each element is a pair that starts with a string, which is what makes the library build an
// object from this list; one element of another shape would turn the whole into an array.
// ordered_json keeps the order written here, where plain json would sort the keys.
nlohmann::ordered_json entry_json(const MemoryEntry& e)
{
    return nlohmann::ordered_json {
        { "id", e.id },
        { "workspace", e.workspace },
        { "kind", e.kind },
        { "title", e.title },
        { "body", e.body },
        { "tags", e.tags },
        { "pinned", e.pinned },
        { "authorAgent", e.author_agent },
        { "authorPane", e.author_pane },
        { "updatedBy", e.updated_by },
        { "status", e.status },
        { "createdAt", e.created_at },
        { "updatedAt", e.updated_at },
    };
}

// The branches are chosen at compile time for each type in the variant. A type without a branch
// falls into the last one, which compiles only if the type has a message, so a forgotten command
// usually stops the build.
MemoryResult<void> dispatch(const CliCommand& command, const CliContext& context, Output& out)
{
    return std::visit(
        [&](const auto& c) -> MemoryResult<void> {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, cmd::Serve>) {
                // Serving needs standard input and its own loop, so the program's entry takes that
                // command before run() is called.
                return std::unexpected(MemoryError::invalid_input("serve is handled by main"));
            } else if constexpr (std::is_same_v<T, cmd::Install>) {
                return install(c, context, out);
            } else if constexpr (std::is_same_v<T, cmd::Uninstall>) {
                return uninstall(c, context, out);
            } else if constexpr (std::is_same_v<T, cmd::Status>) {
                return show_status(context, out);
            } else if constexpr (
                std::is_same_v<T,
                    cmd::
                        List> || std::is_same_v<T, cmd::Search> || std::is_same_v<T, cmd::Add> || std::is_same_v<T, cmd::Forget> || std::is_same_v<T, cmd::Restore>) {
                return memory_command(command, context, out);
            } else if constexpr (std::is_same_v<T, cmd::Fold>) {
                return fold_cli::run(c.command, context, out);
            } else if constexpr (std::is_same_v<T, cmd::Signal>) {
                // Counts as success whatever the signal did, matching the silent handling in
                // memory_tool's main().
                fold::wake::signal(context.db_path, context.cwd, c.state);
                return {};
            } else if constexpr (std::is_same_v<T, cmd::Version>) {
                return out.line(version_line());
            } else if constexpr (std::is_same_v<T, cmd::Help>) {
                return out.line(help_text());
            } else {
                // The entry reports usage errors itself; one handed here is still shown.
                return std::unexpected(MemoryError::invalid_input(c.message));
            }
        },
        command);
}

} // namespace

int run(const CliCommand& command, const CliContext& context, Output& out)
{
    auto done = dispatch(command, context, out);
    if (done)
        return 0;
    // If the output itself is what failed, this line may be lost too, but the status is still 1.
    print_error(out, done.error());
    return 1;
}

std::string version_line()
{
    // Both numbers come from the program, so no database is opened and the line works before one
    // exists.
    return fmt::format("quorvane-memory {} (schema {})", mcp::server_version, db::memory_schema_version);
}

std::string help_text()
{
    return fmt::format("{}\n\n{}", i18n::message("cli-tagline"), usage_text);
}

MemoryResult<void> print_entries(Output& out, const std::vector<MemoryEntry>& entries, bool json)
{
    // JSON is handled before the empty check so that readers get "[]" for no entries and not a
    // translated sentence.
    if (json) {
        auto array = nlohmann::ordered_json::array();
        for (const auto& e : entries)
            array.push_back(entry_json(e));
        // Two spaces of indent, non-ASCII text left unescaped, and invalid UTF-8 replaced by
        // U+FFFD; the library's default would throw on such bytes.
        return out.line(array.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    }
    if (entries.empty())
        return out.say("cli-no-entries");
    // entry_text() ends its own lines, hence write() and not line().
    for (const auto& e : entries)
        QV_TRY(out.write(entry_text(e)));
    return {};
}

MemoryResult<std::vector<std::pair<std::string, std::int64_t>>> status(store::sqlite::Connection& conn)
{
    // Workspaces without an active entry don't appear at all. MAX(rowid) settles the order of
    // workspaces whose latest changes carry the same time, putting the one with the newest row
    // first.
    auto st = QV_TRY(conn.prepare("SELECT workspace, COUNT(*) FROM memory_entries WHERE status = 'active' "
                                  "GROUP BY workspace ORDER BY MAX(updated_at) DESC, MAX(rowid) DESC"));
    std::vector<std::pair<std::string, std::int64_t>> rows;
    while (QV_TRY(st.step()))
        rows.emplace_back(QV_TRY(st.column_text(0)), QV_TRY(st.column_int64(1)));
    return rows;
}

void audit_config_change(const std::filesystem::path& db_path, std::string_view action, fold::AgentKind agent,
    agent_config::ConfigChange change, Output& out)
{
    // The lambda is called on the spot. It gives QV_TRY a function to return from, so an error at
    // any step ends up in audited and the caller carries on.
    auto audited = [&]() -> MemoryResult<void> {
        auto conn = QV_TRY(db::open_memory_db(db_path));
        // An immediate transaction takes SQLite's write lock at the start, so no other process can
        // write between the steps of the append and the commit.
        auto tx = QV_TRY(db::begin_immediate(conn));
        audit::NewAuditEvent event(audit::Actor::user(), std::string(action));
        event.set_target("agent-config", agent_config::agent_name(agent));
        event.details = nlohmann::json { { "change", agent_config::to_string(change) } };
        QV_TRY(audit::chain::append_event(conn, std::move(event)));
        QV_TRY(tx.commit());
        return {};
    }();
    if (!audited)
        print_error(out, audited.error());
}

// Also used for a failed audit, so an error line can appear although the command goes on to exit
// with 0.
void print_error(Output& out, const MemoryError& error)
{
    (void)out.say("cli-error", { { "code", std::string(error.code()) }, { "message", error.display() } });
}

} // namespace quorvane::cli
