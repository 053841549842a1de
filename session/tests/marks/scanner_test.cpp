/*
 * Feeds terminal output to MarkScanner and compares the marks it reports, their positions and the
 * state it is left in. The table cases join rows from a JSON file with sequences written here, and
 * each input is scanned whole and then cut in two at every index, because a read from a terminal
 * can end in the middle of a sequence. One scanner must see the batches in order, since an open
 * sequence lives in its state between calls. The remaining tests pin positions, the size limits,
 * unfinished sequences and the decoding helpers.
 */
#include "session/marks/scanner.h"

#include "session/tests/test_bytes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace quorvane::marks {
namespace {

using test::as_bytes;

struct MarkCase {
    std::string name;
    std::string input;
    std::vector<Mark> marks;
};

std::string esc(std::string_view rest)
{
    // A std::string comes first because two plain character pointers cannot be added.
    return "\x1b" + std::string(rest);
}
std::string osc(std::string_view payload)
{
    return "\x1b]" + std::string(payload) + "\x07";
}
std::string osc_st(std::string_view payload)
{
    // ST is the two bytes ESC and backslash, so this form is one byte longer than the one ended by
    // BEL.
    return "\x1b]" + std::string(payload) + "\x1b\\";
}

// A mark as the shared table writes it.
Mark mark_of(const nlohmann::json& mark)
{
    const auto kind = mark.at("kind").get<std::string>();
    if (kind == "promptStart")
        return Mark::prompt_start();
    if (kind == "commandStart")
        return Mark::command_start();
    if (kind == "commandExecuted")
        return Mark::command_executed();
    if (kind == "commandFinished") {
        const auto& code = mark.at("exitCode");
        return Mark::command_finished(code.is_null() ? std::nullopt : std::optional(code.get<std::int32_t>()));
    }
    if (kind == "commandLine")
        return Mark::command_line(mark.at("command").get<std::string>());
    // An unknown kind fails here by name instead of passing silently as a folder change.
    EXPECT_EQ(kind, "cwd");
    return Mark::cwd(mark.at("path").get<std::string>());
}

// The OSC payloads of the table the page's tests read too, each ended by BEL and again by ST.
std::vector<MarkCase> shared_mark_cases()
{
    std::ifstream in(std::string(QUORVANE_SOURCE_DIR) + "/session/tests/marks/mark_cases.json");
    // A file that cannot be opened makes parse throw, so a missing table cannot pass as a table
    // without cases.
    const auto table = nlohmann::json::parse(in);
    std::vector<MarkCase> cases;
    for (const auto& row : table.at("cases")) {
        const auto payload = row.at("payload").get<std::string>();
        std::vector<Mark> marks;
        // The input holds the payload twice, once per terminator, so the mark is expected twice; a
        // null mark means neither copy may yield one.
        if (const auto& mark = row.at("mark"); !mark.is_null())
            marks = { mark_of(mark), mark_of(mark) };
        cases.push_back({ row.at("name").get<std::string>(), osc(payload) + osc_st(payload), std::move(marks) });
    }
    return cases;
}

std::vector<MarkCase> mark_cases()
{
    auto cases = shared_mark_cases();
    // CAN (0x18) and SUB (0x1a) drop an open sequence, and what follows is plain text: the BEL
    // after "133;A\x18" ends nothing. An ESC inside an OSC drops it too but starts the next
    // sequence, so "133;A" cut off by a complete "133;B" gives only the command start. Other
    // control bytes stay in the payload. Mode numbers count only after "?", and 01049 does not
    // pass for 1049.
    cases.insert(cases.end(),
        {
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
            { "ControlBytesInOscKept",
                "\x1b]633;E;a\x01"
                "b\x07",
                { Mark::command_line("a\x01"
                                     "b") } },
            { "PlainTextOnly", "hello world\r\n", {} },
            { "ZshSequence",
                osc("133;A") + "$ " + osc("133;B") + "ls" + osc("633;E;ls") + osc("133;C") + "a b\r\n" + osc("133;D;0"),
                { Mark::prompt_start(), Mark::command_start(), Mark::command_line("ls"), Mark::command_executed(),
                    Mark::command_finished(0) } },
        });
    return cases;
}

// gtest finds this by its name and prints the case's name in a failure instead of the raw bytes of
// the struct.
void PrintTo(const MarkCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScannerMarks : public testing::TestWithParam<MarkCase> { };

// Drops the positions, so that marks can be compared with a table that has none.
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
        // Back in ground means that no case leaves a sequence open to swallow later output.
        EXPECT_EQ(scanner.state(), MarkScanner::State::ground);
    }
    const std::string_view input = c.input;
    // Both ends are included, so an empty first batch and an empty second batch are tried as well.
    for (std::size_t cut = 0; cut <= input.size(); ++cut) {
        SCOPED_TRACE(testing::Message() << "cut at " << cut);
        MarkScanner scanner;
        auto first = scanner.scan(as_bytes(input.substr(0, cut)));
        auto second = scanner.scan(as_bytes(input.substr(cut)));
        // Each mark is reported in the batch where its last byte lies, at the index after it.
        for (const auto& m : first)
            EXPECT_LE(m.position, cut);
        // The second scan counts from its own first byte; adding the cut gives the index in the
        // whole input, as needed for the comparison with the uncut scan below.
        for (auto& m : second)
            m.position += cut;
        first.insert(first.end(), second.begin(), second.end());
        EXPECT_EQ(kinds(first), c.marks);
        MarkScanner whole;
        // Unlike the comparison with the table, this one includes the positions.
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
    // "ab" is 2 bytes and the sequence 8: ESC, "]", five of payload and BEL.
    EXPECT_EQ(marks[0].position, 2 + 8u);
    // From 10 on come "cd" and 9 bytes, since ST takes two, which gives 21.
    EXPECT_EQ(marks[1].position, 10 + 2 + 9u);
    // Only the "z" lies after the last sequence.
    EXPECT_EQ(marks[2].position, input.size() - 1);
}

TEST(Scanner, SplitMarkReportedInSecondBatch)
{
    MarkScanner scanner;
    EXPECT_TRUE(scanner.scan(as_bytes("out\x1b]133;")).empty());
    const auto marks = scanner.scan(as_bytes("D;0\x07rest"));
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].mark, Mark::command_finished(0));
    // Counted within the second batch alone: "D;0" and BEL are 4 bytes, and the 9 bytes of the
    // first batch do not add to it.
    EXPECT_EQ(marks[0].position, 4u);
}

TEST(Scanner, OscPayloadCap)
{
    const std::string prefix = "633;E;";
    // The limit itself is still accepted; one byte more is not.
    for (const std::size_t size : { max_osc_bytes, max_osc_bytes + 1, max_osc_bytes * 3 }) {
        SCOPED_TRACE(size);
        // The prefix counts towards the limit, so the x's fill only what it leaves.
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
            // A payload over the limit is dropped whole, not cut short, and its BEL still ends it:
            // the prompt start behind it must be found in either case.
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
    // "?", 26 digits and ";1049" make 32 bytes between "[" and "h", which is accepted; a 27th
    // digit makes 33, and the sequence is ignored though it still names 1049.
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
    // The first BEL closes the title, which is no mark; the one mark is the prompt start after it.
    // Had the title been given up between batches, its rest would have passed as text.
    EXPECT_EQ(scanner
                  .scan(as_bytes("\x07"
                                 "\x1b]133;A\x07"))
                  .size(),
        1u);
}

TEST(Scanner, InvalidUtf8InPayloadIsReplaced)
{
    MarkScanner scanner;
    // The literal is split because a \x escape takes every hex digit that follows, and "b" is one.
    const auto marks = scanner.scan(as_bytes(osc("633;P;Cwd=/a\xff"
                                                 "b")));
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].mark.text,
        "/a\xef\xbf\xbd"
        "b");
}

TEST(ScannerHelpers, UnescapeAndPercentDecode)
{
    // Both helpers leave an incomplete or invalid escape as it stands: a lone backslash at the
    // end, "\xzz" and a bare "%". Hex digits work in either case. An escape for 0xff decodes to a
    // byte that is not UTF-8 and so becomes U+FFFD, while %e2%82%ac are three bytes of one valid
    // character.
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
