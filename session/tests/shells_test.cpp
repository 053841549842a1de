/*
 * Checks how shells are named, chosen and listed, and where a session starts. The fixture builds a
 * small file tree in a temporary folder and points SHELL, PATH and the home variables at test
 * values, so the functions under test read the process environment as they normally would. Those
 * changes are process-wide and last until the fixture is destroyed, so later steps of a test still
 * see what earlier ones set.
 */
#include "session/shells.h"

#include "core/tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>

namespace quorvane::session {
namespace {

namespace fs = std::filesystem;

class ShellsTest : public testing::Test {
protected:
    ~ShellsTest() override
    {
        // Restored newest first, so a variable set twice ends with its original value.
        while (!m_env.empty())
            m_env.pop_back();
    }
    fs::path file(const std::string& relative, const std::string& text = "#!/bin/sh\n")
    {
        return m_folder.write(relative, text);
    }
    void set_env(const char* name, const std::optional<std::string>& value)
    {
        m_env.push_back(std::make_unique<testing_support::ScopedEnv>(name, value));
    }
    testing_support::TempFolder m_folder;
    // Initialised from m_folder, so it must stay declared after it.
    const fs::path m_root = m_folder.path();
    std::vector<std::unique_ptr<testing_support::ScopedEnv>> m_env;
};

TEST(ShellName, KindsAndNames)
{
    // The name is the last path component, split at either kind of slash, cut at its last dot and
    // lowercased beyond ASCII too. "zsh-5.9" thus becomes "zsh-5", which matches no kind, while a
    // leading dot is part of the name and stays.
    const struct {
        const char* path;
        const char* name;
        std::optional<ShellKind> kind;
    } cases[] = {
        { "/bin/zsh", "zsh", ShellKind::zsh },
        { "/usr/local/bin/FISH", "fish", ShellKind::fish },
        { "C:\\Program Files\\PowerShell\\pwsh.exe", "pwsh", ShellKind::powershell },
        { "powershell", "powershell", ShellKind::powershell },
        { "/opt/bin/nu", "nu", ShellKind::nu },
        { "/bin/bash", "bash", ShellKind::bash },
        { "/bin/zsh-5.9", "zsh-5", std::nullopt },
        { "/home/me/.zsh", ".zsh", std::nullopt },
        { "/usr/bin/tmux", "tmux", std::nullopt },
        { "/usr/bin/\xc3\x89LAN", "\xc3\xa9lan", std::nullopt },
        { "/bin/", "", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(shell_name(c.path), c.name);
        EXPECT_EQ(shell_kind(c.path), c.kind);
    }
}

TEST_F(ShellsTest, DefaultShellFallsBackFromUnusableShellVariable)
{
    const fs::path shell = file("bin/myshell");
    set_env("SHELL", shell.string());
    EXPECT_EQ(default_shell(), shell.string());
    // SHELL unset, naming a missing file and naming a directory are among the values that must be
    // passed over.
    for (const std::optional<std::string>& bad : { std::optional<std::string>(), std::optional<std::string>(""),
             std::optional<std::string>((m_root / "missing").string()), std::optional<std::string>(m_root.string()) }) {
        set_env("SHELL", bad);
        const std::string fallback = default_shell();
        EXPECT_NE(fallback, m_root.string());
        // The fallback depends on the machine running the test, so only its being a regular file
        // is checked, not its path.
        EXPECT_TRUE(fs::is_regular_file(fallback)) << fallback;
    }
}

TEST_F(ShellsTest, StartDirectory)
{
    fs::create_directories(m_root / "real");
    fs::create_directory_symlink(m_root / "real", m_root / "link");
    set_env("HOME", "/home/someone");
    set_env("USERPROFILE", "C:\\Users\\someone");
    // The link comes back as it was given, not resolved to "real".
    EXPECT_EQ(start_directory((m_root / "link").string()), (m_root / "link").string());
    EXPECT_EQ(start_directory((m_root / "nope").string()), "/home/someone");
    EXPECT_EQ(start_directory(std::nullopt), "/home/someone");
    // Each removal uncovers the next choice: HOME, then USERPROFILE, then "/".
    set_env("HOME", std::nullopt);
    EXPECT_EQ(start_directory(std::nullopt), "C:\\Users\\someone");
    set_env("USERPROFILE", std::nullopt);
    EXPECT_EQ(start_directory(std::nullopt), "/");
}

TEST(EtcShellsTest, SkipsBlankAndCommentLines)
{
    // A "#" makes a comment only at the start of a line; later it stays part of the entry.
    // Trailing blanks and the CR are cut, and the last line counts without a newline.
    EtcShells shells("/bin/bash\n# comment\n\n/bin/sh  \r\n   \n/bin/zsh # trailing");
    EXPECT_EQ(shells.next(), "/bin/bash");
    EXPECT_EQ(shells.next(), "/bin/sh");
    EXPECT_EQ(shells.next(), "/bin/zsh # trailing");
    EXPECT_EQ(shells.next(), std::nullopt);
}

TEST_F(ShellsTest, ListHasDefaultFirstAndOneEntryPerName)
{
    const fs::path zsh = file("bin/zsh");
    const fs::path other_zsh = file("local/bin/zsh");
    const fs::path bash = file("bin/bash");
    const fs::path fish_early = file("opt/bin/fish");
    // Comes later in PATH than the other fish, so its path must not appear in the result.
    file("usr/bin/fish");
    const fs::path nu = file("usr/bin/nu");
    const fs::path etc = file("etc/shells",
        "# shells\n" + zsh.string() + "\n" + other_zsh.string() + "\n" + (m_root / "gone/tcsh").string() + "\n"
            + bash.string() + "\n");
    set_env("SHELL", zsh.string());
    // The "::" puts an empty element between the two folders, which must add no entry.
    set_env("PATH", (m_root / "opt/bin").string() + "::" + (m_root / "usr/bin").string());

    const ShellList list = list_shells(etc);
    EXPECT_EQ(list.default_shell, zsh.string());
    // Entries from the etc list come first, in file order, then new names from PATH. The second
    // zsh is dropped as a repeated name and tcsh because its file does not exist.
    const std::vector<ShellEntry> expected {
        { "zsh", zsh.string() },
        { "bash", bash.string() },
        { "fish", fish_early.string() },
        { "nu", nu.string() },
    };
    EXPECT_EQ(list.shells, expected);
    // The object keys come out in alphabetical order, and the paths are pasted in unescaped, so
    // the comparison needs a temporary path without characters that JSON escapes.
    EXPECT_EQ(list.to_json().dump(),
        R"({"defaultShell":")" + zsh.string() + R"(","shells":[{"id":"zsh","path":")" + zsh.string() + R"("},)"
            + R"({"id":"bash","path":")" + bash.string() + R"("},{"id":"fish","path":")" + fish_early.string()
            + R"("},{"id":"nu","path":")" + nu.string() + R"("}]})");

    // An unreadable list and no PATH leave the default shell alone.
    set_env("PATH", std::nullopt);
    // SHELL is still set from above, which is where the one remaining entry comes from.
    const ShellList bare = list_shells(m_root / "missing");
    EXPECT_EQ(bare.shells, (std::vector<ShellEntry> { { "zsh", zsh.string() } }));
}

} // namespace
} // namespace quorvane::session
