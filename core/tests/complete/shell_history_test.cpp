/*
 * Checks how the history files of zsh, bash and fish become one list of commands. The first tests
 * feed raw text to the parser of each format and map a shell's path to the kinds of history to
 * read. The fixture tests then write history files below a temporary home and call read(), which
 * joins the parsed files newest first, removes repeats and applies the limits. The last test
 * covers a separate helper whose answer depends on earlier calls with the same key.
 */
#include "core/complete/shell_history.h"

#include "core/complete/once_per_run.h"
#include "core/tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

using namespace quorvane::complete;
using namespace quorvane::complete::shell_history;
using quorvane::testing_support::TempFolder;
using Lines = std::vector<std::string>;

TEST(ShellHistoryZsh, ExtendedHeadersContinuationsAndMetafiedBytes)
{
    struct Case {
        const char* name;
        std::string file;
        Lines entries;
    };
    // A backslash at the end of a line joins the next line to the entry with a newline between
    // them. A header is removed only at the start of an entry, so a header-like line after a
    // continuation is part of the command.
    const Case cases[] = {
        { "extended header", ": 1700000000:0;git status\n", { "git status" } },
        { "header with letters stays", ": abc;ls\n", { ": abc;ls" } },
        { "empty header stays", ": ;ls\n", { ": ;ls" } },
        { "plain lines", "ls\r\npwd", { "ls", "pwd" } },
        { "continuation", ": 1:0;echo a\\\necho b\n", { "echo a\necho b" } },
        { "continuation keeps a header-like line", "echo a\\\n: 1:0;b\n", { "echo a\n: 1:0;b" } },
        { "last line continues", "echo a\\", { "echo a" } },
        { "empty line is an entry", "a\n\nb\n", { "a", "", "b" } },
        // "é" is C3 A9; zsh stores A9 (>= 0x83) metafied as 83 89.
        { "metafied", ": 1:0;echo caf\xC3\x83\x89\n", { "echo caf\xC3\xA9" } },
        { "trailing meta byte is dropped", "ls\x83", { "ls" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parse_zsh(c.file), c.entries);
    }
    // Undoing the encoding drops 83 and flips bit 0x20 of the next byte: A3 becomes 83, just as 89
    // becomes A9 in the table above.
    EXPECT_EQ(unmetafy("\x83\xA3"), "\x83");
}

TEST(ShellHistoryBash, TimestampLinesAreSkipped)
{
    // Only "#" followed by digits is a timestamp. A bare "#" and "#notes" are commands, and the
    // empty line is kept because read() filters blanks later.
    EXPECT_EQ(parse_bash("#1700000000\nls -la\n#1700000001\ngit log\n#\n#notes\n\n"),
        (Lines { "ls -la", "git log", "#", "#notes", "" }));
}

TEST(ShellHistoryFish, CmdLinesWithEscapesUndone)
{
    // The escapes must be undone in one pass from left to right: replacing \n first would turn the
    // second entry's \\n into a backslash and a line break. Other escapes such as \t, and a lone
    // backslash at the end, stay as they are.
    std::string file = "- cmd: echo \\n\n"
                       "  when: 1700000000\n"
                       "- cmd: echo \\\\n\n"
                       "- cmd: printf \\t\n"
                       "  paths:\n"
                       "    - /tmp\n"
                       "- cmd: ends with \\\n"
                       "-cmd: not an entry\n";
    EXPECT_EQ(parse_fish(file), (Lines { "echo \n", "echo \\n", "printf \\t", "ends with \\" }));
}

TEST(ShellHistoryShell, KindsFromShellVariable)
{
    using K = std::vector<HistoryKind>;
    const K all = { HistoryKind::zsh, HistoryKind::bash, HistoryKind::fish };
    EXPECT_EQ(kinds_for_shell("/bin/zsh"), K { HistoryKind::zsh });
    EXPECT_EQ(kinds_for_shell("C:\\tools\\bash"), K { HistoryKind::bash });
    EXPECT_EQ(kinds_for_shell("fish"), K { HistoryKind::fish });
    EXPECT_EQ(kinds_for_shell("/bin/sh"), all);
    EXPECT_EQ(kinds_for_shell(""), all);
    EXPECT_EQ(kinds_for_shell(std::nullopt), all);
    // The whole last path part has to match, so a name that merely ends in "zsh" falls back to all
    // three kinds.
    EXPECT_EQ(kinds_for_shell("/bin/\xFFzsh"), all);
}

class ShellHistoryRead : public testing::Test {
protected:
    std::string home() const { return m_home.str(); }
    TempFolder m_home;
};

TEST_F(ShellHistoryRead, NewestFirstAcrossFilesEachOnce)
{
    m_home.write(".zsh_history", ": 1:0;make\n: 2:0;shared\n: 3:0;zsh newest\n");
    // "shared" is also in the zsh file, and read() keeps the copy it meets first, going backwards
    // from fish through bash to zsh. The command with a leading space and the blank line must both
    // be missing from the result.
    m_home.write(".bash_history", "#1\nshared\n#2\n leading space\nbash newest\n   \n");
    m_home.write(".local/share/fish/fish_history", "- cmd: fish old\n- cmd: trailing  \n- cmd: trailing\n");

    auto got = read(home(), std::nullopt, 100);
    EXPECT_EQ(
        got.commands, (Lines { "trailing", "trailing  ", "fish old", "bash newest", "shared", "zsh newest", "make" }));
    // The shells are named in reading order, the reverse of the order in which their commands
    // appear.
    EXPECT_EQ(got.shells, (Lines { "zsh", "bash", "fish" }));

    EXPECT_EQ(read(home(), "/usr/bin/zsh", 100).commands, (Lines { "zsh newest", "shared", "make" }));
    EXPECT_EQ(read(home(), std::nullopt, 2).commands, (Lines { "trailing", "trailing  " }));
    EXPECT_TRUE(read(home(), std::nullopt, 0).commands.empty());
    EXPECT_TRUE(read(std::nullopt, std::nullopt, 100).commands.empty());
}

TEST_F(ShellHistoryRead, ResultCapAndMissingFiles)
{
    std::string many;
    for (int i = 0; i < 6'000; ++i)
        many += "cmd " + std::to_string(i) + "\n";
    m_home.write(".bash_history", many);
    // Asking for 10'000 must not lift the result above max_commands.
    auto got = read(home(), "bash", 10'000);
    ASSERT_EQ(got.commands.size(), max_commands);
    EXPECT_EQ(got.commands.front(), "cmd 5999");
    EXPECT_EQ(read(home(), "zsh", 10).shells, Lines {}) << "no .zsh_history: nothing, no error";
}

TEST_F(ShellHistoryRead, OnlyTheLastTwoMebibytesWithoutTheCutLine)
{
    // 3 MiB of history: the window starts inside one of the long lines.
    const std::string long_line(1000, 'x');
    std::string file = "first command\n";
    while (file.size() < 3 * 1024 * 1024)
        file += long_line + "\n";
    // The file ends up 3,146,170 bytes long, so a window of 2 MiB opens 957 bytes into a line of
    // 1,001. The 43 x's left of that line would show up as a third command if they were kept.
    file += "last command\n";
    m_home.write(".bash_history", file);

    auto got = read(home(), "bash", max_commands);
    ASSERT_EQ(got.commands.size(), 2u) << "repeats are answered once";
    EXPECT_EQ(got.commands[0], "last command");
    EXPECT_EQ(got.commands[1], long_line) << "the cut line at the window's start is dropped";
}

TEST(CompleteOncePerRun, TrueOnlyTheFirstTime)
{
    // This holds only if no other code in the test program has used the key before.
    EXPECT_TRUE(once_per_run("test-key-once"));
    EXPECT_FALSE(once_per_run("test-key-once"));
    EXPECT_TRUE(once_per_run("test-key-other"));
}

} // namespace
