#pragma once

#include "app/commands/fold_commands.h"
#include "app/tests/commands/command_fixture.h"
#include "core/audit/verify.h"
#include "memory/db.h"
#include "memory/tests/fold/fold_fixture.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace quorvane::testing_support {

// The fold commands behind the dispatcher, with a temporary HOME, memory.db and PATH (git only),
// and a real repository with one commit on "main" whose git has a committer identity.
class FoldCommandTest : public CommandTest {
public:
    using Files = fold::test::FoldFixture;

    void SetUp() override
    {
        CommandTest::SetUp();
        commands::fold_commands::register_commands(m_dispatcher);
        for (const char* name : { "HOME", "PATH", "QUORVANE_MEMORY_DB", "QUORVANE_FOLDS_DIR" }) {
            const char* value = std::getenv(name);
            m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        home = tmp.path() / "home";
        std::filesystem::create_directories(home);
        memory_db = tmp.path() / "memory.db";
        const auto config = tmp.path() / "gitconfig";
        Files::write(config,
            "[user]\n\tname = Fold Test\n\temail = fold@test.invalid\n"
            "[init]\n\tdefaultBranch = main\n[advice]\n\tdetachedHead = false\n");
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("PATH", git_path().c_str(), 1);
        ::setenv("QUORVANE_MEMORY_DB", memory_db.c_str(), 1);
        ::unsetenv("QUORVANE_FOLDS_DIR");
        ::setenv("GIT_CONFIG_GLOBAL", config.c_str(), 1);
        ::setenv("GIT_CONFIG_NOSYSTEM", "1", 1);
        repo = tmp.path() / "repo";
        std::filesystem::create_directories(repo);
        git(repo, { "init", "-q", "-b", "main" });
        Files::write(repo / "README.md", "hello\n");
        Files::commit_all(repo, "first");
    }

    void TearDown() override
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        CommandTest::TearDown();
    }

    static std::string git(const std::filesystem::path& dir, const std::vector<std::string>& args)
    {
        return Files::git(dir, args);
    }

    // fold_create of a fold in the test repository; answers [detail, plans].
    nlohmann::json create(std::vector<std::string> members, nlohmann::json extra = nlohmann::json::object())
    {
        nlohmann::json request { { "goal", "Rework the login" }, { "repoDir", repo.string() }, { "members", members } };
        request.update(extra);
        return value("fold_create", nlohmann::json { { "request", request } });
    }

    // A post-checkout hook in the repository that fails in every new worktree folder of this
    // name, after git made its branch and checked it out; an empty name takes the hook away.
    void refuse_checkouts_named(const std::string& name)
    {
        if (name.empty()) {
            git(repo, { "config", "--unset", "core.hooksPath" });
            return;
        }
        const auto hooks = tmp.path() / "hooks";
        std::filesystem::create_directories(hooks);
        Files::write(hooks / "post-checkout",
            "#!/bin/sh\ncase \"$PWD\" in */wt/" + name + ") echo 'no checkout here' >&2; exit 1;; esac\n");
        std::filesystem::permissions(hooks / "post-checkout", std::filesystem::perms::owner_all);
        git(repo, { "config", "core.hooksPath", hooks.string() });
    }

    // The repository's branches under fold/ and its registered worktrees, one per line.
    std::string fold_branches()
    {
        return git(repo, { "for-each-ref", "--format=%(refname:short)", "refs/heads/fold/" });
    }
    std::string worktrees() { return git(repo, { "worktree", "list", "--porcelain" }); }

    // A fresh connection to the test's memory.db.
    store::sqlite::Connection memory()
    {
        auto conn = db::open_memory_db(memory_db);
        EXPECT_TRUE(conn) << conn.error().display();
        return std::move(*conn);
    }

    std::int64_t memory_count(const std::string& sql)
    {
        auto conn = memory();
        auto st = conn.prepare(sql);
        EXPECT_TRUE(st);
        EXPECT_TRUE(st->step().value_or(false));
        return st->column_int64(0).value_or(-1);
    }

    // Details of the newest memory.db entry with this action ("" when there is none).
    std::string memory_details(const std::string& action)
    {
        auto conn = memory();
        auto st = conn.prepare("SELECT details_json FROM audit_events WHERE action = ?1 ORDER BY seq DESC LIMIT 1");
        EXPECT_TRUE(st && st->bind(1, action));
        if (!st->step().value_or(false))
            return "";
        return st->column_text(0).value_or("");
    }

    // Details of the newest quorvane.db entry with this action.
    std::string app_details(const std::string& action)
    {
        auto db = m_state->lock_db();
        auto st = db->prepare("SELECT details_json FROM audit_events WHERE action = ?1 ORDER BY seq DESC LIMIT 1");
        EXPECT_TRUE(st && st->bind(1, action));
        if (!st->step().value_or(false))
            return "";
        return st->column_text(0).value_or("");
    }

    std::int64_t app_entries()
    {
        auto db = m_state->lock_db();
        auto st = db->prepare("SELECT COUNT(*) FROM audit_events WHERE action LIKE 'ui.fold.%'");
        EXPECT_TRUE(st && st->step().value_or(false));
        return st->column_int64(0).value_or(-1);
    }

    // Both audit chains verify.
    void expect_chains_verify()
    {
        {
            auto db = m_state->lock_db();
            auto report = audit::verify(*db);
            ASSERT_TRUE(report);
            EXPECT_TRUE(report->intact);
        }
        auto conn = memory();
        auto report = audit::verify(conn);
        ASSERT_TRUE(report);
        EXPECT_TRUE(report->intact);
    }

    testing_support::TempFolder tmp;
    std::filesystem::path home;
    std::filesystem::path memory_db;
    std::filesystem::path repo;

private:
    // The folder git runs from, so that PATH can hold nothing else.
    static std::string git_path()
    {
        for (const char* dir : { "/usr/bin", "/bin", "/usr/local/bin" }) {
            if (std::filesystem::exists(std::filesystem::path(dir) / "git"))
                return dir;
        }
        return "/usr/bin";
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

} // namespace quorvane::testing_support
