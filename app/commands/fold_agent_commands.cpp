/*
 * Reports and prepares what the coding agents need before a fold starts. The environment is
 * detected anew in each call that needs it, so nothing found here is cached. Set-up first finds
 * the memory program, because its path is what gets written into the agents' configuration, and
 * records the change only after the writes have succeeded. The probe runs that same program and
 * compares the schema it prints with the one needed here. Claude Code's trust is only read from
 * its configuration, not written.
 */
#include "app/commands/fold_agent_commands.h"

#include "app/commands/agent_cli.h"
#include "app/commands/common.h"
#include "app/commands/fold_commands.h"
#include "app/host/memory_tool.h"
#include "core/child_run.h"
#include "core/files.h"
#include "core/unicode.h"
#include "memory/agents/agent_setup.h"

#include <charconv>
#include <cstdlib>
#include <fmt/format.h>

namespace quorvane::commands::fold_agent_commands {

namespace {

using fold::AgentKind;
using nlohmann::json;
using nlohmann::ordered_json;

// The program each agent runs, in the agents' fixed order.
std::string_view program_of(AgentKind agent)
{
    // Cursor is the one agent whose program has another name than its id. detect_agents uses this
    // name both to search and to look up the result, so the two must come from here.
    return agent == AgentKind::cursor ? "cursor-agent" : agent_config::agent_name(agent);
}

ipc::Reply fold_agents(ipc::Call&)
{
    return commands::ordered_reply(detect_agents());
}

ipc::Reply fold_setup_agent(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    const auto agent = QV_ARG(ipc::arg<std::string>(call, "agent"));
    const auto env = fold_commands::FoldEnv::detect();
    const auto kind = fold::parse_agent_kind(agent);
    if (!kind)
        return fold_commands::error_reply(MemoryError::invalid_input(fmt::format("unknown agent '{}'", agent)));
    // Only a path the program lookup accepts (absolute, a regular executable file) is written into
    // the agents' files: the agents run it from their own folders.
    const auto program = fold_commands::find_memory_program(env);
    if (!program)
        return fold_commands::error_reply(MemoryError::config("quorvane-memory is not installed (~/.local/bin)"));
    const std::string program_text = program->string();
    // An agent that is not present in the home folder gets no files written, and the call still
    // answers null.
    if (install::agent_present(*kind, env.home)) {
        QV_FOLD_TRY(agent_config::register_in_home(*kind, program_text, env.home));
        // Wake hooks exist for these two agents only, the same pair that detect_agents reports as
        // canWake; a change to one list belongs in the other.
        if ((*kind == AgentKind::claude || *kind == AgentKind::codex) && install::agent_present(*kind, env.home))
            QV_FOLD_TRY(agent_config::ensure_wake_hooks(*kind, program_text, env.home));
    }
    fold_commands::record_ui_fold(*state, "agent.setup", json { { "agent", agent } });
    return ipc::Reply::null();
}

// An empty or non-UTF-8 CLAUDE_CONFIG_DIR counts as unset and HOME is tried next. With neither
// there is no file, and the folder is then reported as not trusted.
std::optional<std::filesystem::path> claude_config_file()
{
    if (const char* dir = std::getenv("CLAUDE_CONFIG_DIR"); dir && *dir && unicode::is_valid_utf8(dir))
        return std::filesystem::path(dir) / ".claude.json";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".claude.json";
    return std::nullopt;
}

ipc::Reply fold_claude_trust(ipc::Call&)
{
    const auto folder = fold_commands::FoldEnv::detect().folds_dir;
    std::error_code ec;
    // The folder is made first because canonical below fails on a path that does not exist. A
    // failure here is ignored; the path as written can still be compared.
    std::filesystem::create_directories(folder, ec);
    bool trusted = false;
    if (auto file = claude_config_file()) {
        auto text = files::read_file(*file);
        // Parsing without exceptions yields a discarded value on bad JSON, and an unreadable file
        // is given the same value, so both end as not trusted.
        auto config = text ? json::parse(*text, nullptr, false) : json(json::value_t::discarded);
        if (!config.is_discarded()) {
            trusted = claude_trusts(config, folder);
            // The configuration may name the folder by its real path while HOME leads through a
            // symbolic link, so the resolved spelling gets a second try. canonical resets `ec`, so
            // an earlier error does not linger.
            auto resolved = std::filesystem::canonical(folder, ec);
            if (!trusted && !ec)
                trusted = claude_trusts(config, resolved);
        }
    }
    return commands::ordered_reply(
        ordered_json { { "folder", files::utf8_lossy(folder.native()) }, { "trusted", trusted } });
}

ipc::Reply fold_memory_program(ipc::Call&)
{
    return commands::ordered_reply(probe_memory_program().serialize());
}

ipc::Reply memory_tools_news(ipc::Call& call)
{
    auto news = QV_ARG(ipc::state<host::MemoryToolsNews>(call, "news"));
    auto value = news->get();
    // Null tells the interface that there is no news to show.
    return value ? ipc::Reply::json(host::to_json(*value)) : ipc::Reply::null();
}

ipc::Reply memory_tools_dismiss(ipc::Call& call)
{
    auto news = QV_ARG(ipc::state<host::MemoryToolsNews>(call, "news"));
    news->dismiss();
    return ipc::Reply::null();
}

} // namespace

ordered_json detect_agents()
{
    const auto env = fold_commands::FoldEnv::detect();
    std::vector<std::string> programs;
    for (AgentKind agent : agent_config::all_agents)
        programs.emplace_back(program_of(agent));
    // All programs are searched for in one call and matched by name afterwards. A name that is
    // absent from the result and one with an empty path both mean not present.
    const auto found = agent_cli::locate(programs, env.home);
    ordered_json out = ordered_json::array();
    for (AgentKind agent : agent_config::all_agents) {
        auto path = found.find(std::string(program_of(agent)));
        bool const can_wake = agent == AgentKind::claude || agent == AgentKind::codex;
        out.push_back(ordered_json {
            { "id", agent_config::agent_name(agent) },
            { "present", path != found.end() && !path->second.empty() },
            { "registered", agent_config::registration_state(agent, env.home) },
            { "canWake", can_wake },
            { "wakes", agent_config::wake_hooks_installed(agent, env.home) },
        });
    }
    return out;
}

ordered_json MemoryProgramStatus::serialize() const
{
    switch (state) {
    case State::missing:
        return ordered_json { { "state", "missing" } };
    case State::ready:
        return ordered_json { { "state", "ready" } };
    case State::outdated:
        break;
    }
    // Reached for outdated only. With a program of schema 7 this gives found 7 and needed 8; found
    // is null when the program failed or printed no usable number.
    return ordered_json { { "state", "outdated" }, { "found", found ? ordered_json(*found) : ordered_json(nullptr) },
        { "needed", needed_schema } };
}

// "quorvane-memory 1.0 (schema 8)" is cut to "8)" after the marker, then to "8", and gives 8. A
// missing ")" is tolerated, since substr with npos keeps the whole rest.
std::optional<std::uint32_t> schema_number(std::string_view output)
{
    constexpr std::string_view marker = "(schema ";
    auto at = output.find(marker);
    if (at == std::string_view::npos)
        return std::nullopt;
    auto rest = output.substr(at + marker.size());
    rest = rest.substr(0, rest.find(marker));
    rest = rest.substr(0, rest.find(')'));
    rest = unicode::trim(rest);
    // from_chars does not accept a plus sign, so one is removed by hand; a second one fails the
    // digit check below.
    if (rest.starts_with('+'))
        rest.remove_prefix(1);
    if (rest.empty() || rest.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    std::uint32_t value = 0;
    auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    // Digits alone can still overflow: 4294967296 does not fit in 32 bits and gives no number
    // instead of a wrapped one.
    if (error != std::errc() || end != rest.data() + rest.size())
        return std::nullopt;
    return value;
}

MemoryProgramStatus probe_memory_program(std::chrono::milliseconds limit)
{
    const auto program = fold_commands::find_memory_program(fold_commands::FoldEnv::detect());
    // A default status is `missing`, here and for the timeout below.
    if (!program)
        return {};
    child_run::Request request;
    request.program = program->string();
    request.argv = { request.program, "--version" };
    request.limit = limit;
    request.poll_interval = std::chrono::milliseconds(20);
    auto outcome = child_run::run(request);
    // A program that never answers is treated as not there at all: it cannot serve the agents.
    if (outcome && outcome->end == child_run::End::timed_out)
        return {};
    // Starts from outdated and is raised to ready only by proof. A failed start, a failing exit,
    // output without a number and a number below needed_schema all leave it there.
    MemoryProgramStatus status { MemoryProgramStatus::State::outdated, std::nullopt };
    if (!outcome || !outcome->succeeded())
        return status;
    status.found = schema_number(unicode::decode_lossy(outcome->output));
    // A newer program is accepted as well: 9 passes against a needed 8.
    if (status.found && *status.found >= needed_schema)
        status.state = MemoryProgramStatus::State::ready;
    return status;
}

bool claude_trusts(const json& config, const std::filesystem::path& folder)
{
    if (!config.is_object())
        return false;
    auto projects = config.find("projects");
    if (projects == config.end() || !projects->is_object())
        return false;
    // Climbs one folder at a time: /home/u/folds, /home/u, /home, then the root.
    for (std::filesystem::path at = folder;; at = at.parent_path()) {
        std::string const text = at.string();
        std::string_view key = text;
        // Trailing slashes are dropped to match keys written without them. For the root this
        // leaves an empty key, which is why the untrimmed text is tried next.
        while (key.ends_with('/'))
            key.remove_suffix(1);
        auto entry = projects->find(key);
        if (entry == projects->end())
            entry = projects->find(text);
        if (entry != projects->end() && entry->is_object()) {
            auto accepted = entry->find("hasTrustDialogAccepted");
            // The type is checked before the value is taken, as get<bool> throws on anything else.
            // A false or malformed entry does not end the search: a folder further up can still
            // grant the trust.
            if (accepted != entry->end() && accepted->is_boolean() && accepted->get<bool>())
                return true;
        }
        // The parent of the root is the root itself, and a relative path ends at the empty path,
        // so the loop stops in both cases.
        if (at.parent_path() == at || at.empty())
            return false;
    }
}

void register_commands(ipc::Dispatcher& dispatcher)
{
    commands::add_blocking(dispatcher, "fold_agents", fold_agents);
    // The probe can wait for its child up to probe_limit, so it must not hold a command thread.
    commands::add_blocking(dispatcher, "fold_memory_program", fold_memory_program);
    (void)dispatcher.add_sync("fold_setup_agent", fold_setup_agent);
    (void)dispatcher.add_sync("fold_claude_trust", fold_claude_trust);
    (void)dispatcher.add_sync("memory_tools_news", memory_tools_news);
    (void)dispatcher.add_sync("memory_tools_dismiss", memory_tools_dismiss);
}

} // namespace quorvane::commands::fold_agent_commands
