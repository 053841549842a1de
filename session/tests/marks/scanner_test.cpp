#include "session/marks/scanner.h"

#include "session/tests/test_bytes.h"

#include <gtest/gtest.h>

namespace quorvane::marks {
namespace {

using test::as_bytes;

struct MarkCase {
    const char* name;
    std::string input;
    std::vector<Mark> marks;
};

std::string esc(std::string_view rest) { return "\x1b" + std::string(rest); }
std::string osc(std::string_view payload) { return "\x1b]" + std::string(payload) + "\x07"; }
std::string osc_st(std::string_view payload) { return "\x1b]" + std::string(payload) + "\x1b\\"; }

std::vector<MarkCase> mark_cases()
{
    return {
        { "PromptStartBel", osc("133;A"), { Mark::prompt_start() } },
        { "CommandStartSt", osc_st("133;B"), { Mark::command_start() } },
        { "Vscode633Executed", osc("633;C"), { Mark::command_executed() } },
        { "FinishedWithStatus", osc("133;D;127"), { Mark::command_finished(127) } },
        { "FinishedNegative", osc("633;D;-1"), { Mark::command_finished(-1) } },
        { "FinishedPaddedStatus", osc("133;D; 42 ;x"), { Mark::command_finished(42) } },
        { "FinishedPlusSign", osc("133;D;+7"), { Mark::command_finished(7) } },
        { "FinishedWithoutStatus", osc("133;D"), { Mark::command_finished(std::nullopt) } },
        { "FinishedNotANumber", osc("133;D;x"), { Mark::command_finished(std::nullopt) } },
        { "FinishedOutOfRange", osc("133;D;2147483648"), { Mark::command_finished(std::nullopt) } },
        { "FinishedDoubleSign", osc("133;D;+-1"), { Mark::command_finished(std::nullopt) } },
        { "PromptWithFields", osc("133;A;cl=m;aid=1"), { Mark::prompt_start() } },
        { "LongLetterIgnored", osc("133;AB"), {} },
        { "UnknownLetterIgnored", osc("133;Z"), {} },
        { "CommandLineEscaped", osc("633;E;echo\\x20hi;abc"), { Mark::command_line("echo hi") } },
        { "CommandLineEmpty", osc("633;E"), { Mark::command_line("") } },
        { "CommandLineBackslashes", osc("633;E;a\\\\b\\q\\x4"), { Mark::command_line("a\\b\\q\\x4") } },
        { "CommandLineControlBytesKept", osc("633;E;a\\x0ab\\x1b"), { Mark::command_line("a\nb\x1b") } },
        { "CwdProperty", osc("633;P;Cwd=/tmp/a\\x3bb"), { Mark::cwd("/tmp/a;b") } },
        { "CwdPropertyKeepsSemicolons", osc("633;P;Cwd=/a;b"), { Mark::cwd("/a;b") } },
        { "CwdPropertyEmpty", osc("633;P;Cwd="), {} },
        { "OtherProperty", osc("633;P;IsWindows=False"), {} },
        { "Osc7FileUrl", osc("7;file://host.local/Users/me/My%20Docs"), { Mark::cwd("/Users/me/My Docs") } },
        { "Osc7DrivePath", osc("7;file:///C:/x"), { Mark::cwd("C:/x") } },
        { "Osc7Kitty", osc("7;kitty-shell-cwd://h/srv/x"), { Mark::cwd("/srv/x") } },
        { "Osc7NoPath", osc("7;file://host"), {} },
        { "Osc7OtherScheme", osc("7;http://host/x"), {} },
        { "Osc7BadPercentKept", osc("7;file:///a%2x%"), { Mark::cwd("/a%2x%") } },
        { "Iterm2CurrentDir", osc("1337;CurrentDir=/srv"), { Mark::cwd("/srv") } },
        { "Iterm2CurrentDirEmpty", osc("1337;CurrentDir="), {} },
        { "WindowTitleIgnored", osc("0;title"), {} },
        { "AltScreenOn", esc("[?1049h"), { Mark::alt_screen(true) } },
        { "AltScreenOff", esc("[?1049l"), { Mark::alt_screen(false) } },
        { "AltScreenAmongModes", esc("[?25;1049h"), { Mark::alt_screen(true) } },
        { "AltScreen47", esc("[?47h"), { Mark::alt_screen(true) } },
        { "CursorModeIgnored", esc("[?25h"), {} },
        { "AltScreenWithoutQuestionMark", esc("[1049h"), {} },
        { "AltScreenLeadingZero", esc("[?01049h"), {} },
        { "CanAbandonsOsc", osc("133;A\x18"), {} },
        { "SubAbandonsOsc", "\x1b]133;A\x1a\x07", {} },
        { "CsiAbandonsOsc", "\x1b]133;A\x1b[?1049h", { Mark::alt_screen(true) } },
        { "OscRestartsOsc", "\x1b]133;A\x1b]133;B\x07", { Mark::command_start() } },
        { "EscEscStaysInEscape", "\x1b\x1b]133;C\x07", { Mark::command_executed() } },
        { "CanAbandonsCsi", "\x1b[?1049\x18h", {} },
        { "ControlBytesInOscKept", "\x1b]633;E;a\x01" "b\x07", { Mark::command_line("a\x01" "b") } },
        { "PlainTextOnly", "hello world\r\n", {} },
        { "ZshSequence",
            osc("133;A") + "$ " + osc("133;B") + "ls" + osc("633;E;ls") + osc("133;C") + "a b\r\n" + osc("133;D;0"),
            { Mark::prompt_start(), Mark::command_start(), Mark::command_line("ls"), Mark::command_executed(),
                Mark::command_finished(0) } },
    };
}

void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

class ScannerMarks : public testing::TestWithParam<MarkCase> { };

std::vector<Mark> kinds(const std::vector<PositionedMark>& marks)
{
    std::vector<Mark> out;
    for (const auto& m : marks)
        out.push_back(m.mark);
    return out;
}

TEST_P(ScannerMarks, SameMarksWholeOrSplitAtAnyByte)
{
    const auto& c = GetParam();
    {
        MarkScanner scanner;
        EXPECT_EQ(kinds(scanner.scan(as_bytes(c.input))), c.marks);
        EXPECT_EQ(scanner.state(), MarkScanner::State::ground);
    }
    const std::string_view input = c.input;
    for (std::size_t cut = 0; cut <= input.size(); ++cut) {
        SCOPED_TRACE(testing::Message() << "cut at " << cut);
        MarkScanner scanner;
        auto first = scanner.scan(as_bytes(input.substr(0, cut)));
        auto second = scanner.scan(as_bytes(input.substr(cut)));
        // Each mark is reported in the batch where its last byte lies, at the index after it.
        for (const auto& m : first)
            EXPECT_LE(m.position, cut);
        for (auto& m : second)
            m.position += cut;
        first.insert(first.end(), second.begin(), second.end());
        EXPECT_EQ(kinds(first), c.marks);
        MarkScanner whole;
        EXPECT_EQ(first, whole.scan(as_bytes(input)));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ScannerMarks, testing::ValuesIn(mark_cases()),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Scanner, PositionIsAfterTerminator)
{
    MarkScanner scanner;
    const std::string input = "ab" + osc("133;A") + "cd" + osc_st("133;B") + esc("[?1049h") + "z";
    const auto marks = scanner.scan(as_bytes(input));
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0].position, 2 + 8u);
    EXPECT_EQ(marks[1].position, 10 + 2 + 9u);
    EXPECT_EQ(marks[2].position, input.size() - 1);
}

TEST(Scanner, SplitMarkReportedInSecondBatch)
{
    MarkScanner scanner;
    EXPECT_TRUE(scanner.scan(as_bytes("out\x1b]133;")).empty());
    const auto marks = scanner.scan(as_bytes("D;0\x07rest"));
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].mark, Mark::command_finished(0));
    EXPECT_EQ(marks[0].position, 4u);
}

TEST(Scanner, OscPayloadCap)
{
    const std::string prefix = "633;E;";
    for (const std::size_t size : { max_osc_bytes, max_osc_bytes + 1, max_osc_bytes * 3 }) {
        SCOPED_TRACE(size);
        const std::string payload = prefix + std::string(size - prefix.size(), 'x');
        const std::string input = osc(payload) + osc("133;A");
        // Fed whole and in 4 KiB reads: the cap holds across batches too.
        for (const std::size_t piece : { input.size(), std::size_t(4096) }) {
            MarkScanner scanner;
            std::vector<Mark> marks;
            for (std::size_t at = 0; at < input.size(); at += piece) {
                for (auto& m : scanner.scan(as_bytes(std::string_view(input).substr(at, piece))))
                    marks.push_back(m.mark);
            }
            std::vector<Mark> expected;
            if (size <= max_osc_bytes)
                expected.push_back(Mark::command_line(payload.substr(prefix.size())));
            expected.push_back(Mark::prompt_start());
            EXPECT_EQ(marks, expected);
            EXPECT_EQ(scanner.state(), MarkScanner::State::ground);
        }
    }
}

TEST(Scanner, CsiParameterCap)
{
    MarkScanner scanner;
    const std::string ok = "\x1b[?" + std::string(26, '1') + ";1049h";
    const std::string over = "\x1b[?" + std::string(27, '1') + ";1049h";
    EXPECT_EQ(scanner.scan(as_bytes(ok)).size(), 1u);
    EXPECT_TRUE(scanner.scan(as_bytes(over)).empty());
    EXPECT_EQ(scanner.state(), MarkScanner::State::ground);
}

TEST(Scanner, UnterminatedOscStaysOpenAcrossBatches)
{
    MarkScanner scanner;
    EXPECT_TRUE(scanner.scan(as_bytes("\x1b]0;a very long title")).empty());
    EXPECT_EQ(scanner.state(), MarkScanner::State::osc);
    EXPECT_TRUE(scanner.scan(as_bytes(" still going")).empty());
    EXPECT_EQ(scanner.scan(as_bytes("\x07" "\x1b]133;A\x07")).size(), 1u);
}

TEST(Scanner, InvalidUtf8InPayloadIsReplaced)
{
    MarkScanner scanner;
    const auto marks = scanner.scan(as_bytes(osc("633;P;Cwd=/a\xff" "b")));
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].mark.text, "/a\xef\xbf\xbd" "b");
}

TEST(ScannerHelpers, UnescapeAndPercentDecode)
{
    EXPECT_EQ(unescape("ls\\x20-la"), "ls -la");
    EXPECT_EQ(unescape("a\\x3bb"), "a;b");
    EXPECT_EQ(unescape("a\\x3B\\x3b"), "a;;");
    EXPECT_EQ(unescape("end\\"), "end\\");
    EXPECT_EQ(unescape("\\xzz"), "\\xzz");
    EXPECT_EQ(unescape("\\xff"), "\xef\xbf\xbd");
    EXPECT_EQ(percent_decode("/Users/me/My%20Docs"), "/Users/me/My Docs");
    EXPECT_EQ(percent_decode("100%"), "100%");
    EXPECT_EQ(percent_decode("%e2%82%ac"), "\xe2\x82\xac");
}

} // namespace
} // namespace quorvane::marks
