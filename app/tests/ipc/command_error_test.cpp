/*
 * Checks how a CoreError becomes a code and message pair, and how such a pair is written as JSON.
 */
#include "app/ipc/command_error.h"

#include <gtest/gtest.h>

namespace quorvane::ipc {
namespace {

TEST(CommandError, FromCoreErrorByKind)
{
    struct Case {
        CoreError error;
        const char* code;
        const char* message;
    };
    // The number given to migration appears in its text, "migration 7 failed: x", while the 1
    // given to database is left out of "database error: boom".
    const Case cases[] = {
        { CoreError::not_found("block 42"), "not-found", "not found: block 42" },
        { CoreError::migration(7, "x"), "migration", "migration 7 failed: x" },
        { CoreError::invalid_input("bad"), "invalid-input", "invalid input: bad" },
        { CoreError::database(1, "boom"), "database", "database error: boom" },
        { CoreError::json("eof"), "json", "json error: eof" },
        { CoreError::io("gone"), "io", "io error: gone" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(command_error_from_core(c.error), (CommandError { c.code, c.message }));
    }
}

TEST(CommandError, RejectionHasCodeThenMessageOnly)
{
    auto value = reject_json(CommandError { "session-ended", "session s has ended" });
    // Comparing the dumped text means an extra field or a renamed key fails the test.
    EXPECT_EQ(value.dump(), R"({"code":"session-ended","message":"session s has ended"})");
}

} // namespace
} // namespace quorvane::ipc
