/*
 * Checks how the bundled memory program is copied to .local/bin under a home folder, using a small
 * script in place of the real program. Each test arranges the target, calls refresh() and compares
 * the outcome with the file on disk and the newest audit entry. Installing, updating and failing
 * are audited; an up-to-date target and a missing source leave no entry.
 */
#include "app/host/memory_tool.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/tests/host/host_fixture.h"
#include "core/tests/support/file_modes.h"

namespace quorvane::host {
namespace {

namespace fs = std::filesystem;

class MemoryTool : public testing::HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        home = folder.path() / "home";
        source = folder.write("bundle/bin/quorvane-memory", "#!/bin/sh\necho memory 0.1.5\n");
        target = home / ".local" / "bin" / "quorvane-memory";
    }

    // Follows a symbolic link, and gives an empty string when the target cannot be opened.
    std::string target_bytes() const
    {
        std::ifstream in(target, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }

    MemoryToolsOutcome refresh() { return refresh_memory_program(home, source, *state); }

    fs::path home;
    fs::path source;
    fs::path target;
};

TEST_F(MemoryTool, MissingTargetIsInstalledExecutableAndAudited)
{
    auto outcome = refresh();
    EXPECT_EQ(outcome.state, MemoryToolsState::installed);
    EXPECT_EQ(to_json(outcome), (nlohmann::json { { "state", "installed" } }));
    EXPECT_EQ(target_bytes(), "#!/bin/sh\necho memory 0.1.5\n");
    struct stat st { };
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // The mask keeps the set-id and sticky bits, so the check also fails if one of those is set.
    EXPECT_EQ(st.st_mode & 07777, 0755u);
    auto rows = audit_rows();
    EXPECT_EQ(rows.back().action, "memory.tools.install");
    EXPECT_EQ(rows.back().actor, "system:quorvane");
    EXPECT_EQ(rows.back().outcome, "success");
    EXPECT_EQ(rows.back().details, (nlohmann::json { { "version", "0.1.5" } }));
    EXPECT_TRUE(news_of(outcome));
}

TEST_F(MemoryTool, IdenticalTargetOrLinkToItIsLeftAlone)
{
    ASSERT_EQ(refresh().state, MemoryToolsState::installed);
    auto before = audit_rows().size();
    EXPECT_EQ(refresh().state, MemoryToolsState::current);
    // A link is judged by the contents it leads to. As these equal the source, the link must
    // survive and not be replaced by a file.
    fs::path copy = folder.write("elsewhere/quorvane-memory", target_bytes());
    fs::remove(target);
    fs::create_symlink(copy, target);
    auto outcome = refresh();
    EXPECT_EQ(outcome.state, MemoryToolsState::current);
    EXPECT_FALSE(news_of(outcome));
    EXPECT_TRUE(fs::is_symlink(target));
    EXPECT_EQ(audit_rows().size(), before);
}

TEST_F(MemoryTool, AnyDifferenceIsReplacedNewerOrNot)
{
    // The first text has the same length as the source and differs in one digit, so comparing
    // sizes would miss it. It also names a later version, which is still overwritten by the
    // bundled one.
    for (std::string other : { "#!/bin/sh\necho memory 0.1.6\n", "newer and longer contents\n" }) {
        SCOPED_TRACE(other);
        folder.write("home/.local/bin/quorvane-memory", other);
        auto outcome = refresh();
        EXPECT_EQ(outcome.state, MemoryToolsState::updated);
        EXPECT_EQ(target_bytes(), "#!/bin/sh\necho memory 0.1.5\n");
        EXPECT_EQ(audit_rows().back().action, "memory.tools.update");
    }
    // A link to different contents becomes a regular file.
    fs::path stale = folder.write("elsewhere/old", "old");
    fs::remove(target);
    fs::create_symlink(stale, target);
    EXPECT_EQ(refresh().state, MemoryToolsState::updated);
    EXPECT_FALSE(fs::is_symlink(target));
}

// A start killed while it copied the program (32 MB) left its temporary beside the target.
TEST_F(MemoryTool, TheTemporaryOfAKilledStartIsRemoved)
{
    // Forking and reaping a child yields a process id that has just ended. The child leaves with
    // _exit so that it runs none of the test program's exit handlers.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const auto dead = ".quorvane-memory." + std::to_string(child) + ".tmp";
    // The parent of this test is still running, so a temporary with its id may be in use and has
    // to be left alone.
    const auto running = ".quorvane-memory." + std::to_string(::getppid()) + "-a1b2c3.tmp";
    folder.write("home/.local/bin/" + running, "another start's copy");
    // The leftover is put back for the second round, where the target is already current. It must
    // go then too, so the clean-up cannot depend on a copy being made.
    for (auto expected : { MemoryToolsState::installed, MemoryToolsState::current }) {
        folder.write("home/.local/bin/" + dead, "half a program");
        EXPECT_EQ(refresh().state, expected);
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(target.parent_path()))
            left.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order; sorted, the name with the leading dot comes
        // first.
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string> { running, "quorvane-memory" }));
    }
}

TEST_F(MemoryTool, NoToolBesideTheProgramIsNotBundledSilently)
{
    auto before = audit_rows().size();
    // A path with nothing there and a path that is a folder are treated alike.
    for (auto missing : { folder.path() / "bundle" / "none", folder.path() / "bundle" }) {
        auto outcome = refresh_memory_program(home, missing, *state);
        EXPECT_EQ(outcome.state, MemoryToolsState::not_bundled);
        EXPECT_FALSE(news_of(outcome));
    }
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(audit_rows().size(), before);
}

TEST_F(MemoryTool, UnwritableFolderFailsWithTheSystemsTextAndAnErrorAudit)
{
    // Mode bits do not stop some processes, such as those of root, and then the copy would
    // succeed.
    if (!testing_support::file_modes_hold())
        GTEST_SKIP() << "this process writes into read-only folders";
    fs::create_directories(target.parent_path());
    fs::permissions(target.parent_path(), fs::perms(0555));
    auto outcome = refresh();
    // Writing is allowed again straight after the call, so the temporary folder can be emptied
    // later.
    fs::permissions(target.parent_path(), fs::perms(0755));
    EXPECT_EQ(outcome.state, MemoryToolsState::failed);
    EXPECT_FALSE(outcome.reason.empty());
    EXPECT_EQ(to_json(outcome)["reason"], outcome.reason);
    auto rows = audit_rows();
    EXPECT_EQ(rows.back().action, "memory.tools.failed");
    EXPECT_EQ(rows.back().outcome, "error");
    EXPECT_EQ(rows.back().details, (nlohmann::json { { "version", "0.1.5" } }));
}

TEST_F(MemoryTool, AFileWhereTheFolderShouldBeFailsWithoutThrowing)
{
    // Makes "bin" a regular file, so the target's parent folder can be neither created nor used.
    // The failure must come back as an outcome and still be audited.
    folder.write("home/.local/bin", "not a folder");
    auto outcome = refresh();
    EXPECT_EQ(outcome.state, MemoryToolsState::failed);
    EXPECT_EQ(audit_rows().back().outcome, "error");
}

} // namespace
} // namespace quorvane::host
