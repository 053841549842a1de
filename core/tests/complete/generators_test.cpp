/*
 * Most tests put a fake tmux script first on PATH, run it through the generator runner and check
 * the lines, errors and leftover processes that come back. The script picks its behaviour from
 * FAKE_MODE and writes the pid of its background process to FAKE_PIDFILE, which the test reads
 * once the run has returned. The remaining tests use a real git repository, or package.json and
 * make files written to a temporary folder.
 */
#include "core/complete/generators.h"

#include "core/files.h"
#include "core/tests/support/temp_folder.h"
#include "core/tests/support/wait.h"

#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace {

using namespace quorvane;
using namespace quorvane::complete::generators;
using quorvane::testing_support::ScopedEnv;
using quorvane::testing_support::TempFolder;
using Lines = std::vector<std::string>;

// This list has to match both the runner's allowed arguments and the check at the top of the fake
// script, which otherwise prints a complaint and exits with 9.
const Lines tmux_sessions = { "tmux", "list-sessions", "-F", "#{session_name}" };

// What a fake program prints, chosen by FAKE_MODE; it refuses any other argument list.
constexpr const char* fake_tmux = R"SH(#!/bin/sh
[ "$*" = "list-sessions -F #{session_name}" ] || { echo "bad arguments: $*"; exit 9; }
case "$FAKE_MODE" in
  lines) printf '  alpha  \n\n\tbeta\nalpha\n' ;;
  fail) printf 'one\ntwo\n'; exit 1 ;;
  flood) yes "$(printf '%0999d' 0)" | head -c 1048576 ;;
  hang) sleep 30 & echo $! > "$FAKE_PIDFILE"; wait ;;
  orphan) sleep 30 & echo $! > "$FAKE_PIDFILE"; echo early ;;
  env) echo "prompt=$GIT_TERMINAL_PROMPT locks=$GIT_OPTIONAL_LOCKS"; pwd ;;
esac
)SH";

// The count includes the entries . and .. and the descriptor that opendir itself holds. That
// surplus is the same on every call, so only the difference between two counts means anything.
int open_fd_count()
{
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (::readdir(dir))
            ++count;
        ::closedir(dir);
    }
    return count;
}

// True once the process is gone or a zombie waiting for its new parent to reap it.
bool process_ended(pid_t pid)
{
    return testing_support::wait_until([pid] {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        // With no stat file left, the process has already been reaped.
        if (!std::getline(stat, line))
            return true;
        // The program name stands in parentheses and may itself contain spaces or a closing
        // parenthesis, so the last one is searched for. The state letter follows after one space:
        // in "123 (sleep) Z" the parenthesis is at 10 and the state at 12.
        auto close = line.rfind(')');
        return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
    });
}

class CompleteGenerators : public testing::Test {
protected:
    void SetUp() override
    {
        auto script = m_bin.write("tmux", fake_tmux);
        // The script can be started from PATH only with its execute bit set.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        // The fake's folder comes first so that it hides an installed tmux. The system folders
        // stay because the script itself needs tools such as sleep, yes and head.
        m_path.emplace("PATH", m_bin.str() + ":/usr/bin:/bin");
    }
    Result<std::vector<std::string>> run_tmux(const char* mode, std::uint64_t timeout_ms = 2'000)
    {
        ScopedEnv fake_mode("FAKE_MODE", mode);
        ScopedEnv pidfile("FAKE_PIDFILE", (m_work.path() / "pid").string());
        return run(m_work.str(), { GeneratorKind::script, tmux_sessions }, timeout_ms);
    }
    // Gives -1 when the pid file is missing and 0 when it holds no number, so callers check for a
    // value above zero before they use it as a pid.
    pid_t helper_pid() const
    {
        auto text = files::read_file(m_work.path() / "pid");
        return text ? static_cast<pid_t>(std::atoi(text->c_str())) : -1;
    }

    TempFolder m_bin;
    TempFolder m_work;
    // Optional because the value depends on m_bin and is set only in SetUp. It is declared after
    // the folders and so is destroyed before them.
    std::optional<ScopedEnv> m_path;
};

TEST_F(CompleteGenerators, ScriptLinesAreTrimmedAndBlankOnesDropped)
{
    // Order and duplicates are kept: the second alpha stays in the list.
    EXPECT_EQ(run_tmux("lines"), Result<Lines>(Lines { "alpha", "beta", "alpha" }));
    EXPECT_EQ(run_tmux("fail"), Result<Lines>(Lines { "one", "two" })) << "the exit status is not looked at";
    auto env = run_tmux("env");
    ASSERT_TRUE(env);
    // The runner sets both git variables to 0, so that git neither waits for a password prompt nor
    // takes optional locks, and it starts the program in the given folder.
    EXPECT_EQ(*env, (Lines { "prompt=0 locks=0", m_work.str() }));
}

TEST_F(CompleteGenerators, OutputIsCutAtTheReadCap)
{
    auto got = run_tmux("flood");
    ASSERT_TRUE(got) << got.error().display();
    // 262 whole lines of 1000 bytes and the first 144 bytes of the next.
    ASSERT_EQ(got->size(), 263u);
    EXPECT_EQ(got->front().size(), 999u);
    // 262 * 1000 + 144 = 262,144 bytes, or 256 KiB. The partial last line is returned like the
    // others. The first line has 999 characters because its newline is removed.
    EXPECT_EQ(got->back().size(), 144u);
}

TEST_F(CompleteGenerators, TimeOutKillsTheWholeGroupAndLeavesNoDescriptor)
{
    // Counted before the run, so that a pipe end left open on the time-out path shows up as a
    // difference below.
    int fds_before = open_fd_count();
    auto got = run_tmux("hang", 200);
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().kind, CoreErrorKind::invalid_input);
    EXPECT_EQ(got.error().text, "tmux timed out");
    auto grandchild = helper_pid();
    ASSERT_GT(grandchild, 0);
    EXPECT_TRUE(process_ended(grandchild)) << "the sleeping grandchild holds the pipe and must die with the group";
    EXPECT_EQ(open_fd_count(), fds_before);

    // A timeout of zero does not mean unlimited: the run would then end without an error once the
    // sleep finished.
    EXPECT_EQ(run_tmux("hang", 0).error().text, "tmux timed out");
    // 60 seconds is longer than the script's 30-second sleep, so without the cap the program would
    // finish and no time-out would be reported.
    EXPECT_EQ(run_tmux("hang", 60'000).error().text, "tmux timed out") << "capped at two seconds";
}

TEST_F(CompleteGenerators, HelperLeftHoldingThePipeDoesNotHoldTheAnswer)
{
    // The shell exits at once, but its background sleep inherited the pipe and keeps it open for
    // 30 seconds. Waiting for end of file would run into the 2-second timeout, so the answer has
    // to come from the program's own exit.
    EXPECT_EQ(run_tmux("orphan"), Result<Lines>(Lines { "early" }));
    auto helper = helper_pid();
    ASSERT_GT(helper, 0);
    EXPECT_TRUE(process_ended(helper));
}

TEST_F(CompleteGenerators, RefusedProgramsAndArguments)
{
    struct Case {
        Lines argv;
        std::string error;
    };
    // Program and arguments are compared exactly: a full path, another letter case, an extra
    // option and a list that is one argument short are all refused. The error shows whether the
    // program or its arguments were the reason.
    const Case cases[] = {
        { {}, "empty generator" },
        { { "/usr/bin/git", "remote" }, "generator program '/usr/bin/git' is not allowed" },
        { { "ls" }, "generator program 'ls' is not allowed" },
        { { "Git", "remote" }, "generator program 'Git' is not allowed" },
        { { "" }, "generator program '' is not allowed" },
        { { "tmux", "kill-server" }, "generator arguments 'tmux kill-server' are not allowed" },
        { { "git", "-c", "core.pager=sh", "remote" },
            "generator arguments 'git -c core.pager=sh remote' are not allowed" },
        { { "tmux", "list-sessions", "-F" }, "generator arguments 'tmux list-sessions -F' are not allowed" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        auto got = run(m_work.str(), { GeneratorKind::script, c.argv }, 200);
        ASSERT_FALSE(got);
        EXPECT_EQ(got.error().kind, CoreErrorKind::invalid_input);
        EXPECT_EQ(got.error().text, c.error);
    }
}

TEST_F(CompleteGenerators, ProgramsThatCannotStart)
{
    // Without the system folders no kubectl is found, even on a machine that has one.
    ScopedEnv only_fakes("PATH", m_bin.str());
    auto missing
        = run(m_work.str(), { GeneratorKind::script, { "kubectl", "config", "get-contexts", "-o", "name" } }, 200);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().text, "cannot run kubectl: No such file or directory (os error 2)");

    auto no_folder = run((m_work.path() / "gone").string(), { GeneratorKind::script, tmux_sessions }, 200);
    ASSERT_FALSE(no_folder);
    // Only the start of the message is compared, which leaves the system's reason open. The prefix
    // names the program although it is the folder that is missing.
    EXPECT_EQ(no_folder.error().text.rfind("cannot run tmux: ", 0), 0u);
}

TEST(CompleteGeneratorsGit, BranchesOfARealRepository)
{
    TempFolder repo;
    // The name, mail address and default branch are passed on the command line, so the result does
    // not depend on the machine's git configuration. The empty commit is needed because a branch
    // must point to a commit.
    std::string cmd = "cd '" + repo.str()
        + "' && git -c init.defaultBranch=main init -q . && "
          "git -c user.name=t -c user.email=t@t commit -q --allow-empty -m init && git branch feature/x";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    auto got = run(repo.str(), { GeneratorKind::script, { "git", "branch", "--format=%(refname:short)" } }, 2'000);
    // git lists branches by name, so feature/x comes first although main was created earlier.
    EXPECT_EQ(got, Result<Lines>(Lines { "feature/x", "main" }));
}

TEST(CompleteGeneratorsJson, FormIsKeyOrdered)
{
    EXPECT_EQ(
        to_json({ GeneratorKind::script, { "git", "remote" } }).dump(), R"({"argv":["git","remote"],"kind":"script"})");
    // An empty argv is left out of the object altogether.
    EXPECT_EQ(to_json({ GeneratorKind::npm_scripts, {} }).dump(), R"({"kind":"npmScripts"})");
    EXPECT_EQ(parse_generator_kind("makeTargets"), GeneratorKind::make_targets);
    EXPECT_EQ(parse_generator_kind("MakeTargets"), std::nullopt);
}

TEST(CompleteGeneratorsNpm, NearestPackageJsonWithinTwelveFolders)
{
    TempFolder dir;
    dir.write("package.json", R"({"scripts": {"test": "t", "build": "b", "dev": "d"}})");
    auto two_below = dir.mkdir("a/b");
    // The file is found two folders up, and the script names come back sorted, not in file order.
    EXPECT_EQ(npm_scripts(two_below.string()), (Lines { "build", "dev", "test" }));

    std::filesystem::path deep = dir.path();
    // The only package.json is then 12 parents above the start folder, one too far for a search of
    // twelve folders that begins with the start folder itself.
    for (int i = 0; i < 12; ++i)
        deep /= "d";
    std::filesystem::create_directories(deep);
    EXPECT_TRUE(npm_scripts(deep.string()).empty()) << "12 levels above is out of reach";

    dir.write("a/package.json", "{ not json");
    EXPECT_TRUE(npm_scripts((dir.path() / "a").string()).empty()) << "an invalid file ends the search";
    dir.write("a/b/package.json", R"({"name": "x"})");
    EXPECT_TRUE(npm_scripts(two_below.string()).empty());
    EXPECT_TRUE(npm_scripts("").empty());
}

TEST(CompleteGeneratorsMake, TargetsInFileOrder)
{
    TempFolder dir;
    // Only plain rule names count. Special targets, recipe lines, assignments, pattern rules,
    // names with variables, comments and indented lines are skipped. "build test:" gives two
    // targets, and the last line adds only again because all is already listed.
    dir.write("Makefile",
        "all: build\nbuild test: deps\n.PHONY: all\n\tcc -o x\nVAR := x\nCC = gcc\n%.o: %.c\n$(OUT): x\n"
        "# comment: no\n indented: no\nall again: x\r\n");
    EXPECT_EQ(make_targets(dir.str()), (Lines { "all", "build", "test", "again" }));
    dir.write("GNUmakefile", "gnu:\n");
    // GNUmakefile is taken in place of Makefile, and the two are not merged.
    EXPECT_EQ(make_targets(dir.str()), (Lines { "gnu" }));
    TempFolder empty;
    EXPECT_TRUE(make_targets(empty.str()).empty());
}

} // namespace
