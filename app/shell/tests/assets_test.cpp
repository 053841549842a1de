/*
 * Checks the files built into the program and the functions that serve them: lookup by key,
 * decompression, the set prepared for the first load, the content security policy and the content
 * types. The lookup and loading tests walk the real embedded table, so they adapt to whatever was
 * built in as long as a page exists at /index.html. Damaged data and the policy text use small
 * hand-made values, which makes their results independent of the build.
 */
#include "app/shell/assets.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quorvane::shell {
namespace {

TEST(EmbeddedAssets, EveryFileIsFoundUnderItsKeyAndDecompressesToItsSize)
{
    const auto& table = embedded_assets();
    // An empty table would let the loop below pass without checking a single file.
    ASSERT_GT(table.count, 0u);
    for (std::size_t i = 0; i < table.count; ++i) {
        const Asset& asset = table.entries[i];
        SCOPED_TRACE(std::string(asset.key));
        // Addresses are compared, so the lookup has to return the table's own entry. If two
        // entries had the same key, the one that the lookup does not return would fail here.
        EXPECT_EQ(find_asset(table, asset.key), &asset);
        auto bytes = decompress(asset);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(bytes->size(), asset.size);
    }
    auto page = decompress(*find_asset(table, "/index.html"));
    ASSERT_TRUE(page);
    EXPECT_NE(page->find("<html"), std::string::npos);
}

TEST(EmbeddedAssets, TheFirstLoadHoldsThePageAndEveryFileItNames)
{
    const auto& table = embedded_assets();
    const auto prepared = first_load(table);
    const auto page = decompress(*find_asset(table, "/index.html"));
    ASSERT_TRUE(page);
    std::vector<std::string_view> named;
    for (const auto& [asset, bytes] : prepared) {
        SCOPED_TRACE(std::string(asset->key));
        EXPECT_EQ(bytes, decompress(*asset));
        if (asset->key != "/index.html") {
            // The key is searched with its double quotes, so a longer path that merely contains it
            // does not count as a mention in the page.
            EXPECT_NE(page->find(fmt::format("\"{}\"", asset->key)), std::string::npos);
            named.push_back(asset->key);
        }
    }
    // The page's script and style sheet at least; the page itself once.
    EXPECT_GE(named.size(), 2u);
    EXPECT_EQ(std::ranges::count_if(prepared, [](const auto& p) { return p.first->key == "/index.html"; }), 1);
}

TEST(EmbeddedAssets, LookupIsExactAndFallsBackToThePage)
{
    const auto& table = embedded_assets();
    const Asset* page = find_asset(table, "/index.html");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(find_asset(table, "/INDEX.HTML"), nullptr);
    EXPECT_EQ(find_asset(table, "/index.htm"), nullptr);
    EXPECT_EQ(find_asset(table, ""), nullptr);
    struct Case {
        std::string path;
        const Asset* expected;
    };
    // The two functions differ on unknown input: find_asset returns null for the empty key above,
    // while resolve_asset turns the same empty path, and even a missing script path, into the
    // page.
    const std::vector<Case> cases = {
        { "", page },
        { "/", page },
        { "/index", page },
        { "/index.html", page },
        { "/no/such/file.js", page },
        { "index.html", page },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(resolve_asset(table, c.path), c.expected);
    }
}

TEST(EmbeddedAssets, DamagedBytesAreRefusedNotServed)
{
    const unsigned char junk[] = { 0xff, 0x00, 0x13, 0x37 };
    Asset asset { "/x.js", junk, sizeof junk, 100 };
    // The result must test false, which lets a caller tell damaged data from a file that is empty.
    EXPECT_FALSE(decompress(asset));
}

TEST(ContentSecurityPolicy, SevenDirectivesInOrderWithScriptHashes)
{
    std::vector<std::string_view> hashes = { "'sha256-AAA='", "'sha256-BBB='" };
    EXPECT_EQ(content_security_policy(hashes),
        "default-src 'self'; script-src 'self' 'sha256-AAA=' 'sha256-BBB='; "
        "style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; font-src 'self'; "
        "connect-src ipc: http://ipc.localhost; worker-src blob:");
    const auto& table = embedded_assets();
    std::size_t scripts = 0;
    for (std::size_t i = 0; i < table.count; ++i)
        scripts += table.entries[i].key.ends_with(".js");
    // One hash is expected for each key ending in .js, so a script embedded without its hash makes
    // the two counts differ.
    EXPECT_EQ(table.hash_source_count, scripts);
}

TEST(ContentType, ByExtension)
{
    EXPECT_EQ(content_type_for("/index.html"), "text/html");
    EXPECT_EQ(content_type_for("/assets/main-1a2b.js"), "text/javascript");
    EXPECT_EQ(content_type_for("/assets/index.css"), "text/css");
    // The dot here belongs to the folder, so the file has no extension and gets the general binary
    // type.
    EXPECT_EQ(content_type_for("/assets.d/noext"), "application/octet-stream");
}

} // namespace
} // namespace quorvane::shell
