// The application menu in the real window under Xvfb: the GTK menu bar the page builds, read back
// from GTK and picked natively through the automation-only menu commands.
import { test } from "node:test";
import assert from "node:assert/strict";
import { makeHome, Session, waitFor } from "./driver.mjs";

async function menuBar(s) {
  const r = await s.invoke("plugin:menu|automation_snapshot", {});
  assert.ok(r.ok, JSON.stringify(r));
  return r.value;
}

function findItem(entries, id) {
  for (const e of entries) {
    if (e.id === id && !e.entries) return e;
    const inner = e.entries && findItem(e.entries, id);
    if (inner) return inner;
  }
  return null;
}

const count = (s, selector) => s.run(`done(document.querySelectorAll(${JSON.stringify(selector)}).length)`);
const panes = (s) => count(s, ".panes:not([hidden]) .pane[data-pane-id]");
const tabs = (s) => count(s, '.tabbar [role="tab"]');

// The page's menu is in once the bar holds its five menus and the first tab enabled its items.
async function pageMenu(s) {
  return waitFor(async () => {
    const bar = await menuBar(s);
    const split = findItem(bar, "pane.splitRight");
    return bar.length === 5 && split && split.enabled ? bar : null;
  }, 30000, "the page's menu bar");
}

test("the menu bar shows the page's menus; picking Split pane right splits; accelerators follow the bindings", async (t) => {
  const home = makeHome();
  const s = await Session.start({ home });
  t.after(async () => { await s.close(); home.remove(); });

  await waitFor(() => s.run("done(document.readyState === 'complete' && !!window.__QUORVANE__)"), 20000, "page");
  // The window's page keeps its size; the bar sits above it.
  assert.deepEqual(await s.run("done([window.innerWidth, window.innerHeight])"), [1200, 780]);

  const bar = await pageMenu(s);
  assert.deepEqual(bar.map((m) => m.label), ["Quorvane", "File", "Edit", "View", "Window"]);
  const [appMenu, file, edit, , windowMenu] = bar;
  assert.equal(appMenu.entries[0].label, "About Quorvane");
  assert.deepEqual(
    file.entries.slice(0, 3).map((e) => [e.label, e.accelerator ?? null]),
    [["New tab", "Ctrl+Shift+T"], ["Reopen closed tab", "Ctrl+Alt+Shift+T"], ["Fold: New fold…", null]],
  );
  const split = findItem(bar, "pane.splitRight");
  assert.equal(split.label, "Split pane right");
  assert.equal(split.accelerator, "Ctrl+Shift+D");
  // Editing items act on the page; only Copy and Paste take a terminal's keys, since Ctrl+Z,
  // Ctrl+X and Ctrl+A belong to the program in the pane. macOS-only items are left out.
  assert.deepEqual(edit.entries.map((e) => (e.separator ? "-" : [e.label, e.accelerator ?? null])), [
    ["Undo", null], ["Redo", null], "-", ["Cut", null], ["Copy", "Ctrl+Shift+C"], ["Paste", "Ctrl+Shift+V"],
    ["Select All", null], "-", ["Find in pane", "Ctrl+Shift+F"],
  ]);
  const labels = JSON.stringify(bar);
  for (const gone of ["Services", "Hide Quorvane", "Hide Others", "Show All", "Bring All to Front"])
    assert.ok(!labels.includes(`"${gone}"`), gone);
  assert.deepEqual(windowMenu.entries.slice(0, 2).map((e) => e.label), ["Minimize", "Zoom"]);
  const goTo = windowMenu.entries.find((e) => e.label === "Go to tab");
  assert.deepEqual(goTo.entries.map((e) => [e.accelerator, e.enabled]).slice(0, 3),
    [["Alt+1", true], ["Alt+2", false], ["Alt+3", false]]);

  // A pick in the native menu runs the command in the page.
  assert.equal(await panes(s), 1);
  const picked = await s.invoke("plugin:menu|automation_activate", { id: "pane.splitRight" });
  assert.ok(picked.ok, JSON.stringify(picked));
  await waitFor(async () => (await panes(s)) === 2, 10000, "a second pane");
  // Zoom needs a split: the page's refresh has enabled it without a rebuild.
  await waitFor(async () => findItem(await menuBar(s), "pane.zoom")?.enabled, 10000, "Zoom enabled");

  // The accelerator is the window's own: the key combination reaches the item natively.
  const pressed = await s.invoke("plugin:menu|automation_press", { accelerator: "Ctrl+Shift+D" });
  assert.deepEqual(pressed, { ok: true, value: true });
  await waitFor(async () => (await panes(s)) === 3, 10000, "a third pane");

  // An override of keyboard.bindings moves the accelerator to New tab; the page, reloaded from
  // its own menu, builds the menu anew with it.
  const set = await s.invoke("settings_set", { key: "keyboard.bindings", value: { "tab.new": ["Ctrl+Shift+D"] } });
  assert.ok(set.ok, JSON.stringify(set));
  assert.ok((await s.invoke("plugin:menu|automation_activate", { id: "app.reload" })).ok);
  await waitFor(async () => {
    const item = findItem(await menuBar(s), "tab.new");
    return item && item.accelerator === "Ctrl+Shift+D";
  }, 30000, "New tab with Ctrl+Shift+D");
  const after = await pageMenu(s);
  assert.equal(findItem(after, "pane.splitRight").accelerator, undefined);
  await waitFor(() => s.run("done(!!document.querySelector('.tabbar'))"), 20000, "the tab bar");
  const before = await tabs(s);
  assert.deepEqual(await s.invoke("plugin:menu|automation_press", { accelerator: "Ctrl+Shift+D" }), { ok: true, value: true });
  await waitFor(async () => (await tabs(s)) === before + 1, 10000, "a new tab");
  // The split's old accelerator is gone from the window, not only from its label.
  assert.equal(await panes(s), 1);
});
