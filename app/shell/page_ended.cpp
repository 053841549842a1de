/*
 * Decides whether a page whose web process ended is loaded again, names the reason, and builds the
 * page shown when it is not.
 */
#include "app/shell/page_ended.h"

#include <webkit2/webkit2.h>

#include <fmt/format.h>

namespace quorvane::shell {

bool PageEnds::reload_after_end(Clock::time_point now)
{
    const bool again = m_last && now - *m_last < window;
    // Stored even when the reload is refused, so the span runs from the latest end: ends at 0, 50
    // and 100 seconds give true, false, false.
    m_last = now;
    return !again;
}

std::string_view page_end_reason(int webkit_reason)
{
    switch (webkit_reason) {
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
        return "exceeded-memory-limit";
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API:
        return "terminated-by-api";
    // Values without a case of their own also count as a crash.
    default:
        return "crashed";
    }
}

std::string page_ended_html(std::string_view page_uri)
{
    // Braces in the style sheet are doubled because fmt reads single ones as fields; the lone pair
    // takes page_uri.
    return fmt::format(R"qvhtml(<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>Quorvane</title>
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; style-src 'unsafe-inline'; form-action quorvane:">
<style>
  :root {{ color-scheme: light dark; font: 15px/1.5 system-ui, sans-serif; }}
  body {{ display: grid; place-items: center; min-height: 100vh; margin: 0; }}
  main {{ max-width: 32rem; padding: 1.5rem; }}
  button {{ font: inherit; padding: 0.4rem 1.2rem; }}
</style></head>
<body><main role="alert">
<h1>The window stopped again</h1>
<p>The page of this window ended twice in a short time, so it was not loaded again by itself.
Your shells are still running; reloading takes them back.</p>
<form method="get" action="{}"><button type="submit" id="page-ended-reload" autofocus>Reload</button></form>
</main></body></html>
)qvhtml",
        page_uri);
}

} // namespace quorvane::shell
