/*
 * Runs the built program in an environment without a display and checks that it explains itself
 * and exits with status 1.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/tests/support/temp_folder.h"

namespace quorvane::shell {
namespace {

// The real program started with no display at all.
TEST(NoDisplay, TheProgramSaysWhyItCannotStartAndFails)
{
    const char* bin = std::getenv("QUORVANE_BIN_DIR");
    ASSERT_NE(bin, nullptr) << "QUORVANE_BIN_DIR names the folder of the built program";
    testing_support::TempFolder home;
    // env -i clears the environment, so no display variable from the test's own session gets
    // through. Error output is merged because popen captures just standard output.
    const std::string command
        = "env -i HOME='" + home.path().string() + "' PATH=/usr/bin:/bin '" + bin + "/quorvane' 2>&1";
    FILE* out = ::popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, out))
        text.append(buffer, n);
    const int status = ::pclose(out);
    // A program ended by a signal has no exit status, so a crash fails here before the status is
    // read.
    ASSERT_TRUE(WIFEXITED(status)) << text;
    EXPECT_EQ(WEXITSTATUS(status), 1) << text;
    EXPECT_NE(text.find("failed to build the Quorvane application: no display to open"), std::string::npos) << text;
}

} // namespace
} // namespace quorvane::shell
