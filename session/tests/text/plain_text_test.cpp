/*
 * Runs plain_text over a table of raw terminal outputs and compares each result exactly with the
 * text a reader should see. Each row becomes its own test, labelled with the row's name. Rows
 * cover escape sequences, overwriting within a line, broken UTF-8, trimming of blanks and zsh's
 * partial-line marker.
 */
#include "session/text.h"

#include <gtest/gtest.h>

namespace quorvane::text {
namespace {

struct TextCase {
    // Forms part of the gtest name, so it must be unique in the table and use only letters, digits
    // and underscores.
    const char* name;
    std::string input;
    std::string expected;
};

std::string spaces(std::size_t n)
{
    return std::string(n, ' ');
}

// With seven spaces the zsh marker is too short to count: "abc%" stays, and the space after the
// carriage return overwrites the a, giving " bc%". With two spaces between the carriage returns
// two characters go, the % and the three-byte check mark, leaving "ok".
std::vector<TextCase> text_cases()
{
    // Literals are split after a hex escape where the next letter would be read as another hex
    // digit.
    return {
        { "Empty", "", "" },
        { "OnlyEscapes", "\x1b[31m\x1b[0m\x1b]0;t\x07", "" },
        { "CrLfLines", "a\r\nb\r\n", "a\nb\n" },
        { "ProgressOverwrite", "progress 10%\rprogress 100%", "progress 100%" },
        { "Backspaces", "abc\b\bX", "aXc" },
        { "BackspaceStopsAtColumnZero", "\b\bab", "ab" },
        { "OverwriteNotErase", "hello\rHE", "HEllo" },
        { "DoneCrLf", "done\r\n", "done\n" },
        { "ColourVanishes", "\x1b[31mred\x1b[0m text", "red text" },
        { "TitleVanishes", "\x1b]0;title\x07shown", "shown" },
        { "OscWithStTerminator", "a\x1b]8;;http://x\x1b\\link\x1b]8;;\x1b\\b", "alinkb" },
        { "EscInsideStringBelongsToIt", "a\x1bP1\x1bq\x1b\\b", "ab" },
        { "UnterminatedCsi", "keep\x1b[12;3", "keep" },
        { "UnterminatedOsc", "keep\x1b]0;never ends", "keep" },
        { "CharsetDesignation", "a\x1b(Bb", "ab" },
        { "OtherEscapeTwoBytes",
            "a\x1b"
            "7b\x1b"
            "8c",
            "abc" },
        { "LoneEscAtEnd", "a\x1b", "a" },
        { "NulAndBellRemovedTabKept",
            std::string("a\0b\x07"
                        "c\td",
                7),
            "abc\td" },
        { "InvalidUtf8Replaced",
            "a\xff"
            "b\xe2\x82",
            "a\xef\xbf\xbd"
            "b\xef\xbf\xbd" },
        { "TrailingBlanksCut", "x  \t\ny \t", "x\ny" },
        { "LeadingBlanksKept", "  x", "  x" },
        { "UnicodeOverwrite", "\xc3\xa9t\xc3\xa9\r\xe2\x82\xac", "\xe2\x82\xact\xc3\xa9" },
        { "ZshMarkerWithOneSpace", "build ok%" + spaces(12) + "\r \r", "build ok" },
        { "ZshMarkerWithoutSpace", "abc" + spaces(12) + "\r\r", "abc" },
        { "ZshMarkerTooFewSpaces", "abc%" + spaces(7) + "\r \r", " bc%" },
        { "ZshMarkerTwentySpaces", "ok%" + spaces(20) + "\r \r", "ok" },
        { "ZshMarkerAfterNewline", "x\n" + spaces(20) + "\r \r", "x\n" },
        { "ZshMarkerTooManyTrailing", "abc%" + spaces(12) + "\r" + spaces(17) + "\r", "" },
        { "ZshMarkerMultibyte", "ok\xe2\x9c\x93%" + spaces(9) + "\r  \r", "ok" },
    };
}

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlainText : public testing::TestWithParam<TextCase> { };

TEST_P(PlainText, Converts)
{
    EXPECT_EQ(plain_text(std::string_view(GetParam().input)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlainText, testing::ValuesIn(text_cases()), [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quorvane::text
