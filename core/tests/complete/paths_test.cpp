/*
 * Checks path completion against a small folder tree built on disk for each fixture test. A
 * partial path goes into complete() with a working folder, a folders-only switch and an optional
 * home folder, and texts() reduces the candidates to strings so that content and order are
 * compared at once. The sort test needs no disk and orders hand-made candidates, while the cap
 * test fills a large folder of its own.
 */
#include "core/complete/paths.h"

#include "core/tests/support/temp_folder.h"

#include <filesystem>
#include <fmt/format.h>
#include <gtest/gtest.h>

namespace {

using namespace quorvane::complete::paths;
using quorvane::testing_support::TempFolder;

std::vector<std::string> texts(const std::vector<PathCandidate>& candidates)
{
    std::vector<std::string> out;
    for (const auto& c : candidates)
        out.push_back(c.text);
    return out;
}

class CompletePaths : public testing::Test {
protected:
    void SetUp() override
    {
        m_dir.write("p/src/main.c", "");
        m_dir.mkdir("p/src/make");
        m_dir.write("p/src/.hidden", "");
        m_dir.write("p/.env", "");
        m_dir.write("p/readme", "");
        m_dir.mkdir("home/Documents");
        m_dir.write("home/Downloads.txt", "");
        std::filesystem::create_directory_symlink(m_dir.path() / "p/src", m_dir.path() / "p/link-to-src");
        // The target p/nowhere is not created, so this link cannot be resolved: it must be listed
        // as a plain name and left out when only folders are wanted.
        std::filesystem::create_symlink(m_dir.path() / "p/nowhere", m_dir.path() / "p/dangling");
    }
    std::string p() const { return (m_dir.path() / "p").string(); }
    std::string home() const { return (m_dir.path() / "home").string(); }
    TempFolder m_dir;
};

TEST_F(CompletePaths, FolderPartIsKeptAsTyped)
{
    struct Case {
        std::string partial;
        std::vector<std::string> texts;
    };
    // Names with a leading dot appear only when the typed name starts with one, so "" hides .env
    // and "." finds it. A folder part that is missing or is a file gives an empty list, not an
    // error.
    const Case cases[] = {
        { "src/ma", { "src/make/", "src/main.c" } },
        { "src/", { "src/make/", "src/main.c" } },
        { "src/.", { "src/.hidden" } },
        { "", { "link-to-src/", "src/", "dangling", "readme" } },
        { ".", { ".env" } },
        { "~/Do", { "~/Documents/", "~/Downloads.txt" } },
        { "~", { "~/" } },
        { p() + "/sr", { p() + "/src/" } },
        { "missing/", {} },
        { "readme/", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.partial);
        EXPECT_EQ(texts(complete(p(), c.partial, DirsOnly::no, home())), c.texts);
    }
}

TEST_F(CompletePaths, DirsOnlyFollowsLinksAndSkipsDangling)
{
    auto got = complete(p(), "", DirsOnly::yes, home());
    EXPECT_EQ(texts(got), (std::vector<std::string> { "link-to-src/", "src/" }));
    EXPECT_TRUE(got.front().is_dir);
    auto all = complete(p(), "d", DirsOnly::no, home());
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.front(), (PathCandidate { "dangling", false }));
}

TEST_F(CompletePaths, HomeRules)
{
    EXPECT_EQ(texts(complete(p(), "~", DirsOnly::no, std::nullopt)), (std::vector<std::string> { "~/" }));
    EXPECT_TRUE(complete(p(), "~/Do", DirsOnly::no, std::nullopt).empty());
    EXPECT_TRUE(complete(p(), "~/Do", DirsOnly::no, std::string()).empty());
    EXPECT_TRUE(complete("", "", DirsOnly::no, home()).empty()) << "an empty cwd lists nothing";
}

TEST(CompletePathsSort, FoldersFirstThenCaseInsensitive)
{
    // Plain byte order would put "B" before "a" and C3 89 before C3 A9. With case folded, both
    // accented words begin with the same two letters, and the third decides: "a" sorts before "é".
    std::vector<PathCandidate> entries = { { "B", false }, { "d/", true }, { "a", false }, { "A/", true },
        { "\xC3\x89t\xC3\xA9", false }, { "\xC3\xA9tape", false } };
    sort_entries(entries);
    EXPECT_EQ(texts(entries), (std::vector<std::string> { "A/", "d/", "a", "B", "\xC3\xA9tape", "\xC3\x89t\xC3\xA9" }));
}

TEST(CompletePathsCap, KeepsTheFirstTwoHundredOfTheFullOrder)
{
    TempFolder dir;
    // Four digits with leading zeros make text order equal number order, so the last of 200 kept
    // names is f0199 in whatever order the folder is read.
    for (int i = 0; i < 5'000; ++i)
        dir.write(fmt::format("f{:04}", i), "");
    auto got = complete(dir.str(), "f", DirsOnly::no, std::nullopt);
    ASSERT_EQ(got.size(), max_candidates);
    EXPECT_EQ(got.front().text, "f0000");
    EXPECT_EQ(got.back().text, "f0199");
}

} // namespace
