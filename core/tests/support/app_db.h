#pragma once

#include "core/audit/chain.h"
#include "core/store/database.h"
#include "core/store/migrations.h"
#include "core/tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <string>

namespace quorvane::testing_support {

// A migrated quorvane.db in a temporary folder (its log starts with the "app.migrate" entry).
class AppDbTest : public testing::Test {
public:
    void SetUp() override
    {
        auto db = store::database::open_app_database(m_dir.path());
        ASSERT_TRUE(db) << db.error().display();
        m_db = std::move(*db);
    }

    // Appends a plain user event with the given details.
    audit::AuditEvent append(std::string action, nlohmann::json details = nlohmann::json::object())
    {
        audit::NewAuditEvent event(audit::Actor::user(), std::move(action));
        event.details = std::move(details);
        auto stored = audit::chain::append_event(m_db, std::move(event));
        EXPECT_TRUE(stored) << stored.error().display();
        return stored ? *stored : audit::AuditEvent {};
    }

    // Runs SQL that must succeed, such as a change made "outside the program".
    void exec(const std::string& sql) { ASSERT_TRUE(m_db.exec(sql)) << sql; }

    std::int64_t count(const std::string& sql)
    {
        auto stmt = m_db.prepare(sql);
        EXPECT_TRUE(stmt);
        if (!stmt || !stmt->step().value_or(false))
            return -1;
        return stmt->column_int64(0).value_or(-1);
    }

    TempFolder m_dir;
    store::sqlite::Connection m_db;
};

} // namespace quorvane::testing_support
