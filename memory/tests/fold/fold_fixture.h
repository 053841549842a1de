/*
 * Gives fold tests real Git and SQLite state to work on. SetUp prepares the environment, then the
 * repository, then the database, and the helpers build on that: create makes a fold, open_tasks
 * gives it approved work, member reads a member back, and write with commit_all produces something
 * to hand in. Helpers that return a value record a failure and hand back an empty one, so a test
 * goes on after the first error. A derived fixture that overrides SetUp has to call this one
 * first.
 */
#pragma once

#include "core/store/sqlite.h"
#include "memory/db.h"
#include "memory/fold/git.h"
#include "memory/fold/lifecycle.h"
#include "memory/fold/model.h"
#include "memory/identity.h"
#include "core/tests/support/temp_folder.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace quorvane::fold::test {

// A real repository with one commit on "main", a fresh memory.db and a folds folder, all in a
// temporary folder; git gets a committer identity and no user or system configuration.
class FoldFixture : public ::testing::Test {
public:
    void SetUp() override
    {
        const auto config = tmp.path() / "gitconfig";
        // The stream is a temporary, so the file is complete and closed before the first git call.
        // The variables below apply to the whole process, which is how child processes get them.
        // The fold variables are cleared because a test run started from a member's pane would
        // otherwise count as that member.
        std::ofstream(config) << "[user]\n\tname = Fold Test\n\temail = fold@test.invalid\n"
                              << "[init]\n\tdefaultBranch = main\n[advice]\n\tdetachedHead = false\n";
        ::setenv("GIT_CONFIG_GLOBAL", config.c_str(), 1);
        ::setenv("GIT_CONFIG_NOSYSTEM", "1", 1);
        ::setenv("GIT_AUTHOR_NAME", "Fold Test", 1);
        ::setenv("GIT_AUTHOR_EMAIL", "fold@test.invalid", 1);
        ::setenv("GIT_COMMITTER_NAME", "Fold Test", 1);
        ::setenv("GIT_COMMITTER_EMAIL", "fold@test.invalid", 1);
        ::unsetenv("QUORVANE_FOLDS_DIR");
        ::unsetenv("QUORVANE_FOLD_ID");
        ::unsetenv("QUORVANE_FOLD_MEMBER");

        repo = tmp.path() / "repo";
        folds = tmp.path() / "folds";
        std::filesystem::create_directories(repo);
        git(repo, { "init", "-q", "-b", "main" });
        write(repo / "README.md", "hello\n");
        // Worktrees and branches need a commit to start from.
        commit_all(repo, "first");
        db_path = tmp.path() / "memory.db";
        auto opened = db::open_memory_db(db_path);
        // Stops SetUp before the failed result is dereferenced.
        ASSERT_TRUE(opened) << opened.error().display();
        conn = std::move(*opened);
    }

    // Runs git and returns its output. A failing command marks the test as failed and gives an
    // empty string, but does not stop the test.
    static std::string git(const std::filesystem::path& dir, const std::vector<std::string>& args)
    {
        auto out = git::run(dir, args);
        EXPECT_TRUE(out) << out.error().display();
        return out ? *out : std::string();
    }

    // Replaces the whole file and needs its parent folder to exist. Binary mode keeps line breaks
    // as given.
    static void write(const std::filesystem::path& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }

    // A file that cannot be opened reads as an empty string, not as an error.
    static std::string read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Takes in new, changed and deleted files alike and returns the id of the new commit. With
    // nothing changed, git refuses the commit and the test fails.
    static std::string commit_all(const std::filesystem::path& dir, const std::string& message)
    {
        git(dir, { "add", "-A" });
        git(dir, { "commit", "-q", "-m", message });
        return git(dir, { "rev-parse", "HEAD" });
    }

    // Fills in a valid request that a test can alter before use. Setting folds_dir keeps the folds
    // inside the temporary folder.
    lifecycle::NewFold request(std::vector<std::string> members, std::optional<std::string> lead = std::nullopt)
    {
        lifecycle::NewFold r;
        r.goal = "Rework the login";
        r.repo_dir = repo;
        r.members = std::move(members);
        r.lead = std::move(lead);
        r.folds_dir = folds;
        return r;
    }

    // Goes straight to the lifecycle code as the user, without the command line, and leaves the
    // fold as a draft.
    Fold create(std::vector<std::string> members, std::optional<std::string> lead = std::nullopt)
    {
        auto made = lifecycle::create_fold(conn, user, request(std::move(members), std::move(lead)));
        EXPECT_TRUE(made) << made.error().display();
        return made ? *made : Fold {};
    }

    // Adds tasks as the user and approves the plan, so they are open.
    void open_tasks(const Fold& fold, const std::vector<std::string>& titles)
    {
        // An assertion in a helper returns from the helper only, so the calling test carries on
        // after a failure here.
        for (const auto& title : titles)
            ASSERT_TRUE(lifecycle::add_user_task(conn, user, fold.id, title, "", std::nullopt));
        ASSERT_TRUE(lifecycle::approve_plan(conn, user, fold.id));
    }

    // Returns a copy of the stored record as it is now. Ask again after a step that may have
    // changed it.
    FoldMember member(const Fold& fold, const std::string& name)
    {
        auto m = model::find_member(conn, fold.id, name);
        EXPECT_TRUE(m) << m.error().display();
        return m ? *m : FoldMember {};
    }

    Identity agent(const std::string& name) const { return Identity { name, "quorvane:" + name, repo.string() }; }

    // The query has to yield a row with an integer in its first column, as SELECT COUNT(*) does,
    // because the value is dereferenced without a check.
    std::int64_t count(const std::string& sql)
    {
        auto st = conn.prepare(sql);
        EXPECT_TRUE(st);
        EXPECT_TRUE(st->step());
        return *st->column_int64(0);
    }

    std::string last_details(const std::string& action)
    {
        // Sorting by seq downwards picks the latest event with this action; if there is none, the
        // result is an empty string.
        auto st = conn.prepare("SELECT details_json FROM audit_events WHERE action = ?1 ORDER BY seq DESC LIMIT 1");
        EXPECT_TRUE(st);
        EXPECT_TRUE(st->bind(1, action));
        if (!*st->step())
            return "";
        return *st->column_text(0);
    }

    // Declared before conn and so destroyed after it, which keeps the folder in place for as long
    // as the database in it is open.
    testing_support::TempFolder tmp;
    std::filesystem::path repo;
    std::filesystem::path folds;
    std::filesystem::path db_path;
    store::sqlite::Connection conn;
    Identity user { "user", "tty:test", "" };
};

// Asserts an error's code and text.
#define EXPECT_FOLD_ERROR(expr, code_text, message)                                                                   \
    do {                                                                                                              \
        auto qv_result_ = (expr);                                                                                     \
        ASSERT_FALSE(qv_result_) << "expected " << (message);                                                         \
        EXPECT_EQ(qv_result_.error().code(), code_text);                                                              \
        EXPECT_EQ(qv_result_.error().text.empty() ? qv_result_.error().display() : qv_result_.error().text, message); \
    } while (0)

} // namespace quorvane::fold::test
