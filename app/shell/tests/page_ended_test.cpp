/*
 * Checks what happens when the page's process ends: whether to reload or fall back to a plain
 * page, and what that page contains.
 */
#include "app/shell/page_ended.h"

#include <gtest/gtest.h>

namespace quorvane::shell {
namespace {

TEST(PageEnds, ReloadsUnlessThePageEndedAgainSoon)
{
    PageEnds ends;
    const auto t0 = PageEnds::Clock::time_point {} + std::chrono::hours(1);
    EXPECT_TRUE(ends.reload_after_end(t0));
    EXPECT_FALSE(ends.reload_after_end(t0 + std::chrono::seconds(5))) << "ended again within the window";
    // Each end restarts the window, so a page that keeps ending keeps getting the plain page.
    EXPECT_FALSE(ends.reload_after_end(t0 + std::chrono::seconds(60)));
    // The gaps between ends are 5, 55 and 61 seconds. Just the last one allows a reload, although
    // it is measured from an end that was itself refused one.
    EXPECT_TRUE(ends.reload_after_end(t0 + std::chrono::seconds(121)));
}

TEST(PageEnds, PlainPageHasAReloadButtonAndNoScript)
{
    const auto html = page_ended_html("quorvane://app/index.html");
    EXPECT_NE(html.find(R"(action="quorvane://app/index.html")"), std::string::npos);
    EXPECT_NE(html.find(">Reload</button>"), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_NE(html.find("default-src 'none'"), std::string::npos);
}

} // namespace
} // namespace quorvane::shell
