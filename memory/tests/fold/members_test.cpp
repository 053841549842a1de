/*
 * Checks that completing a task does not overwrite a change made to that task while git was
 * running. Each case plants a git wrapper that alters the row at a known moment, calls the
 * completion, and expects a refusal with the other change left in place.
 */
#include "memory/fold/members.h"

#include "memory/tests/fold/fold_fixture.h"

#include <cstdlib>
#include <filesystem>

namespace quorvane::fold::members {
namespace {

using test::FoldFixture;

// An agent that changes the task while the completion runs git: a git on PATH that, when asked
// for the integration head (the last step before the write), first updates the task the way a
// racing memory server would, then runs the real git.
class FoldCompleteRace : public FoldFixture {
public:
    void SetUp() override
    {
        FoldFixture::SetUp();
        fold = create({ "claude", "codex" });
        open_tasks(fold, { "Add parser" });
        // Kept before any test changes PATH, since both the wrapper and the cleanup need the
        // original value.
        saved_path = std::getenv("PATH");
    }
    // Runs even when an ASSERT ends the test early, so later tests do not find the wrapper.
    void TearDown() override { ::setenv("PATH", saved_path.c_str(), 1); }

    void race_with(const std::string& update)
    {
        const auto bin = tmp.path() / "bin";
        std::filesystem::create_directories(bin);
        // "$*" joins the arguments with spaces, so the pattern matches a call that ends in
        // "_integration rev-parse HEAD"; other calls go straight through. The update stands in
        // double quotes in the script and so must not contain any itself.
        write(bin / "git",
            "#!/bin/sh\n"
            "case \"$*\" in *_integration\\ rev-parse\\ HEAD)\n"
            "  sqlite3 '"
                + db_path.string() + "' \"" + update
                + "\" ;;\n"
                  "esac\n"
                  "exec "
                + real_git() + " \"$@\"\n");
        std::filesystem::permissions(bin / "git", std::filesystem::perms::owner_all);
        ::setenv("PATH", (bin.string() + ":" + saved_path).c_str(), 1);
    }

    // Looks in fixed folders and not through PATH, where the wrapper's folder comes first.
    static std::string real_git()
    {
        for (const char* dir : { "/usr/bin", "/bin", "/usr/local/bin" }) {
            if (std::filesystem::exists(std::filesystem::path(dir) / "git"))
                return std::string(dir) + "/git";
        }
        return "git";
    }

    Fold fold;
    std::string saved_path;
};

TEST_F(FoldCompleteRace, AChangeMadeWhileGitRanIsRefusedNotOverwritten)
{
    struct Case {
        const char* update;
        const char* message;
        const char* status;
    };
    const Case cases[] = {
        { "UPDATE fold_tasks SET status = 'working', owner = 'codex' WHERE seq = 1",
            "task 1 changed while it was checked: try again", "working" },
        { "UPDATE fold_tasks SET status = 'review' WHERE seq = 1", "task 1 is review", "review" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.update);
        // The racing update of the previous case stays in the row, so each case starts again from
        // an open task without an owner.
        ASSERT_TRUE(conn.exec("UPDATE fold_tasks SET status = 'open', owner = NULL WHERE seq = 1"));
        race_with(c.update);
        EXPECT_FOLD_ERROR(complete_task(conn, user, fold.id, 1), "refused", c.message);
        ::setenv("PATH", saved_path.c_str(), 1);
        EXPECT_EQ(to_string(model::task_by_seq(conn, fold.id, 1)->status), c.status);
        EXPECT_EQ(count("SELECT COUNT(*) FROM audit_events WHERE action = 'fold.task.complete'"), 0);
    }
}

} // namespace
} // namespace quorvane::fold::members
