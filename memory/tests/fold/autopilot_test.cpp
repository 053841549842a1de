/*
 * Pins down what an agent is told and how it is started, for each autopilot mode. Two builders
 * make a fold and a member with fixed paths; agent_instructions turns them into the prompt text,
 * and agent_command puts that text into a launch with a folder, a program and arguments. Claude
 * and codex get arguments that differ by mode, and the other agents tested start with none.
 * Nothing is run: the tests compare the values that would be used.
 */
#include "memory/fold/autopilot.h"

#include <gtest/gtest.h>

namespace quorvane::fold::autopilot {
namespace {

using Args = std::vector<std::string>;

// The mode is a plain string, so a test can also pass one that does not exist.
Fold make_fold(std::string mode, bool installs = false)
{
    Fold fold;
    fold.name = "Login";
    fold.repo = "/src/app";
    fold.autopilot = std::move(mode);
    fold.allow_installs = installs;
    return fold;
}

// The name and the agent are separate, since a member such as claude-2 runs the agent claude. The
// branch is the same for all names.
FoldMember make_member(std::string name, std::string agent, std::string worktree = "/f/wt/claude")
{
    FoldMember m;
    m.member = std::move(name);
    m.agent = std::move(agent);
    m.role = "member";
    m.worktree = std::move(worktree);
    m.branch = "fold/login/claude";
    return m;
}

// The text for a member that starts in the user's checkout and has to be sent to its worktree by
// absolute paths and cd. It is compared whole, so a change of wording has to be made here too.
const std::string checkout_text
    = "Quorvane fold \"Login\": you are claude (member). You were started in the user's checkout "
      "/src/app. Treat it as read-only: read files there if useful, but never edit, create, delete or "
      "commit anything in it. Your own workspace is the Git worktree /f/wt/claude on branch "
      "fold/login/claude: make every change there (use absolute paths under it), and run builds, tests "
      "and git commands there (start shell commands with cd '/f/wt/claude' &&). Commit your work in "
      "that worktree before you call task_done. When the user says \"Start.\", begin your part of the "
      "fold: call fold_status, then fold_next, and follow the fold instructions (work only in your own "
      "worktree).";

// The text for a member that starts in its worktree. It differs from the one above in where the
// agent finds itself and in the warning that it runs without a sandbox.
const std::string full_text
    = "Quorvane fold \"Login\": you are claude (member). You were started in your own workspace, the "
      "Git worktree /f/wt/claude on branch fold/login/claude: make every change there, and run builds, "
      "tests and git commands there (start shell commands with cd '/f/wt/claude' &&). The user's "
      "checkout /src/app is read-only: read files there if useful, but never edit, create, delete or "
      "commit anything in it. Commit your work in your worktree before you call task_done. You run "
      "without asking the user and without a sandbox, so take care: stay in your worktree, and never "
      "delete, push or publish anything unless your task says so. When the user says \"Start.\", begin "
      "your part of the fold: call fold_status, then fold_next, and follow the fold instructions (work "
      "only in your own worktree).";

TEST(AutopilotInstructions, TextPerModeAndAgent)
{
    EXPECT_EQ(agent_instructions(make_fold("ask"), make_member("claude", "claude")), checkout_text);
    // An unknown mode is treated as ask, the mode with the least freedom.
    EXPECT_EQ(agent_instructions(make_fold("bogus"), make_member("claude", "claude")), checkout_text);
    EXPECT_EQ(agent_instructions(make_fold("full"), make_member("claude", "claude")), full_text);
    // gemini and unknown agents always get the checkout text.
    for (const auto* mode : { "ask", "hands-off", "full" }) {
        SCOPED_TRACE(mode);
        // The member is named claude but its agent is gemini, which shows that the agent and not
        // the name picks the text.
        const auto text = agent_instructions(make_fold(mode), make_member("claude", "gemini"));
        EXPECT_NE(text.find("You were started in the user's checkout"), std::string::npos);
    }
    // Hands-off has a text of its own about the sandbox. Only the part on network access is
    // checked, first without installs and then with them.
    const auto sandboxed = agent_instructions(make_fold("hands-off"), make_member("claude", "codex"));
    EXPECT_NE(sandboxed.find("temporary folders, with no network access. If the sandbox"), std::string::npos);
    const auto installs = agent_instructions(make_fold("hands-off", true), make_member("claude", "claude"));
    EXPECT_NE(installs.find("temporary folders, and reach only package registries and GitHub (to "
                            "install dependencies). If the sandbox blocks"),
        std::string::npos);
    // The path goes into a shell command inside the prompt, so its quote is escaped as '\''.
    const auto quoted = agent_instructions(make_fold("ask"), make_member("claude", "claude", "/f/it's"));
    EXPECT_NE(quoted.find("cd '/f/it'\\''s' &&"), std::string::npos);
}

TEST(AutopilotLaunch, ClaudeArgumentsPerMode)
{
    // The trailing slash is deliberate: it stays in the folder arguments but is dropped in the
    // permission patterns, which would otherwise hold a double slash before the stars.
    const auto member = make_member("claude-2", "claude", "/f/wt/claude/");
    const auto ask = agent_command(make_fold("ask"), member, AgentKind::claude, "", "");
    EXPECT_EQ(ask.cwd, "/src/app");
    EXPECT_EQ(ask.program, "claude");
    EXPECT_EQ(ask.args,
        (Args { "--add-dir", "/f/wt/claude/", "--append-system-prompt", agent_instructions(make_fold("ask"), member),
            "--settings",
            R"j({"permissions":{"allow":["Edit(//f/wt/claude/**)","mcp__quorvane-memory"],"deny":["Edit(//src/app/**)"]}})j",
            "Start." }));

    const auto hands = agent_command(make_fold("hands-off"), member, AgentKind::claude, "", "");
    // Hands-off starts in the worktree, whereas ask starts in the checkout.
    EXPECT_EQ(hands.cwd, "/f/wt/claude/");
    EXPECT_EQ(Args(hands.args.begin(), hands.args.begin() + 2), (Args { "--permission-mode", "dontAsk" }));
    // The settings sit at index 5, after the two permission words checked above and three more
    // arguments. With no installs allowed the domain list is empty and strict.
    EXPECT_EQ(hands.args[5],
        R"j({"permissions":{"allow":["Edit(//f/wt/claude/**)","Read(//f/wt/claude/**)","Read(//src/app/**)","Bash","mcp__quorvane-memory"]},)j"
        R"j("sandbox":{"allowUnsandboxedCommands":false,"autoAllowBashIfSandboxed":true,"enabled":true,"failIfUnavailable":true,)j"
        R"j("network":{"allowedDomains":[],"strictAllowlist":true}}})j");
    // Allowing installs changes the same argument: the domain list is now filled. Only its length
    // is checked, so a new host means a new count.
    const auto hosts
        = nlohmann::json::parse(agent_command(make_fold("hands-off", true), member, AgentKind::claude, "", "").args[5]);
    EXPECT_EQ(hosts["sandbox"]["network"]["allowedDomains"].size(), 17u);
    EXPECT_EQ(hands.args.back(), "Start.");

    const auto full = agent_command(make_fold("full"), member, AgentKind::claude, "", "");
    EXPECT_EQ(full.args[1], "bypassPermissions");
    // Even without a sandbox the settings still deny edits in the user's checkout.
    EXPECT_EQ(full.args[5], R"j({"permissions":{"deny":["Edit(//src/app/**)"]},"sandbox":{"enabled":false}})j");
}

TEST(AutopilotLaunch, CodexArgumentsPerMode)
{
    auto member = make_member("codex", "codex", "/f/wt/codex");
    auto fold = make_fold("ask");
    // A quote and a line break in the name show whether the text survives being placed inside a
    // quoted configuration value.
    fold.name = "Say \"hi\"\nnow";
    const auto instructions = agent_instructions(fold, member);
    const auto developer = "developer_instructions=" + json_quote(instructions);
    // The expected values below are built with json_quote as well, so this check against literal
    // text is what proves the escaping itself.
    EXPECT_NE(developer.find("Say \\\"hi\\\"\\nnow"), std::string::npos);
    const std::string approval = "mcp_servers.quorvane-memory.default_tools_approval_mode=\"approve\"";
    // Passed when codex starts in the worktree, so in full and hands-off but not in ask, which
    // starts in the checkout.
    const std::string trust = "projects={ \"/f/wt/codex\" = { trust_level = \"trusted\" } }";

    // The last two arguments are folders that the hands-off rules below make writable, the second
    // one only in part. Ask and full do not use them.
    const auto ask = agent_command(fold, member, AgentKind::codex, "/g/wt", "/src/app/.git");
    EXPECT_EQ(ask.cwd, "/src/app");
    EXPECT_EQ(ask.args, (Args { "--add-dir", "/f/wt/codex", "-c", developer, "-c", approval, "Start." }));

    fold.autopilot = "full";
    const auto full = agent_command(fold, member, AgentKind::codex, "/g/wt", "/src/app/.git");
    EXPECT_EQ(full.cwd, "/f/wt/codex");
    // The instructions are built again because their text depends on the mode that was just
    // changed.
    EXPECT_EQ(full.args,
        (Args { "--dangerously-bypass-approvals-and-sandbox", "-c",
            "developer_instructions=" + json_quote(agent_instructions(fold, member)), "-c", approval, "-c", trust,
            "Start." }));

    fold.autopilot = "hands-off";
    const auto sandboxed_dev = "developer_instructions=" + json_quote(agent_instructions(fold, member));
    // The checkout is readable only. Committing from a linked worktree also writes to the shared
    // repository, so objects, refs and logs under .git are writable, but not .git as a whole.
    const std::string filesystem
        = "permissions.quorvane-fold.filesystem={ \"/src/app\" = \"read\", \"/g/wt\" = \"write\", "
          "\"/src/app/.git/objects\" = \"write\", \"/src/app/.git/refs\" = \"write\", "
          "\"/src/app/.git/logs\" = \"write\" }";
    // The ten arguments that come before the place where the install settings go in.
    const Args base { "-c", sandboxed_dev, "-c", approval, "-c", "default_permissions=\"quorvane-fold\"", "-c",
        "permissions.quorvane-fold.extends=\":workspace\"", "-c", filesystem };
    Args expected = base;
    expected.insert(expected.end(), { "-c", "approval_policy=\"never\"", "-c", trust, "Start." });
    EXPECT_EQ(agent_command(fold, member, AgentKind::codex, "/g/wt", "/src/app/.git").args, expected);

    fold.allow_installs = true;
    const auto with_installs = agent_command(fold, member, AgentKind::codex, "/g/wt", "/src/app/.git").args;
    // Installs add two -c pairs, so 15 arguments become 19. They sit at indexes 10 to 13, right
    // after the base, and push the approval policy to 14 and 15.
    ASSERT_EQ(with_installs.size(), expected.size() + 4);
    EXPECT_EQ(with_installs[10], "-c");
    EXPECT_EQ(with_installs[11], "features.network_proxy=true");
    // Searching backwards from position 0 can only match at the very start, so a result of 0 means
    // the text begins this way.
    EXPECT_EQ(with_installs[13].rfind("permissions.quorvane-fold.network={ enabled = true, domains = { "
                                      "\"registry.npmjs.org\" = \"allow\", ",
                  0),
        0u);
    EXPECT_EQ(with_installs[14], "-c");
    EXPECT_EQ(with_installs[15], "approval_policy=\"never\"");
}

// Neither the mode nor the permission to install changes anything here: even in ask these agents
// start in the worktree and get no arguments.
TEST(AutopilotLaunch, OtherAgentsStartBareInTheWorktree)
{
    for (const auto* mode : { "ask", "hands-off", "full" }) {
        SCOPED_TRACE(mode);
        const auto fold = make_fold(mode, true);
        // Without a known kind the agent's name is used as the program. The cursor kind below has
        // a program name that differs from its agent name.
        EXPECT_EQ(agent_command(fold, make_member("aider", "aider"), std::nullopt, "", ""),
            (AgentLaunch { "/f/wt/claude", "aider", {} }));
        EXPECT_EQ(agent_command(fold, make_member("gemini", "gemini"), AgentKind::gemini, "", ""),
            (AgentLaunch { "/f/wt/claude", "gemini", {} }));
        EXPECT_EQ(agent_command(fold, make_member("cursor", "cursor"), AgentKind::cursor, "", ""),
            (AgentLaunch { "/f/wt/claude", "cursor-agent", {} }));
    }
}

} // namespace
} // namespace quorvane::fold::autopilot
