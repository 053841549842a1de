/*
 * Checks how an identity, made of an agent name and a pane label, is derived from session,
 * terminal and process facts, and how a directory is mapped to its git root. The compose cases
 * feed in fixed inputs, while the detect cases go through environment variables. The process test
 * starts two real sleepers, asks ps_field about them while a decoy ps is on the PATH, and then
 * compares the answers with the real ps. That order matters, because both sleepers must stay alive
 * until the last comparison.
 */
#include "memory/identity.h"

#include "core/tests/support/temp_folder.h"

#include "core/unicode.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quorvane::identity {
namespace {

TEST(IdentityCompose, PaneAndAgentFallBackInOrder)
{
    struct Case {
        Inputs inputs;
        std::string agent;
        std::string pane;
    };
    std::vector<Case> const cases {
        { { 42, "4f2a", "Claude", "pts/1", "bash" }, "Claude", "quorvane:4f2a" },
        { { 42, std::nullopt, std::nullopt, "ttys004", "/usr/local/bin/Claude" }, "claude", "tty:ttys004" },
        { { 42, std::nullopt, std::nullopt, "??", "-zsh" }, "zsh", "pid:42" },
        { { 42, std::nullopt, std::nullopt, "?", "-" }, "unknown", "pid:42" },
        { { 42, std::nullopt, std::nullopt, std::nullopt, "/opt/bin/" }, "unknown", "pid:42" },
        { { 7, std::nullopt, std::nullopt, std::nullopt, std::nullopt }, "unknown", "pid:7" },
        { { 7, std::nullopt, std::nullopt, std::nullopt, "CODEX" }, "codex", "pid:7" },
    };
    testing_support::TempFolder tmp;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.agent + " " + c.pane);
        Identity const id = compose(c.inputs, tmp.path());
        EXPECT_EQ(id.agent, c.agent);
        EXPECT_EQ(id.pane, c.pane);
    }
}

TEST(IdentityDetect, ReadsTheEnvironmentTrimmedAndTheUserStaysUser)
{
    testing_support::TempFolder tmp;
    testing_support::ScopedEnv session("QUORVANE_SESSION_ID", "  4f2a \t");
    testing_support::ScopedEnv agent("QUORVANE_AGENT", " Claude ");
    Identity const id = detect(tmp.path());
    EXPECT_EQ(id.pane, "quorvane:4f2a");
    EXPECT_EQ(id.agent, "Claude");
    // QUORVANE_AGENT is still set here, so this shows that it does not affect the user's identity.
    EXPECT_EQ(detect_user(tmp.path()).agent, "user");
    {
        testing_support::ScopedEnv blank("QUORVANE_SESSION_ID", "   ");
        // rfind with position 0 can match only at the start, so a result other than 0 means the
        // prefix is absent: a blank session id counts as unset.
        EXPECT_NE(detect(tmp.path()).pane.rfind("quorvane:", 0), 0u);
    }
}

// What the real ps prints for one field of a process, trimmed.
std::string real_ps(pid_t pid, const char* field)
{
    // Callers pass fields such as "tty=", where the empty heading after the equals sign makes ps
    // leave out its header line.
    std::string const command = fmt::format("ps -o {} -p {}", field, pid);
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return "(ps did not start)";
    std::string out;
    char buffer[256];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    ::pclose(pipe);
    return std::string(unicode::trim(out));
}

// A sleeping child in a session of its own: on the given terminal, or on none.
pid_t start_sleeper(const std::filesystem::path& program, const std::optional<std::string>& terminal)
{
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // A new session starts without a controlling terminal, so the sleeper cannot inherit the one
    // the test runs on.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opened after setsid, the terminal becomes the child's controlling terminal.
    posix_spawn_file_actions_addopen(&actions, 0, terminal ? terminal->c_str() : "/dev/null", O_RDWR, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string path = program.string();
    // The 30 seconds also limit how long a sleeper outlives a test that stops early on a failed
    // assertion.
    char* argv[] = { path.data(), const_cast<char*>("30"), nullptr };
    pid_t pid = -1;
    if (posix_spawn(&pid, path.c_str(), &actions, &attr, argv, environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    return pid;
}

TEST(IdentityPs, ProcGivesWhatPsPrints)
{
    testing_support::TempFolder tmp;
    // A name that is long, has blanks and capitals: the kernel keeps its first 15 bytes.
    auto const renamed = tmp.path() / "Agent Program With A Long Name";
    // The kernel takes the process name from the path that was executed, so a symlink is enough to
    // rename sleep.
    std::filesystem::create_symlink("/bin/sleep", renamed);

    // O_NOCTTY keeps the pseudo-terminal from becoming the test's own controlling terminal.
    int const master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    std::string const slave = ::ptsname(master);

    pid_t const on_pty = start_sleeper(renamed, slave);
    pid_t const detached = start_sleeper("/bin/sleep", std::nullopt);
    ASSERT_GT(on_pty, 0);
    ASSERT_GT(detached, 0);

    struct Answer {
        std::optional<std::string> tty, comm;
    };
    // Answers are stored and compared only after the block ends, since real_ps needs the restored
    // PATH to find the real ps.
    std::map<pid_t, Answer> from_proc;
    {
        // A ps that answers wrongly and leaves a mark: the answers must come from /proc alone.
        auto const bin = tmp.path() / "bin";
        std::filesystem::create_directories(bin);
        std::ofstream(bin / "ps") << "#!/bin/sh\necho ran >> \"" << (tmp.path() / "ps-ran").string()
                                  << "\"\necho fake\n";
        std::filesystem::permissions(bin / "ps", std::filesystem::perms::owner_all);
        testing_support::ScopedEnv fake_ps("PATH", bin.string());
        for (pid_t pid : { on_pty, detached })
            from_proc[pid] = { ps_field(pid, "tty="), ps_field(pid, "comm=") };
    }
    EXPECT_FALSE(std::filesystem::exists(tmp.path() / "ps-ran"));
    for (pid_t pid : { on_pty, detached }) {
        SCOPED_TRACE(pid);
        EXPECT_EQ(from_proc[pid].tty, real_ps(pid, "tty="));
        EXPECT_EQ(from_proc[pid].comm, real_ps(pid, "comm="));
    }
    // Dropping the five characters of "/dev/" turns "/dev/pts/3" into "pts/3".
    EXPECT_EQ(from_proc[on_pty].tty, slave.substr(5));
    EXPECT_EQ(from_proc[on_pty].comm, "Agent Program W");
    EXPECT_EQ(from_proc[detached].tty, "?");
    EXPECT_EQ(from_proc[detached].comm, "sleep");

    // The master is closed only after this loop, as closing it earlier would hang up the terminal
    // under its sleeper.
    for (pid_t pid : { on_pty, detached }) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    ::close(master);
    // This pid lies above the largest one Linux hands out, so no such process can exist.
    EXPECT_FALSE(ps_field(0x7ffffff0, "comm="));
}

TEST(GitRoot, FindsTheNearestCheckoutOrWorktree)
{
    testing_support::TempFolder tmp;
    // Resolving symlinks first keeps a linked temporary folder from making equal directories
    // compare as different paths.
    auto const base = std::filesystem::canonical(tmp.path());
    tmp.mkdir("repo/.git");
    tmp.mkdir("repo/src/deep");
    tmp.mkdir("wt/sub");
    // In a linked worktree .git is a file rather than a directory, and its target need not exist
    // for the root to be found.
    tmp.write("wt/.git", "gitdir: /elsewhere\n");
    tmp.mkdir("plain");
    EXPECT_EQ(mcp::git_root(base / "repo/src/deep"), base / "repo");
    EXPECT_EQ(mcp::git_root(base / "repo/src/../src"), base / "repo");
    EXPECT_EQ(mcp::git_root(base / "wt/sub"), base / "wt");
    // Outside any repository (assuming the temporary folder is not inside one).
    EXPECT_EQ(mcp::git_root(base / "plain"), base / "plain");
    EXPECT_EQ(mcp::git_root(base / "plain/missing/x"), base / "plain/missing/x");
}

} // namespace
} // namespace quorvane::identity
