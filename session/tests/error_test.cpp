/*
 * Pins the code and full message of session errors, whether built by a factory or converted from a
 * CoreError.
 */
#include "session/error.h"

#include <gtest/gtest.h>

namespace quorvane::session {
namespace {

TEST(SessionErrorTest, CodesAndMessages)
{
    // In the last row a CoreError of kind not_found still becomes session-io, not
    // session-not-found, and its own "not found: " prefix stays inside the message.
    const struct {
        SessionError error;
        const char* code;
        const char* message;
    } cases[] = {
        { SessionError::spawn("no such file"), "session-spawn", "could not start the shell: no such file" },
        { SessionError::io("broken pipe"), "session-io", "terminal I/O failed: broken pipe" },
        { SessionError::not_found("abc"), "session-not-found", "no session abc" },
        { SessionError::ended("abc"), "session-ended", "session abc has ended" },
        { SessionError::invalid("at most 128 sessions"), "session-invalid", "invalid request: at most 128 sessions" },
        { SessionError(CoreError::not_found("running session x")), "session-io",
            "terminal I/O failed: not found: running session x" },
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch.
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.code(), c.code);
        EXPECT_EQ(c.error.message(), c.message);
    }
}

} // namespace
} // namespace quorvane::session
