/*
 * Compares the command names registered with the dispatcher to those called in the page's
 * TypeScript bridge sources, and holds both to command_count.
 */
#include "app/commands/all_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <string>

namespace quorvane::commands::all_commands {
namespace {

namespace fs = std::filesystem;

// The command names the page's typed clients call: `t.invoke('name'` and `invokeRaw('name'`. The
// shell's own facilities ("plugin:menu|new") have a colon and are not the dispatcher's.
std::set<std::string> page_command_names()
{
    // A type argument without a nested '>' may stand before the parenthesis:
    // "invoke<string>('doc_read'" captures doc_read. White space, line breaks included, may
    // precede the quote.
    const std::regex call(R"(invoke(?:Raw)?(?:<[^>]*>)?\(\s*'([a-z_]+)')");
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(QUORVANE_SOURCE_DIR) / "app/ui/src/bridge")) {
        if (entry.path().extension() != ".ts")
            continue;
        std::ifstream in(entry.path());
        const std::string text { std::istreambuf_iterator<char>(in), {} };
        // The iterator refers to both text and call, so they must outlive this loop.
        for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it)
            names.insert((*it)[1].str());
    }
    return names;
}

TEST(AllCommands, ServeExactlyTheCommandsThePageCalls)
{
    ipc::Dispatcher dispatcher;
    register_commands(dispatcher, host::App { std::make_shared<ipc::States>(), nullptr }, "/usr/bin/quorvane");
    const auto registered = dispatcher.names();
    const auto page = page_command_names();
    // The set drops repeated names, so the sizes are checked separately below.
    EXPECT_EQ(std::set<std::string>(registered.begin(), registered.end()), page);
    EXPECT_EQ(page.size(), command_count);
    EXPECT_EQ(dispatcher.size(), command_count);
}

} // namespace
} // namespace quorvane::commands::all_commands
