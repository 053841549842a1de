/*
 * Opens the application database in a folder of its own and lets a test run a query and compare
 * one value. The query helpers report a failure to GoogleTest and then return a marker, so the
 * test goes on and shows a readable mismatch.
 */
#pragma once

#include "core/store/database.h"
#include "core/tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvane::testing_support {

// A migrated quorvane.db in a temporary folder, with small query helpers.
class AppDatabase {
public:
    AppDatabase()
    {
        // ASSERT macros cannot be used in a constructor, so a failed open is recorded and
        // connection stays default-built.
        auto opened = store::database::open_app_database(m_folder.path());
        if (!opened)
            ADD_FAILURE() << opened.error().display();
        else
            connection = std::move(*opened);
    }

    std::int64_t count(const std::string& sql)
    {
        auto statement = connection.prepare(sql);
        EXPECT_TRUE(statement) << statement.error().display();
        // -1 stands for a failed query, no row or a NULL value, which keeps these apart from a
        // count of 0.
        if (!statement || !statement->step().value_or(false))
            return -1;
        return statement->column_int64(0).value_or(-1);
    }
    std::string text(const std::string& sql)
    {
        auto statement = connection.prepare(sql);
        EXPECT_TRUE(statement) << statement.error().display();
        if (!statement || !statement->step().value_or(false))
            return "<no row>";
        auto value = statement->column_text(0);
        // A NULL column comes back as its error text in angle brackets.
        return value ? *value : "<" + value.error().display() + ">";
    }
    void exec(const std::string& sql)
    {
        auto done = connection.exec(sql);
        ASSERT_TRUE(done) << done.error().display();
    }

    const TempFolder& folder() const { return m_folder; }

    store::sqlite::Connection connection;

private:
    TempFolder m_folder;
};

} // namespace quorvane::testing_support
