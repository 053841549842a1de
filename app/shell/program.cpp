#include "app/shell/program.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "app/commands/all_commands.h"
#include "app/commands/terminal_commands.h"
#include "app/host/app.h"
#include "app/host/config.h"
#include "app/host/page_sinks.h"
#include "app/host/paths.h"
#include "app/host/run_events.h"
#include "app/host/setup.h"
#include "app/host/spawn.h"
#include "app/ipc/dispatcher.h"
#include "app/ipc/runtime.h"
#include "app/state.h"
#include "app/updater/config.h"
#include "core/audit/chain.h"
#include "core/log.h"
#include "session/registry.h"
#include "app/shell/window_shell.h"

namespace quorvane::app {

namespace {

// Under automation a file dialog cannot be driven by WebDriver: this variable names what the
// dialog answers (paths separated by line feeds; empty for a cancelled dialog). It is read only
// when automation was allowed on the command line.
constexpr const char* dialog_answer_variable = "QUORVANE_AUTOMATION_DIALOG_ANSWER";
// Likewise the account-password dialog's answer (empty for a cancelled dialog).
constexpr const char* password_answer_variable = "QUORVANE_AUTOMATION_PASSWORD_ANSWER";
// And a file for the shell's trace of key presses and draws, read by the key bench.
constexpr const char* trace_variable = "QUORVANE_AUTOMATION_TRACE";

#ifdef QUORVANE_DEBUG_BUILD
// Debug builds only, for window tests against a local release server: the CA its certificate is
// signed with and the public key its packages are signed with. Release builds trust only the
// system store and the built-in key.
void use_test_release_server(updater::UpdaterConfig& config)
{
    if (const char* ca = std::getenv("QUORVANE_UPDATE_TEST_CA"); ca && *ca)
        config.ca_file = ca;
    if (const char* key = std::getenv("QUORVANE_UPDATE_TEST_PUBLIC_KEY"); key && *key)
        config.public_key = key;
}
#endif

// Everything the callbacks share; lives for the whole run.
struct Program {
    std::shared_ptr<ipc::States> states = std::make_shared<ipc::States>();
    ipc::Dispatcher dispatcher;
    host::App app;
    std::unique_ptr<host::PageSinks> sinks;
    host::SetupOptions setup;
};

// The page's call as the dispatcher takes it; the reply goes back through the shell.
ipc::Call to_call(Program& program, shell::PageCall&& page_call)
{
    ipc::Call call;
    call.name = page_call.name;
    if (page_call.body)
        call.args = ipc::Bytes(page_call.body->begin(), page_call.body->end());
    else
        call.args = std::move(page_call.args);
    call.states = program.states;
    call.page = program.sinks->current();
    call.responder = ipc::Responder(page_call.name, [page = page_call.responder](ipc::Reply reply) {
        switch (reply.kind()) {
        case ipc::Reply::Kind::json:
            page->resolve(reply.value());
            break;
        case ipc::Reply::Kind::bytes:
            page->resolve_bytes(std::string(reply.body().begin(), reply.body().end()));
            break;
        default:
            page->reject(reply.rejection_value());
            break;
        }
    });
    return call;
}

} // namespace

int run(int argc, char** argv)
{
    shell::ShellConfig config;
    config.application_id = std::string(host::application_id);
    config.window.title = std::string(host::product_name);
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--automation")
            config.automation = true;
    if (config.automation) {
        if (const char* answer = std::getenv(dialog_answer_variable))
            config.automation_dialog_answer = answer;
        if (const char* answer = std::getenv(password_answer_variable))
            config.automation_password_answer = answer;
        if (const char* trace = std::getenv(trace_variable); trace && *trace)
            config.automation_trace = trace;
    }
#ifdef QUORVANE_DEBUG_BUILD
    config.developer_tools = true;
#endif
    auto data = host::data_dir();
    if (!data) {
        log::warn(log::From::quorvane,
            "failed to build the Quorvane application: no home folder to keep "
            "the program's data in");
        return 1;
    }
    config.data_dir = *data;
    config.assets = &shell::embedded_assets();

    Program program;
    program.setup.data_dir = *data;
    program.setup.home = host::home_dir().value_or("/");
    program.setup.executable = host::current_executable();
    program.setup.memory_source = program.setup.executable.parent_path() / "quorvane-memory";
    program.setup.version = std::string(host::version);
    program.setup.updater = updater::UpdaterConfig::built_in();
    program.setup.updater.executable = program.setup.executable;
#ifdef QUORVANE_DEBUG_BUILD
    use_test_release_server(program.setup.updater);
#endif

    shell::ShellCallbacks callbacks;
    callbacks.setup = [&program](shell::WindowShell&) { return host::setup(program.app, program.setup); };
    callbacks.invoke = [&program](shell::WindowShell&, shell::PageCall&& call) {
        return program.dispatcher.invoke_handler(to_call(program, std::move(call)));
    };
    callbacks.page_load = [&program](shell::WindowShell&, bool started) {
        if (!started)
            return;
        program.sinks->page_load_started();
        commands::terminal_commands::on_page_load(*program.states);
    };
    callbacks.page_ended = [&program](shell::WindowShell&, std::string_view reason, bool reloading) {
        auto state = program.states ? program.states->find<app::AppState>() : nullptr;
        if (!state)
            return;
        audit::NewAuditEvent ended(audit::Actor::system(), "app.page.ended");
        ended.outcome = audit::Outcome::error;
        ended.details = { { "reason", reason }, { "reloaded", reloading } };
        // The window's thread only routes: the entry waits for the database on the command thread.
        ipc::AsyncRuntime::get().spawn_ordered([state, ended = std::move(ended)]() mutable {
            auto db = state->lock_db();
            (void)audit::chain::append_event(*db, std::move(ended));
        });
    };
    callbacks.acknowledge = [&program](shell::WindowShell&, const std::string& session, std::uint64_t count,
                                std::optional<double> bytes_per_second, bool skipping) {
        commands::terminal_commands::acknowledge(
            *program.states, program.sinks->current()->page_generation(), session, count, bytes_per_second, skipping);
    };
    callbacks.run_event = [&program](shell::WindowShell&, host::RunEvent& event) {
        // A shell that ignores its hang-up holds the exit back no longer than this.
        host::on_run_event(
            program.app, event,
            [&program] { commands::terminal_commands::end_all(*program.states, std::chrono::seconds(5)); },
            program.setup.executable);
    };

    auto window = shell::create_shell(std::move(config), std::move(callbacks), argc, argv);
    program.app = host::App { program.states, window.get() };
    program.sinks = std::make_unique<host::PageSinks>(*window);
    program.states->manage<host::Platform>(std::shared_ptr<host::Platform>(window.get(), [](host::Platform*) {}));
    commands::all_commands::register_commands(program.dispatcher, program.app, program.setup.executable);
    if (program.dispatcher.size() != commands::all_commands::command_count) {
        log::warn(log::From::quorvane,
            "failed to build the Quorvane application: {} commands registered, "
            "the page calls {}",
            program.dispatcher.size(), commands::all_commands::command_count);
        return 1;
    }
    int status = shell::run_shell(*window);
    // The shells' threads are detached and may still report their ends to the page while the
    // process winds down; ending here keeps them from reaching a shell or states already torn
    // down.
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace quorvane::app
