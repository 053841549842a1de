/*
 * Builds the state that host tests run against and reads the audit log back from its database.
 * SetUp creates the data folder, opens the database in it, moves that into the state and then
 * points an App at the fake platform. The state is not registered with the App until a test calls
 * register_state().
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/host/app.h"
#include "app/host/paths.h"
#include "app/state.h"
#include "app/tests/host/fake_platform.h"
#include "core/settings/settings.h"
#include "core/store/database.h"
#include "core/tests/support/temp_folder.h"

namespace quorvane::host::testing {

// The actor joins type and id with a colon, as in "system:quorvane".
struct AuditRow {
    std::string actor;
    std::string action;
    std::string outcome;
    nlohmann::json details;
};

// A temporary folder with a real, migrated quorvane.db behind an AppState, the registered
// states and a recording window shell.
class HostFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        data_dir = folder.path() / "data";
        ASSERT_TRUE(create_data_dir(data_dir));
        auto db = store::database::open_app_database(data_dir);
        ASSERT_TRUE(db) << db.error().display();
        state = std::make_shared<app::AppState>(
            data_dir, "0.1.5", std::move(*db), settings::Settings::load(data_dir / settings::file_name));
        app = App { std::make_shared<ipc::States>(), &platform };
    }

    void register_state() { app.states->manage<app::AppState>(state); }

    // Every audit entry, oldest first.
    std::vector<AuditRow> audit_rows()
    {
        // Failures show as missing rows: a failed prepare also fails the test, while a failed step
        // just ends the loop. NULL details read as an empty object.
        std::vector<AuditRow> rows;
        auto db = state->lock_db();
        auto stmt = db->prepare("SELECT actor_type || ':' || actor_id, action, outcome, details_json "
                                "FROM audit_events ORDER BY seq");
        EXPECT_TRUE(stmt);
        while (stmt && stmt->step().value_or(false)) {
            rows.push_back({ stmt->column_text(0).value_or(""), stmt->column_text(1).value_or(""),
                stmt->column_text(2).value_or(""), nlohmann::json::parse(stmt->column_text(3).value_or("{}")) });
        }
        return rows;
    }

    std::vector<std::string> audit_actions()
    {
        std::vector<std::string> out;
        for (auto& row : audit_rows())
            out.push_back(row.action);
        return out;
    }

    // Declared first and so destroyed last, after the fixture has let go of the state whose
    // database lies inside it.
    testing_support::TempFolder folder;
    std::filesystem::path data_dir;
    std::shared_ptr<app::AppState> state;
    FakePlatform platform;
    App app;
};

} // namespace quorvane::host::testing
