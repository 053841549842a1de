/*
 * Drives a spill file through append, read and remove in a real temporary folder. An append
 * answers with an extent of offset and length, and that extent is what a later read takes. Failure
 * shows as an empty result, which the tests check as false.
 */
#include "session/blocks/spill_file.h"

#include "core/tests/support/temp_folder.h"
#include "session/tests/test_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvane::blocks {
namespace {

using test::as_bytes;

std::string text_of(const std::optional<std::vector<std::uint8_t>>& bytes)
{
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
}

TEST(SpillFile, ReadsBackEachAppendByItsExtentAndStartsAnewAfterRemove)
{
    testing_support::TempFolder folder;
    SpillFile spill(folder.path() / "held");
    EXPECT_FALSE(std::filesystem::exists(spill.path())) << "no file before the first append";

    const auto first = spill.append(as_bytes("first"));
    const auto second = spill.append(as_bytes("second piece"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, (SpillFile::Extent { 0, 5 }));
    // The 5 bytes of "first" put the second piece at offset 5. Its 12 bytes end at 17, so the read
    // of { 5, 13 } below asks for one byte too many.
    EXPECT_EQ(*second, (SpillFile::Extent { 5, 12 }));
    EXPECT_EQ(text_of(spill.read(*second)), "second piece");
    EXPECT_EQ(text_of(spill.read(*first)), "first");
    EXPECT_FALSE(spill.read({ 5, 13 })) << "past what was appended";

    spill.remove();
    EXPECT_FALSE(std::filesystem::exists(spill.path()));
    EXPECT_FALSE(spill.read(*first));
    const auto again = spill.append(as_bytes("again"));
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, (SpillFile::Extent { 0, 5 }));
    EXPECT_EQ(text_of(spill.read(*again)), "again");
}

TEST(SpillFile, AnswersNoneWhereTheFileCannotBeMade)
{
    testing_support::TempFolder folder;
    // The parent folder is never created, so the file cannot be made.
    SpillFile spill(folder.path() / "missing" / "held");
    EXPECT_FALSE(spill.append(as_bytes("bytes")));
    EXPECT_FALSE(spill.read({ 0, 0 }));
    spill.remove();
}

} // namespace
} // namespace quorvane::blocks
