/*
 * Checks how a shell is launched so that it loads the integration. integration_plan turns a shell
 * kind, the integration folder and the user's own ZDOTDIR into arguments and environment pairs,
 * which are compared literally. user_zdotdir finds the value that goes in as that third input, and
 * login_args picks plain login arguments from the shell's path alone.
 */
#include "session/integration.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace quorvane::session {
namespace {

TEST(IntegrationPlan, LaunchPlanPerShellKind)
{
    // The quote marks and the backslash make each shell's own quoting visible: fish escapes ' and
    // \, PowerShell doubles the ', and nu escapes " and \.
    const std::filesystem::path dir = "/data/it's \"v\"\\x";
    EXPECT_EQ(integration_plan(ShellKind::zsh, dir, std::nullopt),
        (IntegrationPlan {
            { "-l" }, { { "ZDOTDIR", dir.string() + "/zsh" }, { "QUORVANE_INTEGRATION_DIR", dir.string() } } }));
    // An empty ZDOTDIR is still handed on, as an empty pair; only nullopt leaves the pair out, as
    // above.
    EXPECT_EQ(integration_plan(ShellKind::zsh, dir, std::string("")).env.back(),
        (std::pair<std::string, std::string> { "QUORVANE_USER_ZDOTDIR", "" }));
    EXPECT_EQ(integration_plan(ShellKind::bash, dir, std::nullopt),
        (IntegrationPlan {
            { "--rcfile", dir.string() + "/quorvane.bash", "-i" }, { { "QUORVANE_BASH_LOGIN", "1" } } }));
    EXPECT_EQ(integration_plan(ShellKind::fish, dir, std::nullopt).args,
        (std::vector<std::string> { "-l", "--init-command", R"(source '/data/it\'s "v"\\x/quorvane.fish')" }));
    EXPECT_EQ(integration_plan(ShellKind::powershell, dir, std::nullopt).args,
        (std::vector<std::string> { "-NoLogo", "-NoExit", "-Command", R"(. '/data/it''s "v"\x/quorvane.ps1')" }));
    EXPECT_EQ(integration_plan(ShellKind::nu, dir, std::nullopt).args,
        (std::vector<std::string> { "-l", "-e", R"(source "/data/it's \"v\"\\x/quorvane.nu")" }));
    EXPECT_TRUE(integration_plan(ShellKind::nu, dir, std::nullopt).env.empty());
}

TEST(IntegrationPlan, UserZdotdirFromTheLastRequestPairElseOurOwn)
{
    // The last pair wins even when it is empty, so "/a" is not fallen back to.
    EXPECT_EQ(user_zdotdir({ { "ZDOTDIR", "/a" }, { "X", "1" }, { "ZDOTDIR", "" } }), std::string(""));
    ::setenv("ZDOTDIR", "/mine", 1);
    EXPECT_EQ(user_zdotdir({}), std::string("/mine"));
    ::unsetenv("ZDOTDIR");
    EXPECT_EQ(user_zdotdir({}), std::nullopt);
}

TEST(IntegrationPlan, LoginArgumentsByShellName)
{
    // Case, folder and ".exe" do not matter, but "bash-5.2" is not taken for bash.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        { "/bin/zsh", { "-l" } },
        { "/usr/bin/Bash", { "-l" } },
        { "dash", { "-l" } },
        { "/opt/nu", { "-l" } },
        { "/usr/bin/pwsh", { "-NoLogo" } },
        { "C:\\Windows\\powershell.exe", { "-NoLogo" } },
        { "cmd", {} },
        { "/usr/bin/tmux", {} },
        { "/bin/bash-5.2", {} },
    };
    for (const auto& [shell, args] : cases)
        EXPECT_EQ(login_args(shell), args) << shell;
}

} // namespace
} // namespace quorvane::session
