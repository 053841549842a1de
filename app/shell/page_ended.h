#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::shell {

// What the window does when the page's web process ends: the first time it loads the page
// again (the sessions re-attach as after a reload); a page that ends again within `window` of
// the last end gets the plain page below instead, so a page that kills its process at every
// load cannot make the window loop.
class PageEnds {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds window { 60 };

    // Records an end at `now`; true when the page should be loaded again.
    bool reload_after_end(Clock::time_point now);

private:
    std::optional<Clock::time_point> m_last;
};

// "crashed", "exceeded-memory-limit" or "terminated-by-api" for WebKit's termination reason.
std::string_view page_end_reason(int webkit_reason);

// The page shown instead of a reload: what happened and a Reload button that loads `page_uri`.
// It carries no script, so the page that ended cannot run in it.
std::string page_ended_html(std::string_view page_uri);

} // namespace quorvane::shell
