// Side panels beside the panes in the real window: at the least window with the viewer open, and
// in a wide window with the viewer, Activity and the fold panel open, the panels give way so the
// terminal keeps at least 40 columns and the tab bar stays on screen.
import { test } from "node:test";
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { makeHome, waitFor } from "./driver.mjs";
import { click, closeAndRemove, startAtPrompt } from "./panes.mjs";

const minColumns = 40;

// What the window shows of the panes, the tab bar and each side panel.
async function layout(s) {
  return s.run(`
    const box = (e) => {
      if (!e || e.getClientRects().length === 0) return null;
      const r = e.getBoundingClientRect();
      return { left: r.left, right: r.right, top: r.top, bottom: r.bottom, width: r.width, height: r.height };
    };
    const el = document.querySelector('.panes:not([hidden]) .pane[data-active] .term__host');
    const h = el && el.quorvanePane;
    const tabbar = document.querySelector('.tabbar');
    const activeTab = tabbar && tabbar.querySelector('[aria-selected="true"]');
    done({
      window: { width: window.innerWidth, height: window.innerHeight },
      cols: h ? h.terminal.cols : 0,
      workspace: box(document.querySelector('.workspace')),
      tabbar: box(tabbar),
      activeTab: box(activeTab),
      panels: {
        sidebar: box(document.querySelector('aside.sidebar')),
        viewer: box(document.querySelector('aside.viewer')),
        activity: box(document.querySelector('aside.drawer:not(.fold-panel)')),
        folds: box(document.querySelector('aside.fold-panel')),
      },
    });`);
}

// Waits for the window to take a size and the terminal to fit its panes anew.
async function resize(s, width, height) {
  await s.call("POST", "/window/rect", { width, height });
  let last = null;
  return waitFor(async () => {
    const v = await layout(s);
    const settled = last && JSON.stringify(last) === JSON.stringify(v);
    last = v;
    return settled && Math.abs(v.window.width - width) < 80 ? v : null;
  }, 30000, `the window at ${width}x${height}`);
}

function assertUsable(v, what) {
  assert.ok(v.cols >= minColumns, `${what}: the terminal has ${v.cols} columns: ${JSON.stringify(v)}`);
  for (const [name, b] of [["tab bar", v.tabbar], ["active tab", v.activeTab]]) {
    assert.ok(b && b.width > 0 && b.height > 0, `${what}: the ${name} is not shown: ${JSON.stringify(v)}`);
    const w = v.workspace;
    assert.ok(b.left >= w.left - 0.5 && b.right <= w.right + 0.5 && b.top >= -0.5 && b.bottom <= v.window.height + 0.5,
      `${what}: the ${name} lies outside the panes' area: ${JSON.stringify(b)} in ${JSON.stringify(w)}`);
  }
  for (const [name, b] of Object.entries(v.panels))
    if (b) assert.ok(b.right <= v.window.width + 0.5, `${what}: the ${name} runs past the window: ${JSON.stringify(b)}`);
}

test("side panels fold or shrink before the terminal falls under 40 columns, and the tab bar stays", async (t) => {
  const home = makeHome();
  const doc = join(home.env.HOME, "doc.md");
  writeFileSync(doc, "# Panels\n\nA document beside the terminal.\n");
  let s = null;
  t.after(() => closeAndRemove(s, home));
  s = await startAtPrompt({ home, extraEnv: { SHELL: "/bin/bash", QUORVANE_AUTOMATION_DIALOG_ANSWER: doc } });

  let v = await resize(s, 720, 480);
  t.diagnostic(`least window: ${JSON.stringify(v.window)}, ${v.cols} columns`);
  assert.ok(v.panels.sidebar, "the sidebar is open at the start");

  // The viewer opened last is shown; the sidebar, opened before it, gives way.
  await s.run("window.dispatchEvent(new CustomEvent('quorvane:viewer-pick')); done(true)");
  await waitFor(() => s.run("done(!!document.querySelector('.viewer__markdown h1'))"), 20000, "the document in the viewer");
  v = await resize(s, 720, 480);
  t.diagnostic(`viewer open: ${JSON.stringify(v)}`);
  assert.ok(v.panels.viewer && v.panels.viewer.width > 0, `the viewer is not shown: ${JSON.stringify(v.panels)}`);
  assertUsable(v, "720x480 with the viewer");

  // Wide: the sidebar comes back and the viewer, Activity and the fold panel open beside it.
  v = await resize(s, 1600, 900);
  assert.ok(v.panels.sidebar, `the sidebar did not come back at 1600 px: ${JSON.stringify(v.panels)}`);
  await click(s, ".titlebar > button[aria-pressed]");
  await waitFor(() => s.run("done(!!document.querySelector('aside.drawer:not(.fold-panel)'))"), 20000, "the Activity drawer");
  await s.run("window.dispatchEvent(new CustomEvent('quorvane:fold-panel', { detail: { all: true } })); done(true)");
  await waitFor(() => s.run("done(!!document.querySelector('aside.fold-panel'))"), 20000, "the fold panel");
  v = await resize(s, 1600, 900);
  t.diagnostic(`viewer, Activity and folds open: ${JSON.stringify(v)}`);
  for (const name of ["viewer", "activity", "folds"])
    assert.ok(v.panels[name], `the ${name} panel is not shown at 1600 px: ${JSON.stringify(v.panels)}`);
  assertUsable(v, "1600 px with the viewer, Activity and the fold panel");

  // Back at the least window with all of them open, the panels opened first fold.
  v = await resize(s, 720, 480);
  t.diagnostic(`least window, all open: ${JSON.stringify(v)}`);
  assert.ok(v.panels.folds, `the fold panel, opened last, is not shown: ${JSON.stringify(v.panels)}`);
  assertUsable(v, "720x480 with every panel open");

  // The Activity drawer, folded away, is not shown as pressed in the title bar; a press brings it
  // forward instead of closing what cannot be seen.
  const toggle = ".titlebar > button[aria-pressed]";
  const pressed = () => s.run("done(document.querySelector(arguments[0]).getAttribute('aria-pressed'))", toggle);
  assert.equal(v.panels.activity, null, `the Activity drawer is shown: ${JSON.stringify(v.panels)}`);
  assert.equal(await pressed(), "false");
  await click(s, toggle);
  v = await waitFor(async () => {
    const now = await layout(s);
    return now.panels.activity && now.panels.activity.width > 0 ? now : null;
  }, 20000, "the Activity drawer brought forward");
  assert.equal(await pressed(), "true");
  assertUsable(v, "720x480 with the Activity drawer brought forward");
});
