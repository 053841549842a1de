/*
 * Calls data_dir and home_dir under changed environment variables and compares the paths they
 * give. An EnvVar sets or unsets one variable and puts the old state back when its scope ends, so
 * one test does not affect the next. An absolute XDG_DATA_HOME comes before HOME, and HOME before
 * the user database.
 */
#include "app/host/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace quorvane::host {
namespace {

// Sets or unsets an environment variable for one scope.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : m_name(name)
    {
        // Copied into a string at once, since a later setenv may invalidate the pointer from
        // getenv.
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvVar()
    {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(DataDir, XdgDataHomeThenHome)
{
    EnvVar home("HOME", "/home/someone");
    {
        EnvVar xdg("XDG_DATA_HOME", "/data/xdg");
        EXPECT_EQ(data_dir(), std::filesystem::path("/data/xdg/dev.quorvane.app"));
    }
    // An empty or relative XDG_DATA_HOME is passed over, and the path is built from HOME.
    for (const char* ignored : { "", "relative/path" }) {
        EnvVar xdg("XDG_DATA_HOME", ignored);
        EXPECT_EQ(data_dir(), std::filesystem::path("/home/someone/.local/share/dev.quorvane.app"));
    }
}

TEST(HomeDir, UnsetOrEmptyHomeFallsBackToTheUserDatabase)
{
    for (const char* value : { static_cast<const char*>(nullptr), "" }) {
        EnvVar home("HOME", value);
        auto dir = home_dir();
        ASSERT_TRUE(dir);
        EXPECT_TRUE(dir->is_absolute());
        EXPECT_FALSE(dir->empty());
    }
}

} // namespace
} // namespace quorvane::host
