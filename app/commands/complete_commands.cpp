/*
 * Serves completion candidates to the composer: past commands, file paths, the lines of the user's
 * own shells and the output of generators. Each handler unpacks its arguments, hands the work to
 * the matching part of `complete` and turns the result into a JSON array, or into a core error
 * where that part can fail. Reading shell history and running a generator also leave audit
 * entries, thinned out by the process-wide once_per_run marks. Only the shell history handler is
 * registered off the inline path.
 */
#include "app/commands/complete_commands.h"

#include "app/commands/common.h"
#include "core/complete/generators.h"
#include "core/complete/history.h"
#include "core/complete/once_per_run.h"
#include "core/complete/paths.h"
#include "core/complete/shell_history.h"
#include "core/files.h"

#include <cstdlib>

namespace quorvane::commands::complete_commands {

namespace {

namespace generators = complete::generators;

// An absent cwd is passed on as an empty optional, so the choice between one folder and all of
// them stays with the history store.
ipc::Reply history_recent(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    auto cwd = QV_ARG(ipc::arg<std::optional<std::string>>(call, "cwd"));
    auto limit = QV_ARG(ipc::arg<std::uint32_t>(call, "limit"));
    auto items = state->history().recent(cwd, limit);
    if (!items)
        return ipc::Reply::error_from_core(std::move(items).error());
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& item : *items)
        out.push_back(complete::history::to_json(item));
    return commands::ordered_reply(out);
}

ipc::Reply complete_paths(ipc::Call& call)
{
    auto cwd = QV_ARG(ipc::arg<std::string>(call, "cwd"));
    auto partial = QV_ARG(ipc::arg<std::string>(call, "partial"));
    auto dirs_only = QV_ARG(ipc::arg<bool>(call, "dirsOnly"));
    // This lookup has no error path: whatever it cannot complete shows up as a shorter or empty
    // array.
    auto candidates = complete::paths::complete(
        cwd, partial, dirs_only ? complete::paths::DirsOnly::yes : complete::paths::DirsOnly::no, files::home_folder());
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& candidate : candidates)
        out.push_back(complete::paths::to_json(candidate));
    return commands::ordered_reply(out);
}

// The setting must be exactly the JSON value true; an unset value, a string "true" or a number
// gives an empty array, with no file read and no entry written.
ipc::Reply shell_history(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    auto limit = QV_ARG(ipc::arg<std::uint32_t>(call, "limit"));
    {
        // The user's own shells' history is read only when the user asked for it in settings.
        if (state->lock_settings()->get("composer.shellHistory") != nlohmann::json(true))
            return ipc::Reply::json(nlohmann::json::array());
    }
    auto home = files::home_folder();
    const char* shell = std::getenv("SHELL");
    auto read = complete::shell_history::read(home, shell ? std::optional<std::string>(shell) : std::nullopt, limit);
    // `home` is tested first so that a run without a home folder does not use up the one mark for
    // this entry. Only the shells and the number of commands are recorded, not the commands
    // themselves.
    if (home && complete::once_per_run("shell-history"))
        commands::audit_user_action(
            *state, "completion.shell-history.read", { { "shells", read.shells }, { "count", read.commands.size() } });
    return ipc::Reply::json(read.commands);
}

// Errors are plain strings that record_arg takes over. argv is demanded for `script` alone; for
// the other two kinds it is not looked at, so a record carrying one still decodes and the
// generator's argv stays empty.
Expected<generators::Generator, std::string> decode_generator(const nlohmann::json& record)
{
    auto kind_text = ipc::field<std::string>(record, "kind");
    if (!kind_text)
        return std::unexpected(std::move(kind_text).error());
    auto kind = generators::parse_generator_kind(*kind_text);
    if (!kind)
        return std::unexpected(
            fmt::format("unknown variant `{}`, expected one of `npmScripts`, `makeTargets`, `script`", *kind_text));
    generators::Generator generator { *kind, {} };
    if (*kind == generators::GeneratorKind::script) {
        auto argv = ipc::field<std::vector<std::string>>(record, "argv");
        if (!argv)
            return std::unexpected(std::move(argv).error());
        generator.argv = std::move(*argv);
    }
    return generator;
}

ipc::Reply complete_generator(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    auto cwd = QV_ARG(ipc::arg<std::string>(call, "cwd"));
    auto generator = QV_ARG(ipc::record_arg<generators::Generator>(call, "generator", decode_generator));
    auto timeout_ms = QV_ARG(ipc::arg<std::uint64_t>(call, "timeoutMs"));

    auto candidates = generators::run(cwd, generator, timeout_ms);
    // The serialized generator is both the audit detail and the once-per-run key. Folder and
    // timeout are not part of it, so the same generator run in a second folder adds no second
    // success entry. The condition below tests for failure first, which keeps a refusal from using
    // up the mark of a later success.
    auto form = generators::to_json(generator);
    // Each distinct generator is recorded once per run when it works, every time it is refused.
    if (!candidates || complete::once_per_run(form.dump()))
        commands::audit_user_action(*state, "completion.generator.run", { { "generator", form } },
            candidates ? audit::Outcome::success : audit::Outcome::denied);
    if (!candidates)
        return ipc::Reply::error_from_core(std::move(candidates).error());
    return ipc::Reply::json(*candidates);
}

} // namespace

void register_commands(ipc::Dispatcher& dispatcher)
{
    // Completion answers on the window's thread, as keys are taken there: Tab's answer must come
    // before the keys typed after it, which the composer would otherwise apply it over. History
    // has its own connection and a generator's child its deadline; only a generator's first run
    // and a refusal write an entry.
    (void)dispatcher.add_inline("history_recent", history_recent);
    (void)dispatcher.add_inline("complete_paths", complete_paths);
    (void)dispatcher.add_sync("shell_history", shell_history);
    (void)dispatcher.add_inline("complete_generator", complete_generator);
}

} // namespace quorvane::commands::complete_commands
