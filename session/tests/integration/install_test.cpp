/*
 * Installs the shell integration scripts into temporary folders and inspects the disk after
 * success, after a repair and after two kinds of failure. The failure tests provoke an error
 * through a read-only folder or an occupied target name, then check that no temporary file is
 * left. The last test covers the environment variables and touches no files.
 */
#include "session/integration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "core/tests/support/file_modes.h"

namespace quorvane::session {
namespace {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir()
    {
        // mkdtemp replaces the trailing X characters in place, so the pattern has to be a writable
        // string.
        std::string pattern = (fs::temp_directory_path() / "qv-integration-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempDir()
    {
        std::error_code ec;
        // A folder without owner rights could not be emptied. This restores only the top folder,
        // so a test that locks a subfolder has to unlock it itself. The error_code overloads keep
        // file system errors from throwing out of the destructor.
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// A file that cannot be opened reads as an empty string, so a comparison proves that a script
// exists only if its expected text is not empty.
std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

TEST(IntegrationInstall, WritesTheNineScriptsAndRepairsEdits)
{
    TempDir tmp;
    auto dir = tmp.path / "shell-integration" / "0.1.0";
    ASSERT_TRUE(install_integration(dir));
    std::vector<std::string> names;
    for (const auto& file : integration_files) {
        names.emplace_back(file.name);
        EXPECT_EQ(read_file(dir / file.name), file.text) << file.name;
        EXPECT_FALSE(file.text.empty()) << file.name;
    }
    EXPECT_EQ(names,
        (std::vector<std::string> { "zsh/.zshenv", "zsh/.zprofile", "zsh/.zshrc", "zsh/.zlogin", "quorvane.zsh",
            "quorvane.bash", "quorvane.fish", "quorvane.ps1", "quorvane.nu" }));

    auto mtime = fs::last_write_time(dir / "quorvane.fish");
    // The temporary stream closes at the end of this statement, so the edit is on disk before the
    // second install compares files.
    std::ofstream(dir / "quorvane.bash") << "# edited";
    ASSERT_TRUE(install_integration(dir));
    // Index 5 is quorvane.bash in the order checked above, counting from 0; reordering the list
    // breaks this line.
    EXPECT_EQ(read_file(dir / "quorvane.bash"), integration_files[5].text);
    EXPECT_EQ(fs::last_write_time(dir / "quorvane.fish"), mtime) << "an equal file is not rewritten";
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        EXPECT_EQ(entry.path().string().find("tmp-"), std::string::npos) << entry.path();
}

TEST(IntegrationInstall, FailureLeavesNoTemporaryFile)
{
    if (!testing_support::file_modes_hold())
        GTEST_SKIP() << "this process writes into read-only folders";
    TempDir tmp;
    auto dir = tmp.path / "v";
    // The zsh subfolder is made while dir is still writable. Afterwards dir accepts no new
    // entries, though zsh itself keeps its rights.
    fs::create_directories(dir / "zsh");
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    auto result = install_integration(dir);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, CoreErrorKind::io);
    fs::permissions(dir, fs::perms::owner_all);
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        EXPECT_EQ(entry.path().string().find("tmp-"), std::string::npos) << entry.path();
}

TEST(IntegrationInstall, FailedRenameRemovesTheTemporaryFile)
{
    TempDir tmp;
    auto dir = tmp.path / "v";
    // A folder where the target file should be makes the rename fail, even for root.
    fs::create_directories(dir / "quorvane.zsh" / "occupied");
    auto result = install_integration(dir);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, CoreErrorKind::io);
    // The temporary name carries the process id in place of the script's extension.
    EXPECT_FALSE(fs::exists(dir / ("quorvane.tmp-" + std::to_string(::getpid()))));
    EXPECT_TRUE(fs::exists(dir / "zsh" / ".zshenv")) << "files written before the failure stay";
}

TEST(IntegrationEnv, EveryShellGetsTheTerminalAndSessionVariables)
{
    EXPECT_EQ(terminal_env("0.1.5"),
        (EnvPairs { { "TERM", "xterm-256color" }, { "COLORTERM", "truecolor" }, { "TERM_PROGRAM", "Quorvane" },
            { "TERM_PROGRAM_VERSION", "0.1.5" } }));
    EXPECT_EQ(session_env("s1"), (EnvPairs { { "QUORVANE_SESSION_ID", "s1" } }));
}

} // namespace
} // namespace quorvane::session
