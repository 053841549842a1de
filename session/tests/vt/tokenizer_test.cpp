/*
 * Checks the tokenizer through a sink that logs each token as text, then through the mark, mode
 * and plain-text readers that sit on top of it. The table tests feed every input in two pieces,
 * cut at each position in turn, so the state carried from one feed to the next must give the same
 * result as a single feed. Inputs are read under both Breaks rules, which differ once another byte
 * comes into a sequence.
 */
#include "session/vt/tokenizer.h"

#include "session/marks/scanner.h"
#include "session/recent_output.h"
#include "session/tests/test_bytes.h"
#include "session/text.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quorvane::vt {
namespace {

using test::as_bytes;

// Writes each token as text; adjacent print runs are joined, since a feed may end inside one.
class TokenLog final : public Sink {
public:
    void print(std::span<const std::uint8_t> run, std::size_t) override
    {
        if (!m_in_print)
            m_log << " p:";
        m_log << std::string_view(reinterpret_cast<const char*>(run.data()), run.size());
        m_in_print = true;
    }
    // The cast logs a carriage return as c:13; a uint8_t would be written as a character.
    void control(std::uint8_t byte, std::size_t) override { add() << "c:" << int(byte); }
    void escape(const Escape& e, std::size_t) override
    {
        add() << "e:" << (e.intermediate ? std::string(1, char(e.intermediate)) : "") << char(e.final_byte) << "@"
              << e.start;
    }
    void csi(const Csi& c, std::size_t) override
    {
        // The number after the slash is the count of parameter bytes with the marker included: ESC
        // [ ?1;2004h logs as ?1;2004h/7. An exclamation mark tells that stray bytes were passed
        // over.
        add() << "csi:" << (c.marker ? std::string(1, char(c.marker)) : "") << c.params << char(c.final_byte) << "/"
              << c.size << (c.stray ? "!" : "") << "@" << c.start;
    }
    void control_string(const ControlString& s, std::size_t) override
    {
        // The kind is logged as its position in StringKind, so reordering that enum changes the
        // expected text: osc is 0, dcs 1, sos 2, pm 3, apc 4.
        add() << "s" << int(s.kind) << ":"
              << std::string_view(reinterpret_cast<const char*>(s.payload.data()), s.payload.size())
              << (s.overflow ? "+" : "") << "@" << s.start;
    }
    std::string str() const { return m_log.str(); }

private:
    std::ostream& add()
    {
        // Any token other than a print ends the joined run, so the next print writes a new p:
        // label.
        m_in_print = false;
        return m_log << ' ';
    }
    std::ostringstream m_log;
    bool m_in_print = false;
};

struct TokenCase {
    const char* name;
    std::string input;
    std::string anywhere;     // tokens as a terminal reads the stream
    std::string at_their_end; // tokens as the plain text reads it
};

std::vector<TokenCase> token_cases()
{
    // In EscBreaksCsi the second ESC starts a new sequence at offset 3 under anywhere. Under
    // at_their_end that ESC is a stray byte, the bracket after it is a final byte that ends the
    // CSI, and "2m" is left over as text. In EscEscBeforeSt the first ESC joins the payload under
    // at_their_end, and the second forms the ST with the backslash.
    return {
        { "PrintAndControls", "ab\r\ncd\x01", " p:ab c:13 c:10 p:cd c:1", " p:ab c:13 c:10 p:cd c:1" },
        { "HighBytesAndDelPrint", "\x7f\xc3\xa9", " p:\x7f\xc3\xa9", " p:\x7f\xc3\xa9" },
        { "PrivateCsi", "\x1b[?1;2004h", " csi:?1;2004h/7@0", " csi:?1;2004h/7@0" },
        { "CsiWithIntermediate", "x\x1b[2 q", " p:x csi:2 q/2@1", " p:x csi:2 q/2@1" },
        { "MarkerOnlyFirst", "\x1b[1?h", " csi:1?h/2@0", " csi:1?h/2@0" },
        { "StrayControlInCsi", "\x1b[?10\n49h", " csi:?1049h/5!@0", " csi:?1049h/5!@0" },
        { "EscBreaksCsi", "\x1b[1\x1b[2m", " csi:2m/1@3", " csi:1[/1!@0 p:2m" },
        { "CanBreaksCsi", "\x1b[1\x18m", " p:m", " csi:1m/1!@0" },
        { "OscBel", "\x1b]0;t\x07z", " s0:0;t@0 p:z", " s0:0;t@0 p:z" },
        { "OscSt", "\x1b]7;file:///x\x1b\\", " s0:7;file:///x@0", " s0:7;file:///x@0" },
        { "EscBreaksOsc", "\x1b]0;a\x1b[mb\x07", " csi:m/0@5 p:b c:7", " s0:0;a\x1b[mb@0" },
        { "SubBreaksOsc",
            "\x1b]0;a\x1a"
            "b\x07",
            " p:b c:7",
            " s0:0;a\x1a"
            "b@0" },
        { "EscEscBeforeSt", "\x1b]0;a\x1b\x1b\\", " e:\\@6", " s0:0;a\x1b@0" },
        { "DcsApcSosPm", "\x1bPq\x1b\\\x1b_a\x07\x1bXb\x07\x1b^c\x07", " s1:@0 s4:@5 s2:@9 s3:@13",
            " s1:@0 s4:@5 s2:@9 s3:@13" },
        { "Escapes",
            "\x1b"
            "7\x1b"
            "c\x1b(B",
            " e:7@0 e:c@2 e:(B@4", " e:7@0 e:c@2 e:(B@4" },
        { "EscEsc",
            "\x1b\x1b"
            "c",
            " e:c@1", " e:\x1b@0 p:c" },
        { "CharsetBrokenOff",
            "\x1b(\x1b"
            "c",
            " e:c@2", " e:(\x1b@0 p:c" },
        { "Unfinished", "a\x1b[12", " p:a", " p:a" },
    };
}

// gtest finds this by argument-dependent lookup and shows the name in place of the raw bytes.
void PrintTo(const TokenCase& c, std::ostream* os)
{
    *os << c.name;
}

class Tokens : public testing::TestWithParam<TokenCase> { };

std::string tokens(Breaks breaks, std::string_view input, std::size_t cut)
{
    // Each call starts from ground at offset 0, so logged start offsets are positions in the whole
    // input, wherever the cut falls.
    Tokenizer tokenizer(breaks, Text::reported);
    TokenLog log;
    tokenizer.feed(as_bytes(input.substr(0, cut)), log);
    tokenizer.feed(as_bytes(input.substr(cut)), log);
    return log.str();
}

TEST_P(Tokens, SameTokensWholeOrSplitAtAnyByte)
{
    const auto& c = GetParam();
    // The cuts at 0 and at the full size leave one piece empty, which covers the unsplit input.
    for (std::size_t cut = 0; cut <= c.input.size(); ++cut) {
        SCOPED_TRACE(testing::Message() << "cut at " << cut);
        EXPECT_EQ(tokens(Breaks::anywhere, c.input, cut), c.anywhere);
        EXPECT_EQ(tokens(Breaks::at_their_end, c.input, cut), c.at_their_end);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Tokens, testing::ValuesIn(token_cases()), [](const auto& info) { return std::string(info.param.name); });

TEST(Tokenizer, SkipsTextUnlessAskedAndKeepsOscPayloadsWithinTheLimit)
{
    Tokenizer tokenizer;
    TokenLog log;
    // The payload is one byte over the limit, so the last x is dropped and the overflow flag logs
    // a plus sign.
    const std::string big = "\x1b]" + std::string(max_osc_bytes + 1, 'x') + "\x07";
    // The joined string is a temporary that lives until this statement ends; a span stored
    // beforehand would dangle.
    tokenizer.feed(as_bytes("plain\r\n\x1b[m" + big), log);
    const std::string text = log.str();
    EXPECT_TRUE(text.starts_with(" csi:m/0@7 s0:xxx")) << text.substr(0, 40);
    EXPECT_TRUE(text.ends_with("x+@10"));
    EXPECT_EQ(text.size(), std::string(" csi:m/0@7 s0:").size() + max_osc_bytes + std::string("+@10").size());
    // Skipped text counts too: 7 bytes of text and a 3-byte CSI put the OSC at offset 10.
    EXPECT_EQ(tokenizer.offset(), 10 + big.size());
}

// What each reader of the stream makes of one input, which must not depend on where the input
// was split: the marks and modes the pump reads in one pass, and the plain text's printed bytes.
struct ReadersCase {
    const char* name;
    std::string input;
    std::vector<marks::Mark> marks;
    // The modes left at the end of the input, not a history: 1049 set and then reset is expected
    // as false.
    std::map<std::uint16_t, bool> modes;
    // Carriage returns stay in here, as this is only the first step of plain_text.
    std::string printed;
};

std::vector<ReadersCase> readers_cases()
{
    using marks::Mark;
    // In the last row the live reading breaks the colour off at the second ESC and sees mode 1049
    // switched on. The stored reading ends that colour at the second bracket, so "?1049hz" comes
    // out as text.
    return {
        { "PromptAndCommand",
            "\x1b]133;A\x07$ \x1b]133;B\x1b\\ls\r\n\x1b]133;C\x07"
            "a\x1b]133;D;0\x07",
            { Mark::prompt_start(), Mark::command_start(), Mark::command_executed(), Mark::command_finished(0) }, {},
            "$ ls\r\na" },
        { "EditorOnAlternateScreen", "\x1b[?1049h\x1b[1;1Hvi\x1b[?1049l",
            { Mark::alt_screen(true), Mark::alt_screen(false) }, { { 1049, false } }, "vi" },
        { "ModesAndReset",
            "\x1b[?25l\x1b[?2004h\x1b"
            "c\x1b[?1h",
            {}, { { 1, true } }, "" },
        { "LeadingZeroIsAModeNotAMark", "\x1b[?01049h", {}, { { 1049, true } }, "" },
        { "MarkInsideDcsBreaksIt", "\x1bPx\x1b]633;P;Cwd=/srv\x07y", { Mark::cwd("/srv") }, {}, "y" },
        { "CanAbandonsOsc",
            "\x1b]133;A\x18"
            "b\x07",
            {}, {}, "" },
        { "TitleAndColours", "\x1b]0;title\x07\x1b[31mred\x1b[0m\tx", {}, {}, "red\tx" },
        // Colours no reader keeps are passed over, still ending where each reading ends a CSI.
        { "ColourBrokenOffOrWithAStrayControl", "\x1b[1\x1b[?1049hz\x1b[3\n1mw", { Mark::alt_screen(true) },
            { { 1049, true } }, "?1049hzw" },
    };
}

void PrintTo(const ReadersCase& c, std::ostream* os)
{
    *os << c.name;
}

class Readers : public testing::TestWithParam<ReadersCase> { };

TEST_P(Readers, MarksModesAndTextWholeOrSplitAtAnyByte)
{
    const auto& c = GetParam();
    const std::string_view input = c.input;
    for (std::size_t cut = 0; cut <= input.size(); ++cut) {
        SCOPED_TRACE(testing::Message() << "cut at " << cut);
        // Made afresh for each cut, so that modes and marks from one split cannot hide a failure
        // in the next.
        session::RecentOutput state;
        marks::MarkCollector found;
        marks::MarkReader reader(found);
        std::vector<marks::Mark> seen;
        for (const auto piece : { input.substr(0, cut), input.substr(cut) }) {
            state.take_output(as_bytes(piece), reader);
            for (auto& m : found.marks)
                seen.push_back(std::move(m.mark));
            // Emptied between pieces, or marks from the first would be gathered again after the
            // second.
            found.marks.clear();
        }
        EXPECT_EQ(seen, c.marks);
        EXPECT_EQ(state.modes, c.modes);

        // The plain text has its own tokenizer because it reads with at_their_end and reports
        // text.
        Tokenizer tokenizer = text::printed_tokenizer();
        text::PrintedBytes printed;
        tokenizer.feed(as_bytes(input.substr(0, cut)), printed);
        tokenizer.feed(as_bytes(input.substr(cut)), printed);
        EXPECT_EQ(printed.take(), c.printed);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Readers, testing::ValuesIn(readers_cases()), [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quorvane::vt
