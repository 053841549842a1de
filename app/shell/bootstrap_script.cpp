#include "app/shell/bootstrap_script.h"

namespace quorvane::shell {

namespace {

constexpr std::string_view script_template = R"qvjs(
// Injected by the window shell at document start into every frame of the program's page.
(() => {
  "use strict";
  // Only the top frame talks to the core: a frame loses the command handler before its own
  // scripts run.
  if (window.top !== window) {
    try { Object.defineProperty(window, "webkit", { value: undefined, configurable: false }); } catch {}
    return;
  }
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.quorvane;
  // External links: a plain left click on an anchor that opens a new window (target "_blank",
  // or Ctrl or Shift held) for http, https, mailto or tel goes to the system's handler.
  window.addEventListener("click", (ev) => {
    if (ev.defaultPrevented || ev.button !== 0 || ev.metaKey || ev.altKey) return;
    const a = ev.composedPath().find((n) => n instanceof HTMLAnchorElement && n.href);
    if (!a) return;
    if (!(a.target === "_blank" || ev.ctrlKey || ev.shiftKey)) return;
    let url;
    try { url = new URL(a.href); } catch { return; }
    if (!["http:", "https:", "mailto:", "tel:"].includes(url.protocol)) return;
    ev.preventDefault();
    if (handler) handler.postMessage({ cmd: "plugin:opener|open_url", args: { url: url.href } }).catch(() => {});
  });
})();
)qvjs";

} // namespace

std::string bootstrap_script()
{
    return std::string(script_template);
}

} // namespace quorvane::shell
