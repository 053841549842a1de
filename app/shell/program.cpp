#include "app/shell/program.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "app/host/paths.h"
#include "app/shell/window_shell.h"

namespace quorvane::app {

namespace {

// Under automation a file dialog cannot be driven by WebDriver: this variable names what the
// dialog answers (paths separated by line feeds; empty for a cancelled dialog). It is read only
// when automation was allowed on the command line.
constexpr const char* dialog_answer_variable = "QUORVANE_AUTOMATION_DIALOG_ANSWER";

} // namespace

int run(int argc, char** argv)
{
    shell::ShellConfig config;
    config.application_id = std::string(host::application_id);
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--automation")
            config.automation = true;
    if (config.automation)
        if (const char* answer = std::getenv(dialog_answer_variable))
            config.automation_dialog_answer = answer;
#ifdef QUORVANE_DEBUG_BUILD
    config.developer_tools = true;
#endif
    auto data = host::data_dir();
    if (!data) {
        std::fprintf(stderr, "failed to build the Quorvane application: no home folder to keep "
                             "the program's data in\n");
        return 1;
    }
    config.data_dir = *data;
    config.assets = &shell::embedded_assets();

    shell::ShellCallbacks callbacks;
    return shell::run(std::move(config), std::move(callbacks), argc, argv);
}

} // namespace quorvane::app
