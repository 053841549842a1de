/*
 * Gives a test an empty folder named after the running test and the process id, and deletes it
 * when the object is destroyed.
 */
#pragma once

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace quorvane::testing_support {

// A fresh folder per test, removed afterwards.
class TempDir {
public:
    // Needs a running test, since gtest has no current test info outside one.
    TempDir()
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name
            = std::string("qv-") + info->test_suite_name() + "-" + info->name() + "-" + std::to_string(getpid());
        // Parameterized tests have slashes in their names, which would otherwise turn into nested
        // folders.
        for (char& c : name) {
            if (c == '/')
                c = '_';
        }
        m_path = std::filesystem::temp_directory_path() / name;
        // A process id can come round again, so leftovers under the same name are cleared first.
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempDir()
    {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

} // namespace quorvane::testing_support
