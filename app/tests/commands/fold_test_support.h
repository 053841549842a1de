#pragma once

#include "app/tests/commands/fold_command_fixture.h"
#include "core/tests/support/temp_folder.h"
#include "memory/fold/lifecycle.h"
#include "memory/fold/model.h"

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::testing_support {

// Variables changed for one test, put back in reverse order at its end.
class EnvChanges {
public:
    void set(const char* name, const std::string& value)
    {
        m_scopes.push_back(std::make_unique<ScopedEnv>(name, value));
    }
    void unset(const char* name) { m_scopes.push_back(std::make_unique<ScopedEnv>(name, std::nullopt)); }
    ~EnvChanges()
    {
        while (!m_scopes.empty())
            m_scopes.pop_back();
    }

private:
    std::vector<std::unique_ptr<ScopedEnv>> m_scopes;
};

// The fold command fixture with folds made straight through the engine, whose rows the tests then
// set to the states they need.
class FoldRecordsTest : public FoldCommandTest {
public:
    void SetUp() override
    {
        FoldCommandTest::SetUp();
        ::setenv("QUORVANE_FOLDS_DIR", folds().c_str(), 1);
    }

    std::filesystem::path folds() const { return tmp.path() / "folds"; }

    static void write(const std::filesystem::path& path, const std::string& text)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    store::sqlite::Connection open(const std::filesystem::path& db)
    {
        auto conn = db::open_memory_db(db);
        EXPECT_TRUE(conn) << conn.error().display();
        return std::move(*conn);
    }

    // A draft fold of claude (the lead) and codex, with drafted tasks of these titles.
    fold::Fold make_fold(store::sqlite::Connection& conn, const std::vector<std::string>& tasks = {})
    {
        fold::lifecycle::NewFold request;
        request.goal = "Rework the login";
        request.repo_dir = repo;
        request.members = { "claude", "codex" };
        request.lead = "claude";
        request.folds_dir = folds();
        auto made = fold::lifecycle::create_fold(conn, user, request);
        EXPECT_TRUE(made) << made.error().display();
        if (!made)
            return {};
        for (const auto& title : tasks)
            EXPECT_TRUE(fold::lifecycle::add_user_task(conn, user, made->id, title, "", std::nullopt));
        return *made;
    }

    // Runs the statement with the fold id as ?1.
    static void sql(store::sqlite::Connection& conn, const std::string& text, const std::string& fold_id)
    {
        auto st = conn.prepare(text);
        ASSERT_TRUE(st) << text << ": " << st.error().display();
        if (text.find("?1") != std::string::npos) {
            ASSERT_TRUE(st->bind(1, fold_id));
        }
        ASSERT_TRUE(st->step()) << text;
    }

    static std::int64_t count(store::sqlite::Connection& conn, const std::string& text)
    {
        auto st = conn.prepare(text);
        EXPECT_TRUE(st) << text;
        EXPECT_TRUE(st->step());
        return st->column_int64(0).value_or(-1);
    }

    Identity user { "user", "tty:test", "" };
};

} // namespace quorvane::testing_support
