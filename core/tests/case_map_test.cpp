#include "core/case_map.h"

#include <gtest/gtest.h>

namespace quorvane::case_map {
namespace {

TEST(CaseMap, LowerAndFoldAsciiAndTheRest)
{
    const std::string fffd = "\xef\xbf\xbd";
    const struct {
        std::string in, lower, fold;
    } cases[] = {
        { "", "", "" },
        { "Plain ASCII-Text 42", "plain ascii-text 42", "plain ascii-text 42" },
        { "\xc3\x84rger \xc3\x9c"
          "BER",
            "\xc3\xa4rger \xc3\xbc"
            "ber",
            "\xc3\xa4rger \xc3\xbc"
            "ber" },
        // Folding expands where lower-casing keeps a letter: STRASSE and Straße fold alike.
        { "Stra\xc3\x9f"
          "e",
            "stra\xc3\x9f"
            "e",
            "strasse" },
        // Greek final sigma: lower-casing looks at the context, folding does not.
        { "\xce\xa3\xce\x91\xce\xa3", "\xcf\x83\xce\xb1\xcf\x82", "\xcf\x83\xce\xb1\xcf\x83" },
        // The root locale's dotted capital I keeps its dot as a combining mark.
        { "\xc4\xb0", "i\xcc\x87", "i\xcc\x87" },
        { "\xf0\x90\x90\x80", "\xf0\x90\x90\xa8", "\xf0\x90\x90\xa8" },
        { "A\xff"
          "B\xc3",
            "a" + fffd + "b" + fffd, "a" + fffd + "b" + fffd },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(lower(c.in), c.lower);
        EXPECT_EQ(fold(c.in), c.fold);
    }
}

TEST(CaseMap, TextThatGrowsPastItsFirstBuffer)
{
    std::string in;
    std::string folded;
    for (int i = 0; i < 5000; ++i) {
        in += "\xc3\x9f";
        folded += "ss";
    }
    EXPECT_EQ(fold(in), folded);
    EXPECT_EQ(lower(in), in);
}

} // namespace
} // namespace quorvane::case_map
